// Number <-> text in the C locale, whatever locale the process runs in.
//
// Everything here goes through std::to_chars / std::from_chars, which never
// consult the locale: the decimal separator is always '.', there is no digit
// grouping, and parsing accepts no locale-specific form.
//
// Formats:
//   FormatFloat / FormatDouble  fixed notation with at least six decimals
//                               ("%f" style: 1 -> "1.000000"), more decimals
//                               when needed so the text reads back to the same
//                               value; values that would need very long fixed
//                               text (tiny or huge magnitudes) use the shortest
//                               exponent form ("1e-30").  nan/inf as "nan",
//                               "inf", "-inf".
//   FormatFixed(v, n)           exactly "%.*f".
//   FormatGeneral(v, n)         exactly "%.*g".
//   FormatInt / FormatUInt      plain decimal.
//   FormatHex(v, width)         upper-case hexadecimal, zero-padded to width,
//                               no prefix.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include "sdk/types.h"

QL_API std::string FormatFloat(float value);
QL_API std::string FormatDouble(double value);
QL_API std::string FormatFixed(double value, int decimals);
QL_API std::string FormatGeneral(double value, int precision);
QL_API std::string FormatInt(int64_t value);
QL_API std::string FormatUInt(uint64_t value);
QL_API std::string FormatHex(uint64_t value, int width);

// Whole-text parsers: the text must be exactly one number (no blanks, no
// trailing characters).  Reals take an optional sign, decimal or exponent
// form, "nan", "inf", "infinity"; integers an optional sign and decimal
// digits, or "0x"/"0X" and hexadecimal digits.  Out-of-range values fail.
QL_API std::optional<double> ParseDouble(std::string_view text);
QL_API std::optional<float> ParseFloat(std::string_view text);
QL_API std::optional<int64_t> ParseInt64(std::string_view text);
QL_API std::optional<int32_t> ParseInt32(std::string_view text);

// Prefix parsers: read the number at the start of text (no leading blanks)
// and return how many characters it used, 0 when there is no number there.
// Values beyond the range of the result clamp: integers to its limits,
// reals to +-inf, or to 0 for an exponent too small.
QL_API size_t ParseDoublePrefix(std::string_view text, double& value);
QL_API size_t ParseFloatPrefix(std::string_view text, float& value);
QL_API size_t ParseInt64Prefix(std::string_view text, int64_t& value);

// ---- the number words of a format ----
//
// Text formats do not agree on what a number word may hold (a '+', "inf", hex
// digits, text after the digits), so a reader names the rule its format
// follows and takes the word whole by it:
//   ParseFloat(word, kFiniteReal)      ParseUnsigned(word, kPlainDigits)

// A real: ParseFloat's forms, less what the rule refuses.
struct RealRule {
    bool plusSign = true;     // a '+' may lead
    bool finiteOnly = false;  // "nan", "inf" refused
};
inline constexpr RealRule kAnyReal{};
inline constexpr RealRule kFiniteReal{.finiteOnly = true};

enum class Radix {
    decimal,      // decimal digits
    hexadecimal,  // hexadecimal digits, an optional "0x" / "0X" before them
    decimalOr0x,  // decimal digits, or "0x" / "0X" and hexadecimal digits
};

// A whole number: digits of the radix, a sign where the rule lets one lead
// ("-0" is 0 where the number is unsigned), at most `longest` characters;
// with `restLetBe` the number is read from the word's start and what follows
// its digits is let be.
struct WholeRule {
    Radix radix = Radix::decimal;
    bool plusSign = false;
    bool minusSign = false;
    size_t longest = std::numeric_limits<size_t>::max();
    bool restLetBe = false;
};
// Plain decimal digits, no sign, at most ten of them.
inline constexpr WholeRule kPlainDigits{.longest = 10};
// Hexadecimal digits, "0x" before them or not.
inline constexpr WholeRule kHexDigits{.radix = Radix::hexadecimal};
// ParseInt64's own: a sign, decimal digits or "0x" and hexadecimal digits.
inline constexpr WholeRule kSignedWhole{.radix = Radix::decimalOr0x, .plusSign = true, .minusSign = true};

QL_API std::optional<float> ParseFloat(std::string_view text, const RealRule& rule);
// The number within 64 bits, signed; nothing when the text does not hold
// one as the rule asks or it lies beyond.
QL_API std::optional<int64_t> ParseWhole(std::string_view text, const WholeRule& rule);
// The number within 0 .. 2^32 - 1.
QL_API std::optional<uint32_t> ParseUnsigned(std::string_view text, const WholeRule& rule = kPlainDigits);
