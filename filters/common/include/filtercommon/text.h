// Letter case in file names and extensions.  Only the ASCII letters change:
// names in game files are bytes, not text of the user's locale.
#pragma once
#include <string>
#include <string_view>

namespace filterkit {

// The text with 'A'..'Z' turned into 'a'..'z'.
std::string LowerCase(std::string_view text);

// Whether `text` ends with `tail`, the case of ASCII letters ignored.
bool EndsWithNoCase(std::string_view text, std::string_view tail);

}  // namespace filterkit
