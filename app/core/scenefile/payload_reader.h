// Parsing the chunk stream of a scene file into a staged scene, and applying
// a staged scene to the targets.
#pragma once
#include <functional>
#include <span>
#include "core/scenefile/scene_file.h"
#include "core/scenefile/staged_scene.h"

namespace qlm {

// Reads every chunk of the payload into `staged`.  Returns NULL when the
// payload checked out, else the message of the refusal.  Messages that do
// not stop reading go to `show`.
const char* ParsePayload(std::span<const uint8_t> payload, const tSceneTargets& targets,
                         const tSceneFileContext& context, tStagedScene& staged,
                         const std::function<void(const char*)>& show);

// Hands a parsed scene to the targets: texture paths and names, the
// materials, the objects (replacing the set's objects), splines,
// unrecognized data and the views layout.
void ApplyStagedScene(tStagedScene& staged, const tSceneTargets& targets, const tSceneFileContext& context);

}  // namespace qlm
