#include "filtercommon/runner.h"

#include "dravel/atomic_file.h"
#include "filtercommon/handover.h"
#include "filtercommon/text.h"

namespace filterkit {

Call MakeCall(const char* path, QWidget* frame, tObjectSet* objects, tUnDataSet* unrecognized, CDirect3D* engine,
              tSystemRequest request, QLModule host, QLModule module) {
    return Call{CopyFilterPath(path), frame, objects, unrecognized, engine, request, host, module};
}

bool HasScene(const Call& call, Needs needs) {
    switch (needs) {
        case Needs::nothing: return true;
        case Needs::objects: return call.objects != nullptr;
        case Needs::objectsAndEngine: return call.objects && call.engine;
    }
    return false;
}

int ExtensionIndex(std::string_view path, std::initializer_list<std::string_view> extensions) {
    int index = 0;
    for (std::string_view extension : extensions) {
        if (EndsWithNoCase(path, extension)) return index;
        ++index;
    }
    return -1;
}

bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    return WriteFileAtomically(path, bytes, error);
}

}  // namespace filterkit
