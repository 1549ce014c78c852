// What evolution.qlf's Import and Export do.  Both ask for the dialect
// first; the texture files are looked up from the model file's folder (the
// folder the program makes current around the call).
#pragma once
#include "sdk/procparams.h"

class CDirect3D;
class QWidget;
class tObjectSet;

namespace evolution {

// Reads the whole file; only a file that reads completely adds its
// objects, one material each.  1 after an import; 0 after the message when
// the file cannot be opened or is refused.  Textures that are missing or
// cannot be converted are warned about for the first object only.
DWORD ImportFile(const char* path, QWidget* frame, tObjectSet* objects, CDirect3D* engine, tSystemRequest request);

// Writes every object of the set; the file is replaced only once it is
// written completely.  0 (the program ignores the result).
DWORD ExportFile(const char* path, QWidget* frame, tObjectSet* objects, CDirect3D* engine, tSystemRequest request);

}  // namespace evolution
