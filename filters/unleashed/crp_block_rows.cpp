/*
 * Recognises a polygon block with exactly one index row and finds where its vertex and UV indexes
 * come from. ReadOneIndexRowBlock checks bounds, counts, total length and id before StreamOf looks
 * up each of the two sources. Any mismatch gives an empty result instead of an error, which lets
 * the caller fall back to its other layout.
 */
#include "unleashed/crp_block_rows.h"

#include <cstring>

#include "dravel/bytes.h"

namespace crp {
namespace {

constexpr size_t kInfoRowsAt = 48;
constexpr size_t kInfoRowSize = 16;
constexpr size_t kIndexRowSize = 8;
constexpr uint32_t kMaxInfoRows = 31;  // 8 + 8 × 31 = 248 control words, within 256
constexpr uint16_t kVertexRow = 0, kUvRow = 2;
constexpr uint16_t kConsecutive = 0xFFFF;

bool IsIndexRowId(const uint8_t id[2]) {
    for (const char* name : {"vI", "Iv", "uI", "Iu"})
        if (std::memcmp(id, name, 2) == 0) return true;
    return false;
}

// The stream of the first info row of `kind`: the table or consecutive
// positions; none for a block without such a row or with another stream.
std::optional<IndexSource> StreamOf(ByteReader r, size_t rows, uint32_t infoRows, uint16_t kind, size_t table) {
    // The first row of the wanted kind decides; later rows of that kind are not looked at.
    for (uint32_t i = 0; i < infoRows; ++i) {
        r.Seek(rows + i * kInfoRowSize + 10);
        const uint16_t rowKind = r.ReadU16LE();
        r.Skip(2);
        const uint16_t stream = r.ReadU16LE();
        if (!r.Ok()) return std::nullopt;
        if (rowKind != kind) continue;
        if (stream == kConsecutive) return IndexSource{};
        // With a single index row, stream 0 is the only table there is.
        if (stream == 0) return IndexSource{false, table};
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<BlockRows> ReadOneIndexRowBlock(std::span<const uint8_t> bytes, size_t data, uint32_t dataLength,
                                              uint32_t num) {
    // The position is tested first so that the subtraction cannot wrap below zero.
    if (data > bytes.size() || dataLength > bytes.size() - data || dataLength < kInfoRowsAt) return std::nullopt;
    ByteReader r(bytes.subspan(data, dataLength));
    r.Seek(40);
    const uint32_t infoRows = r.ReadU32LE();
    const uint32_t indexRows = r.ReadU32LE();
    if (indexRows != 1 || infoRows > kMaxInfoRows) return std::nullopt;
    const size_t indexRow = kInfoRowsAt + infoRows * kInfoRowSize;
    const size_t table = indexRow + kIndexRowSize;
    // The length must match exactly: 2 info rows put the index row at 80 and the table at 88, so 6
    // indexes need a length of 94.
    if (uint64_t(table) + num != dataLength) return std::nullopt;
    r.Seek(indexRow + 2);
    uint8_t id[2] = {};
    r.ReadBytes(id, 2);
    const uint32_t offset = r.ReadU32LE();
    if (!r.Ok() || !IsIndexRowId(id) || offset != 0) return std::nullopt;
    // The reader counts from the block's start, while the returned offset counts from the file's,
    // hence data + table.
    const std::optional<IndexSource> vertex = StreamOf(r, kInfoRowsAt, infoRows, kVertexRow, data + table);
    const std::optional<IndexSource> uv = StreamOf(r, kInfoRowsAt, infoRows, kUvRow, data + table);
    if (!vertex || !uv) return std::nullopt;
    return BlockRows{.wordCount = (indexRow - 32) / 2, .vertex = *vertex, .uv = *uv};
}

}  // namespace crp
