/*
 * Converts numbers to text and back through to_chars and from_chars, which ignore the locale.
 * Formatting goes through FormatShortest or FormatWith for reals. Parsing rests on ParseReal and
 * ReadWholeNumber, which return how many characters they took, 0 meaning no number. The Prefix
 * functions pass that count on and deliver clamped values when the number is out of range, while
 * the functions returning an optional give nullopt instead.
 */
#include "dravel/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

constexpr int kMinDecimals = 6;
constexpr size_t kLongFixed = 24;  // beyond this the exponent form is used
constexpr int kMaxDigits = 100;    // bound for caller-given decimals / precision

std::string NonFinite(double value) {
    if (std::isnan(value)) return "nan";
    return value < 0 ? "-inf" : "inf";
}

// Starts from the shortest digits that read back as the same value and pads them to six decimals:
// 1.5 becomes 1.500000, and 100 becomes 100.000000.
template <typename T>
std::string FormatShortest(T value) {
    if (!std::isfinite(value)) return NonFinite(static_cast<double>(value));
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec == std::errc()) {
        std::string text(buf, r.ptr);
        const size_t dot = text.find('.');
        const size_t decimals = dot == std::string::npos ? 0 : text.size() - dot - 1;
        if (dot == std::string::npos) text += '.';
        if (decimals < kMinDecimals) text.append(kMinDecimals - decimals, '0');
        // 1e16 has 17 digits plus 7 characters of padding, exactly 24, and stays fixed; 1e17
        // reaches 25 and comes out as 1e+17.
        if (text.size() <= kLongFixed) return text;
    }
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general);
    return std::string(buf, r.ptr);
}

template <typename T>
std::string FormatWith(T value, std::chars_format format, int digits) {
    // The bound keeps the result inside buf: the largest double has 309 digits before the point,
    // so with 100 decimals it needs 410 characters and a sign.
    digits = std::clamp(digits, 0, kMaxDigits);
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, format, digits);
    if (r.ec != std::errc()) return NonFinite(value);
    return std::string(buf, r.ptr);
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Splits an optional sign off the front; a second sign is not allowed.
bool TakeSign(std::string_view& text) {
    if (text.empty()) return false;
    const bool negative = text.front() == '-';
    if (text.front() == '+' || negative) {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) text = {};  // no number
    }
    return negative;
}

bool ExponentIsNegative(std::string_view number) {
    const size_t e = number.find_first_of("eE");
    return e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
}

// The count returned includes the sign. When it is 0, value is left untouched. The sign is taken
// off first because from_chars does not accept a plus.
template <typename T>
size_t ParseReal(std::string_view text, T& value, bool& outOfRange) {
    std::string_view rest = text;
    const bool negative = TakeSign(rest);
    if (rest.empty()) return 0;
    T parsed{};
    const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), parsed, std::chars_format::general);
    if (r.ptr == rest.data()) return 0;
    outOfRange = r.ec == std::errc::result_out_of_range;
    // from_chars leaves parsed unchanged here, so the exponent's sign picks the substitute: 1e999
    // gives infinity and 1e-999 gives 0. The number's own sign is applied afterwards.
    if (outOfRange) {
        const std::string_view number(rest.data(), static_cast<size_t>(r.ptr - rest.data()));
        parsed = ExponentIsNegative(number) ? T(0) : std::numeric_limits<T>::infinity();
    }
    value = negative ? -parsed : parsed;
    return static_cast<size_t>(r.ptr - text.data());
}

// The sign and digits at the start of text as the rule allows them: the
// characters they take (0: no number there), their magnitude and sign;
// `overflow` when the digits go beyond 64 bits.
size_t ReadWholeNumber(std::string_view text, const WholeRule& rule, uint64_t& magnitude, bool& negative,
                       bool& overflow) {
    std::string_view rest = text;
    negative = false;
    if (!rest.empty() && ((rest.front() == '+' && rule.plusSign) || (rest.front() == '-' && rule.minusSign))) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    int base = rule.radix == Radix::hexadecimal ? 16 : 10;
    // The prefix counts only if a hex digit follows, so 0x alone reads as the number 0 and stops
    // before the x. Under the decimal rule 0x1F likewise yields 0 with one character used.
    if (rule.radix != Radix::decimal && rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
        IsHexDigit(rest[2])) {
        base = 16;
        rest.remove_prefix(2);
    }
    const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
    // A sign or prefix without digits is no number, so the result is 0 and not the length of the
    // sign.
    if (r.ptr == rest.data()) return 0;
    overflow = r.ec == std::errc::result_out_of_range;
    return static_cast<size_t>(r.ptr - text.data());
}

// Sign and digits of an integer, clamped to int64 (outOfRange then set).
size_t ParseInteger(std::string_view text, int64_t& value, bool& outOfRange) {
    uint64_t magnitude = 0;
    bool negative = false;
    const size_t used = ReadWholeNumber(text, kSignedWhole, magnitude, negative, outOfRange);
    if (used == 0) return 0;
    constexpr uint64_t maxPos = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // The negative range reaches one further: 9223372036854775808 fits with a minus sign but not
    // without.
    outOfRange = outOfRange || magnitude > maxPos + (negative ? 1 : 0);
    if (outOfRange)
        value = negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    else
        value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return used;
}

// Demands that the parser took the whole text, so 12 followed by a blank fails. The range flag is
// checked too, since the parsers deliver a clamped value and a normal count in that case.
template <typename T, typename Parse>
std::optional<T> ParseWhole(std::string_view text, Parse parse) {
    T value{};
    bool outOfRange = false;
    if (text.empty() || parse(text, value, outOfRange) != text.size() || outOfRange) return std::nullopt;
    return value;
}

}  // namespace

std::string FormatFloat(float value) { return FormatShortest(value); }
std::string FormatDouble(double value) { return FormatShortest(value); }

std::string FormatFixed(double value, int decimals) { return FormatWith(value, std::chars_format::fixed, decimals); }

std::string FormatGeneral(double value, int precision) {
    return FormatWith(value, std::chars_format::general, precision);
}

std::string FormatInt(int64_t value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string FormatUInt(uint64_t value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// width is a minimum, held to 0 to 16: 255 with width 4 gives 00FF, while a longer number keeps
// all its digits.
std::string FormatHex(uint64_t value, int width) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
    std::string digits(buf, r.ptr);
    for (char& c : digits)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    width = std::clamp(width, 0, 16);
    if (digits.size() < static_cast<size_t>(width)) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return digits;
}

size_t ParseDoublePrefix(std::string_view text, double& value) {
    bool outOfRange = false;
    return ParseReal(text, value, outOfRange);
}

size_t ParseFloatPrefix(std::string_view text, float& value) {
    bool outOfRange = false;
    return ParseReal(text, value, outOfRange);
}

size_t ParseInt64Prefix(std::string_view text, int64_t& value) {
    bool outOfRange = false;
    return ParseInteger(text, value, outOfRange);
}

std::optional<double> ParseDouble(std::string_view text) { return ParseWhole<double>(text, ParseReal<double>); }

std::optional<float> ParseFloat(std::string_view text) { return ParseWhole<float>(text, ParseReal<float>); }

std::optional<int64_t> ParseInt64(std::string_view text) { return ParseWhole<int64_t>(text, ParseInteger); }

// Goes through 64 bits so that values just outside the 32-bit range can be seen and refused
// instead of wrapping.
std::optional<int32_t> ParseInt32(std::string_view text) {
    const auto v = ParseInt64(text);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(*v);
}

// The plain ParseFloat accepts a leading plus as well as inf and nan, so the rule's limits are
// applied around it.
std::optional<float> ParseFloat(std::string_view text, const RealRule& rule) {
    if (!rule.plusSign && !text.empty() && text.front() == '+') return std::nullopt;
    const std::optional<float> v = ParseFloat(text);
    if (!v || (rule.finiteOnly && !std::isfinite(*v))) return std::nullopt;
    return v;
}

std::optional<int64_t> ParseWhole(std::string_view text, const WholeRule& rule) {
    // The limit is on the whole text, including sign, prefix and whatever follows the digits.
    if (text.size() > rule.longest) return std::nullopt;
    uint64_t magnitude = 0;
    bool negative = false, overflow = false;
    const size_t used = ReadWholeNumber(text, rule, magnitude, negative, overflow);
    // With restLetBe, 12abc is accepted as 12; without it, leftover characters make the call fail.
    if (used == 0 || overflow || (used != text.size() && !rule.restLetBe)) return std::nullopt;
    constexpr uint64_t maxPos = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (magnitude > maxPos + (negative ? 1 : 0)) return std::nullopt;
    // Negating in unsigned arithmetic avoids the signed overflow that the lowest int64 value would
    // cause.
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

// Even when the rule admits a minus sign, a negative value is refused; -0 still passes as 0.
std::optional<uint32_t> ParseUnsigned(std::string_view text, const WholeRule& rule) {
    const std::optional<int64_t> v = ParseWhole(text, rule);
    if (!v || *v < 0 || *v > int64_t(std::numeric_limits<uint32_t>::max())) return std::nullopt;
    return static_cast<uint32_t>(*v);
}
