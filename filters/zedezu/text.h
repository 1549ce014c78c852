// Small text rules of the Zedezu files.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "filtercommon/text.h"

namespace zedezu {

using filterkit::LowerCase;
// When `find` occurs in `text`: writes `replacement` at its first occurrence,
// ends the text there and returns true; else false and the text stays.
bool ReplaceAndCut(std::string& text, std::string_view find, std::string_view replacement);
// The name after the last '\\' or '/'.
std::string FileTitle(std::string_view path);

}  // namespace zedezu

namespace zedezu {

// The whole file; nothing when it does not open, is a folder or does not
// read whole.
std::optional<std::string> ReadWholeFile(const std::string& path);
// The file named `name` (one file name; folders in it are dropped) in
// `folder`, found ignoring case; nothing when there is none.
std::optional<std::string> FindSideFile(const std::string& folder, std::string_view name);

}  // namespace zedezu
