// Reading a whole model file into memory before it is parsed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dravel/big_block.h"

namespace filterkit {

// A file's bytes as the import runner reads them: a large file lies on big
// blocks (faulted in by huge pages before the read), and the room is not
// zeroed before the read fills it.
using FileBytes = std::vector<uint8_t, BigBlockRoomAllocator<uint8_t, BlockRoom::filled>>;

}  // namespace filterkit

// The file's bytes; false (and no bytes) when it can't be opened or read
// whole.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
bool ReadWholeFile(const std::string& path, filterkit::FileBytes& bytes);
