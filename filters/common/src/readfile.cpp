#include "filtercommon/readfile.h"

#include <cstdint>

#include "dravel/file.h"

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    CDiskFile file;
    if (!file.Open(path, CDiskFile::modeRead)) return false;
    const uint64_t length = file.GetLength();
    if (length > uint64_t(SIZE_MAX)) return false;
    bytes.resize(size_t(length));
    return file.Read(bytes.data(), bytes.size()) == bytes.size();
}
