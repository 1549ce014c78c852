/*
 * Turns a text into words and checked numbers on top of the shared text reader. An empty result
 * means either the end of the text or a malformed number; calling AtEnd beforehand tells them
 * apart.
 */
#include "zedezu/words.h"

#include "dravel/numbers.h"

namespace zedezu {
bool WordReader::AtEnd() const { return words_.OnlyBlanksLeft(); }

std::optional<std::string_view> WordReader::Next() {
    std::string_view word;
    if (!words_.NextWord(word)) return std::nullopt;
    return word;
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
    // Parsing in 64 bits lets the range be tested before narrowing: 4294967295 passes, while
    // 4294967296 and -1 fail instead of wrapping.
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
