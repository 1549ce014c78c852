// The file dialogs' filter strings: "desc|pattern|desc|pattern||".
#pragma once
#include <QString>
#include <QStringList>
#include <string>
#include <vector>
#include "sdk/types.h"

namespace platform {

struct FileFilter {
    std::string description;
    std::string pattern;  // ";"-separated, e.g. "*.abc;*.abd"
};

// The pairs of a filter string, in order. Parsing stops at an empty description
// (the closing "||"); a description without its pattern is dropped.
QL_API std::vector<FileFilter> parseFileFilter(const std::string& filter);

// A pair as a Qt name filter: "desc (p1 p2)", each pattern made case-insensitive
// ("*.vhd" -> "*.[vV][hH][dD]") and "*.*" widened to "*".
QL_API QString qtNameFilter(const FileFilter& filter);
QL_API QStringList qtNameFilters(const std::vector<FileFilter>& filters);

}  // namespace platform
