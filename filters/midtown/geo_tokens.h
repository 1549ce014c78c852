// The tokens of a .geo text: runs of characters between blanks (space, tab,
// CR, LF, vertical tab, form feed, NUL), so LF and CRLF files read alike.
#pragma once
#include <cstddef>
#include <string_view>

namespace geo {

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : text_(text) {}

    // The next token; false when only blanks remain.
    bool Next(std::string_view& token);
    // A quoted text: when the next token begins with '"' and its line holds
    // another '"' after it, the text between the first and the last '"' of
    // the line (blanks included); otherwise the next token without its first
    // and last character.  False when only blanks remain.
    bool NextQuoted(std::string_view& text);
    // Skips the rest of the current line, its line break included.
    void SkipLine();

private:
    void SkipBlanks();
    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace geo
