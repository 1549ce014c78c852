// What racersim.qlf's exports run: import one file as one object, export the
// first chosen object, write one object into an open file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "filtercommon/runner.h"
#include "racersim/dof.h"
#include "sdk/procparams.h"

class CDirect3D;
class CFile;
class tObject;

namespace racersim {

// The file's blocks as one object named after the file.  0 after a message
// when the file cannot be opened or is refused; 1 with the object added.
extern const filterkit::ImportFormat<dof::File> kImport;

// What Export writes: the first chosen object that is not hidden.
struct ExportedObject {
    const tObject* object = nullptr;
    dof::File file;
};

// Asks the host to choose objects and writes the first chosen one that is
// not hidden.  The file is replaced only when it is written completely; a
// cancelled choice or none chosen leaves it as it was.  256 when written,
// else 0 (with a message when the file cannot be written).
extern const filterkit::ExportFormat<ExportedObject> kExport;

// The multiple-export entry: the object's file into the open file; an
// object the format cannot hold adds nothing and is said, in the single
// export's words.  Returns 256.
DWORD WriteToOpenFile(CFile* file, tObject* object, CDirect3D* engine);

// One object's complete file.
bool DofBytes(const tObject& object, const CDirect3D& engine, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace racersim
