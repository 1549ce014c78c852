// Lines, words and numbers of a text held in memory, with the line each came
// from; LF and CRLF texts read alike and nothing reads past the end.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "dravel/text_reader.h"

namespace {

// Collects the lines as copies and, if asked, whether a line break closed each of them.
std::vector<std::string> Lines(std::string_view text, std::vector<bool>* ended = nullptr) {
    TextReader in(text);
    std::vector<std::string> lines;
    std::string_view line;
    bool closed = false;
    while (in.NextLine(line, &closed)) {
        lines.emplace_back(line);
        if (ended) ended->push_back(closed);
    }
    return lines;
}

TEST(TextReader, LinesOfLfAndCrlfTextsReadAlike) {
    using L = std::vector<std::string>;
    // A break at the very end closes the last line and does not open an empty one after it.
    EXPECT_EQ(Lines("a b\nc\n"), (L{"a b", "c"}));
    EXPECT_EQ(Lines("a b\r\nc\r\n"), (L{"a b", "c"}));
    EXPECT_EQ(Lines("\n\nx"), (L{"", "", "x"}));
    EXPECT_EQ(Lines("a\rb\n"), (L{"a\rb"})) << "a CR inside a line stays";
    EXPECT_EQ(Lines(""), L{});
    std::vector<bool> ended;
    EXPECT_EQ(Lines("one\ntwo", &ended), (L{"one", "two"}));
    // Only the last line lacks its break, which lets a caller tell an unfinished line from a
    // complete one.
    EXPECT_EQ(ended, (std::vector<bool>{true, false}));
}

TEST(TextReader, WordsCountTheLinesTheyComeFrom) {
    static const char kText[] = "first\r\n  second\tthird\n\n\f fourth \0 fifth";
    // The explicit length drops the literal's terminator but keeps the NUL inside, which then acts
    // as a blank between two words.
    TextReader in(std::string_view(kText, sizeof kText - 1));
    struct tWord {
        std::string text;
        size_t line;
    };
    std::vector<tWord> words;
    std::string_view w;
    EXPECT_EQ(in.Line(), 0u);
    while (in.NextWord(w)) words.push_back({std::string(w), in.Line()});
    ASSERT_EQ(words.size(), 5u);
    const tWord expected[] = {{"first", 1}, {"second", 2}, {"third", 2}, {"fourth", 4}, {"fifth", 4}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(words[i].text, expected[i].text);
        EXPECT_EQ(words[i].line, expected[i].line) << expected[i].text;
    }
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(in.NextWord(w));
}

TEST(TextReader, NumbersInTheCLocaleAndNothingTakenFromAWordThatIsNone) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string the pointer leads to.
    const std::string saved = old ? old : "C";
    // If this locale is not installed, the call changes nothing and the checks run under the
    // current one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale where one is installed
    TextReader in("1.5 -7\n2,5 x");
    float f = 0;
    int32_t i = 0;
    EXPECT_TRUE(in.NextFloat(f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(in.NextInt(i));
    EXPECT_EQ(i, -7);
    EXPECT_FALSE(in.NextFloat(f)) << "a comma is no decimal point";
    // The refused word is still there, so it can be read again as plain text.
    std::string_view w;
    ASSERT_TRUE(in.NextWord(w));
    EXPECT_EQ(w, "2,5");
    EXPECT_EQ(in.Line(), 2u);
    EXPECT_FALSE(in.NextInt(i));
    EXPECT_FALSE(in.OnlyBlanksLeft());
    ASSERT_TRUE(in.NextWord(w));
    EXPECT_FALSE(in.NextFloat(f)) << "at the end";
    // The locale set above holds for the whole process, so it is put back for later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(TextReader, QuotedTextsAndSkippedLines) {
    TextReader in("\"a b\" rest\n\"plain\nskip me\n  \"x\"  ");
    std::string_view t;
    ASSERT_TRUE(in.NextQuoted(t));
    EXPECT_EQ(t, "a b");
    in.SkipLine();
    ASSERT_TRUE(in.NextQuoted(t));
    EXPECT_EQ(t, "plai") << "no closing quote on the line: the word less its first and last character";
    in.SkipLine();
    in.SkipLine();
    ASSERT_TRUE(in.NextQuoted(t));
    EXPECT_EQ(t, "x");
    EXPECT_EQ(in.Line(), 4u);
    EXPECT_TRUE(in.OnlyBlanksLeft());
    EXPECT_FALSE(in.NextQuoted(t));

    // The first quote that ends a word closes the text; without one, the line's last.
    TextReader line("\"a b\" \"c\"\r\n\"x\"y\" z\n\"p\"q\n");
    std::string_view w;
    // In "x"y" the second quote is followed by a letter and does not end the word, so the text
    // runs on to the third quote.
    for (const char* expected : {"a b", "c", "x\"y"}) {
        ASSERT_TRUE(line.NextQuoted(t));
        EXPECT_EQ(t, expected);
    }
    ASSERT_TRUE(line.NextWord(w));
    EXPECT_EQ(w, "z");
    // No quote ends a word here, so the last one on the line closes the text, and the q right
    // behind it is read as the next word.
    ASSERT_TRUE(line.NextQuoted(t));
    EXPECT_EQ(t, "p");
    ASSERT_TRUE(line.NextWord(w));
    EXPECT_EQ(w, "q");
}

}  // namespace
