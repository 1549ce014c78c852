// Reading and writing .qlm scene files.
//
// The writer turns the targets into the chunk stream (optionally compressed)
// and hands the file to every plug-in that keeps scene chunks.  The reader
// stages what it reads and hands only whole elements to the targets: a
// damaged file gives every object, material and spline read whole before
// the damage; a refused file shows its message and leaves every target as
// it was.
// Face materials of the file are shifted by the number of materials the
// engine held before (merging appends the file's materials).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include "sdk/procparams.h"
#include "sdk/viewdesc.h"

class CDirect3D;
class CFile;
class tObjectSet;
class tSplines;
class tUnDataSet;
class tChunkPlugins;
struct tVisualCatalog;
namespace qlm {
struct tSceneEstimate;
struct tStagedScene;
}  // namespace qlm

// What a file is read into or written from.  Any may be NULL: the chunks
// that would fill a NULL target are skipped (reading) or not written.
struct tSceneTargets {
    tObjectSet* objects = nullptr;
    tSplines* splines = nullptr;
    tUnDataSet* data = nullptr;
    CDirect3D* engine = nullptr;
};

// The four split views of the main window, for CH_VIEWS_LAYOUT.
class tViewLayout {
public:
    virtual ~tViewLayout() = default;
    // The descriptors of the four views in the frame's order; false: none.
    virtual bool GetLayout(qlmViewDescriptor (&views)[4]) = 0;
    // Gives the views these descriptors (and sizes the splitter by view 0).
    virtual void SetLayout(const qlmViewDescriptor (&views)[4]) = 0;
};

// Everything beyond the targets that a read or write depends on.
struct tSceneFileContext {
    DWORD options = 0;                        // tState.options: OPT_SAVE_VIEWS, _SPLINES, _UNRECOGNIZED, OPT_COMPRESS
    DWORD mode = 0;                           // tState mode bits: MODE_PROGRAMMING writes CH_OBJECT_RENDER
    tProcParams params{};                     // the block handed to plug-ins (targets and file set by the routine)
    tChunkPlugins* plugins = nullptr;         // NULL: no plug-in chunks
    const tVisualCatalog* catalog = nullptr;  // NULL: render settings fall back to the defaults
    tViewLayout* views = nullptr;             // NULL: no CH_VIEWS_LAYOUT written or applied
    // Reading: a file whose scene would take this many bytes or more is
    // built only when `confirmSize` agrees (0: SceneMemoryBudget()).
    uint64_t memoryBudget = 0;
    // Asked once, before anything is built; false leaves every target as it
    // was.  Empty: a Yes/No box asks whether to open the file anyway.
    std::function<bool(const qlm::tSceneEstimate&)> confirmSize;
    // Reading: what the operation holds beside the file's scene while it is
    // built, counted with what the file builds (tSceneEstimate::beside).
    uint64_t besideBytes = 0;
    // Reading: called after every step of inflating or looking through the
    // payload before it is read, with the bytes done and the payload's
    // length; false stops the read, which then leaves every target as it
    // was (as No to the size question does).
    std::function<bool(uint64_t done, uint64_t total)> progress;
};

// The options, mode and parameter block of CurrentState.
tSceneFileContext SceneFileContextFromState();

struct tSceneFileResult {
    bool ok = false;                    // read to its end (damage read around) / written
    bool refused = false;               // reading: nothing reached the targets or the plug-ins
    bool declined = false;              // reading: refused because the user did not want a scene that large
    std::string error;                  // why it failed (the refusal's or the stop's message)
    std::vector<std::string> messages;  // every message shown, in order
    std::vector<std::string> notes;     // plug-in output left out of the file
};

// The whole file (header and payload) into `file`.  Fails only when the scene
// cannot be stored (a part beyond 4 GiB, a face corner that names no vertex).
tSceneFileResult WriteSceneBytes(const tSceneTargets& targets, const tSceneFileContext& context,
                                 std::vector<uint8_t>& file);
// Writes the file at the current position of `file`.
tSceneFileResult WriteScene(CFile& file, const tSceneTargets& targets, const tSceneFileContext& context);
// Writes a temporary file beside `path`, flushes it and renames it over
// `path`; on any failure the old file stays and the temporary one is removed.
tSceneFileResult WriteSceneFile(const std::string& path, const tSceneTargets& targets,
                                const tSceneFileContext& context);

// Reads a whole file.  refused: nothing reached the targets or the plug-ins.
// ok false without refused: reading stopped at a chunk met before its
// descriptor, with what was read before it handed over.
tSceneFileResult ReadSceneBytes(std::span<const uint8_t> file, const tSceneTargets& targets,
                                const tSceneFileContext& context);
// Reads `file` from its start to its end.
tSceneFileResult ReadScene(CFile& file, const tSceneTargets& targets, const tSceneFileContext& context);
tSceneFileResult ReadSceneFile(const std::string& path, const tSceneTargets& targets, const tSceneFileContext& context);

namespace qlm {

// A file read in two halves: parsing checks the file and builds its scene
// aside (the targets are only looked at, never changed; no message is shown
// but the size question); committing hands the scene to the targets.  The
// document parses before it gives up its scene and commits after.
struct ParsedScene {
    ParsedScene();
    ~ParsedScene();
    ParsedScene(ParsedScene&&) noexcept;
    ParsedScene& operator=(ParsedScene&&) noexcept;

    // refused / declined / error as a read gives them; messages: the ones
    // still to show (the refusal last, when refused).
    tSceneFileResult result;
    const char* stop = nullptr;  // the message reading stopped at, if any
    std::unique_ptr<tStagedScene> staged;
    std::vector<uint8_t> pluginBytes;  // the payloads of the plug-in chunks, back to back
};

// Parses a file held in `file`.  The variant taking the bytes frees them once
// the payload is inflated; neither keeps the file or the payload beyond the
// parse.  The targets must be the ones (or of the kind) the commit gets.
ParsedScene ParseSceneBytes(std::span<const uint8_t> file, const tSceneTargets& targets,
                            const tSceneFileContext& context);
ParsedScene ParseSceneFile(std::vector<uint8_t>&& file, const tSceneTargets& targets, const tSceneFileContext& context);
// The objects a parse read whole (0 when it was refused).
size_t ParsedObjectCount(const ParsedScene& parsed);
// Makes a parse a refusal: the commit then shows its messages, and `text`
// last when given, and hands nothing to the targets.
void RefuseParsedScene(ParsedScene& parsed, const char* text = nullptr);
// Shows the parse's messages and, unless the file was refused, hands the scene
// to the targets, offers the plug-in chunks and restores the textures.  The
// result is the one ReadSceneBytes gives.
tSceneFileResult CommitParsedScene(ParsedScene& parsed, const tSceneTargets& targets, const tSceneFileContext& context);

}  // namespace qlm
