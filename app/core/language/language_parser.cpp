// Reading "language.txt" into the table's branches.
#include <cctype>
#include <fstream>
#include <sstream>

#include "core/language/language_table.h"

namespace {

// "\t" and "\n" become a tab and a line break; other backslashes stay.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 't' || text[i + 1] == 'n')) {
            out += text[i + 1] == 't' ? '\t' : '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    if (out.size() > LANGUAGE_TEXT_LIMIT) out.resize(LANGUAGE_TEXT_LIMIT);
    return out;
}

// Whether `text` has '[' immediately followed by `word` (any case) at some
// place; with `needEnd`, the word must be ended by a blank, ']' or the end.
bool HasTag(std::string_view text, std::string_view word, bool needEnd) {
    for (size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
        const size_t begin = at + 1;
        if (text.size() - begin < word.size()) return false;
        bool same = true;
        for (size_t i = 0; i < word.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(text[begin + i])) == word[i];
        if (!same) continue;
        if (!needEnd) return true;
        const size_t after = begin + word.size();
        if (after == text.size()) return true;
        const char c = text[after];
        if (c == ' ' || c == '\t' || c == ']' || c == '\r') return true;
    }
    return false;
}

// Drops the comment of a line: from its first '#', or, when that '#' follows
// a backslash, the backslash goes, the '#' stays and the cut is at the next '#'.
void DropComment(std::string& line) {
    const size_t hash = line.find('#');
    if (hash == std::string::npos) return;
    if (hash > 0 && line[hash - 1] == '\\') {
        line.erase(hash - 1, 1);
        const size_t next = line.find('#', hash);
        if (next != std::string::npos) line.resize(next);
    } else {
        line.resize(hash);
    }
}

// The text from just after `open` up to the next '}' or the end; `close`
// receives that '}' (npos when there is none).
std::string_view Braced(std::string_view content, size_t open, size_t& close) {
    close = content.find('}', open + 1);
    const size_t end = close == std::string_view::npos ? content.size() : close;
    return content.substr(open + 1, end - open - 1);
}

}  // namespace

bool CLanguageTable::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    LoadText(text.str());
    return true;
}

void CLanguageTable::LoadText(std::string_view text) {
    tLanguageBranch* branch = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        const bool hasBreak = lf != std::string_view::npos;
        if (!hasBreak) lf = text.size();
        std::string content(text.substr(pos, lf - pos));
        pos = hasBreak ? lf + 1 : text.size();
        if (!content.empty() && content.back() == '\r') content.pop_back();
        // The line with its break, as a text-mode reader gives it; an
        // over-long line keeps its first part only.
        std::string line = content;
        if (line.size() > LANGUAGE_LINE_LIMIT)
            line.resize(LANGUAGE_LINE_LIMIT);
        else if (hasBreak)
            line += '\n';

        DropComment(line);
        if (line.size() < 3) continue;
        const bool endsInBreak = line.back() == '\n';
        const std::string_view body(line.data(), line.size() - (endsInBreak ? 1 : 0));

        if (!branch) {
            if (!HasTag(body, "branch", true)) continue;
            const size_t open = body.rfind('{');
            std::string name;
            if (open != std::string_view::npos) {
                const size_t close = body.rfind('}');
                const size_t end = (close != std::string_view::npos && close > open) ? close : body.size();
                name = Unescape(body.substr(open + 1, end - open - 1));
            }
            branch = FindOrAddBranch(name);
            continue;
        }

        const size_t keyOpen = body.find('{');
        if (keyOpen == std::string_view::npos) {
            if (HasTag(body, "end", false)) branch = nullptr;
            continue;
        }
        tLanguageEntry entry;
        size_t keyClose = 0;
        entry.key = Unescape(Braced(body, keyOpen, keyClose));
        if (keyClose != std::string_view::npos) {
            const size_t valueOpen = body.find('{', keyClose + 1);
            if (valueOpen != std::string_view::npos) {
                size_t valueClose = 0;
                entry.value = Unescape(Braced(body, valueOpen, valueClose));
                entry.hasValue = true;
                if (valueClose != std::string_view::npos) {
                    // The rest counts with its line break; it must hold at least 2.
                    const std::string_view rest = std::string_view(line).substr(valueClose + 1);
                    if (rest.size() >= 2) {
                        entry.third = Unescape(body.substr(valueClose + 1));
                        entry.hasThird = !entry.third.empty();
                    }
                }
            }
        }
        branch->entries.push_back(std::move(entry));
    }
}
