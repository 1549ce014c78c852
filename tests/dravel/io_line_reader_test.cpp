// The line reader of the text formats: numbered lines of LF and CRLF texts,
// the words of a line by the format's blanks, numbers by the format's rules,
// and the first reason for refusing a text kept with its line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/line_reader.h"

namespace {

using namespace std::literals;

// Each line's number and words, as "N:word|word".
std::vector<std::string> NumberedWords(std::string_view text, const CharSet& blanks) {
    LineReader in(text, blanks);
    std::vector<std::string> lines;
    while (in.NextLine()) {
        std::string shown = std::to_string(in.Line()) + ":";
        std::string_view word;
        // The flag first holds for the first word only, so the bar stands between words; a line
        // without words still yields its number and colon, as "1:".
        for (bool first = true; in.NextWord(word); first = false) shown += (first ? "" : "|") + std::string(word);
        lines.push_back(shown);
    }
    return lines;
}

TEST(LineReader, LinesAreNumberedAndPartedByTheFormatsBlanks) {
    using L = std::vector<std::string>;
    struct tCase {
        std::string_view text;
        const CharSet& blanks;
        L lines;
    };
    // The carriage return of a CRLF break is dropped even where it is not a blank, while one alone
    // does not end a line: it stays inside the word or parts words, as the blanks say. A final
    // line break opens no further line. Rows with a zero byte carry the sv suffix, since a plain
    // literal would end at that byte.
    const tCase cases[] = {
        {"a b\nc\td\n", kSpaceOrTab, {"1:a|b", "2:c|d"}},
        {"a b\r\nc\td\r\n", kSpaceOrTab, {"1:a|b", "2:c|d"}},
        {"a b\r\nc", kSpaceOrTab, {"1:a|b", "2:c"}},
        {"\n\n x \n", kSpaceOrTab, {"1:", "2:", "3:x"}},
        {"", kSpaceOrTab, {}},
        {"a\rb\n", kSpaceOrTab, {"1:a\rb"}},
        {"a\rb\n", kCSpace, {"1:a|b"}},
        {"a\fb\0c\n"sv, kSpaceOrTab, {"1:a\fb\0c"s}},
        {"a\fb\0c\n"sv, kCSpace, {"1:a|b\0c"s}},
        {"a\fb\0c\n"sv, kCSpaceAndNul, {"1:a|b|c"}},
    };
    for (const tCase& t : cases) {
        SCOPED_TRACE(std::string(t.text));
        EXPECT_EQ(NumberedWords(t.text, t.blanks), t.lines);
    }
}

TEST(LineReader, TheFirstReasonIsKeptWithItsLineAndEndsTheReading) {
    LineReader in("one\ntwo\nthree\n"sv, kSpaceOrTab);
    ASSERT_TRUE(in.NextLine());
    ASSERT_TRUE(in.NextLine());
    EXPECT_TRUE(in.Ok());
    // Fail gives back false, so a parser can return its result directly. The two calls after it
    // change neither the text nor the line number kept with it.
    EXPECT_FALSE(in.Fail("the second line is wrong"));
    EXPECT_FALSE(in.Fail("a later fault"));
    EXPECT_FALSE(in.FailPastEnd("and another"));
    EXPECT_FALSE(in.Ok());
    EXPECT_EQ(in.Reason(), "line 2: the second line is wrong");
    EXPECT_FALSE(in.NextLine()) << "no line is read once the text is refused";
    EXPECT_EQ(in.Line(), 2u);

    LineReader ended("a\nb\n"sv, kSpaceOrTab);
    bool closed = false;
    while (ended.NextLine(&closed)) EXPECT_TRUE(closed);
    EXPECT_EQ(ended.Line(), 2u) << "the last line's number stays at the end";
    ended.FailPastEnd("the file ends before this line");
    EXPECT_EQ(ended.Reason(), "line 3: the file ends before this line");

    LineReader empty(""sv);
    EXPECT_FALSE(empty.NextLine());
    empty.FailPastEnd("nothing");
    EXPECT_EQ(empty.Reason(), "line 1: nothing");

    LineReader open("x\ny"sv);
    ASSERT_TRUE(open.NextLine(&closed));
    EXPECT_TRUE(closed);
    ASSERT_TRUE(open.NextLine(&closed));
    EXPECT_FALSE(closed) << "a last line without a line break";
}

TEST(LineReader, NumbersOfALineByTheFormatsRuleAndNothingTakenFromAWordThatIsNone) {
    LineReader in("1.5 inf 7 4294967296 x\n-2e3 nan 0x1F\n"sv, kSpaceOrTab);
    ASSERT_TRUE(in.NextLine());
    float f = 0;
    uint32_t u = 0;
    EXPECT_TRUE(in.NextFloat(f, kFiniteReal));
    EXPECT_EQ(f, 1.5f);
    EXPECT_FALSE(in.NextFloat(f, kFiniteReal)) << "not finite";
    EXPECT_EQ(f, 1.5f) << "a refused word leaves the value";
    // The refused word was not consumed, so the same inf is read again here under the rule that
    // allows it.
    EXPECT_TRUE(in.NextFloat(f, kAnyReal));
    EXPECT_TRUE(std::isinf(f));
    EXPECT_TRUE(in.NextUnsigned(u, kPlainDigits));
    EXPECT_EQ(u, 7u);
    // 4294967296 is 2^32, one above the largest 32-bit value; it is refused, not wrapped to 0.
    EXPECT_FALSE(in.NextUnsigned(u, kPlainDigits)) << "beyond 32 bits";
    std::string_view word;
    ASSERT_TRUE(in.NextWord(word));
    EXPECT_EQ(word, "4294967296") << "the refused word is still there";
    EXPECT_FALSE(in.LineDone());
    ASSERT_TRUE(in.NextWord(word));
    EXPECT_TRUE(in.LineDone());
    EXPECT_FALSE(in.NextFloat(f, kAnyReal)) << "no word left on the line";

    ASSERT_TRUE(in.NextLine());
    EXPECT_TRUE(in.NextFloat(f, kFiniteReal));
    EXPECT_EQ(f, -2000.0f);
    EXPECT_FALSE(in.NextFloat(f, kFiniteReal));
    in.SkipRestOfLine();
    EXPECT_TRUE(in.LineDone());
    EXPECT_FALSE(in.NextLine());
}

TEST(LineReader, WordsOnwardRunAcrossLinesAndBlankLinesAfterTheLast) {
    LineReader in("a ; skipped\n\n  b\r\nc"sv, kCSpace);
    std::string_view word;
    std::vector<std::string> words;
    // No NextLine call comes first: this form moves to the next line itself when one has no words
    // left, which is how the empty second line is passed over.
    while (in.NextWordOnward(word)) {
        words.emplace_back(word);
        if (word == ";") in.SkipRestOfLine();
    }
    EXPECT_EQ(words, (std::vector<std::string>{"a", ";", "b", "c"}));
    EXPECT_EQ(in.Line(), 4u);

    LineReader tail("x\n \t\r\n\n"sv, kSpaceOrTab);
    ASSERT_TRUE(tail.NextLine());
    // Five bytes follow the first line: a space, a tab, the CRLF pair and a last line feed.
    EXPECT_EQ(tail.Remaining(), 5u);
    EXPECT_TRUE(tail.OnlyBlankLinesLeft()) << "the format's blanks and line breaks";
    LineReader feed("x\n\f\n"sv, kSpaceOrTab);
    ASSERT_TRUE(feed.NextLine());
    EXPECT_FALSE(feed.OnlyBlankLinesLeft()) << "a form feed is no blank of this format";
}

TEST(NumberRules, EachRuleTakesTheWordsOfItsFormat) {
    const RealRule noPlusFinite{.plusSign = false, .finiteOnly = true};
    struct tReal {
        std::string_view text;
        std::optional<float> any, finite, noPlus;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // A word counts only as a whole, so 1.5x and 1,5 give nothing rather than 1.5 or 1. 1e39 lies
    // above the largest float, about 3.4e38, and is refused even by the rule that takes inf, so an
    // overflow does not turn into infinity.
    const tReal reals[] = {
        {"1.5", 1.5f, 1.5f, 1.5f},
        {"+1.5", 1.5f, 1.5f, std::nullopt},
        {"-1e2", -100.0f, -100.0f, -100.0f},
        {"inf", inf, std::nullopt, std::nullopt},
        {"-infinity", -inf, std::nullopt, std::nullopt},
        {"1e39", std::nullopt, std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt, std::nullopt},
        {"1.5x", std::nullopt, std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const tReal& t : reals) {
        SCOPED_TRACE(std::string(t.text));
        EXPECT_EQ(ParseFloat(t.text, kAnyReal), t.any);
        EXPECT_EQ(ParseFloat(t.text, kFiniteReal), t.finite);
        EXPECT_EQ(ParseFloat(t.text, noPlusFinite), t.noPlus);
    }
    // nan stays out of the table because it is unequal to itself, so EXPECT_EQ would fail on a
    // right answer.
    EXPECT_FALSE(ParseFloat("nan", kFiniteReal));
    EXPECT_TRUE(std::isnan(*ParseFloat("nan", kAnyReal)));

    // This rule reads the leading digits and lets what follows be: 5abc gives 5, and 0x1F gives 0
    // because the digits end at the x.
    const WholeRule countWithRest{.minusSign = true, .restLetBe = true};
    struct tWhole {
        std::string_view text;
        std::optional<uint32_t> plain, hex, signedWhole;
        std::optional<int64_t> withRest;
    };
    // kPlainDigits refuses the eleven digits of 00000000001 though the value is 1, which the other
    // rules take. In hexadecimal 100000000 is 2^32 and no longer fits. -5 is no unsigned result,
    // but -0 is 0. The magnitude of INT64_MIN is one above the largest positive int64_t, so
    // parsing a positive int64_t and negating it would miss that row.
    const tWhole wholes[] = {
        {"10", 10u, 16u, 10u, 10},
        {"0010", 10u, 16u, 10u, 10},
        {"4294967295", 4294967295u, std::nullopt, 4294967295u, 4294967295},
        {"4294967296", std::nullopt, std::nullopt, std::nullopt, 4294967296},
        {"00000000001", std::nullopt, 1u, 1u, 1},
        {"0x1F", std::nullopt, 31u, 31u, 0},
        {"0X1f", std::nullopt, 31u, 31u, 0},
        {"FFFFFFFF", std::nullopt, 4294967295u, std::nullopt, std::nullopt},
        {"100000000", 100000000u, std::nullopt, 100000000u, 100000000},
        {"0x", std::nullopt, std::nullopt, std::nullopt, 0},
        {"+5", std::nullopt, std::nullopt, 5u, std::nullopt},
        {"-5", std::nullopt, std::nullopt, std::nullopt, -5},
        {"-0", std::nullopt, std::nullopt, 0u, 0},
        {"--5", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"5abc", std::nullopt, 0x5ABCu, std::nullopt, 5},
        {"99999999999999999999", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"-9223372036854775808", std::nullopt, std::nullopt, std::nullopt, INT64_MIN},
        {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const tWhole& t : wholes) {
        SCOPED_TRACE(std::string(t.text));
        EXPECT_EQ(ParseUnsigned(t.text, kPlainDigits), t.plain);
        EXPECT_EQ(ParseUnsigned(t.text, kHexDigits), t.hex);
        EXPECT_EQ(ParseUnsigned(t.text, kSignedWhole), t.signedWhole);
        EXPECT_EQ(ParseWhole(t.text, countWithRest), t.withRest);
    }
    EXPECT_EQ(ParseWhole("-5", kSignedWhole), -5) << "a signed whole number keeps its sign";
}

TEST(LineReader, SplitFieldsKeepsEmptyPartsAndTheRestInTheLast) {
    using F = std::vector<std::string_view>;
    EXPECT_EQ(SplitFields("a, b,,c", ',', 10), (F{"a", " b", "", "c"}));
    // The limit is the greatest number of parts: with 3, the last keeps c,d with its comma. Blanks
    // are not trimmed, and an empty text gives one empty part, not none.
    EXPECT_EQ(SplitFields("a,b,c,d", ',', 3), (F{"a", "b", "c,d"}));
    EXPECT_EQ(SplitFields("", ',', 3), (F{""}));
    EXPECT_EQ(SplitFields("x", ',', 1), (F{"x"}));
}

}  // namespace
