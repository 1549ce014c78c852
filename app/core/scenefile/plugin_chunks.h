// The plug-in side of a scene file: the chunks plug-ins write after the
// program's, and the offer of every chunk the program does not read itself.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>
#include "core/scenefile/scene_file.h"
#include "dravel/bytes.h"

namespace qlm {

// A chunk left for the plug-ins: its id and where its payload lies.
struct tPluginChunk {
    DWORD id = 0;
    size_t offset = 0;
    size_t size = 0;
};

// The parameter block of a scene-file call: the context's copy with the
// routine's targets and without event data.
tProcParams SceneFileParams(const tSceneTargets& targets, const tSceneFileContext& context);

// Calls every plug-in's WriteChunks with a memory file of its own and appends
// what it wrote.  Only whole chunks with ids the program does not use are
// kept: a plug-in cannot make the file unreadable.  What was left out is
// described in `notes`.
void WritePluginChunks(ByteWriter& out, const tSceneTargets& targets, const tSceneFileContext& context,
                       std::vector<std::string>& notes);

// Offers each chunk to the plug-ins in load order (each gets a memory file
// holding just that chunk's payload) until one takes it.  A plug-in that
// reports or reads other than the chunk's size causes the size-mismatch
// message (passed to `show`).
void OfferPluginChunks(std::span<const uint8_t> payload, const std::vector<tPluginChunk>& chunks,
                       const tSceneTargets& targets, const tSceneFileContext& context,
                       const std::function<void(const char*)>& show);

}  // namespace qlm
