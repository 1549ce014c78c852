/*
 * Reads a whole file into either of two byte containers through one template.
 */
#include "filtercommon/readfile.h"

#include <cstdint>

#include "dravel/file.h"

namespace {

template <class Bytes>
bool ReadInto(const std::string& path, Bytes& bytes) {
    CDiskFile file;
    // A file that does not open leaves `bytes` as the caller passed it; a short read empties it.
    if (!file.Open(path, CDiskFile::modeRead)) return false;
    const uint64_t length = file.GetLength();
    // Matters where size_t is narrower than 64 bits.
    if (length > uint64_t(SIZE_MAX)) return false;
    bytes.resize(size_t(length));
    if (file.Read(bytes.data(), bytes.size()) == bytes.size()) return true;
    bytes.clear();
    return false;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) { return ReadInto(path, bytes); }

bool ReadWholeFile(const std::string& path, filterkit::FileBytes& bytes) { return ReadInto(path, bytes); }
