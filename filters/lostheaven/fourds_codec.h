// Reads and writes .4ds files as their records.
//
// The reader takes only whole files: the frame count's frames, each kind 1 or
// 6 with culling flags 9 (meshes of visual kind 0), then an end byte of
// another kind.  Every string, count and index is checked against the bytes
// and the tables read so far (an instance names an earlier frame, a face
// corner a vertex of its level, a group a material of the file); anything
// else refuses the whole file with one message.  A parent number is kept as
// read, also one that names no earlier frame.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lostheaven/fourds.h"

namespace fourds {

struct ReadResult {
    bool ok = false;
    std::string error;
    File file;
};

ReadResult ReadFile(std::span<const uint8_t> bytes);

// The file's bytes, closed by two zero bytes.  False with `error` when a
// count or a string does not fit its field.
bool WriteFile(const File& file, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace fourds
