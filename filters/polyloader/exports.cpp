// polyloader.qlf: imports LightWave objects (LWO2 and LWOB) as one object.
#include <cstdio>
#include <string>

#include "dravel/file.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "platform/prompt.h"
#include "polyloader/converter.h"
#include "polyloader/lwo_reader.h"
#include "sdk/version.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT, 1, "Lightwave Object (*.lwo)|*.lwo|", "lwo")

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Loads the file from the path the user chose (its title names it in the
// messages and gives the object's name).
DWORD ConvertLightWaveObject(const std::string& path, const std::string& title, tObjectSet* objects) {
    uint32_t failId = 0, failPosition = 0;
    std::unique_ptr<LwoObject> model = LoadLightWaveObject(path, &failId, &failPosition);
    char text[512];
    if (!model) {
        std::snprintf(text, sizeof text, "Couldn't load %s\n\nfailID: %d\nfailpos: %d\n", title.c_str(), int(failId),
                      int(failPosition));
        platform::appMessageBox(text);
        return 0;
    }
    const polyloader::Counts counts = polyloader::CountLightWaveObject(*model);
    std::snprintf(text, sizeof text, "%ld vertices, %ld polygons", counts.vertices, counts.polygons);
    platform::appMessageBox(text);
    const size_t dot = title.rfind('.');
    HandOverObject(objects, polyloader::BuildSceneObject(*model, title.substr(0, dot)));
    FreeLightWaveObject(model);
    return 1;
}

}  // namespace

QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D*,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    {
        CDiskFile file;
        if (!file.Open(path, CDiskFile::modeRead))
            return DWORD(ReportFilterError(frame, "can not open the specified file.",
                                           "invalid file attributes or share violation.", 0x10));
    }
    const std::string title(GetFileNamePart(path));
    const std::string lower = Lower(path);
    const size_t tail = lower.size() > 5 ? lower.size() - 5 : 0;
    if (lower.find(".lwo", tail) == std::string::npos) return 0;
    if (!objects) return 0;
    return ConvertLightWaveObject(path, title, objects);
}
