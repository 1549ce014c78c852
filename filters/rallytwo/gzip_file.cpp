#include "rallytwo/gzip_file.h"

#include <zlib.h>

namespace rallytwo {
namespace {

constexpr unsigned kPiece = 16384;
// An inflated content above this is refused, not read into memory.
constexpr size_t kMaxBytes = size_t(1) << 30;
constexpr int kLevel = 7;
constexpr int kGzipWindow = 15 + 16;  // the largest window, with the gzip wrapping
constexpr int kMemLevel = 8;

}  // namespace

GzipRead ReadGzipFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return GzipRead::CannotOpen;
    uint8_t piece[kPiece];
    GzipRead result = GzipRead::Ok;
    for (;;) {
        const int n = gzread(file, piece, kPiece);
        if (n < 0) {
            result = GzipRead::Damaged;
            break;
        }
        if (n == 0) break;
        if (bytes.size() + size_t(n) > kMaxBytes) {
            result = GzipRead::Damaged;
            error = "the file's content is larger than 1 GB";
            break;
        }
        bytes.insert(bytes.end(), piece, piece + n);
    }
    int code = Z_OK;
    const char* message = gzerror(file, &code);
    if (result == GzipRead::Ok && code != Z_OK) result = GzipRead::Damaged;
    if (result == GzipRead::Damaged && error.empty())
        error = std::string("the compressed data is damaged (") + (message ? message : "") + ")";
    gzclose(file);
    if (result != GzipRead::Ok) bytes.clear();
    return result;
}

bool GzipBytes(std::span<const uint8_t> bytes, std::vector<uint8_t>& out) {
    z_stream s{};
    if (deflateInit2(&s, kLevel, Z_DEFLATED, kGzipWindow, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) return false;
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
