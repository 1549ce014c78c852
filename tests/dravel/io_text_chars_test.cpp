// The blank sets of the text formats, trimming, plain decimal counts, and a
// TextReader splitting words by a set other than its own.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/text_chars.h"
#include "dravel/text_reader.h"

namespace {

// The four sets are nested: line breaks join space and tab, then vertical tab and form feed, then
// NUL. A character that is blank in one column is therefore blank in the columns to its right.
TEST(TextChars, EachSetHoldsItsBlanksAndNothingElse) {
    struct tCase {
        char c;
        bool spaceOrTab, lineBreaks, cSpace, cSpaceAndNul;
    };
    const tCase cases[] = {
        {' ', true, true, true, true},        {'\t', true, true, true, true},
        {'\r', false, true, true, true},      {'\n', false, true, true, true},
        {'\v', false, false, true, true},     {'\f', false, false, true, true},
        {'\0', false, false, false, true},    {'a', false, false, false, false},
        {'_', false, false, false, false},    {'\x7F', false, false, false, false},
        {'\xA0', false, false, false, false}, {'\xFF', false, false, false, false},
    };
    for (const tCase& t : cases) {
        // The cast shows '\xFF' as 255; where char is signed it would print as -1. The last two
        // cases cover such negative values.
        SCOPED_TRACE(int(static_cast<unsigned char>(t.c)));
        EXPECT_EQ(IsBlank(t.c, kSpaceOrTab), t.spaceOrTab);
        EXPECT_EQ(IsBlank(t.c, kSpaceTabOrLineBreak), t.lineBreaks);
        EXPECT_EQ(IsBlank(t.c, kCSpace), t.cSpace);
        EXPECT_EQ(IsBlank(t.c, kCSpaceAndNul), t.cSpaceAndNul);
        EXPECT_EQ(IsBlank(t.c), t.cSpaceAndNul) << "TextReader's blanks are the default";
    }
}

TEST(TextChars, TrimTakesOnlyTheSetsBlanksFromTheEnds) {
    using namespace std::string_view_literals;
    struct tCase {
        std::string_view text;
        std::string_view spaceOrTab, all, start;
    };
    // Trim with no set given takes the widest one, so "\t\fname\v" becomes "name", while with
    // space and tab alone the form feed stops it. TrimStart leaves the end untouched. The sv
    // suffix keeps the NULs that a plain literal would end at.
    const tCase cases[] = {
        {"", "", "", ""},
        {" \t ", "", "", ""},
        {"  a b\t", "a b", "a b", "a b\t"},
        {"\r\n x \r\n", "\r\n x \r\n", "x", "x \r\n"},
        {"\0 x\0"sv, "\0 x\0"sv, "x", "x\0"sv},
        {"\t\fname\v", "\fname\v", "name", "name\v"},
    };
    for (const tCase& t : cases) {
        SCOPED_TRACE(std::string(t.text));
        EXPECT_EQ(Trim(t.text, kSpaceOrTab), t.spaceOrTab);
        EXPECT_EQ(Trim(t.text), t.all);
        EXPECT_EQ(TrimStart(t.text), t.start);
    }
    const std::string_view kept = "  ab ";
    // The result starts two characters into the original, so nothing is copied and it is valid
    // only as long as that text lives.
    EXPECT_EQ(Trim(kept).data(), kept.data() + 2) << "a view into the same text";
}

TEST(TextChars, ParseUnsignedTakesPlainDecimalDigitsWithin32Bits) {
    struct tCase {
        std::string_view text;
        std::optional<uint32_t> value;
    };
    // The largest value is 2^32 - 1, and one more is refused. Length counts as well as value: ten
    // characters with leading zeros pass, eleven fail even though the number is 1. Signs, blanks,
    // hex and fractions are refused.
    const tCase cases[] = {
        {"0", 0u},
        {"007", 7u},
        {"4294967295", 4294967295u},
        {"0000000001", 1u},
        {"4294967296", std::nullopt},
        {"99999999999", std::nullopt},
        {"00000000001", std::nullopt},
        {"", std::nullopt},
        {"+1", std::nullopt},
        {"-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const tCase& t : cases) EXPECT_EQ(ParseUnsigned(t.text), t.value) << '"' << t.text << '"';
}

// Takes the reader by value, so a temporary can be passed, and copies the words out because the
// reader hands out views.
std::vector<std::string> Words(TextReader in) {
    std::vector<std::string> words;
    std::string_view w;
    while (in.NextWord(w)) words.emplace_back(w);
    return words;
}

TEST(TextChars, AReaderSplitsWordsByTheSetItIsGiven) {
    using namespace std::literals;
    using W = std::vector<std::string>;
    // Holds a NUL, a space, a form feed and a line break, so each set splits it differently: the
    // default at all four, kCSpace at all but the NUL, and kSpaceOrTab at the space alone.
    const std::string_view text = "a\0b c\fd\n"sv;
    EXPECT_EQ(Words(TextReader(text)), (W{"a", "b", "c", "d"}));
    EXPECT_EQ(Words(TextReader(text, kCSpace)), (W{"a\0b"s, "c", "d"}));
    EXPECT_EQ(Words(TextReader(text, kSpaceOrTab)), (W{"a\0b"s, "c\fd\n"}));

    // NextLine takes "x", which leaves blanks of this set and then a form feed that is not one of
    // them.
    TextReader lines("x\n \r\n\f", kSpaceTabOrLineBreak);
    std::string_view line;
    ASSERT_TRUE(lines.NextLine(line));
    EXPECT_FALSE(lines.OnlyBlanksLeft()) << "a form feed is no blank of this set";
    EXPECT_TRUE(TextReader(" \r\n\t\n", kSpaceTabOrLineBreak).OnlyBlanksLeft());
}

}  // namespace
