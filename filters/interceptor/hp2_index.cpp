#include "interceptor/hp2_index.h"

#include "dravel/line_reader.h"

namespace hp2 {

std::vector<IndexLine> ReadIndex(std::string_view text) {
    std::vector<IndexLine> lines;
    // Fields part at white space; a NUL is no blank here, it stays inside its field.
    LineReader in(text, kCSpace);
    while (in.NextLine()) {
        std::string_view name;
        IndexLine l;
        if (!in.NextWord(name) || !in.NextUnsigned(l.offset, kHexDigits) || !in.NextUnsigned(l.indices, kHexDigits) ||
            !in.NextUnsigned(l.vertices, kHexDigits) || !in.NextUnsigned(l.faces, kHexDigits))
            break;
        l.name = std::string(name.substr(0, kNameSize - 1));
        lines.push_back(std::move(l));
    }
    return lines;
}

}  // namespace hp2
