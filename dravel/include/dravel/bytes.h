// Bounded reading and writing of byte buffers (binary file formats).
//
// ByteReader never reads past the end of its buffer.  The first read that does
// not fit records an error (with the offset and the sizes involved) and from
// then on every read returns 0 / empty and leaves the position where the
// failure happened: a codec reads a whole record, then checks Ok() once.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "sdk/types.h"

// True when count elements of elementSize bytes fit in `available` bytes
// (the product is computed without overflow).
inline bool FitsCount(uint64_t count, uint64_t elementSize, uint64_t available) {
    if (elementSize == 0) return true;
    return count <= available / elementSize;
}

// Little-endian fields of records whose bytes the caller has checked to be
// there (one bounds check per record array).
inline uint32_t LoadU32LE(const uint8_t* p) {
    uint32_t v;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, 4);
    } else {
        v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    return v;
}
inline float LoadF32LE(const uint8_t* p) { return std::bit_cast<float>(LoadU32LE(p)); }

class QL_API ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}
    explicit ByteReader(std::span<const uint8_t> bytes) : ByteReader(bytes.data(), bytes.size()) {}

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // Records a format error of the caller (the first error is kept).
    void Fail(std::string_view message);

    size_t Position() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ == size_; }
    const uint8_t* Data() const { return data_; }

    // Moves to an absolute offset (at most Size()).
    bool Seek(size_t offset);
    bool Skip(size_t count) {
        if (!Take(count)) return false;
        pos_ += count;
        return true;
    }

    // Checks that count elements of elementSize bytes remain before the caller
    // sizes an allocation or a loop by count; records an error otherwise.
    bool CheckCount(uint64_t count, uint64_t elementSize, std::string_view what = "count");

    uint8_t ReadU8() { return Take(1) ? data_[pos_++] : 0; }
    int8_t ReadI8() { return static_cast<int8_t>(ReadU8()); }
    uint16_t ReadU16LE() { return static_cast<uint16_t>(ReadLE(2)); }
    uint16_t ReadU16BE() { return static_cast<uint16_t>(ReadBE(2)); }
    int16_t ReadI16LE() { return static_cast<int16_t>(ReadU16LE()); }
    int16_t ReadI16BE() { return static_cast<int16_t>(ReadU16BE()); }
    uint32_t ReadU32LE() { return static_cast<uint32_t>(ReadLE(4)); }
    uint32_t ReadU32BE() { return static_cast<uint32_t>(ReadBE(4)); }
    int32_t ReadI32LE() { return static_cast<int32_t>(ReadU32LE()); }
    int32_t ReadI32BE() { return static_cast<int32_t>(ReadU32BE()); }
    uint64_t ReadU64LE() { return ReadLE(8); }
    uint64_t ReadU64BE() { return ReadBE(8); }
    float ReadF32LE() { return BitsToFloat(ReadU32LE()); }
    float ReadF32BE() { return BitsToFloat(ReadU32BE()); }
    double ReadF64LE() { return BitsToDouble(ReadU64LE()); }
    double ReadF64BE() { return BitsToDouble(ReadU64BE()); }

    // Copies count bytes; on truncation dst is zero-filled and false returned.
    bool ReadBytes(void* dst, size_t count);
    // A view of the next count bytes (empty on truncation).
    std::span<const uint8_t> ReadSpan(size_t count);
    // A reader over the next count bytes; this reader moves past them.
    ByteReader ReadSub(size_t count);
    // A fixed char array of count bytes; the text ends at its first NUL.
    std::string ReadFixedString(size_t count);
    // A NUL-terminated text within the next maxBytes bytes (terminator
    // included); no terminator there is an error.  Moves past the terminator.
    std::string ReadCString(size_t maxBytes);

private:
    bool Take(size_t count) {
        if (!error_.empty()) return false;
        if (count > size_ - pos_) {
            Truncated(count);
            return false;
        }
        return true;
    }
    void Truncated(size_t count);
    uint64_t ReadLE(size_t count) {
        if (!Take(count)) return 0;
        uint64_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, data_ + pos_, count);  // one load where count is known
        } else {
            for (size_t i = 0; i < count; ++i) v |= uint64_t(data_[pos_ + i]) << (8 * i);
        }
        pos_ += count;
        return v;
    }
    uint64_t ReadBE(size_t count) {
        if (!Take(count)) return 0;
        uint64_t v = 0;
        for (size_t i = 0; i < count; ++i) v = (v << 8) | data_[pos_ + i];
        pos_ += count;
        return v;
    }
    static float BitsToFloat(uint32_t bits) {
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    static double BitsToDouble(uint64_t bits) {
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    std::string error_;
};

// Appends to an owned byte vector.  Patch* overwrite earlier bytes (chunk
// sizes known only after the payload is written) and refuse offsets outside
// what has been written.  A field costs one store into a small staging room
// of the writer's own, which goes onto the end of the vector whenever it is
// full and when the bytes are looked at or taken: every byte of the vector
// is written once, by that copy, and no room is cleared before it is
// written.  Reserve makes capacity (no bytes) for a writer that knows its
// size, so that the vector never moves as it grows.
class QL_API ByteWriter {
public:
    ByteWriter() noexcept {}  // the staging room is not cleared

    size_t Position() const { return data_.size() + staged_; }
    const std::vector<uint8_t>& Data() const {
        Flush();
        return data_;
    }
    std::vector<uint8_t> Take() {
        Flush();
        return std::exchange(data_, {});
    }
    // Capacity for n bytes in all, made ahead: writes up to there never move
    // the bytes written.  Large room is asked to be backed by huge pages, so
    // that filling it takes few page faults.
    void Reserve(size_t n);

    void WriteU8(uint8_t v) { *Room(1) = v; }
    void WriteI8(int8_t v) { WriteU8(static_cast<uint8_t>(v)); }
    void WriteU16LE(uint16_t v) { WriteLE(v, 2); }
    void WriteU16BE(uint16_t v) { WriteBE(v, 2); }
    void WriteI16LE(int16_t v) { WriteLE(static_cast<uint16_t>(v), 2); }
    void WriteI16BE(int16_t v) { WriteBE(static_cast<uint16_t>(v), 2); }
    void WriteU32LE(uint32_t v) { WriteLE(v, 4); }
    void WriteU32BE(uint32_t v) { WriteBE(v, 4); }
    void WriteI32LE(int32_t v) { WriteLE(static_cast<uint32_t>(v), 4); }
    void WriteI32BE(int32_t v) { WriteBE(static_cast<uint32_t>(v), 4); }
    void WriteU64LE(uint64_t v) { WriteLE(v, 8); }
    void WriteU64BE(uint64_t v) { WriteBE(v, 8); }
    void WriteF32LE(float v) { WriteLE(FloatBits(v), 4); }
    void WriteF32BE(float v) { WriteBE(FloatBits(v), 4); }
    void WriteF64LE(double v) { WriteLE(DoubleBits(v), 8); }
    void WriteF64BE(double v) { WriteBE(DoubleBits(v), 8); }

    // Out of line: inlined into a caller that knows nothing of `count`, the
    // optimiser takes the staging room for too small a place to copy to.
    void WriteBytes(const void* src, size_t count);
    void WriteBytes(std::span<const uint8_t> bytes) { WriteBytes(bytes.data(), bytes.size()); }
    void WriteZeros(size_t count);
    // A char array of exactly count bytes: the text cut to count - 1 bytes so
    // that at least one NUL follows, then NUL padding.  count 0 writes nothing.
    void WriteFixedString(std::string_view text, size_t count);
    // The text and its NUL terminator.
    void WriteCString(std::string_view text);

    bool PatchU32LE(size_t offset, uint32_t v) { return Patch(offset, v, 4, false); }
    bool PatchU32BE(size_t offset, uint32_t v) { return Patch(offset, v, 4, true); }
    bool PatchU16LE(size_t offset, uint16_t v) { return Patch(offset, v, 2, false); }
    bool PatchU16BE(size_t offset, uint16_t v) { return Patch(offset, v, 2, true); }

private:
    static constexpr size_t kStage = 4096;

    // The next `count` (<= kStage) bytes, in the staging room; they count
    // as written.
    uint8_t* Room(size_t count) {
        if (kStage - staged_ < count) Flush();
        return Stage(count);
    }
    uint8_t* Stage(size_t count) {
        uint8_t* p = stage_ + staged_;
        staged_ += count;
        return p;
    }
    // The staged bytes onto the end of the vector.
    void Flush() const;
    // `count` bytes of src (zeros for null) that do not fit the staging room.
    void AppendLong(const void* src, size_t count);
    // The written byte at `offset` (< Position()).
    uint8_t& At(size_t offset) { return offset < data_.size() ? data_[offset] : stage_[offset - data_.size()]; }
    void WriteLE(uint64_t v, size_t count) {
        uint8_t* p = Room(count);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &v, count);
        } else {
            for (size_t i = 0; i < count; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
        }
    }
    void WriteBE(uint64_t v, size_t count) {
        uint8_t* p = Room(count);
        for (size_t i = 0; i < count; ++i) p[i] = static_cast<uint8_t>(v >> (8 * (count - 1 - i)));
    }
    bool Patch(size_t offset, uint64_t v, size_t count, bool bigEndian);
    static uint32_t FloatBits(float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        return b;
    }
    static uint64_t DoubleBits(double d) {
        uint64_t b;
        std::memcpy(&b, &d, 8);
        return b;
    }

    // The bytes written: those in the vector, then the staged ones.
    mutable std::vector<uint8_t> data_;
    mutable size_t staged_ = 0;
    mutable uint8_t stage_[kStage];
};
