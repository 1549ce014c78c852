// pitwall.qlf: imports and exports Grand Prix 4 ".gp4" car meshes.
#include <string>
#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/write_failure.h"
#include "filtercommon/probe.h"
#include "pitwall/gp4_reader.h"
#include "pitwall/gp4_writer.h"
#include "pitwall/scene_adapter.h"
#include "platform/prompt.h"
#include "filtercommon/readfile.h"

QL_FILTER_PROBES(0x106E107A, SUP_IMPORT | SUP_EXPORT, 1, "Grand Prix files(*.gp4)|*.gp4|", "gp4")

namespace {

// Both Import and Export answer 3 when done, which ends the host's batch.
constexpr DWORD kDone = 3;

}  // namespace

QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return DWORD(ShowFilterError(frame, "Can't open file", "interlocked or share violation", MB_ICONHAND));
    const gp4::ReadResult read = gp4::ReadGp4File(bytes);
    if (read.badVersion)
        return DWORD(ShowFilterError(frame, "Can't read this file!", "File is locked or has an invalid header.",
                                     MB_ICONHAND));
    if (!read.ok) return DWORD(ShowFilterError(frame, "Can't read this file!", read.error.c_str(), MB_ICONHAND));
    if (!objects || !engine) return 0;
    pitwall::AddGp4Scene(read.file, *objects, *engine);
    return kDone;
}

QL_EXPORT DWORD Export(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    if (!objects || !engine) return 0;
    gp4::File file;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!pitwall::BuildGp4File(*objects, *engine, file, error) || !gp4::WriteGp4File(file, bytes, error))
        return DWORD(ShowFilterError(frame, "Can't write file", error.c_str(), MB_ICONHAND));
    // The old file stays whole until the new one is completely on disk.
    if (!WriteFileAtomically(path, bytes, error))
        return DWORD(ShowFilterError(frame, "Can't open file",
                                     WriteFailureReason("interlocked or share violation", error).c_str(), MB_ICONHAND));
    return kDone;
}
