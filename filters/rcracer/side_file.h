// "ql_model.inf": the list of a vehicle's .prm files with their offsets
// (file units) and texture names, and the two settings of the filter.  Read
// as blank-separated tokens (";" at a token's place skips its line); written
// as the filter's template with CRLF line ends and C-locale numbers.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace rcracer {

constexpr const char* SIDE_FILE_NAME = "ql_model.inf";

struct SideEntry {
    std::string file;     // one path component in the vehicle's folder
    std::string texture;  // "" for "NONE"
    float offset[3] = {0, 0, 0};
};

struct SideFile {
    bool useThisFile = true;
    bool suffixes = false;
    std::vector<SideEntry> entries;
    // Read: why the list of files is not whole (no "FILES" list, a count that
    // is no number, no entry, fewer whole entries than the count); empty when
    // it is.
    std::string damage;
};

// The settings and entries of the text.  The list stops at the first damaged
// entry (an entry whose file name leaves no path component is one).
SideFile ParseSideFile(const std::string& text);

// The template with the settings and the entries.
std::string FormatSideFile(const SideFile& side);

// A number as the side file writes it (fixed, six decimals, C locale).
std::string FormatOffset(float value);

}  // namespace rcracer
