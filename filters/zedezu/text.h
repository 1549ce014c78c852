// Small text rules of the Zedezu files.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "dravel/numbers.h"
#include "filtercommon/text.h"

namespace zedezu {

using filterkit::LowerCase;
// The counts and indices of the text files (.vhd, .atf, .gem): a sign and
// decimal or "0x" digits, read whole within 32 bits ("-0" is 0).
inline constexpr WholeRule kCountRule = kSignedWhole;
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
