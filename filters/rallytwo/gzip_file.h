// The model and companion files are single gzip streams.  Reading goes
// through zlib's gzip file functions (which also pass a file that is not
// compressed through as it is); writing compresses in memory, so that the
// file itself is replaced in one step.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct gzFile_s;

namespace rallytwo {

enum class GzipRead { Ok, CannotOpen, Damaged };

// A gzip file's uncompressed content, read in order a piece at a time, so
// that a reader keeps only what it makes of it.  The content stops at 1 GB:
// more is refused, not read.
class GzipFileReader {
public:
    GzipFileReader() = default;
    ~GzipFileReader();
    GzipFileReader(const GzipFileReader&) = delete;
    GzipFileReader& operator=(const GzipFileReader&) = delete;

    // False when the file cannot be opened.
    bool Open(const std::string& path);
    // Fills the front of `into` with the next bytes of the content and
    // answers how many; 0 at its end, and from the first fault on.
    size_t Read(std::span<uint8_t> into);
    // Whether a read met a fault: a stream that ends early or fails its
    // check, or a content past 1 GB; `error` says which.
    bool Failed(std::string& error) const;

private:
    gzFile_s* file_ = nullptr;
    uint64_t delivered_ = 0;
    std::string error_;
};

// The whole uncompressed content, read in pieces of 16 384 bytes.  Damaged
// with `error` for a stream that ends early or fails its check.
GzipRead ReadGzipFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// One gzip stream of the bytes at compression level 7.
bool GzipBytes(std::span<const uint8_t> bytes, std::vector<uint8_t>& out);

}  // namespace rallytwo
