/*
 * Expands a packed byte stream whose header gives the unpacked size. Unpack checks the two code
 * bytes and the header length, then runs an Unpacker over the rest. Its loop decodes one command
 * at a time, appends that command's literals, then copies from output already produced. A failing
 * step sets the error text and ends the run, so the result gets its bytes only when the output
 * matches the stated size.
 */
#include "unleashed/refpack.h"

namespace refpack {
namespace {

// One command: literal bytes from the stream, then a copy of earlier output.
struct Command {
    size_t literals = 0;
    size_t copyLength = 0;
    size_t copyDistance = 0;
    bool last = false;
};

// Between commands pos_ stays within in_ and out_ never outgrows size_, so the subtractions in the
// copy checks cannot wrap below zero.
class Unpacker {
public:
    Unpacker(std::span<const uint8_t> stream, size_t size) : in_(stream), size_(size) { out_.reserve(size); }

    bool Run(std::string& error) {
        while (pos_ < in_.size()) {
            Command c;
            if (!ReadCommand(c, error)) return false;
            // The end marker's literals only fill up what is still missing.
            if (c.last && out_.size() >= size_) break;
            // Literals go first because the copy's distance counts back from the output end that
            // includes them.
            if (!CopyLiterals(c.literals, error) || !CopyBack(c.copyLength, c.copyDistance, error)) return false;
            if (c.last) break;
        }
        // A stream that stops without an end marker still passes if the size is exact.
        if (out_.size() != size_) {
            error = "The packed data ends after " + std::to_string(out_.size()) + " of " + std::to_string(size_) +
                    " unpacked bytes";
            return false;
        }
        return true;
    }

    std::vector<uint8_t> Take() { return std::move(out_); }

private:
    bool Byte(uint8_t& b, std::string& error) {
        if (pos_ >= in_.size()) {
            error = "The packed data ends inside a command";
            return false;
        }
        b = in_[pos_++];
        return true;
    }

    bool ReadCommand(Command& c, std::string& error) {
        uint8_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
        if (!Byte(b0, error)) return false;
        if (b0 < 0x80) {
            if (!Byte(b1, error)) return false;
            c.literals = b0 & 3u;
            c.copyLength = ((b0 >> 2) & 7u) + 3;
            // For bytes 0x65 0x10: 1 literal, length 1 + 3 = 4, distance 768 + 16 + 1 = 785.
            c.copyDistance = (size_t(b0 & 0x60u) << 3) + b1 + 1;
        } else if (b0 < 0xC0) {
            if (!Byte(b1, error) || !Byte(b2, error)) return false;
            c.literals = (b1 >> 6) & 3u;
            c.copyLength = (b0 & 0x3Fu) + 4;
            c.copyDistance = (size_t(b1 & 0x3Fu) << 8) + b2 + 1;
        } else if (b0 < 0xE0) {
            if (!Byte(b1, error) || !Byte(b2, error) || !Byte(b3, error)) return false;
            c.literals = b0 & 3u;
            c.copyLength = size_t((b0 >> 2) & 3u) * 256 + b3 + 5;
            // Bit 0x10 of the first byte adds 65536, so distances reach 131072.
            c.copyDistance = (size_t(b0 & 0x10u) << 12) + (size_t(b1) << 8) + b2 + 1;
        } else if (b0 < 0xFC) {
            // Literals only, 4 to 112 in steps of 4; copyLength stays 0 and CopyBack does nothing.
            c.literals = size_t(b0 & 0x1Fu) * 4 + 4;
        } else {
            c.literals = b0 & 3u;
            c.last = true;
        }
        return true;
    }

    bool CopyLiterals(size_t count, std::string& error) {
        if (count > in_.size() - pos_) {
            error = "The packed data ends inside a run of literal bytes";
            return false;
        }
        if (count > size_ - out_.size()) return Overrun(error);
        out_.insert(out_.end(), in_.begin() + std::ptrdiff_t(pos_), in_.begin() + std::ptrdiff_t(pos_ + count));
        pos_ += count;
        return true;
    }

    bool CopyBack(size_t count, size_t distance, std::string& error) {
        if (count == 0) return true;
        if (distance > out_.size()) {
            error = "The packed data copies from before the start of the unpacked data";
            return false;
        }
        if (count > size_ - out_.size()) return Overrun(error);
        const size_t from = out_.size() - distance;
        // Goes byte by byte because the source may overlap what is being written: distance 1 with
        // count 5 repeats the last byte five times.
        for (size_t i = 0; i < count; ++i) out_.push_back(out_[from + i]);
        return true;
    }

    bool Overrun(std::string& error) const {
        error = "The packed data runs past the unpacked size of " + std::to_string(size_) + " bytes";
        return false;
    }

    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    size_t size_ = 0;
    std::vector<uint8_t> out_;
};

}  // namespace

bool IsPacked(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == kPackCode0 && bytes[1] == kPackCode1;
}

UnpackResult Unpack(std::span<const uint8_t> packed) {
    UnpackResult result;
    if (!IsPacked(packed)) {
        result.error = "Invalid pack code";
        return result;
    }
    if (packed.size() < kHeaderSize) {
        result.error = "The packed file ends inside its header";
        return result;
    }
    // Big-endian, three bytes: 01 02 03 gives 66051. The reserve is thus bounded below 16 MiB.
    const size_t size = (size_t(packed[2]) << 16) | (size_t(packed[3]) << 8) | packed[4];
    Unpacker unpacker(packed.subspan(kHeaderSize), size);
    if (!unpacker.Run(result.error)) return result;
    result.file = unpacker.Take();
    result.ok = true;
    return result;
}

}  // namespace refpack
