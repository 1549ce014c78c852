/*
 * ASCII case folding that leaves all other bytes unchanged, whatever the locale.
 */
#include "filtercommon/text.h"

namespace filterkit {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Lower(c);
    return out;
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    // Must come before the subtraction below, which would wrap for a longer tail. An empty tail
    // fits any text.
    if (tail.size() > text.size()) return false;
    const std::string_view end = text.substr(text.size() - tail.size());
    for (size_t i = 0; i < tail.size(); ++i)
        if (Lower(end[i]) != Lower(tail[i])) return false;
    return true;
}

}  // namespace filterkit
