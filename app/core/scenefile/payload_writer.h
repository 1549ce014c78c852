// The program's own chunks of a scene file, in the order they are written.
#pragma once
#include <cstddef>
#include <string>
#include "core/scenefile/scene_file.h"
#include "dravel/bytes.h"

namespace qlm {

// Appends texture paths and names, the views layout, the materials, the
// objects, the splines and the unrecognized data.  False (with the reason in
// `error`) when the scene cannot be stored.
bool WriteProgramChunks(ByteWriter& out, const tSceneTargets& targets, const tSceneFileContext& context,
                        std::string& error);

// Room for the objects' chunks that WriteProgramChunks appends: at least
// their bytes at the largest records the format has, so that a writer given
// it ahead does not move its bytes while the objects are written.
size_t ObjectChunksRoom(const tSceneTargets& targets);

}  // namespace qlm
