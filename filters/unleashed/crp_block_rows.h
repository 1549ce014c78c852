// A polygon block ("rp") read by the rows its control words name, as the
// format's community readers read it, for the blocks the fixed layout
// cannot read: those with one index row.
//
// Block data: 32 bytes the fixed layout calls eight floats; the u32 at 40
// (control words 4-5) counts the info rows, the u32 at 44 (words 6-7) the
// index rows; the info rows follow at 48, 16 bytes each; then the index
// rows, 8 bytes each (u16, a two-letter id "vI" or "uI" in either order, a
// u32 offset into the index tables); then one table of `num` one-byte
// indexes per index row.  An info row holds its kind at +10 (0 vertices,
// 1 normals, 2 UVs) and at +14 the index row whose table it takes (0 the
// first), or 0xFFFF for consecutive positions (position i is entry i).
//
// A block whose counts, lengths, id or streams do not fit this layout is
// no block of one index row: the caller reads it by the fixed layout.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace crp {

// Where a block's vertex or UV indexes come from: a table of one-byte
// indexes at `offset` in the file, or consecutive positions.
struct IndexSource {
    bool consecutive = true;
    size_t offset = 0;
};

struct BlockRows {
    // Control words from byte 32 up to the index rows: 8 + 8 × info rows.
    size_t wordCount = 0;
    IndexSource vertex, uv;
};

// `data` is the block's position in `bytes`; `dataLength` and `num` are
// its descriptor's fields.
std::optional<BlockRows> ReadOneIndexRowBlock(std::span<const uint8_t> bytes, size_t data, uint32_t dataLength,
                                              uint32_t num);

}  // namespace crp
