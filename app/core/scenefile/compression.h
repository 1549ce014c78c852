// zlib compression of a scene file's payload.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <span>
#include <utility>
#include <vector>
#include "core/scenefile/format.h"
#include "dravel/big_block.h"

namespace qlm {

// An inflated payload: big blocks (a large payload is faulted in by huge
// pages), and bytes the vector grows by are not zeroed first: inflating
// writes every byte that is kept.
using tPayloadBytes = std::vector<uint8_t, BigBlockRoomAllocator<uint8_t>>;

// One zlib stream at level 9, as compress2 makes it, so that uncompress reads
// it.  The payload is deflated in blocks of `blockSize` bytes on worker
// threads (each block primed with the 32 KiB before it and ended on a byte
// boundary), the pieces joined behind one zlib header and closed with the
// Adler-32 of the whole payload.  A `blockSize` of 0 takes
// CompressBlockSize's choice.  True when the compressed form is smaller
// than the payload (it is then in `out`); false when compression failed or
// gained nothing.
bool CompressPayload(std::span<const uint8_t> payload, std::vector<uint8_t>& out, size_t blockSize = 0);

// The block size for a payload of `length` bytes on `workers` threads:
// about four blocks a worker, so that a small payload keeps every thread
// busy, between kMinCompressBlockSize and kCompressBlockSize.
size_t CompressBlockSize(size_t length, unsigned workers);

enum class tInflateResult {
    ok,        // the stream ended and gave exactly the expected length
    damaged,   // it ended early, was cut or damaged, or gave another length
    unusable,  // it gave no bytes at all
    stopped,   // the progress call asked to stop
    noMemory,  // room for the header's length could not be reserved
};

// Called with the bytes inflated so far after every step; false stops.
using tInflateProgress = std::function<bool(std::span<const uint8_t> inflated)>;

// Bytes inflated per step: the output is filled (and its pages touched) one
// step at a time.
constexpr size_t kInflateStep = size_t(8) << 20;

// Inflates a zlib stream into at most `length` bytes.  Room for `length`
// bytes is reserved once (address space, no copies while growing); the
// output grows with what inflating really yields, one step of `step` bytes
// at a time, never beyond `length`.  On damage `out` keeps every byte
// inflated before it.
tInflateResult InflatePayload(std::span<const uint8_t> stored, uint64_t length, tPayloadBytes& out,
                              const tInflateProgress& progress = {}, size_t step = kInflateStep);

// Inflates a zlib stream of at most `length` bytes through one window of
// kInflateStep bytes, handing each piece to `piece` in order and keeping
// none of them: for looking at a payload too large to hold; `piece` gives
// false to stop (tInflateResult::stopped).  `inflated` gets the number of
// bytes the stream gave.  Ends as InflatePayload would, except that it
// never runs short of memory once the window is made.
tInflateResult InflateThrough(std::span<const uint8_t> stored, uint64_t length,
                              const std::function<bool(std::span<const uint8_t>)>& piece, uint64_t& inflated);

}  // namespace qlm
