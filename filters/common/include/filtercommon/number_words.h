// The number words of numbers.h read and written in place, for a text
// reader's or writer's inner loop: each function gives exactly what its
// numbers.h counterpart gives (the same words taken, the same values, the
// same text), without a call into the library or a text of its own for
// each number.  The C locale always: std::from_chars and std::to_chars.
#pragma once
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>

#include "dravel/numbers.h"

namespace filterkit {

// ParseFloat(word): an optional sign ('+' or '-', one), then a real of
// from_chars' general form taking the whole word; false for anything else
// and for a value beyond the range of a float.
inline bool RealWord(std::string_view word, float& value) {
    const char* p = word.data();
    const char* const end = p + word.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
        if (p < end && (*p == '+' || *p == '-')) return false;
    }
    if (p == end) return false;
    float parsed = 0;
    const auto r = std::from_chars(p, end, parsed, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != end) return false;
    value = negative ? -parsed : parsed;
    return true;
}

// ParseFloat(word, kFiniteReal): RealWord less "nan" and "inf".
inline bool FiniteRealWord(std::string_view word, float& value) {
    float parsed = 0;
    if (!RealWord(word, parsed) || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// Takes the decimal digits from `p` on into `whole` (times ten for each,
// plus its value; past 19 digits the number wraps), eight at a time where
// the text has eight bytes left; returns the end of the digits.
inline const char* TakeDigits(const char* p, const char* end, uint64_t& whole) {
    static constexpr uint64_t kTens[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    constexpr uint64_t kZeros = 0x3030303030303030, kAbove = 0x4646464646464646, kHigh = 0x8080808080808080;
    while (end - p >= 8) {
        uint64_t bytes = 0;
        std::memcpy(&bytes, p, sizeof bytes);
        // A byte's high bit is set in `other` where it is no digit; each
        // byte before the first such is a digit, so no carry or borrow
        // reaches that one from them.
        const uint64_t other = ((bytes + kAbove) | (bytes - kZeros)) & kHigh;
        const int digits = other ? __builtin_ctzll(other) / 8 : 8;
        if (digits == 0) return p;
        // The digits' values moved up to the top bytes, zeros before them:
        // the first digit stands in the lowest byte of the eight.
        uint64_t v = (bytes - kZeros) << (8 * (8 - digits));
        v = v * 10 + (v >> 8);
        v = (((v & 0x000000FF000000FF) * 0x000F424000000064) +
             (((v >> 16) & 0x000000FF000000FF) * 0x0000271000000001)) >>
            32;
        whole = whole * kTens[digits] + v;
        p += digits;
        if (digits < 8) return p;
    }
    for (; p < end && unsigned(*p - '0') < 10; ++p) whole = whole * 10 + unsigned(*p - '0');
    return p;
}

// A plain decimal at `p`: an optional '-', digits, and a '.' with digits
// after it or none, of at most 19 digits in all, whose digits make a whole
// number up to 2^53 and whose decimals are at most 22.  Then both that
// number and the power of ten are exact in a double and their quotient is
// the decimal rounded to a double; rounded on to a float, it is the decimal
// rounded to a float unless it lies exactly halfway between two floats
// (only there could the decimal lie on the other side).  So `value` is what
// RealWord gives for the word [p, end of the decimal).  Returns that end,
// or null where the text there is no such decimal or the quotient lies
// halfway (RealWord then reads the word).
inline const char* ShortDecimal(const char* p, const char* end, float& value) {
    static constexpr double kTens[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    uint64_t whole = 0;
    p = TakeDigits(p, end, whole);
    if (p == digits) return nullptr;
    ptrdiff_t decimals = 0;
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        p = TakeDigits(p, end, whole);
        decimals = p - fraction;
        if (decimals == 0) return nullptr;
    }
    if (p - digits - (decimals > 0 ? 1 : 0) > 19 || whole > (uint64_t(1) << 53) || decimals > 22) return nullptr;
    const double quotient = double(whole) / kTens[decimals];
    uint64_t bits = 0;
    std::memcpy(&bits, &quotient, sizeof bits);
    // The 29 bits a float drops from a double's 52: exactly half of their unit.
    constexpr uint64_t kDropped = (uint64_t(1) << 29) - 1, kHalf = uint64_t(1) << 28;
    if ((bits & kDropped) == kHalf) return nullptr;
    const float magnitude = float(quotient);
    value = negative ? -magnitude : magnitude;
    return p;
}

// ParseInt32(word): a word of an optional '-' and up to nine decimal digits
// is read here, any other goes to ParseInt32 itself.
inline bool Int32Word(std::string_view word, int32_t& value) {
    const char* p = word.data();
    const char* const end = p + word.size();
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    if (p < end && end - p <= 9) {
        int32_t digits = 0;
        for (; p < end && unsigned(*p - '0') < 10; ++p) digits = digits * 10 + (*p - '0');
        if (p == end) {
            value = negative ? -digits : digits;
            return true;
        }
    }
    const std::optional<int32_t> v = ParseInt32(word);
    if (v) value = *v;
    return v.has_value();
}

// ParseUnsigned(word, kPlainDigits): one to ten decimal digits, no sign, at
// most 2^32 - 1.
inline bool PlainDigitsWord(std::string_view word, uint32_t& value) {
    if (word.empty() || word.size() > 10) return false;
    uint64_t digits = 0;
    for (const char c : word) {
        if (unsigned(c - '0') >= 10) return false;
        digits = digits * 10 + unsigned(c - '0');
    }
    if (digits > UINT32_MAX) return false;
    value = uint32_t(digits);
    return true;
}

// The room PutFloat may take.
constexpr size_t kPutFloatRoom = 48;

// FormatFloat(value) written at `out` (which has kPutFloatRoom bytes of
// room); returns its end.  Fixed notation with at least six decimals, the
// shortest exponent form where that would take more than 24 characters;
// "nan", "inf", "-inf".
inline char* PutFloat(char* out, float value) {
    if (!std::isfinite(value)) {
        const char* text = std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
        const size_t n = std::strlen(text);
        std::memcpy(out, text, n);
        return out + n;
    }
    constexpr size_t kLongFixed = 24;
    const auto r = std::to_chars(out, out + kLongFixed + 1, value, std::chars_format::fixed);
    if (r.ec == std::errc()) {
        char* end = r.ptr;
        const void* dot = std::memchr(out, '.', size_t(end - out));
        const size_t decimals = dot ? size_t(end - static_cast<const char*>(dot) - 1) : 0;
        const size_t length = size_t(end - out) + (dot ? 0 : 1) + (decimals < 6 ? 6 - decimals : 0);
        if (length <= kLongFixed) {
            if (!dot) *end++ = '.';
            for (size_t k = decimals; k < 6; ++k) *end++ = '0';
            return end;
        }
    }
    return std::to_chars(out, out + kPutFloatRoom, value, std::chars_format::general).ptr;
}

}  // namespace filterkit
