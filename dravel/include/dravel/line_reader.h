// The reader of a text format: its lines, numbered from 1 and ended by LF (a
// CR before the LF is dropped, so CRLF and LF files read alike), the words of
// each line between the format's blanks (a set of text_chars.h), its numbers
// by the format's rules (numbers.h), and the first reason for refusing the
// text, "line N: why".  What goes wrong after a first fault mostly follows
// from it, so later reasons are dropped and no line is read once one is kept.
//
//   LineReader in(bytes, kSpaceOrTab);
//   while (in.NextLine()) {
//       std::string_view name;
//       float x = 0;
//       uint32_t n = 0;
//       if (!in.NextWord(name) || !in.NextFloat(x, kFiniteReal) || !in.NextUnsigned(n, kPlainDigits))
//           return in.Fail("a name, a number and a count expected");
//       if (!in.LineDone()) return in.Fail("text after the count");
//   }
//   return in.Ok();    // else in.Reason() says why, "line 3: a name, ..."
//
// A format whose words run on across lines takes them with NextWordOnward.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/numbers.h"
#include "dravel/text_chars.h"
#include "dravel/text_reader.h"
#include "sdk/types.h"

class QL_API LineReader {
public:
    explicit LineReader(std::string_view text, const CharSet& blanks = kCSpaceAndNul);
    explicit LineReader(std::span<const uint8_t> bytes, const CharSet& blanks = kCSpaceAndNul);

    // ---- lines ----

    // Moves to the next line; false at the end of the text and once a reason
    // is kept.  `ended` (when given) says whether a line break closed it.
    bool NextLine(bool* ended = nullptr);
    // The line, without its line break.
    std::string_view Text() const { return line_; }
    // Its number, from 1; 0 before the first.  It stays the last line's at the
    // end of the text.
    size_t Line() const { return lines_.Line(); }

    // ---- the words of the line ----

    // The next word of the line; false when only blanks are left on it.
    bool NextWord(std::string_view& word) { return words_.NextWord(word); }
    // The next word of the line as a number by the format's rule; false
    // (nothing taken but blanks) when no word is left or it is no number.
    bool NextFloat(float& value, const RealRule& rule) { return words_.NextFloat(value, rule); }
    bool NextUnsigned(uint32_t& value, const WholeRule& rule) { return words_.NextUnsigned(value, rule); }
    // Only blanks are left on the line.
    bool LineDone() const { return words_.OnlyBlanksLeft(); }
    // Passes over the rest of the line.
    void SkipRestOfLine() { words_ = TextReader(std::string_view(), blanks_); }
    // The next word, from the lines after this one when it has none left;
    // false at the end of the text.
    bool NextWordOnward(std::string_view& word);

    // ---- refusal ----

    // Keeps "line N: why", N the line last read, unless a reason is kept
    // already.  False, for `return in.Fail("...");`.
    bool Fail(std::string_view why);
    // The same for the line after the last one read: where a line is due and
    // the text has ended.
    bool FailPastEnd(std::string_view why);
    bool Ok() const { return reason_.empty(); }
    const std::string& Reason() const { return reason_; }

    // ---- after the line ----

    // Characters after the line and its line break.
    size_t Remaining() const { return lines_.Remaining(); }
    // Nothing after the line but the format's blanks and line breaks.
    bool OnlyBlankLinesLeft() const;

private:
    bool Keep(size_t line, std::string_view why);

    CharSet blanks_;
    TextReader lines_;
    std::string_view line_;
    TextReader words_;
    std::string reason_;
};

// The parts of a line between separators, as they stand (blanks
// included); with `limit` parts the last one keeps the rest of the line,
// separators included.  A line without a separator is one part.
QL_API std::vector<std::string_view> SplitFields(std::string_view line, char separator, size_t limit);
