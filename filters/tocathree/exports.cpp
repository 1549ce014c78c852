// tocathree.qlf: imports TOCA Race Driver 3 models.
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "platform/prompt.h"
#include "tocathree/p3d_reader.h"
#include "tocathree/scene_adapter.h"

QL_FILTER_PROBES(0x106E107A, SUP_IMPORT, 1, "Toca III Race Driver (*.p3d)|*.p3d|", "p3d")

// One file per batch: the result 3 ends a multi-file import after it.
QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D* engine,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    if (!ReadFilterFile(path, bytes))
        return DWORD(ShowFilterError(frame, "Can't open file", "interlocked or share violation", MB_ICONERROR));
    const p3d::ReadResult read = p3d::ReadP3d(bytes);
    if (!read.ok) {
        ShowFilterError(frame, read.what.c_str(), read.why.c_str(), MB_ICONWARNING);
        return 0;
    }
    if (!objects || !engine) return 0;
    tocathree::AddImportedFile(read.file, *objects, *engine);
    return 3;
}
