// The import and export runners a format filter's entry points go through.
//
// A filter declares its probe answers with QL_FILTER_PROBES (probe.h) and
// describes each direction once: an ImportFormat (begin, the message of a
// file that can't be read, then its reader and the refusal it shows, and
// to-scene) and an ExportFormat (prepare, then from-scene and write, the
// messages of a refusal and of a file that can't be written).
// QL_FILTER_IMPORT and QL_FILTER_EXPORT emit the exports that run them:
//
//   QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT, 1, "Game (*.ext)|*.ext|", "ext")
//   const filterkit::ImportFormat<game::File> kImport{...};
//   QL_FILTER_IMPORT(kImport)
//
// The import runner reads the whole file before the filter sees it, hands
// the bytes to the format's reader and shows the reader's refusal; the
// export runner replaces the file atomically once its bytes are complete, so
// a refused export leaves the old file whole.
//
// A reader comes in two forms.  The codec's reader sees only the bytes:
//
//   Result reader(std::span<const uint8_t> bytes);
//
// A reader of the filter's own is handed the call too and the file `begin`
// filled with the user's choices, for a question asked once the file is
// read, a side file found beside the call's path, or a choice of `begin`:
//
//   Result callReader(const Call& call, File& chosen, std::span<const uint8_t> bytes);
//
// Either answers the ReadResult of its format; the runner shows a refusal
// as `refused` says and hands an accepted file on into `file`.
//
// Every box of the runner is the filter message box (message.h), or a box
// of the filter's own; what the entry point returns after it is the box's
// answer under the format's one `answer` rule.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "filtercommon/message.h"
#include "filtercommon/read_result.h"
#include "filtercommon/readfile.h"
#include "filtercommon/write_failure.h"
#include "sdk/procparams.h"
#include "sdk/types.h"

class QWidget;
class tObjectSet;
class tUnDataSet;
class CDirect3D;

namespace filterkit {

// A box of the filter's own in place of the filter message box: shows the
// two texts with the style bits and answers the id of the button pressed.
using MessageBox = int (*)(QWidget* parent, const char* what, const char* why, unsigned style);

// What a message says of the call's file after its first text.
enum class Names { nothing, fileName, path };

// A message of the filter message box: its two texts and style bits.
struct Message {
    const char* what = "";
    const char* why = "";
    unsigned style = 0;
    Names names = Names::nothing;
};

// The arguments of one Import or Export call, the path copied ("" for NULL).
struct Call {
    std::string path;
    QWidget* frame = nullptr;
    tObjectSet* objects = nullptr;
    tUnDataSet* unrecognized = nullptr;
    CDirect3D* engine = nullptr;
    tSystemRequest request = nullptr;
    QLModule host = nullptr;
    QLModule module = nullptr;
};

Call MakeCall(const char* path, QWidget* frame, tObjectSet* objects, tUnDataSet* unrecognized, CDirect3D* engine,
              tSystemRequest request, QLModule host, QLModule module);

// What a step answers: go on (no value), or stop with the word the entry
// point returns.
using Outcome = std::optional<DWORD>;
inline constexpr Outcome kGoOn = std::nullopt;

// The scene arguments a format must be given before it touches the scene;
// a call without them returns 0.
enum class Needs { nothing, objects, objectsAndEngine };

bool HasScene(const Call& call, Needs needs);

// Where a call shows the wait cursor: nowhere, over its work (an import
// from the moment its file is read, an export after `prepare`), or over the
// whole call.
enum class Wait { nowhere, overWork, overCall };

// The wait cursor for the life of the object; none for Wait::nowhere.
class WaitCursor {
public:
    explicit WaitCursor(bool on = true);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool on_;
};

// Shows `message` in `box` (NULL: the filter message box), naming the
// call's file as the message says; `why` stands in for the message's own
// reason when given.  The box's answer under `answer`.
DWORD ShowMessage(MessageBox box, BoxAnswer answer, const Call& call, const Message& message,
                  const char* why = nullptr);

// The message of bytes a format's reader refuses.  Its first text is
// `what`, or with `readerWhat` the reader's own headline, and after it the
// call's file as `names` says (as a Message names it); its second is the
// reader's reason between `before` and `after` ("a damaged file: ", or "."
// for a format whose reasons end without a stop).  Import then returns the
// box's answer under the format's rule, or `word` when given.  With
// `silentWithoutReason` a refusal with neither headline nor reason is an
// import the reader ended on purpose (a question cancelled, a file it
// turned into another, one that holds nothing to import): no box, and
// Import returns `word`, else 0.
struct Refusal {
    const char* what = "";
    Names names = Names::nothing;
    bool readerWhat = false;
    const char* before = "";
    const char* after = "";
    unsigned style = 0;
    bool silentWithoutReason = false;
    std::optional<DWORD> word{};
};

// Shows a reader's refusal (its headline and its reason) as `refusal` says;
// the word Import returns.
DWORD ShowRefusal(MessageBox box, BoxAnswer answer, const Call& call, const Refusal& refusal, const std::string& what,
                  const std::string& error);

// For a format whose call without its scene is refused with a message: the
// box's answer when the scene is missing, else go on.
Outcome NeedScene(MessageBox box, BoxAnswer answer, const Call& call, Needs needs, const Message& message);

// Whether `extension` (".mts") stands within the last five characters of
// the path, the case of letters ignored.
bool EndsNearWith(std::string_view path, std::string_view extension);

// The index of the first extension (".dff") that ends `path`, the case of
// letters ignored; -1 when none does.  Filters of several formats pick
// their format with it.
int ExtensionIndex(std::string_view path, std::initializer_list<std::string_view> extensions);

// The File of a format that opens its files itself in `toScene`: the
// runner reads nothing and has no message of a file that can't be read.
struct OwnFiles {};

// `Result` is what the format's reader answers: the ReadResult of `File`,
// or one with a kind of the format's own (ReadResult<File, Kind>).
template <class File, class Result = ReadResult<File>>
struct ImportFormat {
    // NULL: every box is the filter message box.
    MessageBox box = nullptr;
    // What Import returns after a box of the runner: the box's answer under
    // this rule (zero: always 0).
    BoxAnswer answer = BoxAnswer::zero;
    Wait wait = Wait::nowhere;
    // With a message, a call without the scene the format `needs` shows it
    // before anything else and returns the box's answer.
    std::optional<Message> noScene{};
    // Before the file is read: the user's choices (kept in `file` for the
    // steps after); NULL for none.
    Outcome (*begin)(Call& call, File& file) = nullptr;
    // Shown when the file can't be read whole; Import then returns the
    // box's answer.
    Message cannotOpen{};
    // Once the file is read: a path without this extension near its end
    // (EndsNearWith) returns 0; NULL for no check.
    const char* extension = nullptr;
    // The format's reader, one of the two forms (the header above): the file
    // it reads goes into `file` (the whole answer, notes and kind with it,
    // when File is Result; into its member `file` when File holds more, such
    // as the choices of `begin`); a refusal shows `refused` and stops.
    // Without a reader File is FileBytes: the file is its bytes.  What a
    // reader puts into `file` points nowhere into the bytes: they are freed
    // once the file is read.
    Result (*reader)(std::span<const uint8_t> bytes) = nullptr;
    Result (*callReader)(const Call& call, File& chosen, std::span<const uint8_t> bytes) = nullptr;
    Refusal refused{};
    // The notes of an accepted file, shown as soon as it is read; NULL
    // leaves them to `toScene` (when File is Result) or unsaid.
    void (*notes)(const Call& call, const std::vector<std::string>& notes) = nullptr;
    // Without `noScene`, a call without this scene returns 0 after the read.
    Needs needs = Needs::objectsAndEngine;
    // The file into the scene; its answer is what Import returns.
    DWORD (*toScene)(const Call& call, File& file) = nullptr;
};

template <class File>
struct ExportFormat {
    // NULL: every box is the filter message box.
    MessageBox box = nullptr;
    // What Export returns after a box of the runner: the box's answer under
    // this rule (zero: always 0).
    BoxAnswer answer = BoxAnswer::zero;
    Wait wait = Wait::nowhere;
    // Checked before `prepare`: a call without this scene returns 0, or with
    // `noScene` shows it and returns the box's answer.
    Needs needs = Needs::objectsAndEngine;
    std::optional<Message> noScene{};
    // Before the scene is read: the name's checks, the user's choices (kept
    // in `file` for the steps after); NULL for none.
    Outcome (*prepare)(Call& call, File& file) = nullptr;
    // The scene into `file`, then the file into bytes; either fails with
    // `error`, shown as the reason of `cannotWrite`.
    bool (*fromScene)(const Call& call, File& file, std::string& error) = nullptr;
    bool (*write)(const Call& call, const File& file, std::vector<uint8_t>& bytes, std::string& error) = nullptr;
    Message cannotWrite{};
    // Shown when the file can't be replaced.  With `systemReason` the atomic
    // writer's error follows the reason.  With `writesFile` false the
    // format writes its files itself in its steps: the bytes are not written
    // and this message is never shown.
    Message cannotSave{};
    bool systemReason = false;
    bool writesFile = true;
    // After the file is written: its answer is what Export returns; NULL
    // returns `done`.
    DWORD (*finish)(const Call& call, const File& file) = nullptr;
    DWORD done = 0;
};

// Writes `bytes` over the file at `path` through the atomic writer; false
// with the writer's error.
bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Reads `bytes` with the format's reader into `file`, or shows its refusal.
template <class File, class Result>
Outcome ReadWithReader(const ImportFormat<File, Result>& format, const Call& call, std::span<const uint8_t> bytes,
                       File& file) {
    Result read = format.reader ? format.reader(bytes) : format.callReader(call, file, bytes);
    if (!read.ok) return ShowRefusal(format.box, format.answer, call, format.refused, read.what, read.error);
    if (format.notes) format.notes(call, read.notes);
    if constexpr (std::is_same_v<File, Result>) {
        file = std::move(read);
    } else if constexpr (std::is_assignable_v<File&, decltype(std::move(read.file))>) {
        file = std::move(read.file);
    } else {
        file.file = std::move(read.file);
    }
    return kGoOn;
}

template <class File, class Result>
DWORD RunImport(const ImportFormat<File, Result>& format, Call call) {
    const WaitCursor callWait(format.wait == Wait::overCall);
    if (format.noScene)
        if (const Outcome stop = NeedScene(format.box, format.answer, call, format.needs, *format.noScene))
            return *stop;
    File file{};
    if (format.begin)
        if (const Outcome stop = format.begin(call, file)) return *stop;
    if constexpr (std::is_same_v<File, OwnFiles>) {
        const WaitCursor workWait(format.wait == Wait::overWork);
        if (!HasScene(call, format.needs)) return 0;
        return format.toScene(call, file);
    } else {
        FileBytes bytes;
        if (!ReadWholeFile(call.path, bytes)) return ShowMessage(format.box, format.answer, call, format.cannotOpen);
        if (format.extension && !EndsNearWith(call.path, format.extension)) return 0;
        const WaitCursor workWait(format.wait == Wait::overWork);
        if (format.reader || format.callReader) {
            if (const Outcome stop = ReadWithReader(format, call, bytes, file)) return *stop;
        } else if constexpr (std::is_same_v<File, FileBytes>) {
            file = std::move(bytes);
        }
        // What the reader keeps is in `file`: the bytes' room goes back
        // before the scene's tables take theirs.
        FileBytes().swap(bytes);
        if (!HasScene(call, format.needs)) return 0;
        return format.toScene(call, file);
    }
}

template <class File>
DWORD RunExport(const ExportFormat<File>& format, Call call) {
    const WaitCursor callWait(format.wait == Wait::overCall);
    if (format.noScene) {
        if (const Outcome stop = NeedScene(format.box, format.answer, call, format.needs, *format.noScene))
            return *stop;
    } else if (!HasScene(call, format.needs)) {
        return 0;
    }
    File file{};
    if (format.prepare)
        if (const Outcome stop = format.prepare(call, file)) return *stop;
    const WaitCursor workWait(format.wait == Wait::overWork);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!format.fromScene(call, file, error) || !format.write(call, file, bytes, error))
        return ShowMessage(format.box, format.answer, call, format.cannotWrite, error.c_str());
    if (format.writesFile && !ReplaceFile(call.path, bytes, error)) {
        const std::string why =
            format.systemReason ? WriteFailureReason(format.cannotSave.why, error) : format.cannotSave.why;
        return ShowMessage(format.box, format.answer, call, format.cannotSave, why.c_str());
    }
    return format.finish ? format.finish(call, file) : format.done;
}

}  // namespace filterkit

// The Import and Export exports of a filter, running its formats.
#define QL_FILTER_IMPORT(format)                                                                                 \
    QL_EXPORT DWORD Import(const char* path, QWidget* frame, tObjectSet* objects, tUnDataSet* unrecognized,      \
                           CDirect3D* engine, tSystemRequest request, QLModule host, QLModule module) {          \
        return ::filterkit::RunImport(                                                                           \
            (format), ::filterkit::MakeCall(path, frame, objects, unrecognized, engine, request, host, module)); \
    }
#define QL_FILTER_EXPORT(format)                                                                                 \
    QL_EXPORT DWORD Export(const char* path, QWidget* frame, tObjectSet* objects, tUnDataSet* unrecognized,      \
                           CDirect3D* engine, tSystemRequest request, QLModule host, QLModule module) {          \
        return ::filterkit::RunExport(                                                                           \
            (format), ::filterkit::MakeCall(path, frame, objects, unrecognized, engine, request, host, module)); \
    }

// The entry of the direction a filter does not offer: the host never calls
// it; it answers `word` and does nothing.
#define QL_FILTER_IMPORT_NONE(word)                                                                               \
    QL_EXPORT DWORD Import(const char*, QWidget*, tObjectSet*, tUnDataSet*, CDirect3D*, tSystemRequest, QLModule, \
                           QLModule) {                                                                            \
        return (word);                                                                                            \
    }
#define QL_FILTER_EXPORT_NONE(word)                                                                               \
    QL_EXPORT DWORD Export(const char*, QWidget*, tObjectSet*, tUnDataSet*, CDirect3D*, tSystemRequest, QLModule, \
                           QLModule) {                                                                            \
        return (word);                                                                                            \
    }
