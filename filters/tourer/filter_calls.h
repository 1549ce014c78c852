// What tourer.qlf's exports run.  The damage overlay's side files live in
// "../vertices/" seen from the model file's folder.
#pragma once
#include <string>

#include "filtercommon/runner.h"
#include "sdk/procparams.h"
#include "tourer/xobj.h"

class tObject;

namespace tourer {

// The file as one object, with the hidden overlay object when both side
// files are there.  3 with the objects added (a batch of files ends after
// this one); 0 after a message when the file cannot be opened or is refused.
extern const filterkit::ImportFormat<xobj::Object> kImport;

// What Export writes: the one object chosen.
struct ExportedObject {
    const tObject* object = nullptr;
    xobj::Object file;
};

// Asks the host for ONE object and writes it with the overlay's side files
// where their folder takes them.  The file is replaced only when it is
// written completely and only after the choice is confirmed: 259 when
// cancelled, 256 otherwise, 0 after a message when it cannot be written.
extern const filterkit::ExportFormat<ExportedObject> kExport;

// The side files' paths for a model file.
std::string OverlayVertexPath(const std::string& modelPath);
std::string OverlayUvPath(const std::string& modelPath);

}  // namespace tourer
