// Names written as identifiers of the DirectX text format: letters, digits
// and '_', not starting with a digit, never a keyword of the format, each
// given once per file (a name met again gets "_2", "_3", ...).
#pragma once
#include <set>
#include <string>

namespace xtext {

class IdentifierSet {
public:
    // Reserves a name the file uses itself (the frame "Main").
    void Reserve(const std::string& identifier) { used_.insert(identifier); }
    // The identifier for `name`, new to this set.
    std::string Make(const std::string& name);

private:
    std::set<std::string> used_;
};

// `name` with every character outside [A-Za-z0-9_] replaced by '_', a '_'
// before a leading digit or a keyword, "_" for an empty name.
std::string ValidIdentifier(const std::string& name);

}  // namespace xtext
