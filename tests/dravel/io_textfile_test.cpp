/*
 * Checks the text file helpers in both directions: writers build text in memory or on disk, and
 * readers take it apart again as words, numbers and lines. WriteSample produces one fixed text
 * that one test compares byte for byte and another reads back, so its calls, the expected strings
 * and the sequence of reads have to change together. Readers share the file's position, and a word
 * or number leaves the line break behind for ReadLine, so the order of calls matters. The
 * remaining tests cover cut, clamped, random and null input.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include "dravel/file.h"
#include "dravel/textfile.h"
#include "io_tempdir.h"

namespace {

std::string Text(const CMemFile& f) { return std::string(f.Data().begin(), f.Data().end()); }

// Reading starts at the first byte, so the tests need no seek before their first read.
CMemFile FileOf(const std::string& text) { return CMemFile(text.data(), text.size()); }

// The line end chosen applies to the breaks the writers add and to a '\n' inside a text. A "\r\n"
// already in the text stays one pair in both modes and does not grow to "\r\r\n".
void WriteSample(CFile* f, LineEnd le) {
    WriteName(f, "## Geo3 /tmp/x.geo\n", le);
    WriteLongWithName(f, "count ", -12, true, le);
    WriteFloat(f, 1.5f, true, le);
    // Padded to four digits, giving 00AB. No break is asked for, so the blank and the eight-digit
    // number follow on the same line.
    WriteHexWORD(f, 0xAB, false, le);
    WriteName(f, " ", le);
    WriteHexDWORD(f, 0xDEADBEEF, true, le);
    WriteNameWithName(f, "name: ", "car", true, le);
    WriteName(f, "\r\nend", le);
}

TEST(IoTextFile, WritersProduceTheDocumentedText) {
    CMemFile lf;
    WriteSample(&lf, LineEnd::LF);
    EXPECT_EQ(Text(lf), "## Geo3 /tmp/x.geo\ncount -12\n1.500000\n00AB DEADBEEF\nname: car\n\r\nend");
    CMemFile crlf;
    WriteSample(&crlf, LineEnd::CRLF);
    EXPECT_EQ(Text(crlf), "## Geo3 /tmp/x.geo\r\ncount -12\r\n1.500000\r\n00AB DEADBEEF\r\nname: car\r\n\r\nend");
}

// The parameter is the line end used for writing; the reads and their expected results are the
// same for both.
class IoTextRoundTrip : public ::testing::TestWithParam<LineEnd> {};

TEST_P(IoTextRoundTrip, ReadersTakeBackWhatWritersWrote) {
    IoTempDir dir;
    CDiskFile f(dir.File("t.txt"), CDiskFile::modeCreate);
    ASSERT_TRUE(f.IsOpen());
    WriteSample(&f, GetParam());
    // Writing left the position at the end, where the first read would find nothing.
    f.SeekToBegin();

    std::string word;
    ASSERT_TRUE(ReadName(&f, word));
    EXPECT_EQ(word, "##");
    ASSERT_TRUE(ReadName(&f, word));
    EXPECT_EQ(word, "Geo3");
    std::string line;
    // Takes the rest of the line after the word, including the blank before the path, and consumes
    // the break.
    ASSERT_TRUE(ReadLine(&f, line));
    EXPECT_EQ(line, " /tmp/x.geo");  // no CR left over
    ASSERT_TRUE(ReadName(&f, word));
    EXPECT_EQ(word, "count");
    EXPECT_EQ(ReadLong(&f), -12);
    EXPECT_EQ(ReadFloat(&f), 1.5f);
    // The hex numbers are read as words, which shows their padding as well.
    ASSERT_TRUE(ReadName(&f, word));
    EXPECT_EQ(word, "00AB");
    ASSERT_TRUE(ReadName(&f, word));
    EXPECT_EQ(word, "DEADBEEF");
    ASSERT_TRUE(ReadName(&f, word));
    EXPECT_EQ(word, "name:");
    ASSERT_TRUE(ReadName(&f, word));
    EXPECT_EQ(word, "car");
    ASSERT_TRUE(ReadLine(&f, line));  // the end of the "car" line
    EXPECT_EQ(line, "");
    ASSERT_TRUE(ReadLine(&f, line));  // the empty line
    EXPECT_EQ(line, "");
    ASSERT_TRUE(ReadLine(&f, line));  // the last line has no line break
    EXPECT_EQ(line, "end");
    EXPECT_TRUE(EndOfFile(&f));
    EXPECT_FALSE(ReadLine(&f, line));
    EXPECT_FALSE(ReadName(&f, word));
}

// The function names the two instances, so a failure is listed under LF or CRLF instead of an
// index.
INSTANTIATE_TEST_SUITE_P(LineEnds, IoTextRoundTrip, ::testing::Values(LineEnd::LF, LineEnd::CRLF),
                         [](const auto& info) { return info.param == LineEnd::LF ? "LF" : "CRLF"; });

// A token that ends its line leaves the line break for ReadLine, so skipping
// "the rest of the line" never eats the next line.
TEST(IoTextFile, ReadLineAfterATokenSkipsOnlyItsOwnLine) {
    for (const std::string text : {"Enable x 1\nComments y 1\n", "Enable x 1\r\nComments y 1\r\n"}) {
        CMemFile f = FileOf(text);
        ReadName(&f);
        std::string w;
        ASSERT_TRUE(ReadName(&f, w));
        EXPECT_EQ(w, "x");
        EXPECT_EQ(ReadLong(&f), 1);
        // The position is still before the break of the first line. Had ReadLong consumed it, this
        // call would swallow the second line and "Comments" would not be found.
        ReadLine(&f);
        ASSERT_TRUE(ReadName(&f, w));
        EXPECT_EQ(w, "Comments");
    }
}

TEST(IoTextFile, NumbersFromTokens) {
    // A token is used up whole even if only its start is a number: "12abc" gives 12 and the next
    // read sees "abc". Values beyond 32 bits are clamped to the nearest limit.
    CMemFile f = FileOf("12abc abc -0x10 99999999999 -99999999999 2.5e1 .5 x");
    int32_t v = 7;
    EXPECT_TRUE(ReadLong(&f, v));
    EXPECT_EQ(v, 12);
    EXPECT_FALSE(ReadLong(&f, v));  // a word, consumed
    // A failed read sets the variable to 0, replacing the 12 from before, so an old value cannot
    // pass for a new one.
    EXPECT_EQ(v, 0);
    EXPECT_EQ(ReadLong(&f), -16);
    EXPECT_EQ(ReadLong(&f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ReadLong(&f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ReadFloat(&f), 25.0f);
    EXPECT_EQ(ReadFloat(&f), 0.5f);
    float r = 1;
    EXPECT_FALSE(ReadFloat(&f, r));
    EXPECT_EQ(r, 0.0f);
    EXPECT_FALSE(ReadLong(&f, v));  // nothing left
}

TEST(IoTextFile, BoundedBuffersKeepTheStreamInStep) {
    CMemFile f = FileOf("abcdefgh next\na very long line here\nlast");
    // Room for three characters and the terminator. The rest of a longer word or line is consumed,
    // so the read after "abcdefgh" finds "next" and not "defgh".
    char buf[4];
    ASSERT_TRUE(ReadName(&f, buf, sizeof buf));
    EXPECT_STREQ(buf, "abc");
    ASSERT_TRUE(ReadName(&f, buf, sizeof buf));
    EXPECT_STREQ(buf, "nex");
    // Finishes the first line, of which only the break is left.
    ReadLine(&f);
    ASSERT_TRUE(ReadLine(&f, buf, sizeof buf));
    EXPECT_STREQ(buf, "a v");
    ASSERT_TRUE(ReadLine(&f, buf, sizeof buf));
    EXPECT_STREQ(buf, "las");
}

// Reading any bytes until the end always ends: every read makes progress.
TEST(IoTextFile, ReadLoopsOverGarbageEnd) {
    std::mt19937 rng(3);
    for (int round = 0; round < 50; ++round) {
        std::string bytes(static_cast<size_t>(rng() % 200), '\0');
        // About a quarter of the bytes are blanks, which gives short words and lines; the others
        // can have any value, NUL included.
        for (char& c : bytes) c = static_cast<char>(rng() % 4 == 0 ? " \t\r\n"[rng() % 4] : rng());
        CMemFile f = FileOf(bytes);
        size_t reads = 0;
        // If each read takes at least one byte, a text of n bytes is used up within n reads. The
        // limit turns a read that makes no progress into a failed check instead of an endless
        // loop.
        while (!EndOfFile(&f) && reads <= bytes.size()) {
            switch (reads++ % 4) {
                case 0: ReadName(&f); break;
                case 1: ReadLong(&f); break;
                case 2: ReadFloat(&f); break;
                default: ReadLine(&f); break;
            }
        }
        EXPECT_TRUE(EndOfFile(&f)) << "round " << round;
    }
}

TEST(IoTextFile, NullFileIsHarmless) {
    std::string s;
    EXPECT_FALSE(ReadName(nullptr, s));
    EXPECT_FALSE(ReadLine(nullptr, s));
    EXPECT_EQ(ReadLong(nullptr), 0);
    // A null file counts as ended, so a loop that reads until the end stops at once.
    EXPECT_TRUE(EndOfFile(nullptr));
    EXPECT_FALSE(WriteLong(nullptr, 1, true));
    EXPECT_FALSE(WriteNameWithName(nullptr, "a", "b"));

    // A text that a lookup did not find is written as nothing.
    CMemFile f;
    const char* none = nullptr;
    // Only the missing text is left out; the label before it and the line break are still written.
    EXPECT_TRUE(WriteNameWithName(&f, "texture: ", none, true));
    EXPECT_TRUE(WriteName(&f, none));
    EXPECT_EQ(Text(f), "texture: \n");
}

TEST(IoTextHelpers, CharMatchAndIntegerTexts) {
    EXPECT_TRUE(CharMatch("diffuse", "diffuse"));
    EXPECT_FALSE(CharMatch("Diffuse", "diffuse"));
    // The whole texts must agree, case included, so a shared beginning is not enough. A null
    // pointer matches the empty text.
    EXPECT_FALSE(CharMatch("diff", "diffuse"));
    EXPECT_TRUE(CharMatch(nullptr, ""));

    EXPECT_EQ(Int2String(-42), "-42");
    EXPECT_EQ(Int2String(std::numeric_limits<int32_t>::min()), "-2147483648");
    char buf[4];
    // The text is cut to fit, and 3 is the number of characters stored. The cut result "-12" looks
    // like a valid number, so the buffer must be large enough for the value.
    EXPECT_EQ(Int2String(-12345, buf, sizeof buf), 3u);
    EXPECT_STREQ(buf, "-12");

    struct Case {
        const char* text;
        int32_t value;
    };
    // Leading blanks are skipped and the digits end at the first other character. Only decimal is
    // read, so "0x10" gives 0, whereas ReadLong takes a hex prefix. Without digits the result is
    // 0, which cannot be told from a real 0.
    const Case cases[] = {{"42", 42},      {"  -7x", -7}, {"+3", 3},
                          {"12Wheel", 12}, {"ab", 0},     {"0x10", 0},
                          {"", 0},         {"-", 0},      {"99999999999", std::numeric_limits<int32_t>::max()}};
    for (const Case& c : cases) EXPECT_EQ(String2Int(c.text), c.value) << c.text;
    EXPECT_EQ(String2Int(static_cast<const char*>(nullptr)), 0);
}

}  // namespace

namespace {

TEST(IoTextFile, WriteNameEndsTheLineWhenAsked) {
    CMemFile f;
    EXPECT_TRUE(WriteName(&f, "a", true));
    EXPECT_TRUE(WriteName(&f, std::string("b"), false));
    // The text's own break is converted and the requested one is added after it, so two CRLF pairs
    // follow the c.
    EXPECT_TRUE(WriteName(&f, "c\n", true, LineEnd::CRLF));
    const char* none = nullptr;
    // A null text with a requested break writes just the break, which makes the third pair in the
    // expected text.
    EXPECT_TRUE(WriteName(&f, none, true, LineEnd::CRLF));
    EXPECT_EQ(Text(f), "a\nbc\r\n\r\n\r\n");
    EXPECT_FALSE(WriteName(nullptr, "x", true));
}

}  // namespace
