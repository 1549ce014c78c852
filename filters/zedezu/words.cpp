#include "zedezu/words.h"

#include "dravel/numbers.h"

namespace zedezu {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0; }

}  // namespace

bool WordReader::AtEnd() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    return pos_ == text_.size();
}

std::optional<std::string_view> WordReader::Next() {
    if (AtEnd()) return std::nullopt;
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
}

std::optional<float> WordReader::NextFloat() {
    const std::optional<std::string_view> word = Next();
    if (!word) return std::nullopt;
    return ParseFloat(*word);
}

std::optional<uint32_t> WordReader::NextUInt() {
    const std::optional<std::string_view> word = Next();
    if (!word) return std::nullopt;
    const std::optional<int64_t> v = ParseInt64(*word);
    if (!v || *v < 0 || *v > 0xFFFFFFFFll) return std::nullopt;
    return uint32_t(*v);
}

std::optional<int32_t> WordReader::NextInt() {
    const std::optional<std::string_view> word = Next();
    if (!word) return std::nullopt;
    const std::optional<int64_t> v = ParseInt64(*word);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return int32_t(*v);
}

}  // namespace zedezu
