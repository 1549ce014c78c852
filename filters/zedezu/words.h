// Blank-separated words of a text file, in the C locale.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dravel/text_reader.h"

namespace zedezu {

class WordReader {
public:
    explicit WordReader(std::string_view text) : words_(text) {}
    // The next word; nothing at the end of the text.
    std::optional<std::string_view> Next();
    // The next word as a number ("%f", "%u" of the scanning functions: a
    // word that is not one whole number fails, the reader stays after it).
    std::optional<float> NextFloat();
    std::optional<uint32_t> NextUInt();
    std::optional<int32_t> NextInt();
    bool AtEnd() const;

private:
    TextReader words_;
};

}  // namespace zedezu
