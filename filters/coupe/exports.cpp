// coupe.qlf: imports Gran Turismo 2 car models.
#include <string>
#include <vector>

#include "coupe/gt2car_reader.h"
#include "coupe/scene_adapter.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "platform/prompt.h"

QL_FILTER_PROBES(0x106E107A, SUP_IMPORT, 1, "Grant Tourismo 2 (*.c?o)|*.c?o|", "cdo;*.cno")

// One file per batch: the result 3 ends a multi-file import after it.
QL_EXPORT DWORD Import(const char* pathArg, QWidget* frame, tObjectSet* objects, tUnDataSet*, CDirect3D*,
                       tSystemRequest, QLModule, QLModule) {
    const std::string path = CopyFilterPath(pathArg);
    std::vector<uint8_t> bytes;
    if (!ReadFilterFile(path, bytes))
        return DWORD(ShowFilterError(frame, "Can't open file", "interlocked or share violation", MB_ICONERROR));
    const gt2car::ReadResult read = gt2car::ReadCarFile(bytes);
    if (!read.ok) {
        ShowFilterError(frame, "File corrupted", read.why.c_str(), MB_ICONERROR);
        return 0;
    }
    if (!objects) return 0;
    coupe::AddImportedFile(read.file, std::string(GetFileNamePart(path)), *objects);
    return 3;
}
