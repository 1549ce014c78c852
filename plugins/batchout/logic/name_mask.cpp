/*
 * Finds the group name inside an object name by splitting the mask into elements and matching them
 * from the end. A '*' or capture is settled together with the plain character before it, so a
 * single pass without backtracking is enough.
 */
#include "batchout/logic/name_mask.h"

#include <cctype>
#include <vector>

namespace batchout {

namespace {

enum class tKind { Plain, Any, Star, Capture };

struct tElement {
    tKind kind;
    char c = 0;
    size_t limit = 0;  // capture only
};

std::string Lower(std::string_view text, size_t limit) {
    std::string out(text.substr(0, limit));
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "%file%" or "%file.N%" at mask[i]; on success `end` is the index after it.
bool ParseCapture(const std::string& mask, size_t i, size_t& end, size_t& limit) {
    constexpr std::string_view kToken = "%file";
    if (mask.compare(i, kToken.size(), kToken) != 0) return false;
    size_t k = i + kToken.size();
    size_t n = 0;
    if (k < mask.size() && mask[k] == '.') {
        ++k;
        // Reading stops once n reaches 1000, which keeps it from overflowing. In "%file.12345%" it
        // stops at 1234, finds '5' instead of '%', and the text is then taken as plain characters.
        while (k < mask.size() && std::isdigit(static_cast<unsigned char>(mask[k])) && n < 1000)
            n = n * 10 + static_cast<size_t>(mask[k++] - '0');
    }
    if (k >= mask.size() || mask[k] != '%') return false;
    end = k + 1;
    // "%file.0%", "%file.%" and "%file.100%" all end up with the limit 63.
    limit = (n == 0 || n > kNameLimit) ? kNameLimit : n;
    return true;
}

std::vector<tElement> Parse(const std::string& mask) {
    std::vector<tElement> out;
    for (size_t i = 0; i < mask.size();) {
        size_t end = 0, limit = 0;
        if (ParseCapture(mask, i, end, limit)) {
            out.push_back({tKind::Capture, 0, limit});
            i = end;
        } else {
            const char c = mask[i++];
            out.push_back({c == '*' ? tKind::Star : c == '?' ? tKind::Any : tKind::Plain, c});
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> MatchNameMask(std::string_view nameText, std::string_view maskText) {
    const std::string name = Lower(nameText, kNameLimit);
    const std::vector<tElement> mask = Parse(Lower(maskText, kMaskLimit));
    size_t pos = name.size();
    std::optional<std::string> capture;
    int captures = 0;
    // "body[01]" with "%file%[*]": ']' takes pos from 8 to 7, '*' finds '[' at 4 and sets pos to
    // 4, and the capture takes the remaining "body".
    for (size_t k = mask.size(); k-- > 0;) {
        const tElement& e = mask[k];
        if (e.kind == tKind::Plain || e.kind == tKind::Any) {
            if (pos == 0 || (e.kind == tKind::Plain && name[pos - 1] != e.c)) return std::nullopt;
            --pos;
            continue;
        }
        size_t from = 0;
        if (k > 0) {
            const tElement& before = mask[k - 1];
            if (before.kind != tKind::Plain) return std::nullopt;
            // With pos at 0, pos - 1 would wrap around. A hit right at pos - 1 gives an empty run,
            // which '*' accepts but a capture turns into no match at the end.
            const size_t at = pos == 0 ? std::string::npos : name.rfind(before.c, pos - 1);
            if (at == std::string::npos) return std::nullopt;
            from = at + 1;
            --k;  // the character before the run is matched with it
        }
        if (e.kind == tKind::Capture) {
            ++captures;
            // The limit shortens only the result, from its end: "%file.2%" on "body" gives "bo".
            // Matching goes on in front of the whole run.
            capture = name.substr(from, std::min(pos - from, e.limit));
        }
        pos = from == 0 ? 0 : from - 1;
    }
    if (captures != 1 || !capture || capture->empty()) return std::nullopt;
    return capture;
}

}  // namespace batchout
