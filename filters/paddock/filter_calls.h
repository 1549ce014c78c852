// What both F1 filters do in their exports, given the generation: Import,
// Export and the multiple-export entry.  The exports files only bind the
// names and values of one filter to these.
#pragma once
#include <string>

#include "paddock/mts.h"
#include "sdk/procparams.h"

class CDirect3D;
class CFile;
class QWidget;
class tObject;
class tObjectSet;

namespace paddock {

struct FilterValues {
    mts::Generation generation;
    // The message for a file of the other generation.
    const char* wrongFileText;
    // Whether Export unselects every object again after writing.
    bool unselectAfterExport;
};

// Reads one file as one object.  0 when the file cannot be opened (with a
// message) or its name does not end in ".mts"; otherwise 1, also for a file
// refused with its message, so that a batch goes on.
DWORD ImportFile(const FilterValues& v, const char* path, QWidget* frame, tObjectSet* objects, CDirect3D* engine);

// Writes the selected object with the lowest index chosen in the host's
// objects dialog.  Returns 0x103, or 0 after a message when the file cannot
// be written.
DWORD ExportFile(const FilterValues& v, const char* path, QWidget* frame, tObjectSet* objects, CDirect3D* engine,
                 tSystemRequest request);

// The multiple-export entry: the object written into the open file, which
// stays open; an object that cannot be written adds nothing.  Returns 0.
DWORD WriteToOpenFile(mts::Generation g, CFile* file, tObject* object, CDirect3D* engine);

// The model file's bytes for one object, false with `error`.
bool ModelBytes(mts::Generation g, const tObject& object, const CDirect3D& engine, std::vector<uint8_t>& bytes,
                std::string& error);

}  // namespace paddock
