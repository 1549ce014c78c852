// What testdrive.qlf's exports run: import one file as one object, export the
// first chosen object, write one object into an open file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "filtercommon/runner.h"
#include "sdk/procparams.h"
#include "testdrive/td6.h"

class CFile;
class tObject;

namespace testdrive {

// The file as one object.  3 with the object added (a batch of files ends
// after this one); 0 after a message when the file cannot be opened or is
// refused.
extern const filterkit::ImportFormat<td6::Model> kImport;

// What Export writes: the first chosen object that is not hidden.
struct ExportedObject {
    tObject* object = nullptr;
    td6::Model model;
};

// Asks the host to choose the object, writes the first chosen one that is
// not hidden and unselects it.  The file is replaced only when it is written
// completely; a cancelled choice (0) or none chosen (256) leaves it as it
// was.  256, or 0 after a message when the file cannot be written.
extern const filterkit::ExportFormat<ExportedObject> kExport;

// The multiple-export entry: the object's file into the open file; an
// object the format cannot hold adds nothing and is said, in the single
// export's words.
void WriteToOpenFile(CFile* file, tObject* object);

// One object's complete file.
bool ModelBytes(const tObject& object, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace testdrive
