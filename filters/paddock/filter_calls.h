// What both F1 filters do in their exports, given the generation: Import,
// Export and the multiple-export entry.  The exports files only bind the
// names and values of one filter to these.
#pragma once
#include <span>
#include <string>

#include "filtercommon/message.h"
#include "filtercommon/runner.h"
#include "paddock/mts.h"
#include "paddock/mts_reader.h"
#include "sdk/procparams.h"

class CDirect3D;
class CFile;
class QWidget;
class tObject;
class tObjectSet;

namespace paddock {

using filterkit::Outcome;

constexpr filterkit::Message kCannotOpenMessage{"can not open the specified file.",
                                                "invalid file attributes or share violation.", MB_ICONHAND};

struct FilterValues {
    mts::Generation generation;
    // The message for a file of the other generation.
    const char* wrongFileText;
    // Whether Export unselects every object again after writing.
    bool unselectAfterExport;
};

// What Export writes: the chosen object's model.
struct ExportedModel {
    const tObject* object = nullptr;
    mts::Model model;
};

// The steps of one filter's import and export, given its values.
// A file of the other generation is said so in the game's own box, and
// ends the import without the refusal's message.
mts::ReadResult ReadModelFile(const FilterValues& v, const filterkit::Call& call, std::span<const uint8_t> bytes);
DWORD ModelToScene(const FilterValues& v, const filterkit::Call& call, mts::Model& model);
Outcome ChooseObject(const filterkit::Call& call, ExportedModel& out);
bool ModelFromScene(const FilterValues& v, const filterkit::Call& call, ExportedModel& out, std::string& error);
bool WriteModelBytes(const FilterValues& v, const ExportedModel& out, std::vector<uint8_t>& bytes, std::string& error);
DWORD FinishExport(const FilterValues& v, const filterkit::Call& call);

// Reads one file as one object.  0 when the file cannot be opened (with a
// message) or its name does not end in ".mts"; otherwise 1, also for a file
// refused with its message, so that a batch goes on.
//
// Export writes the selected object with the lowest index chosen in the
// host's objects dialog.  Returns 0x103, or 0 after a message when the file
// cannot be written.
template <const FilterValues& V>
struct Formats {
    static mts::ReadResult Read(const filterkit::Call& call, mts::Model&, std::span<const uint8_t> bytes) {
        return ReadModelFile(V, call, bytes);
    }
    static DWORD ToScene(const filterkit::Call& call, mts::Model& model) { return ModelToScene(V, call, model); }
    static Outcome Prepare(filterkit::Call& call, ExportedModel& out) { return ChooseObject(call, out); }
    static bool FromScene(const filterkit::Call& call, ExportedModel& out, std::string& error) {
        return ModelFromScene(V, call, out, error);
    }
    static bool Write(const filterkit::Call&, const ExportedModel& out, std::vector<uint8_t>& bytes,
                      std::string& error) {
        return WriteModelBytes(V, out, bytes, error);
    }
    static DWORD Finish(const filterkit::Call& call, const ExportedModel&) { return FinishExport(V, call); }

    static constexpr filterkit::ImportFormat<mts::Model, mts::ReadResult> kImport{
        .noScene = kCannotOpenMessage,
        .cannotOpen = kCannotOpenMessage,
        .extension = ".mts",
        .callReader = Read,
        .refused = {.what = "can not read the specified file.",
                    .after = ".",
                    .style = MB_ICONHAND,
                    .silentWithoutReason = true,
                    .word = 1},
        .toScene = ToScene,
    };
    static constexpr filterkit::ExportFormat<ExportedModel> kExport{
        .needs = filterkit::Needs::nothing,
        .prepare = Prepare,
        .fromScene = FromScene,
        .write = Write,
        .cannotWrite = {"can not write the specified file.", "", MB_ICONHAND},
        .cannotSave = kCannotOpenMessage,
        .finish = Finish,
    };
};

// The multiple-export entry: the object written into the open file, which
// stays open; an object that cannot be written adds nothing, and a message
// names it and says why.  Returns 0.
DWORD WriteToOpenFile(mts::Generation g, CFile* file, tObject* object, CDirect3D* engine);

// The model file's bytes for one object, false with `error`.
bool ModelBytes(mts::Generation g, const tObject& object, const CDirect3D& engine, std::vector<uint8_t>& bytes,
                std::string& error);

}  // namespace paddock
