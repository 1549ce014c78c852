// The names a C++ source declares at global scope: outside every namespace
// (an `extern "C"` block is no namespace), read from the text alone.  Types
// (class, struct, union, enum, alias), an unscoped enum's constants,
// functions and variables count; forward declarations, using-directives,
// using-declarations and definitions of a name declared elsewhere
// (`Class::Member`, `ns::Function`) do not.  Macros are not expanded: a
// call of an upper-case macro that opens a line of declarations is passed
// over.
//
// A declaration carries a reason for its global name with a comment
// holding `global:` and the reason, on the name's line or the line above.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace layout {

struct GlobalName {
    std::string name;
    int line = 0;          // of the name, from 1
    std::string reason{};  // the `global:` comment's text, empty without one
};

std::vector<GlobalName> GlobalNames(std::string_view source);

}  // namespace layout
