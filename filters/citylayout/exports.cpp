// citylayout.qlf: imports Midtown Madness 2 city layouts.
#include <string>
#include <vector>

#include "citylayout/city_psd.h"
#include "citylayout/scene_adapter.h"
#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "platform/prompt.h"
#include "filtercommon/readfile.h"

QL_FILTER_PROBES(0x106E107A, SUP_IMPORT | SUP_EXPORT, 1, "Midtown Madness 2 Cities (*.psd)|*.psd|", "psd")

namespace {

constexpr const char* kCannotOpen = "can not open the specified file.";
constexpr const char* kOpenWhy = "invalid file attributes or share violation.";

// The file's name without its folder, with its extension.
std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return DWORD(ShowFilterError(frame, kCannotOpen, kOpenWhy, MB_ICONERROR));
    const citypsd::ReadResult read = citypsd::ReadCityFile(bytes);
    if (!read.ok) {
        const std::string why = "a damaged file: " + read.error;
        return DWORD(ShowFilterError(frame, "can not read the specified file.", why.c_str(), MB_ICONERROR));
    }
    if (!objects || !engine) return 0;
    citylayout::AddCityMaterials(read.file, *engine);
    HandOverObject(objects, citylayout::BuildCityObject(read.file, FileName(path)));
    return 1;
}

// Writes an empty file.
QL_EXPORT DWORD Export(const char* pathArg, QWidget* frame, tObjectSet*, tUnDataSet*, CDirect3D*, tSystemRequest,
                       QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    std::string error;
    if (!WriteFileAtomically(path, std::string(), error))
        return DWORD(ShowFilterError(frame, kCannotOpen, kOpenWhy, MB_ICONERROR));
    return 0;
}
