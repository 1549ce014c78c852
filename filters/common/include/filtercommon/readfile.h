// Reading a whole model file into memory before it is parsed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The file's bytes; false when it can't be opened or read whole.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
