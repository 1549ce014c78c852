// retained.qlf: exports the scene as a DirectX text mesh file.
#include <QWidget>
#include <string>

#include "dravel/atomic_file.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "platform/prompt.h"
#include "retained/scene_adapter.h"
#include "retained/xtext_writer.h"
#include "sdk/plugin.h"

QL_EXPORT DWORD Capabilities(DWORD) { return 0x106F; }
QL_EXPORT DWORD Supports(DWORD) { return SUP_EXPORT; }
QL_EXPORT DWORD DynamicLoading(DWORD) { return 0; }
QL_EXPORT const char* GetFilterMask(DWORD) { return "DirectX file meshes (*.x)|*.x|"; }
QL_EXPORT const char* GetFilterExtension(DWORD) { return "x"; }

// Never offered: the filter declares no import.
QL_EXPORT DWORD Import(const char*, QWidget*, tObjectSet*, tUnDataSet*, CDirect3D*, tSystemRequest, QLModule,
                       QLModule) {
    return 0;
}

QL_EXPORT DWORD Export(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = pathArg ? pathArg : "";
    if (!objects || !engine) return 0;
    const retained::Export out = retained::BuildExport(*objects, *engine);
    for (const std::string& name : out.repeatedMaterials) {
        const std::string text = "Material " + name + " already exists, and will not be saved again.";
        platform::messageBox(frame, text.c_str(), "Warning", MB_ICONINFORMATION);
    }
    std::string error;
    if (!WriteFileAtomically(path, xtext::WriteXText(out.file), error)) {
        const std::string text = "Can't write the file " + path + "\n" + error;
        platform::messageBox(frame, text.c_str(), "Warning", MB_ICONERROR);
        return 0;
    }
    return 1;
}
