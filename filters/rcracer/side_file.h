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
    // The suffix setting as it stood when the first "USE_THIS_FILE NO" was
    // read (the import then reads the chosen file alone with it); none when
    // no such line came.
    std::optional<bool> suffixesAtNo;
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

// The side file an import creates for the chosen file alone: the template
// with "YES" and "NO", the count 1 and the file's entry naming the texture
// "<file less its last three characters>BMP", followed by an empty line.
std::string FormatCreatedSideFile(const std::string& file);

// A name as one token of the side file: each blank, and a ';' that would
// start a comment, becomes '_'; "_" for an empty name.
std::string SideToken(const std::string& name);

// A number as the side file writes it (fixed, six decimals, C locale).
std::string FormatOffset(float value);

}  // namespace rcracer
