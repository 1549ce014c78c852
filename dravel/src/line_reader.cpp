/*
 * Steps through text by line and by word, and keeps the first error with its line number. No words
 * are available until NextLine has loaded a line, and after an error NextLine returns false, which
 * ends the reading loops.
 */
#include "dravel/line_reader.h"

LineReader::LineReader(std::string_view text, const CharSet& blanks)
    : blanks_(blanks), lines_(text, blanks), words_(std::string_view(), blanks) {}

LineReader::LineReader(std::span<const uint8_t> bytes, const CharSet& blanks)
    : LineReader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), blanks) {}

bool LineReader::NextLine(bool* ended) {
    if (!Ok() || !lines_.NextLine(line_, ended)) return false;
    words_ = TextReader(line_, blanks_);
    return true;
}

bool LineReader::NextWordOnward(std::string_view& word) {
    // Moves on over lines without words, so a word may come from a later line than the current
    // one.
    while (!NextWord(word))
        if (!NextLine()) return false;
    return true;
}

bool LineReader::Keep(size_t line, std::string_view why) {
    if (Ok()) reason_ = "line " + std::to_string(line) + ": " + std::string(why);
    // Always false, so a parser can report and leave with one return statement.
    return false;
}

bool LineReader::Fail(std::string_view why) { return Keep(Line(), why); }

// Names the line after the current one, for input that stops where another line was due.
bool LineReader::FailPastEnd(std::string_view why) { return Keep(Line() + 1, why); }

bool LineReader::OnlyBlankLinesLeft() const { return TextReader(lines_.Rest(), blanks_.With("\r\n")).OnlyBlanksLeft(); }

std::vector<std::string_view> SplitFields(std::string_view line, char separator, size_t limit) {
    std::vector<std::string_view> parts;
    // The last part keeps any further separators: "a,b,c,d" with limit 3 gives a, b and "c,d". An
    // empty line gives one empty part.
    while (parts.size() + 1 < limit) {
        const size_t at = line.find(separator);
        if (at == std::string_view::npos) break;
        parts.push_back(line.substr(0, at));
        line.remove_prefix(at + 1);
    }
    parts.push_back(line);
    return parts;
}
