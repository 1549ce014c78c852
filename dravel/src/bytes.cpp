/*
 * Decodes binary data from a bounded view and builds binary output in memory. The reader advances
 * one position through its bytes and keeps the first error it meets, so a caller can run several
 * reads and test for failure once at the end. The writer collects short writes in a fixed stage
 * and moves them to its vector when the stage cannot take the next one. Until Flush runs, the
 * output is therefore the vector followed by the staged bytes.
 */
#include "dravel/bytes.h"

#include <algorithm>

#include "dravel/big_block.h"

void ByteReader::Fail(std::string_view message) {
    // An empty error_ means no failure yet, so an empty message is replaced by a default text.
    if (error_.empty()) error_ = message.empty() ? std::string("format error") : std::string(message);
}

void ByteReader::Truncated(size_t count) {
    Fail("truncated: " + std::to_string(count) + " bytes needed at offset " + std::to_string(pos_) + ", " +
         std::to_string(size_ - pos_) + " left");
}

bool ByteReader::Seek(size_t offset) {
    if (!Ok()) return false;
    // The offset equal to size_ is accepted and leaves the reader at the end with nothing left.
    if (offset > size_) {
        Fail("seek to offset " + std::to_string(offset) + " beyond the end (" + std::to_string(size_) + " bytes)");
        return false;
    }
    pos_ = offset;
    return true;
}

bool ByteReader::CheckCount(uint64_t count, uint64_t elementSize, std::string_view what) {
    if (!Ok()) return false;
    if (FitsCount(count, elementSize, Remaining())) return true;
    Fail("truncated: " + std::string(what) + " " + std::to_string(count) + " x " + std::to_string(elementSize) +
         " bytes exceed the " + std::to_string(Remaining()) + " bytes left at offset " + std::to_string(pos_));
    return false;
}

bool ByteReader::ReadBytes(void* dst, size_t count) {
    if (!Take(count)) {
        // The target is cleared on failure, so a caller that checks for errors later sees zeros,
        // not uninitialized memory.
        if (dst && count) std::memset(dst, 0, count);
        return false;
    }
    if (count) std::memcpy(dst, data_ + pos_, count);
    pos_ += count;
    return true;
}

std::span<const uint8_t> ByteReader::ReadSpan(size_t count) {
    if (!Take(count)) return {};
    std::span<const uint8_t> s(data_ + pos_, count);
    pos_ += count;
    return s;
}

ByteReader ByteReader::ReadSub(size_t count) {
    std::span<const uint8_t> s = ReadSpan(count);
    ByteReader sub(s);
    // Without the copied error, a failed read would look like a valid block of zero bytes.
    if (!Ok()) sub.Fail(error_);
    return sub;
}

std::string ByteReader::ReadFixedString(size_t count) {
    std::span<const uint8_t> s = ReadSpan(count);
    // All count bytes are consumed, but the text stops at the first zero, or takes the full field
    // if there is none.
    const auto end = std::find(s.begin(), s.end(), uint8_t(0));
    return std::string(s.begin(), end);
}

std::string ByteReader::ReadCString(size_t maxBytes) {
    if (!Ok()) return {};
    const size_t window = std::min(maxBytes, Remaining());
    const uint8_t* start = data_ + pos_;
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(start, 0, window));
    if (!nul) {
        // maxBytes includes the terminator: with 4, "abc" and its zero fit, while "abcd" fails. A
        // window cut short by the end of the data is reported as truncation instead.
        if (window < maxBytes)
            Truncated(window + 1);
        else
            Fail("text at offset " + std::to_string(pos_) + " has no terminator within " + std::to_string(maxBytes) +
                 " bytes");
        return {};
    }
    std::string text(reinterpret_cast<const char*>(start), static_cast<size_t>(nul - start));
    pos_ += text.size() + 1;
    return text;
}

void ByteWriter::Reserve(size_t n) {
    if (n <= data_.capacity()) return;
    data_.reserve(n);
    if (n >= kBigBlockThreshold) AdviseHugePages(data_.data(), data_.capacity());
}

void ByteWriter::Flush() const {
    data_.insert(data_.end(), stage_, stage_ + staged_);
    staged_ = 0;
}

void ByteWriter::WriteBytes(const void* src, size_t count) {
    if (count == 0) return;
    // Subtracting from kStage avoids the overflow that adding a huge count to staged_ could cause.
    if (count <= kStage - staged_)
        std::memcpy(Stage(count), src, count);
    else
        AppendLong(src, count);
}

void ByteWriter::WriteZeros(size_t count) {
    if (count == 0) return;
    if (count <= kStage - staged_)
        std::memset(Stage(count), 0, count);
    else
        AppendLong(nullptr, count);
}

void ByteWriter::AppendLong(const void* src, size_t count) {
    // Staged bytes are older than src, so they must reach data_ first to keep the output in order.
    Flush();
    if (count <= kStage) {
        uint8_t* p = Stage(count);
        if (src)
            std::memcpy(p, src, count);
        else
            std::memset(p, 0, count);
    } else if (src) {
        const auto* bytes = static_cast<const uint8_t*>(src);
        data_.insert(data_.end(), bytes, bytes + count);
    } else {
        data_.insert(data_.end(), count, uint8_t(0));
    }
}

void ByteWriter::WriteFixedString(std::string_view text, size_t count) {
    if (count == 0) return;
    // One byte is held back for a zero: count 8 stores at most 7 characters, and "abc" is followed
    // by 5 zeros.
    const size_t n = std::min(text.size(), count - 1);
    WriteBytes(text.data(), n);
    WriteZeros(count - n);
}

void ByteWriter::WriteCString(std::string_view text) {
    WriteBytes(text.data(), text.size());
    WriteU8(0);
}

// Overwrites bytes already written and never extends the output. The value 0x1234 with count 2 is
// stored as 34 12, or as 12 34 when bigEndian is set.
bool ByteWriter::Patch(size_t offset, uint64_t v, size_t count, bool bigEndian) {
    const size_t size = Position();
    if (offset > size || count > size - offset) return false;
    for (size_t i = 0; i < count; ++i) {
        const size_t shift = bigEndian ? (count - 1 - i) : i;
        At(offset + i) = static_cast<uint8_t>(v >> (8 * shift));
    }
    return true;
}
