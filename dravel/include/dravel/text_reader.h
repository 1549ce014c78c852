// Bounded reading of text formats, the counterpart of ByteReader for text.
//
// TextReader walks a text held in memory: lines ended by LF (a CR just before
// it is dropped, so CRLF and LF files read alike) and words between blanks
// (by default kCSpaceAndNul of text_chars.h: space, tab, CR, LF, vertical tab,
// form feed, NUL; a format with other blanks names its set).  It never reads
// past the end, and it counts lines, so a reader's message can say where it
// stopped.  Numbers are read through numbers.h: the C locale, whatever the
// process's, by the rule of the format.  A format of lines reads them through
// LineReader (line_reader.h), which numbers them and keeps the reason a text
// is refused.
//
//   TextReader in(bytes);
//   std::string_view word;
//   while (in.NextWord(word)) ...;            // or NextLine for line formats
//   if (!in.NextFloat(x)) return Fail("line " + std::to_string(in.Line()) + ": a number expected");
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include "dravel/numbers.h"
#include "dravel/text_chars.h"
#include "sdk/types.h"

class QL_API TextReader {
public:
    explicit TextReader(std::string_view text, const CharSet& blanks = kCSpaceAndNul) : text_(text), blanks_(blanks) {}
    explicit TextReader(std::span<const uint8_t> bytes, const CharSet& blanks = kCSpaceAndNul)
        : TextReader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), blanks) {}

    // The next line without its line break; false at the end of the text.
    // `ended` (when given) says whether a line break closed the line.
    bool NextLine(std::string_view& line, bool* ended = nullptr);
    // The next word, across line breaks; false when only blanks remain.
    bool NextWord(std::string_view& word);
    // A quoted text: when the next word begins with '"' and its line holds
    // another '"' after it, the text between that first '"' and the closing
    // one (blanks included): the first '"' after it that ends a word (a blank
    // or the line's end follows), else the line's last '"'; otherwise the next
    // word without its first and last character.  False when only blanks
    // remain.
    bool NextQuoted(std::string_view& text);
    // The next word as a number; false (nothing consumed but blanks) when no
    // word is left or it is not exactly one number by the rule.
    bool NextFloat(float& value, const RealRule& rule = kAnyReal);
    bool NextUnsigned(uint32_t& value, const WholeRule& rule);
    bool NextInt(int32_t& value);
    // Skips the rest of the current line, its line break included.
    void SkipLine();

    // The line (from 1) of what was read last; 0 before anything was read.
    size_t Line() const { return line_; }
    size_t Offset() const { return at_; }
    size_t Remaining() const { return text_.size() - at_; }
    bool AtEnd() const { return at_ == text_.size(); }
    // The text not read yet.
    std::string_view Rest() const { return text_.substr(at_); }
    // Nothing but blanks from here to the end.
    bool OnlyBlanksLeft() const;

private:
    void SkipBlanks();
    // Moves to `to`, counting the line breaks passed.
    void Advance(size_t to);
    template <typename T, typename Parse>
    bool NextNumber(T& value, Parse parse);

    std::string_view text_;
    CharSet blanks_;
    size_t at_ = 0;
    size_t line_ = 0;    // line of the last thing read
    size_t breaks_ = 0;  // line breaks passed so far
};
