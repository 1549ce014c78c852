#include "filtercommon/runner.h"

#include "dravel/atomic_file.h"
#include "dravel/paths.h"
#include "filtercommon/handover.h"
#include "filtercommon/text.h"
#include "platform/prompt.h"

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

WaitCursor::WaitCursor(bool on) : on_(on) {
    if (on_) platform::beginWaitCursor();
}

WaitCursor::~WaitCursor() {
    if (on_) platform::endWaitCursor();
}

int ShowMessage(MessageBox box, const Call& call, const Message& message, const char* why) {
    std::string what = message.what ? message.what : "";
    switch (message.names) {
        case Names::nothing: break;
        case Names::fileName: what += GetFileNamePart(call.path); break;
        case Names::path: what += call.path; break;
    }
    return box(call.frame, what.c_str(), why ? why : message.why, message.style);
}

DWORD ShowRefusal(MessageBox box, const Call& call, const Refusal& refusal, const std::string& what,
                  const std::string& error) {
    const std::string why = refusal.before + error + refusal.after;
    const int answer = box(call.frame, refusal.readerWhat ? what.c_str() : refusal.what, why.c_str(), refusal.style);
    return refusal.answers ? DWORD(answer) : 0;
}

Outcome NeedScene(MessageBox box, const Call& call, Needs needs, const Message& message) {
    if (HasScene(call, needs)) return kGoOn;
    return DWORD(ShowMessage(box, call, message));
}

bool EndsNearWith(std::string_view path, std::string_view extension) {
    const std::string lower = LowerCase(path);
    return lower.find(LowerCase(extension), lower.size() > 5 ? lower.size() - 5 : 0) != std::string::npos;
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
    // A span of pointer and size: the range form would add the library's
    // range helpers to the exports of a filter that has none of its own.
    return WriteFileAtomically(path, std::span<const uint8_t>(bytes.data(), bytes.size()), error);
}

}  // namespace filterkit
