/*
 * Reads gzip content in pieces through zlib's file functions and compresses whole buffers in
 * memory. GzipFileReader keeps its first fault in error_, after which Read gives 0, so a caller
 * reads until 0 and then asks Failed whether that was the end or a fault. ReadGzipFile is that
 * loop.
 */
#include "rallytwo/gzip_file.h"

#include <zlib.h>

#include <algorithm>

namespace rallytwo {
namespace {

constexpr unsigned kPiece = 16384;
// An inflated content above this is refused, not read into memory.
constexpr size_t kMaxBytes = size_t(1) << 30;
constexpr int kLevel = 7;
constexpr int kGzipWindow = 15 + 16;  // the largest window, with the gzip wrapping
constexpr int kMemLevel = 8;

}  // namespace

GzipFileReader::~GzipFileReader() {
    if (file_) gzclose(file_);
}

bool GzipFileReader::Open(const std::string& path) {
    file_ = gzopen(path.c_str(), "rb");
    return file_ != nullptr;
}

size_t GzipFileReader::Read(std::span<uint8_t> into) {
    if (!file_ || !error_.empty() || into.empty()) return 0;
    const int n = gzread(file_, into.data(), unsigned(std::min<size_t>(into.size(), kPiece)));
    // A piece that would pass the limit is dropped whole; content of exactly 1 GB, 65536 full
    // pieces, is still accepted.
    if (n > 0 && delivered_ + uint64_t(n) > kMaxBytes) {
        error_ = "the file's content is larger than 1 GB";
        return 0;
    }
    if (n > 0) {
        delivered_ += uint64_t(n);
        return size_t(n);
    }
    // A count of 0 can also mean a stream cut short, which gzread reports only through gzerror.
    int code = Z_OK;
    const char* message = gzerror(file_, &code);
    if (n < 0 || code != Z_OK)
        error_ = std::string("the compressed data is damaged (") + (message ? message : "") + ")";
    return 0;
}

bool GzipFileReader::Failed(std::string& error) const {
    if (error_.empty()) return false;
    error = error_;
    return true;
}

GzipRead ReadGzipFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    GzipFileReader file;
    if (!file.Open(path)) return GzipRead::CannotOpen;
    uint8_t piece[kPiece];
    while (const size_t n = file.Read(piece)) bytes.insert(bytes.end(), piece, piece + n);
    if (!file.Failed(error)) return GzipRead::Ok;
    // The pieces read before the fault are dropped, so the caller gets no partial content.
    bytes.clear();
    return GzipRead::Damaged;
}

bool GzipBytes(std::span<const uint8_t> bytes, std::vector<uint8_t>& out) {
    z_stream s{};
    if (deflateInit2(&s, kLevel, Z_DEFLATED, kGzipWindow, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can
    // complete the stream; the buffer is then cut to the bytes written.
    out.resize(deflateBound(&s, uLong(bytes.size())));
    s.next_in = const_cast<Bytef*>(bytes.data());
    s.avail_in = uInt(bytes.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    const int code = deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return code == Z_STREAM_END;
}

}  // namespace rallytwo
