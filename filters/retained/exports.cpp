// retained.qlf: exports the scene as a DirectX text mesh file.
#include <QWidget>
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "platform/prompt.h"
#include "retained/scene_adapter.h"
#include "retained/xtext_writer.h"

QL_FILTER_PROBES(0x106F, SUP_EXPORT, 0, "DirectX file meshes (*.x)|*.x|", "x")

namespace {

using filterkit::Call;

// The filter's one box: both texts as one, captioned "Warning".
int WarningBox(QWidget* frame, const char* what, const char* why, unsigned style) {
    // The reason goes on its own line below the statement of what failed.
    const std::string text = std::string(what) + "\n" + why;
    return platform::messageBox(frame, text.c_str(), "Warning", style);
}

// Builds the whole export first, then tells the user what was dropped or changed. The messages are
// information only: the function returns true after them, so the export goes on.
bool FromScene(const Call& call, retained::Export& out, std::string&) {
    out = retained::BuildExport(*call.objects, *call.engine);
    // One box per repetition: a name carried by three materials is reported twice. The objects
    // without faces, in contrast, share a single box with one name per line.
    for (const std::string& name : out.repeatedMaterials) {
        const std::string text = "Material " + name + " already exists, and will not be saved again.";
        platform::messageBox(call.frame, text.c_str(), "Warning", MB_ICONINFORMATION);
    }
    if (!out.faceless.empty()) {
        std::string text = "Objects without faces will not be saved:";
        for (const std::string& name : out.faceless) text += "\n" + name;
        platform::messageBox(call.frame, text.c_str(), "Warning", MB_ICONINFORMATION);
    }
    if (out.replacedNumbers > 0) {
        const std::string text =
            std::to_string(out.replacedNumbers) + " numbers that were not finite (NaN or infinite) are saved as 0.";
        platform::messageBox(call.frame, text.c_str(), "Warning", MB_ICONINFORMATION);
    }
    return true;
}

// The call is not needed here, since the Export already holds everything to be written. The text
// is complete in memory before it is copied byte for byte.
bool Write(const Call&, const retained::Export& out, std::vector<uint8_t>& bytes, std::string&) {
    const std::string text = xtext::WriteXText(out.file);
    bytes.assign(text.begin(), text.end());
    return true;
}

// The Export that fromScene fills is what write receives, so the scene must be converted, and its
// warnings shown, before there are bytes to save.
const filterkit::ExportFormat<retained::Export> kExport{
    .box = WarningBox,
    .fromScene = FromScene,
    .write = Write,
    .cannotSave = {"Can't write the file ", "", MB_ICONERROR, filterkit::Names::path},
    .systemReason = true,
    .done = 1,
};

}  // namespace

// Never offered: the filter declares no import.
QL_FILTER_IMPORT_NONE(0)
QL_FILTER_EXPORT(kExport)
