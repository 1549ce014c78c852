// citylayout.qlf: imports Midtown Madness 2 city layouts.
#include <memory>
#include <string>
#include <vector>

#include "citylayout/city_psd.h"
#include "citylayout/scene_adapter.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "platform/prompt.h"

// Import reads the bytes into a city, and ToScene turns that into one object plus its materials.
// Export never looks at the scene: it succeeds with zero bytes. The two format records at the end
// tie these functions to the filter's entry points. ToScene changes the scene only once it knows
// the city has faces, and its return value tells whether one was added.
QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT, 1, "Midtown Madness 2 Cities (*.psd)|*.psd|", "psd")

namespace {

using filterkit::Call;

constexpr const char* kCannotOpen = "can not open the specified file.";
constexpr const char* kOpenWhy = "invalid file attributes or share violation.";

// The file's name without its folder, with its extension.
std::string FileName(const std::string& path) {
    // Either separator ends the folder part: "maps/old\town.psd" gives "town.psd".
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A city whose polygons give no face adds nothing, its materials neither;
// faces that could not be cut are counted in the one message.
DWORD ToScene(const Call& call, citypsd::CityFile& file) {
    citylayout::LostFaces lost;
    std::unique_ptr<tObject> city = citylayout::BuildCityObject(file, FileName(call.path), lost);
    // Worded before the branch because both outcomes report it: appended to the refusal, or shown
    // on its own after a partial import.
    const std::string lostText = citylayout::LostFacesText(lost);
    // Leaving here drops the object before any material or object reaches the scene.
    if (city->faces.count == 0) {
        const std::string why = "the city has no faces; nothing was added." + (lostText.empty() ? "" : " " + lostText);
        filterkit::ShowFilterMessage(call.frame, "can not read the specified file.", why.c_str(), MB_ICONERROR);
        return 0;
    }
    citylayout::AddCityMaterials(file, *call.engine);
    HandOverObject(call.objects, std::move(city));
    if (!lostText.empty())
        filterkit::ShowFilterMessage(call.frame, "Damaged parts of the file were left out", lostText.c_str(),
                                     MB_ICONEXCLAMATION);
    return 1;
}

// Export writes an empty file.
struct Nothing {};

bool FromScene(const Call&, Nothing&, std::string&) { return true; }
bool Write(const Call&, const Nothing&, std::vector<uint8_t>& bytes, std::string&) {
    // Zero bytes is still a successful write, so an existing file at that path ends up empty.
    bytes.clear();
    return true;
}

const filterkit::ImportFormat<citypsd::CityFile> kImport{
    .cannotOpen = {kCannotOpen, kOpenWhy, MB_ICONERROR},
    .reader = citypsd::ReadCityFile,
    .refused = {.what = "can not read the specified file.", .before = "a damaged file: ", .style = MB_ICONERROR},
    .toScene = ToScene,
};

// An empty scene exports too, since nothing is needed from it. A successful export returns 0,
// unlike an import, where 0 means nothing was added.
const filterkit::ExportFormat<Nothing> kExport{
    .needs = filterkit::Needs::nothing,
    .fromScene = FromScene,
    .write = Write,
    .cannotSave = {kCannotOpen, kOpenWhy, MB_ICONERROR},
    .done = 0,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)
