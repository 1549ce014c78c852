// Parsing the chunk stream of a scene file into a staged scene, and applying
// a staged scene to the targets.
#pragma once
#include <functional>
#include <span>
#include "core/scenefile/scene_file.h"
#include "core/scenefile/staged_scene.h"

namespace qlm {

// How a parse ended: refusal set, the file is refused and `staged` must not
// be applied; stop set, reading stopped there (its message already shown)
// and what was staged before it is applied.
// cut set: the payload ended before the bytes the parse waited for, and
// nothing of the parse holds.
struct tParseOutcome {
    const char* refusal = nullptr;
    const char* stop = nullptr;
    bool cut = false;
};

// For a payload still being inflated: waits until its first `end` bytes are
// there and gives how many are (at least `end`; fewer only when the payload
// ended before them).
using tPayloadWait = std::function<size_t(size_t end)>;

// Reads the chunks of the payload into `staged`, keeping only elements read
// whole.  `damaged`: the payload is known to be shorter than the header
// said (its message already shown).  Messages go to `show` as they arise.
// With `wait`, the payload's bytes are read only once it says they are there.
tParseOutcome ParsePayload(std::span<const uint8_t> payload, bool damaged, const tSceneTargets& targets,
                           const tSceneFileContext& context, tStagedScene& staged,
                           const std::function<void(const char*)>& show, const tPayloadWait& wait = {});

// Hands a parsed scene to the targets: texture paths and names, the
// materials, the objects (replacing the set's objects), splines,
// unrecognized data and the views layout.
void ApplyStagedScene(tStagedScene& staged, const tSceneTargets& targets, const tSceneFileContext& context);

}  // namespace qlm
