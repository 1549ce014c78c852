#include "interceptor/hp2_index.h"

#include <charconv>
#include <optional>

#include "dravel/text_reader.h"

namespace hp2 {
namespace {

// The line's first `count` fields between white space (fewer when it has
// fewer); a NUL is no blank here, it stays inside its field.
std::vector<std::string_view> Fields(std::string_view line, size_t count) {
    std::vector<std::string_view> fields;
    TextReader in(line, kCSpace);
    std::string_view field;
    while (fields.size() < count && in.NextWord(field)) fields.push_back(field);
    return fields;
}

std::optional<uint32_t> Hex(std::string_view field) {
    if (field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) field.remove_prefix(2);
    uint32_t value = 0;
    const auto r = std::from_chars(field.data(), field.data() + field.size(), value, 16);
    if (r.ec != std::errc() || r.ptr != field.data() + field.size()) return std::nullopt;
    return value;
}

}  // namespace

std::vector<IndexLine> ReadIndex(std::string_view text) {
    std::vector<IndexLine> lines;
    TextReader in(text);
    std::string_view line;
    while (in.NextLine(line)) {
        const std::vector<std::string_view> f = Fields(line, 5);
        if (f.size() < 5) break;
        const auto offset = Hex(f[1]), indices = Hex(f[2]), vertices = Hex(f[3]), faces = Hex(f[4]);
        if (!offset || !indices || !vertices || !faces) break;
        IndexLine l;
        l.name = std::string(f[0].substr(0, kNameSize - 1));
        l.offset = *offset;
        l.indices = *indices;
        l.vertices = *vertices;
        l.faces = *faces;
        lines.push_back(std::move(l));
    }
    return lines;
}

}  // namespace hp2
