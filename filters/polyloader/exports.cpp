// polyloader.qlf: imports LightWave objects (LWO2 and LWOB) as one object.
#include <cstdio>
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "platform/prompt.h"
#include "polyloader/converter.h"
#include "polyloader/lwo_reader.h"
#include "sdk/version.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT, 1, "Lightwave Object (*.lwo)|*.lwo|", "lwo")

namespace {

// Converts the file's bytes (its title names it in the messages and gives
// the object's name).
DWORD ConvertLightWaveObject(const filterkit::Call& call, filterkit::FileBytes& bytes) {
    const std::string title(GetFileNamePart(call.path));
    uint32_t failId = 0, failPosition = 0;
    // The scene takes positions and corners only.
    std::unique_ptr<LwoObject> model = ReadLightWaveObject(bytes, &failId, &failPosition, LwoPolygons::CornersOnly);
    // The bytes are read: their room goes back before the scene's tables take theirs.
    filterkit::FileBytes().swap(bytes);
    char text[512];
    if (!model) {
        std::snprintf(text, sizeof text, "Couldn't load %s\n\nfailID: %d\nfailpos: %d\n", title.c_str(), int(failId),
                      int(failPosition));
        platform::appMessageBox(text);
        return 0;
    }
    const polyloader::Counts counts = polyloader::CountLightWaveObject(*model);
    // An object of no face is no object: the file is refused, saying why.
    if (counts.triangles == 0) {
        std::snprintf(text, sizeof text, "Couldn't load %s\n\nit holds no face (%ld vertices, %ld polygons)\n",
                      title.c_str(), counts.vertices, counts.polygons);
        FreeLightWaveObject(model);
        platform::appMessageBox(text);
        return 0;
    }
    std::snprintf(text, sizeof text, "%ld vertices, %ld polygons", counts.vertices, counts.polygons);
    platform::appMessageBox(text);
    const size_t dot = title.rfind('.');
    HandOverObject(call.objects, polyloader::BuildSceneObject(*model, title.substr(0, dot)));
    FreeLightWaveObject(model);
    return 1;
}

// The bytes are converted once the scene is known to be there.
const filterkit::ImportFormat<filterkit::FileBytes> kImport{
    .cannotOpen = {"can not open the specified file.", "invalid file attributes or share violation.", 0x10},
    .extension = ".lwo",
    .needs = filterkit::Needs::objects,
    .toScene = ConvertLightWaveObject,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
