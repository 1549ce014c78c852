// Reads and writes .4ds files as their records.
//
// The reader takes up to the frame count's frames, each kind 1 or 6 with
// culling flags 9 (meshes of visual kind 0), then an end byte.  A frame of
// another kind, visual kind or culling flags ends the frame list: the frames
// before it are kept whole, the rest of the file is not read (real models
// hold sectors, targets, joints and other mesh kinds this reader does not
// know).  A mesh with a level of vertices but no faces ends it as well, with
// a note naming the frame (a count or a block gone wrong leaves such a
// level).  Every string, count and index up to there is checked against the
// bytes and the tables read so far (an instance names an earlier frame, a
// face corner a vertex of its level, a group a material of the file); a file
// cut short or failing a check is refused whole with one message, and so is
// one whose end byte starts a further frame.  A parent number is kept as
// read, also one that names no earlier frame.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lostheaven/fourds.h"

#include "filtercommon/read_result.h"

namespace fourds {

using ReadResult = filterkit::ReadResult<File>;

ReadResult ReadFile(std::span<const uint8_t> bytes);

// The file's bytes, closed by two zero bytes.  False with `error` when a
// count or a string does not fit its field.
bool WriteFile(const File& file, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace fourds
