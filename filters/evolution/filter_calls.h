// What evolution.qlf's Import and Export run.  Both ask for the dialect
// first; the texture files are looked up from the model file's folder (the
// folder the program makes current around the call).
#pragma once
#include "evolution/smf.h"
#include "filtercommon/runner.h"
#include "sdk/procparams.h"

namespace evolution {

// A model with the dialect it is read or written in.
struct SmfModel {
    smf::Dialect dialect{};
    smf::Model model;
};

// Reads the whole file; only a file that reads completely adds its
// objects, one material each.  1 after an import; 0 after the message when
// the file cannot be opened or is refused.  Textures that are missing or
// cannot be converted are warned about for the first object only.
extern const filterkit::ImportFormat<SmfModel> kImport;

// Writes every object of the set; the file is replaced only once it is
// written completely.  0 (the program ignores the result).
extern const filterkit::ExportFormat<SmfModel> kExport;

}  // namespace evolution
