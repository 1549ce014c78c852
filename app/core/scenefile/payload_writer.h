// The program's own chunks of a scene file, in the order they are written.
#pragma once
#include <string>
#include "core/scenefile/scene_file.h"
#include "dravel/bytes.h"

namespace qlm {

// Appends texture paths and names, the views layout, the materials, the
// objects, the splines and the unrecognized data.  False (with the reason in
// `error`) when the scene cannot be stored.
bool WriteProgramChunks(ByteWriter& out, const tSceneTargets& targets, const tSceneFileContext& context,
                        std::string& error);

}  // namespace qlm
