#include "core/scenefile/compression.h"

#include <zlib.h>
#include <limits>
#include <new>
#include "core/scenefile/format.h"

namespace qlm {

bool CompressPayload(std::span<const uint8_t> payload, std::vector<uint8_t>& out) {
    out.clear();
    if (payload.size() < 2 || payload.size() > std::numeric_limits<uLong>::max()) return false;
    // Room for one byte less than the payload: a result that does not fit
    // would gain nothing.
    uLongf room = uLongf(payload.size() - 1);
    out.resize(room);
    const int rc = compress2(out.data(), &room, payload.data(), uLong(payload.size()), kCompressionLevel);
    if (rc != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(room);
    return true;
}

tInflateResult InflatePayload(std::span<const uint8_t> stored, uint64_t length, std::vector<uint8_t>& out) {
    out.clear();
    if (length > std::numeric_limits<uLongf>::max() || stored.size() > std::numeric_limits<uLong>::max())
        return tInflateResult::corrupted;
    try {
        out.resize(size_t(length) + 1);  // one spare byte tells a longer stream
    } catch (const std::bad_alloc&) {
        return tInflateResult::corrupted;
    }
    uLongf got = uLongf(out.size());
    const int rc = uncompress(out.data(), &got, stored.data(), uLong(stored.size()));
    if (rc == Z_BUF_ERROR && got == out.size()) {
        out.clear();
        return tInflateResult::lengthMismatch;
    }
    if (rc != Z_OK) {
        out.clear();
        return tInflateResult::corrupted;
    }
    out.resize(got);
    return got == length ? tInflateResult::ok : tInflateResult::lengthMismatch;
}

}  // namespace qlm
