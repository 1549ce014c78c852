#include "core/scenefile/compression.h"

#include <zlib.h>
#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <thread>

namespace qlm {

namespace {

constexpr size_t kWindow = 32768;  // the deflate window: what a block may refer back to
constexpr unsigned kMaxWorkers = 16;

// One block's raw deflate output and the Adler-32 of its input.
struct tPiece {
    std::vector<uint8_t> bytes;
    uLong adler = 1;
    bool ok = false;
};

// Deflates payload[begin, end) as raw deflate data, primed with the window
// before `begin`.  The last block finishes the stream; every other one ends
// with a sync flush on a byte boundary, without the final-block bit.
void DeflateBlock(std::span<const uint8_t> payload, size_t begin, size_t end, tPiece& piece) {
    z_stream z{};
    if (deflateInit2(&z, kCompressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    bool ok = true;
    if (begin > 0) {
        const size_t from = begin > kWindow ? begin - kWindow : 0;
        ok = deflateSetDictionary(&z, payload.data() + from, uInt(begin - from)) == Z_OK;
    }
    const bool last = end == payload.size();
    const size_t length = end - begin;
    try {
        piece.bytes.resize(deflateBound(&z, uLong(length)) + 16);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (ok) {
        z.next_in = const_cast<Bytef*>(payload.data() + begin);
        z.avail_in = uInt(length);
        z.next_out = piece.bytes.data();
        z.avail_out = uInt(piece.bytes.size());
        const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = last ? rc == Z_STREAM_END : (rc == Z_OK && z.avail_in == 0 && z.avail_out > 0);
        piece.bytes.resize(z.total_out);
        piece.adler = adler32(1, payload.data() + begin, uInt(length));
    }
    deflateEnd(&z);
    piece.ok = ok;
}

void PutU32BE(std::vector<uint8_t>& out, uLong v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

unsigned WorkerCount() { return std::max(1u, std::min(std::thread::hardware_concurrency(), kMaxWorkers)); }

}  // namespace

size_t CompressBlockSize(size_t length, unsigned workers) {
    const size_t wanted = std::max<size_t>(1, workers) * 4;
    const size_t block = (length + wanted - 1) / wanted;
    return std::clamp(block, kMinCompressBlockSize, kCompressBlockSize);
}

bool CompressPayload(std::span<const uint8_t> payload, std::vector<uint8_t>& out, size_t blockSize) {
    out.clear();
    if (payload.size() < 2 || payload.size() > std::numeric_limits<uInt>::max()) return false;
    const unsigned cores = WorkerCount();
    if (blockSize == 0) blockSize = CompressBlockSize(payload.size(), cores);
    blockSize = std::max(blockSize, kWindow);
    const size_t blocks = (payload.size() + blockSize - 1) / blockSize;
    std::vector<tPiece> pieces(blocks);

    // Workers only deflate; every one is joined before the pieces are read.
    std::atomic<size_t> next{0};
    const auto work = [&]() {
        for (size_t i = next++; i < blocks; i = next++)
            DeflateBlock(payload, i * blockSize, std::min(payload.size(), (i + 1) * blockSize), pieces[i]);
    };
    const size_t helpers = std::min<size_t>(cores, blocks) - 1;
    std::vector<std::thread> workers;
    for (size_t i = 0; i < helpers; ++i) {
        try {
            workers.emplace_back(work);
        } catch (...) {
            break;  // no thread: the calling thread does the rest
        }
    }
    work();
    for (std::thread& t : workers) t.join();

    // Level 9 header (0x78 0xDA), the pieces, then the Adler-32 of the whole.
    size_t total = 2 + 4;
    uLong adler = 1;
    for (size_t i = 0; i < blocks; ++i) {
        if (!pieces[i].ok) return false;
        total += pieces[i].bytes.size();
        const size_t length = std::min(payload.size(), (i + 1) * blockSize) - i * blockSize;
        adler = adler32_combine(adler, pieces[i].adler, z_off_t(length));
    }
    if (total >= payload.size()) return false;  // it would gain nothing
    out.reserve(total);
    out.push_back(0x78);
    out.push_back(0xDA);
    for (const tPiece& p : pieces) out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    PutU32BE(out, adler);
    return true;
}

tInflateResult InflatePayload(std::span<const uint8_t> stored, uint64_t length, tPayloadBytes& out,
                              const tInflateProgress& progress, size_t step) {
    out.clear();
    if (stored.size() > std::numeric_limits<uInt>::max() || length > std::numeric_limits<size_t>::max() / 2)
        return tInflateResult::unusable;
    const size_t limit = size_t(length);
    try {
        out.reserve(limit);
    } catch (const std::bad_alloc&) {
        return tInflateResult::noMemory;
    }
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return tInflateResult::unusable;
    z.next_in = const_cast<Bytef*>(stored.data());
    z.avail_in = uInt(stored.size());

    // Each step fills at most `step` more bytes of the reserved room.
    step = std::clamp<size_t>(step, 1, std::numeric_limits<uInt>::max());
    int rc = Z_OK;
    bool stopped = false;
    while (true) {
        const size_t have = size_t(z.total_out);
        const size_t room = have + std::min(limit - have, step);
        out.resize(room);  // within the reserved capacity: no reallocation, nothing zeroed
        z.next_out = out.data() + have;
        z.avail_out = uInt(room - have);
        rc = inflate(&z, Z_NO_FLUSH);
        const size_t got = size_t(z.total_out);
        if (progress && !progress(std::span<const uint8_t>(out.data(), got))) {
            stopped = true;
            break;
        }
        if (rc != Z_OK || got < room) break;
        if (room == limit) break;  // full: a stream that goes on is longer than the header says
    }
    const size_t got = size_t(z.total_out);
    bool longer = false;
    if (!stopped && rc == Z_OK && got == limit) {
        // Is there anything beyond the header's length?
        uint8_t probe = 0;
        z.next_out = &probe;
        z.avail_out = 1;
        const int more = inflate(&z, Z_NO_FLUSH);
        longer = z.avail_out == 0;
        rc = more == Z_STREAM_END && !longer ? Z_STREAM_END : rc;
    }
    inflateEnd(&z);
    out.resize(got);
    if (stopped) return tInflateResult::stopped;
    if (rc == Z_STREAM_END && got == limit && !longer) return tInflateResult::ok;
    if (got == 0 && limit > 0) return tInflateResult::unusable;
    return tInflateResult::damaged;
}

tInflateResult InflateThrough(std::span<const uint8_t> stored, uint64_t length,
                              const std::function<bool(std::span<const uint8_t>)>& piece, uint64_t& inflated) {
    inflated = 0;
    if (stored.size() > std::numeric_limits<uInt>::max()) return tInflateResult::unusable;
    std::vector<uint8_t> window(kInflateStep);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return tInflateResult::unusable;
    z.next_in = const_cast<Bytef*>(stored.data());
    z.avail_in = uInt(stored.size());
    int rc = Z_OK;
    bool longer = false;
    bool stopped = false;
    while (rc == Z_OK) {
        const uint64_t room = std::min<uint64_t>(window.size(), length - inflated);
        if (room == 0) {
            // Full: is there anything beyond the header's length?
            uint8_t probe = 0;
            z.next_out = &probe;
            z.avail_out = 1;
            rc = inflate(&z, Z_NO_FLUSH);
            longer = z.avail_out == 0;
            break;
        }
        z.next_out = window.data();
        z.avail_out = uInt(room);
        rc = inflate(&z, Z_NO_FLUSH);
        const size_t got = size_t(room) - z.avail_out;
        inflated += got;
        if (got > 0 && !piece(std::span<const uint8_t>(window.data(), got))) {
            stopped = true;
            break;
        }
        if (got == 0 && rc == Z_OK) break;  // no progress: the input ran out
    }
    inflateEnd(&z);
    if (stopped) return tInflateResult::stopped;
    if (rc == Z_STREAM_END && inflated == length && !longer) return tInflateResult::ok;
    if (inflated == 0 && length > 0) return tInflateResult::unusable;
    return tInflateResult::damaged;
}

}  // namespace qlm
