/*
 * Cuts a text into tokens with one position that only moves forward: each read skips blanks, finds
 * the token's end and leaves the position just behind it. Tokens are views into the caller's text,
 * not copies, so that text must outlive them.
 */
#include "midtown/geo_tokens.h"

namespace geo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0; }

}  // namespace

void Tokenizer::SkipBlanks() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
}

bool Tokenizer::Next(std::string_view& token) {
    SkipBlanks();
    if (at_ >= text_.size()) return false;
    const size_t start = at_;
    while (at_ < text_.size() && !IsBlank(text_[at_])) ++at_;
    token = text_.substr(start, at_ - start);
    return true;
}

bool Tokenizer::NextQuoted(std::string_view& text) {
    SkipBlanks();
    if (at_ >= text_.size()) return false;
    if (text_[at_] == '"') {
        size_t lineEnd = text_.find('\n', at_);
        if (lineEnd == std::string_view::npos) lineEnd = text_.size();
        // The search runs back from the line's last character, so on a line with a single '"' it
        // meets the opening one itself; close > at_ rules that out.
        const size_t close = text_.rfind('"', lineEnd - 1);
        if (close != std::string_view::npos && close > at_) {
            text = text_.substr(at_ + 1, close - at_ - 1);
            at_ = close + 1;
            return true;
        }
    }
    std::string_view token;
    Next(token);
    // A shorter token has no inside, and size - 2 would wrap round.
    text = token.size() < 2 ? std::string_view() : token.substr(1, token.size() - 2);
    return true;
}

void Tokenizer::SkipLine() {
    const size_t lineEnd = text_.find('\n', at_);
    at_ = lineEnd == std::string_view::npos ? text_.size() : lineEnd + 1;
}

}  // namespace geo
