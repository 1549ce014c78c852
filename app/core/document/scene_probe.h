// Checking a scene file before the document gives up its current scene.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include "core/scenefile/scene_file.h"

// Reads the file into throw-away targets (objects, splines, unrecognized
// data and an engine of its own) with no plug-ins and no views, showing no
// message.  True when the reader accepts it; otherwise false with the
// reader's refusal in `refusal`.
bool ProbeSceneBytes(std::span<const uint8_t> file, const tSceneFileContext& context, std::string& refusal);
