// What testdrive.qlf's exports do: import one file as one object, export the
// first chosen object, write one object into an open file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/procparams.h"

class CDirect3D;
class CFile;
class QWidget;
class tObject;
class tObjectSet;

namespace testdrive {

// The file as one object.  3 with the object added (a batch of files ends
// after this one); 0 after a message when the file cannot be opened or is
// refused.
DWORD ImportFile(const char* path, QWidget* frame, tObjectSet* objects, CDirect3D* engine);

// Asks the host to choose the object, writes the first chosen one that is
// not hidden and unselects it.  The file is replaced only when it is written
// completely; a cancelled choice (0) or none chosen (256) leaves it as it
// was.  256, or 0 after a message when the file cannot be written.
DWORD ExportFile(const char* path, QWidget* frame, tObjectSet* objects, CDirect3D* engine, tSystemRequest request);

// The multiple-export entry: the object's file into the open file; an
// object the format cannot hold adds nothing.
void WriteToOpenFile(CFile* file, tObject* object);

// One object's complete file.
bool ModelBytes(const tObject& object, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace testdrive
