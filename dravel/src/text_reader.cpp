/*
 * Walks a text from front to back with one cursor, handing out lines, words, quoted texts and
 * numbers. Words and lines are views into the text itself, so they are valid only as long as its
 * buffer is. at_ is the cursor, breaks_ counts the line breaks before it, and line_ holds the
 * 1-based line of the last item read; code that moves at_ past a break must update breaks_ too, or
 * later line numbers drift.
 */
#include "dravel/text_reader.h"

void TextReader::Advance(size_t to) {
    for (size_t i = at_; i < to; ++i)
        if (text_[i] == '\n') ++breaks_;
    at_ = to;
}

void TextReader::SkipBlanks() {
    const CharSet blanks = blanks_;
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    const char* p = begin + at_;
    size_t breaks = 0;
    for (; p < end && blanks.Has(*p); ++p) breaks += *p == '\n';
    breaks_ += breaks;
    at_ = size_t(p - begin);
}

// Text after the last break is still returned as a line, with ended set to false: "a\r\nb" gives
// "a" (true), then "b" (false). A text ending in a break gives no extra empty line.
bool TextReader::NextLine(std::string_view& line, bool* ended) {
    if (at_ >= text_.size()) return false;
    const size_t end = text_.find('\n', at_);
    const bool closed = end != std::string_view::npos;
    line = text_.substr(at_, (closed ? end : text_.size()) - at_);
    if (closed && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (ended) *ended = closed;
    line_ = breaks_ + 1;
    // The line holds no line break before `end`, the first one.
    breaks_ += closed ? 1 : 0;
    at_ = closed ? end + 1 : text_.size();
    return true;
}

bool TextReader::NextWord(std::string_view& word) {
    SkipBlanks();
    if (at_ >= text_.size()) return false;
    const CharSet blanks = blanks_;
    const char* const begin = text_.data() + at_;
    const char* const last = text_.data() + text_.size();
    const char* p = begin;
    while (p < last && !blanks.Has(*p)) ++p;
    const size_t end = at_ + size_t(p - begin);
    word = std::string_view(begin, end - at_);
    line_ = breaks_ + 1;
    at_ = end;  // a word holds no line break
    return true;
}

bool TextReader::NextQuoted(std::string_view& text) {
    SkipBlanks();
    if (at_ >= text_.size()) return false;
    if (text_[at_] == '"') {
        size_t lineEnd = text_.find('\n', at_);
        if (lineEnd == std::string_view::npos) lineEnd = text_.size();
        // The first '"' that ends a word closes the text, so a line holding
        // more quoted texts gives each its own; without one, the line's last.
        size_t close = text_.find('"', at_ + 1);
        // A quote followed by a non-blank belongs to the text: in "a"b" "c" the quote before b is
        // passed over, so the first text is a"b.
        while (close < lineEnd && close + 1 < lineEnd && !blanks_.Has(text_[close + 1]))
            close = text_.find('"', close + 1);
        if (close >= lineEnd) close = text_.rfind('"', lineEnd - 1);
        if (close != std::string_view::npos && close > at_) {
            text = text_.substr(at_ + 1, close - at_ - 1);
            line_ = breaks_ + 1;
            at_ = close + 1;  // the quotes' line: no line break passed
            return true;
        }
    }
    // With no closing quote on the line, or no opening one, the next word is taken and loses its
    // first and last character; a word shorter than two gives an empty text.
    std::string_view word;
    NextWord(word);
    text = word.size() < 2 ? std::string_view() : word.substr(1, word.size() - 2);
    return true;
}

template <typename T, typename Parse>
bool TextReader::NextNumber(T& value, Parse parse) {
    // The copy lets a failed parse put back the cursor and both line counters, so the rejected
    // word can be read again as something else.
    const TextReader before = *this;
    std::string_view word;
    if (NextWord(word))
        if (const auto v = parse(word)) {
            value = *v;
            return true;
        }
    *this = before;
    // After a failure the cursor rests on the rejected word rather than on the blanks before it,
    // and value is untouched.
    SkipBlanks();
    return false;
}

bool TextReader::NextFloat(float& value, const RealRule& rule) {
    return NextNumber(value, [&rule](std::string_view word) { return ParseFloat(word, rule); });
}

bool TextReader::NextUnsigned(uint32_t& value, const WholeRule& rule) {
    return NextNumber(value, [&rule](std::string_view word) { return ParseUnsigned(word, rule); });
}

bool TextReader::NextInt(int32_t& value) { return NextNumber(value, ParseInt32); }

void TextReader::SkipLine() {
    const size_t end = text_.find('\n', at_);
    Advance(end == std::string_view::npos ? text_.size() : end + 1);
}

// Looks ahead without moving the cursor; at the end of the text the answer is true.
bool TextReader::OnlyBlanksLeft() const {
    for (size_t i = at_; i < text_.size(); ++i)
        if (!IsBlank(text_[i], blanks_)) return false;
    return true;
}
