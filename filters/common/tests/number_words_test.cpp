// The in-place number words against the numbers.h functions whose results
// they give: the same words taken, the same values bit for bit, the same
// text written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "dravel/numbers.h"
#include "filtercommon/number_words.h"

namespace {

// Comparing bytes tells -0 from 0 and lets a NaN equal itself; == would do neither.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every reading of `word` agrees with numbers.h; a ShortDecimal that takes
// the whole word gives ParseFloat's value.
void ExpectSameReadings(const std::string& word) {
    SCOPED_TRACE("word \"" + word + "\"");
    const std::optional<float> real = ParseFloat(word);
    // A start value that stands out: a function that says it took the word but stores nothing
    // leaves the 7 behind, which then differs from the expected value.
    float value = 7;
    // A failed ASSERT leaves this helper but not the test that called it, so the long loops below
    // look at HasFailure themselves.
    ASSERT_EQ(filterkit::RealWord(word, value), real.has_value());
    if (real) {
        EXPECT_TRUE(SameBits(value, *real));
    }

    const std::optional<float> finite = ParseFloat(word, kFiniteReal);
    value = 7;
    ASSERT_EQ(filterkit::FiniteRealWord(word, value), finite.has_value());
    if (finite) {
        EXPECT_TRUE(SameBits(value, *finite));
    }

    value = 7;
    const char* end = word.data() + word.size();
    // The result is the end of the part that was read, or null when the function leaves the word
    // to others. Null is therefore no failure here, but a part that was taken must be a number to
    // ParseFloat too, with the same bits.
    const char* taken = filterkit::ShortDecimal(word.data(), end, value);
    if (taken) {
        const std::optional<float> prefix = ParseFloat(std::string_view(word.data(), size_t(taken - word.data())));
        ASSERT_TRUE(prefix.has_value());
        EXPECT_TRUE(SameBits(value, *prefix));
    }

    const std::optional<int32_t> whole = ParseInt32(word);
    int32_t number = 5;
    ASSERT_EQ(filterkit::Int32Word(word, number), whole.has_value());
    if (whole) {
        EXPECT_EQ(number, *whole);
    }

    // PlainDigitsWord is held to the kPlainDigits rule of ParseUnsigned, so both must also refuse
    // the same words.
    const std::optional<uint32_t> digits = ParseUnsigned(word, kPlainDigits);
    uint32_t count = 5;
    ASSERT_EQ(filterkit::PlainDigitsWord(word, count), digits.has_value());
    if (digits) {
        EXPECT_EQ(count, *digits);
    }
}

TEST(NumberWords, WordsOfEveryFormReadAsNumbersReadsThem) {
    // The words between the blanks of each line.
    const char* const lines[] = {
        "- + +-1 --1 0 -0 12 +12 -12 1. .5 -.5 1.5 -1.250000 0.000000 -0.000000 123.000000 1706.099976",
        "1e5 1.5e3 1e50 -1e-50 1e-45 nan -nan inf -inf +inf infinity 0x10 12a 1,2",
        "999999999 -999999999 1000000000 2147483647 2147483648 -2147483648 -2147483649 4294967295 4294967296",
        "0000000000 00000000001 16777216 16777217 16777217.0 33554435 0.1 0.30000001",
        "9007199254740992 9007199254740993 1234567890123456789 12345678901234567890",
        "3.4028235e38 3.4028236e38 340282356779733661637539395458142568448.000000",
        // Decimals whose nearest double lies halfway between two floats,
        // though they do not: rounded twice they would come out a float low.
        "43.60915565490723 36.68729591369629 67.61938858032227",
    };
    // The loop below cuts its lines at blanks, so the empty word and words with a blank at either
    // end are given by hand.
    ExpectSameReadings("");
    ExpectSameReadings(" 1");
    ExpectSameReadings("1 ");
    for (const char* line : lines) {
        const std::string text = line;
        for (size_t at = 0; at < text.size();) {
            // The last word of a line has no blank after it: find gives npos, which min turns into
            // the line's length. The position then moves to length + 1 and the loop ends.
            const size_t blank = std::min(text.find(' ', at), text.size());
            ExpectSameReadings(text.substr(at, blank - at));
            at = blank + 1;
        }
    }
}

TEST(NumberWords, SeededDecimalsReadAsNumbersReadsThem) {
    // A fixed seed gives the same words on each run, so a failure can be repeated.
    std::mt19937_64 random(20261218);
    for (int i = 0; i < 200000; ++i) {
        std::string word = random() % 2 ? "-" : "";
        // Up to 11 digits before the point and 13 after it. Either count may be 0, so words such
        // as ".25", "-" and the empty one come up as well.
        const int whole = int(random() % 12), decimals = int(random() % 14);
        for (int k = 0; k < whole; ++k) word += char('0' + random() % 10);
        if (decimals > 0) word += '.';
        // About a third of the decimals are forced to 0, which makes zeros inside and at the end
        // of the word far more frequent than even digits would.
        for (int k = 0; k < decimals; ++k) word += char('0' + (random() % 3 ? random() % 10 : 0));
        ExpectSameReadings(word);
        // Odd whole numbers past 2^24 lie halfway between two floats.
        ExpectSameReadings(std::to_string((uint64_t(1) << (24 + random() % 8)) + (random() % (1u << 20)) * 2 + 1));
        // Stops at the first word that fails, as the remaining rounds could bury it under
        // thousands of messages.
        if (HasFailure()) return;
    }
}

TEST(NumberWords, FloatsWrittenAndReadBackAsNumbersDoes) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 300000; ++i) {
        const uint32_t bits = uint32_t(random());
        float value = 0;
        // Three kinds of value take turns: any bit pattern, NaN and the infinities among them;
        // whole numbers up to a million divided by a power of two from 1 to 32768, which a float
        // holds exactly; and thousandths from -10 to 10, which are mostly rounded.
        if (i % 3 == 0)
            std::memcpy(&value, &bits, sizeof value);
        else if (i % 3 == 1)
            value = float(int32_t(bits % 2000001) - 1000000) / float(1 << (bits >> 28));
        else
            value = float(int32_t(bits % 20001) - 10000) * 0.001f;
        char room[filterkit::kPutFloatRoom];
        // The string takes just the part of the room that PutFloat filled, so no closing zero is
        // relied on.
        const std::string text(room, filterkit::PutFloat(room, value));
        ASSERT_EQ(text, FormatFloat(value)) << "bits " << bits;
        ExpectSameReadings(text);
        // The largest float has 39 digits before the point; with a sign, the point, six decimals
        // and the closing zero that makes 48 characters, so 64 are enough.
        char fixed[64];
        std::snprintf(fixed, sizeof fixed, "%.6f", double(value));
        ExpectSameReadings(fixed);
        if (HasFailure()) return;
    }
}

}  // namespace
