/*
 * Pins down how numbers become text and are read back: the text forms, exact round trips, the
 * input the whole-text parsers refuse, and how far the prefix parsers get. The last test runs a
 * sample of this, along with the file helpers, under a locale that writes a decimal comma. Its
 * fixture finds or builds such a locale, switches the calling thread to it before the body and
 * puts the old one back afterwards. Where there is no such locale, the test is skipped.
 */
#include <gtest/gtest.h>

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "dravel/file.h"
#include "dravel/numbers.h"
#include "dravel/textfile.h"
#include "io_tempdir.h"

// LeakSanitizer's switches, present only in sanitized builds.
extern "C" void __lsan_disable() __attribute__((weak));
// A weak function that nothing defines has a null address, so its name must be tested before each
// call.
extern "C" void __lsan_enable() __attribute__((weak));

namespace {

TEST(IoNumbers, FloatTextForms) {
    struct Case {
        float value;
        const char* text;
    };
    // Six decimals are the usual form, but 1.234568 would not read back as 1.2345678f, so that
    // value gets more digits. Very small and very large values take an exponent, since 1e-30 with
    // six decimals would be just zeros.
    const Case cases[] = {
        {1.0f, "1.000000"},
        {0.5f, "0.500000"},
        {-2.25f, "-2.250000"},
        {0.1f, "0.100000"},
        {1.2345678f, "1.2345678"},
        {123456.0f, "123456.000000"},
        {1e-30f, "1e-30"},
        {3e38f, "3e+38"},
        {0.0f, "0.000000"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text);
    EXPECT_EQ(FormatDouble(0.1), "0.100000");
    EXPECT_EQ(FormatFixed(2.5, 2), "2.50");
    // The value rounds to zero but keeps its sign.
    EXPECT_EQ(FormatFixed(-1.0 / 3, 0), "-0");
    // The count is of significant digits, not decimals: 0.0001234 keeps 1, 2 and 3 after its
    // zeros, and 1234567 becomes 1.23e+06.
    EXPECT_EQ(FormatGeneral(0.0001234, 3), "0.000123");
    EXPECT_EQ(FormatGeneral(1234567.0, 3), "1.23e+06");
    // The magnitude of this value does not fit in int64_t, so negating it before formatting would
    // overflow.
    EXPECT_EQ(FormatInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(FormatHex(0xBEEF, 8), "0000BEEF");
    // The width is a minimum: short values are padded with zeros, and five digits are not cut down
    // to four.
    EXPECT_EQ(FormatHex(0x1ABCD, 4), "1ABCD");
}

TEST(IoNumbers, FloatsReadBackExactly) {
    // The fixed seed makes a failure repeatable. Random bit patterns reach tiny, huge and negative
    // values alike.
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const uint32_t b = bits(rng);
        float f;
        std::memcpy(&f, &b, 4);
        // The text "nan" does not hold a NaN's payload bits, so the comparison of bits below could
        // not succeed.
        if (!std::isfinite(f)) continue;
        const std::string text = FormatFloat(f);
        const auto back = ParseFloat(text);
        ASSERT_TRUE(back) << text;
        // Bits are compared instead of values because -0.0 equals 0.0 as a value.
        uint32_t backBits;
        std::memcpy(&backBits, &*back, 4);
        ASSERT_EQ(backBits, b) << text;
    }
}

TEST(IoNumbers, WholeTextParsers) {
    EXPECT_EQ(ParseDouble("1.5"), 1.5);
    EXPECT_EQ(ParseDouble("+2e3"), 2000.0);
    EXPECT_EQ(ParseDouble("-.5"), -0.5);
    EXPECT_TRUE(std::isinf(*ParseDouble("-inf")));
    // The whole text must be the number, so blanks at either end fail, and so does a value beyond
    // the range of double such as 1e400.
    for (const char* bad : {"", "1,5", " 1", "1 ", "--1", "+-1", "1e400", "abc", "0x10", "."})
        EXPECT_FALSE(ParseDouble(bad)) << bad;
    // 1e39 fits a double but is above the largest float, about 3.4e38.
    EXPECT_FALSE(ParseFloat("1e39"));
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);

    EXPECT_EQ(ParseInt64("-0x10"), -16);
    EXPECT_EQ(ParseInt64("+42"), 42);
    EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    // The first number is one more than the largest int64_t; it is refused, not clamped.
    for (const char* bad : {"", "9223372036854775808", "12a", "0x", "1.0", "-", " 1"})
        EXPECT_FALSE(ParseInt64(bad)) << bad;
    EXPECT_EQ(ParseInt32("-2147483648"), std::numeric_limits<int32_t>::min());
    EXPECT_FALSE(ParseInt32("2147483648"));
}

// The return value is the count of characters used. A count of 0 means no number was found and
// leaves the variable as it was.
TEST(IoNumbers, PrefixParsersReportWhatTheyUsed) {
    double d = -1;
    EXPECT_EQ(ParseDoublePrefix("12.5abc", d), 4u);
    EXPECT_EQ(d, 12.5);
    // Unlike the whole-text parser, this one takes a number out of range: it uses all five
    // characters and gives infinity.
    EXPECT_EQ(ParseDoublePrefix("1e999x", d), 5u);
    EXPECT_TRUE(std::isinf(d));
    EXPECT_EQ(ParseDoublePrefix("-1e-999", d), 7u);
    EXPECT_EQ(d, 0.0);
    d = 3;
    EXPECT_EQ(ParseDoublePrefix("x1", d), 0u);
    EXPECT_EQ(d, 3);
    int64_t i = 0;
    // All 20 digits are used although the value is clamped, so the caller goes on at the
    // semicolon.
    EXPECT_EQ(ParseInt64Prefix("99999999999999999999;", i), 20u);
    EXPECT_EQ(i, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(ParseInt64Prefix("0x1Fg", i), 4u);
    EXPECT_EQ(i, 31);
    // No hex digit follows the x, so the number is just the leading 0 and the x is left over.
    EXPECT_EQ(ParseInt64Prefix("0xg", i), 1u);
    EXPECT_EQ(i, 0);
}

// Runs the test body under a locale whose decimal separator is a comma.
class IoCommaLocale : public ::testing::Test {
protected:
    // A skip returns from here at once, but TearDown still runs, so it has to cope with members
    // that were never set.
    void SetUp() override {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8"})
            if ((loc_ = newlocale(LC_ALL_MASK, name, nullptr))) break;
        if (!loc_) loc_ = GenerateLocale();
        if (!loc_) GTEST_SKIP() << "no locale with a decimal comma exists or can be generated here";
        old_ = uselocale(loc_);
        // Proves that the switch took effect, as printf follows the thread's locale; otherwise the
        // test could pass without meeting a comma.
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        if (std::string(buf) != "1,5") GTEST_SKIP() << "the locale does not use a decimal comma";
    }
    // The old locale goes back first, because a locale must not be freed while the thread still
    // uses it.
    void TearDown() override {
        if (old_) uselocale(old_);
        if (loc_) freelocale(loc_);
    }
    // Compiles de_DE into a private folder (needs localedef and the locale
    // sources, not root) and points the C library at it.
    locale_t GenerateLocale() {
        // The folder's name must equal the name given to newlocale, which looks for it inside the
        // LOCPATH folder.
        const std::string out = dir_.File("de_DE.UTF-8");
        const std::string cmd = "localedef -i de_DE -f UTF-8 '" + out + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return nullptr;
        setenv("LOCPATH", dir_.Path().c_str(), 1);
        // The C library keeps the LOCPATH list it builds here for good.
        if (__lsan_disable) __lsan_disable();
        locale_t loc = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
        if (__lsan_enable) __lsan_enable();
        return loc;
    }
    IoTempDir dir_;
    // Owned by the fixture and freed in TearDown; null if no locale was obtained.
    locale_t loc_ = nullptr;
    // What uselocale returned; null means the thread was never switched.
    locale_t old_ = nullptr;
};

TEST_F(IoCommaLocale, NumbersUseTheDot) {
    EXPECT_EQ(FormatFloat(1.5f), "1.500000");
    EXPECT_EQ(FormatFixed(-2.25, 2), "-2.25");
    EXPECT_EQ(FormatGeneral(1e-5, 3), "1e-05");
    EXPECT_EQ(ParseDouble("1.5"), 1.5);
    EXPECT_FALSE(ParseDouble("1,5"));

    CMemFile f;
    // The last argument ends the line; the second number has no break after it, and the end of the
    // data closes it when read back.
    WriteFloat(&f, 0.75f, true);
    WriteFloat(&f, -1234.5f);
    EXPECT_EQ(std::string(f.Data().begin(), f.Data().end()), "0.750000\n-1234.500000");
    f.SeekToBegin();
    EXPECT_EQ(ReadFloat(&f), 0.75f);
    EXPECT_EQ(ReadFloat(&f), -1234.5f);
}

}  // namespace
