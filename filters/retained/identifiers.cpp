/*
 * Turns free names into identifiers that the text format accepts. ValidIdentifier repairs the
 * characters and the start of a name, and IdentifierSet::Make then numbers it until it is new to
 * the set.
 */
#include "retained/identifiers.h"

#include <strings.h>

namespace xtext {
namespace {

// The words the text format's tokenizer takes as keywords (any case).
const char* const kKeywords[] = {"template", "array",   "byte",   "char",           "uchar",  "word",
                                 "sword",    "dword",   "sdword", "float",          "double", "string",
                                 "cstring",  "unicode", "binary", "binary_resource"};

bool IsKeyword(const std::string& word) {
    for (const char* k : kKeywords)
        if (strcasecmp(word.c_str(), k) == 0) return true;
    return false;
}

bool IsIdentifierChar(char c) {
    // Explicit ASCII ranges do not depend on the locale, and a two-byte UTF-8 letter becomes two
    // underscores.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string ValidIdentifier(const std::string& name) {
    std::string out;
    out.reserve(name.size() + 1);
    for (char c : name) out += IsIdentifierChar(c) ? c : '_';
    // "3 doors" becomes "_3_doors" and "Array" becomes "_Array".
    if (out.empty() || (out[0] >= '0' && out[0] <= '9') || IsKeyword(out)) out.insert(out.begin(), '_');
    return out;
}

std::string IdentifierSet::Make(const std::string& name) {
    const std::string base = ValidIdentifier(name);
    std::string candidate = base;
    // If "Tyre" and "Tyre_2" are both taken, another "Tyre" becomes "Tyre_3".
    for (int n = 2; used_.count(candidate); ++n) candidate = base + "_" + std::to_string(n);
    used_.insert(candidate);
    return candidate;
}

}  // namespace xtext
