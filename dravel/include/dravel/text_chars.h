// The characters of text formats: which ones count as blanks between words,
// and the small helpers every text reader shares over them.
//
// The formats do not agree on their blanks, so each set has a name and the
// helpers take the one a format uses:
//   kCSpace        the C locale's white space: space, tab, CR, LF, vertical
//                  tab, form feed
//   kCSpaceAndNul  kCSpace and NUL, so a NUL inside a text parts words as
//                  the end of a C string would (TextReader's own, the
//                  default here)
//   kSpaceOrTab    space and tab: the blanks within a line or a name
//   kSpaceTabOrLineBreak  space, tab, CR and LF: what a line format allows
//                  after its last line
//
//   std::string_view field = Trim(part, kSpaceOrTab);
//   if (IsBlank(c, kCSpace)) ...;
//
// The numbers between the blanks are read by the rules of numbers.h.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// A set of characters, looked up by byte value.
class CharSet {
public:
    constexpr explicit CharSet(std::string_view chars) { Add(chars); }
    constexpr bool Has(char c) const { return (bits_[Byte(c) / 64] >> (Byte(c) % 64)) & 1; }
    // This set and `chars`.
    constexpr CharSet With(std::string_view chars) const {
        CharSet both = *this;
        both.Add(chars);
        return both;
    }

private:
    static constexpr unsigned Byte(char c) { return static_cast<unsigned char>(c); }
    constexpr void Add(std::string_view chars) {
        for (char c : chars) bits_[Byte(c) / 64] |= uint64_t(1) << (Byte(c) % 64);
    }

    std::array<uint64_t, 4> bits_{};
};

inline constexpr CharSet kCSpace(" \t\r\n\v\f");
inline constexpr CharSet kCSpaceAndNul(std::string_view(" \t\r\n\v\f\0", 7));
inline constexpr CharSet kSpaceOrTab(" \t");
inline constexpr CharSet kSpaceTabOrLineBreak(" \t\r\n");

constexpr bool IsBlank(char c, const CharSet& blanks = kCSpaceAndNul) { return blanks.Has(c); }

// The text without the blanks at its start.
constexpr std::string_view TrimStart(std::string_view text, const CharSet& blanks = kCSpaceAndNul) {
    while (!text.empty() && IsBlank(text.front(), blanks)) text.remove_prefix(1);
    return text;
}

// The text without the blanks at its start and end.
constexpr std::string_view Trim(std::string_view text, const CharSet& blanks = kCSpaceAndNul) {
    text = TrimStart(text, blanks);
    while (!text.empty() && IsBlank(text.back(), blanks)) text.remove_suffix(1);
    return text;
}
