/*
 * Builds mesh files byte by byte for the tests. The descriptor helpers return entries that hold
 * their data and header fields but no position; BuildCrp turns a list of them into a file, since
 * an entry's offset depends on what is laid out before its data. The part helpers build on one
 * another: SimplePart makes a whole part, PartWithBlock swaps its polygon block, and SmallCar and
 * ShapedCar gather parts into articles. An entry may state a length other than its data's size,
 * and the layout then still goes by the real size.
 */
#include "crp_fixture.h"

#include <filesystem>

namespace crptest {
namespace {

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Writes id and type to bytes 0-3, the group to 4, the length to 5-7, num to 8-11 and the offset
// to 12-15. A four-letter id takes the place of the type, so `type` is then not written. Any other
// id needs at least two letters, or at() throws.
Bytes EntryBytes(const Entry& e, uint32_t dataOffset) {
    Bytes out;
    if (e.id.size() == 4) {
        out.assign(e.id.begin(), e.id.end());
    } else {
        Append(out, U16(e.type));
        out.push_back(uint8_t(e.id.at(0)));
        out.push_back(uint8_t(e.id.at(1)));
    }
    // The field has 24 bits, low byte first: a length of 300 is written as 2C 01 00.
    const uint32_t length = e.dataLength.value_or(uint32_t(e.data.size()));
    out.push_back(e.group);
    out.push_back(uint8_t(length));
    out.push_back(uint8_t(length >> 8));
    out.push_back(uint8_t(length >> 16));
    Append(out, U32(e.num));
    Append(out, U32(dataOffset));
    return out;
}

// Each row is followed by `pad` filler bytes: three floats and a pad of 4 make the 16-byte rows of
// vertices and normals. The filler is not zero, so a reader that took it for a number would get a
// wild value.
template <size_t N>
Bytes Floats(const std::vector<std::array<float, N>>& rows, size_t pad) {
    Bytes out;
    for (const auto& row : rows) {
        for (float v : row) Append(out, F32(v));
        out.insert(out.end(), pad, 0xEE);
    }
    return out;
}

}  // namespace

// All entries are counted first, because the data start behind the last of them. Offsets are
// relative to the entry that holds them, not to the file. With one article of 12 descriptors and 4
// miscellaneous entries, the descriptors start at 16 + 16 * 5 = 96 and the data at 96 + 16 * 12 =
// 288, so the first descriptor stores 192.
Bytes BuildCrp(const std::vector<Article>& articles, const std::vector<Entry>& misc, bool car) {
    const size_t tableEntries = articles.size() + misc.size();
    size_t descriptorCount = 0;
    for (const Article& a : articles) descriptorCount += a.descriptors.size();
    // Positions: the table at 16, descriptors behind it, data behind them.
    const size_t descriptorsAt = 16 + 16 * tableEntries;
    size_t dataAt = descriptorsAt + 16 * descriptorCount;
    Bytes table, descriptors, data;
    size_t next = descriptorsAt;
    for (size_t k = 0; k < articles.size(); ++k) {
        const size_t entryAt = 16 + 16 * k;
        Append(table, Bytes{'i', 't', 'r', 'A', 0, 0, 0, 0});
        Append(table, U32(uint32_t(articles[k].descriptors.size())));
        // Counted in entries of 16 bytes: descriptors at 96, seen from the entry at 16, give 5.
        Append(table, U32(uint32_t((next - entryAt) / 16)));
        for (const Entry& d : articles[k].descriptors) {
            Append(descriptors, EntryBytes(d, uint32_t(dataAt - next)));
            // Moves on by the real size, not by the length field, so an entry with a made-up
            // length leaves the later offsets right.
            dataAt += d.data.size();
            Append(data, d.data);
            next += 16;
        }
    }
    for (size_t k = 0; k < misc.size(); ++k) {
        const size_t entryAt = 16 + 16 * (articles.size() + k);
        Append(table, EntryBytes(misc[k], uint32_t(dataAt - entryAt)));
        dataAt += misc[k].data.size();
        Append(data, misc[k].data);
    }
    // The header states the number of miscellaneous entries but not of articles, whose entries
    // come first in the table.
    Bytes out = car ? Bytes{' ', 'r', 'a', 'C'} : Bytes{'k', 'c', 'r', 'T'};
    Append(out, U32(0));
    Append(out, U32(uint32_t(misc.size())));
    Append(out, U32(0));
    Append(out, table);
    Append(out, descriptors);
    Append(out, data);
    return out;
}

Entry PartMarker(uint16_t type, uint8_t group) { return Plain("n$", type, group, 0, Cat({U32(7), U32(8)})); }

Entry Name(const std::string& name) {
    Bytes text(name.begin(), name.end());
    text.push_back(0);
    return Plain("emaN", 0, 0, 0, text);
}

Entry Vertices(uint16_t part, uint8_t group, const std::vector<std::array<float, 3>>& xyz) {
    return Plain("tv", part, group, uint32_t(xyz.size()), Floats(xyz, 4));
}

Entry Normals(uint16_t part, uint8_t group, const std::vector<std::array<float, 3>>& xyz) {
    return Plain("mn", part, group, uint32_t(xyz.size()), Floats(xyz, 4));
}

Entry Uvs(uint16_t part, uint8_t group, const std::vector<std::array<float, 2>>& uv) {
    return Plain("vu", part, group, uint32_t(uv.size()), Floats(uv, 0));
}

Entry Matrix(uint16_t part, uint8_t group, const std::array<float, 16>& m) {
    return Plain("rt", part, group, 16, Floats(std::vector<std::array<float, 16>>{m}, 0));
}

namespace {

// The eight floats (0, 0.5 and so on to 3.5) fill 32 bytes, so the control words start at byte 32.
Bytes BlockHead(const std::vector<uint16_t>& words) {
    Bytes out;
    for (int i = 0; i < 8; ++i) Append(out, F32(0.5f * float(i)));
    for (uint16_t w : words) Append(out, U16(w));
    return out;
}

Bytes Index(uint16_t value, uint16_t size) { return size == 2 ? U16(value) : U8s({uint8_t(value)}); }

}  // namespace

// Behind the head come 16 bytes with the index size, given twice, and the index count, then the
// vertex indexes and the UV indexes. The count is taken from the vertex indexes alone, so both
// lists need the same length.
Entry Block(uint16_t part, uint16_t block, uint8_t group, const std::vector<uint16_t>& indexes,
            const std::vector<uint16_t>& uvIndexes, std::vector<uint16_t> words, uint16_t indexSize) {
    Bytes data = BlockHead(words);
    Append(data, U16(indexSize));
    Append(data, Bytes(6, 0));
    Append(data, U16(indexSize));
    Append(data, Bytes(2, 0));
    Append(data, U32(uint32_t(indexes.size())));
    for (uint16_t i : indexes) Append(data, Index(i, indexSize));
    for (uint16_t i : uvIndexes) Append(data, Index(i, indexSize));
    const uint32_t num = uint32_t(indexes.size());
    // The part number sits in the top four bits and the block number in the low twelve: part 2,
    // block 1 gives 8193. A part above 15 would lose bits in the cast.
    Entry e = Plain("rp", uint16_t(part * 4096 + block), group, num, data);
    // Counts each index as one byte, whatever indexSize is: one control word and 6 indexes give 2
    // + 12 + 48 = 62, while two-byte indexes make the data 74 bytes long.
    e.dataLength = uint32_t(2 * words.size() + 2 * num + 48);
    return e;
}

Entry TriangleBlock(uint16_t part, uint16_t block, uint8_t group, std::vector<uint16_t> words) {
    Entry e = Plain("rp", uint16_t(part * 4096 + block), group, 3, BlockHead(words));
    // The same sum as in Block, though no sizes or indexes follow: with one control word the field
    // says 56 and the data hold 34 bytes.
    e.dataLength = uint32_t(2 * words.size() + 2 * 3 + 48);
    return e;
}

Entry Plain(const std::string& id, uint16_t type, uint8_t group, uint32_t num, const Bytes& data) {
    Entry e;
    e.id = id;
    e.type = type;
    e.group = group;
    e.num = num;
    e.data = data;
    return e;
}

namespace {

// The offset lies at byte 4 of the row, the kind at 10 and the stream at 14. The block row tests
// patch these places by number, so order and widths must stay.
Bytes InfoRow(uint32_t offset, uint16_t kind, uint16_t stream) {
    return Cat({U32(0), U32(offset), U16(0x40), U16(kind), U16(0), U16(stream)});
}

// The block of rows `rowIds` over `tables` (one per row, `num` indexes each).
Entry RowBlock(uint16_t part, uint16_t block, uint8_t group, const std::vector<std::string>& rowIds,
               const std::vector<std::vector<uint8_t>>& tables, uint16_t vertexStream, uint16_t uvStream,
               uint32_t vertexOffset) {
    // The first table's length stands for all of them; one of another length would put the index
    // rows' offsets out of step.
    const uint32_t num = uint32_t(tables.at(0).size());
    // This head takes 40 bytes and the two row counts 8, so the info rows start at 48 and the
    // index rows at 48 + 4 * 16 = 112. One index row of 8 bytes and 6 indexes then end the block
    // at 126.
    Bytes data = Cat({U32(3), U16(0), U16(0), F32(1), F32(2), F32(3), F32(4), Bytes(16, 0)});
    Append(data, Cat({U32(4), U32(uint32_t(rowIds.size()))}));
    const uint16_t culling = uint16_t('n' | ('$' << 8));
    // Normals and vertices share offset and stream, so an offset of 16 moves both on by one
    // vertex, while the UVs stay at 0.
    Append(data, Cat({InfoRow(0, culling, kConsecutive), InfoRow(vertexOffset, 1, vertexStream),
                      InfoRow(0, 2, uvStream), InfoRow(vertexOffset, 0, vertexStream)}));
    // Table offsets count from the start of the first table: with 6 indexes the second row stores
    // 6.
    for (size_t k = 0; k < rowIds.size(); ++k)
        Append(data, Cat({U16(1), Bytes(rowIds[k].begin(), rowIds[k].end()), U32(uint32_t(k) * num)}));
    for (const std::vector<uint8_t>& table : tables) Append(data, Bytes(table.begin(), table.end()));
    return Plain("rp", uint16_t(part * 4096 + block), group, num, data);
}

}  // namespace

Entry TwoRowBlock(uint16_t part, uint16_t block, uint8_t group, const std::vector<uint8_t>& vertexIndexes,
                  const std::vector<uint8_t>& uvIndexes, uint32_t vertexOffset) {
    return RowBlock(part, block, group, {"vI", "uI"}, {vertexIndexes, uvIndexes}, 0, 1, vertexOffset);
}

Entry OneRowBlock(uint16_t part, uint16_t block, uint8_t group, const std::vector<uint8_t>& table,
                  uint16_t vertexStream, uint16_t uvStream, const std::string& rowId) {
    return RowBlock(part, block, group, {rowId}, {table}, vertexStream, uvStream, 0);
}

// Relies on SimplePart returning its block last. The block given must already carry the same part
// and group, as nothing here sets them.
std::vector<Entry> PartWithBlock(uint16_t part, uint8_t group, int count, const Entry& block) {
    std::vector<Entry> d = SimplePart(part, group, count, {0, 1, 2});
    d.back() = block;
    return d;
}

Bytes ShapedCar() {
    auto article = [](const std::string& name, std::vector<std::vector<Entry>> parts) {
        Article a;
        a.descriptors.push_back(Name(name));
        for (const std::vector<Entry>& part : parts)
            a.descriptors.insert(a.descriptors.end(), part.begin(), part.end());
        return a;
    };
    auto quad = [](uint16_t part) {
        return PartWithBlock(part, 0, 4, TwoRowBlock(part, 0, 0, {0, 1, 2, 0, 2, 3}, {0, 1, 2, 0, 2, 3}));
    };
    return BuildCrp(
        {article("Body", {quad(1), quad(2)}), article("Steer", {quad(2), quad(3), quad(4)}),
         article("LODDriver1", {quad(3)}),
         article("DecalDoorL", {quad(1), PartWithBlock(4, 0, 6, OneRowBlock(4, 0, 0, {5, 4, 3, 2, 1, 0}))})});
}

// One index list serves both vertices and UVs. Vertex 3 is (3, 30, 300) with UV (0.3, 0.7), so a
// value read back tells its vertex and its axis.
std::vector<Entry> SimplePart(uint16_t part, uint8_t group, int count, const std::vector<uint16_t>& indexes) {
    std::vector<std::array<float, 3>> xyz, normals;
    std::vector<std::array<float, 2>> uv;
    for (int i = 0; i < count; ++i) {
        xyz.push_back({float(i), 10.0f * float(i), 100.0f * float(i)});
        normals.push_back({0, 1, 0});
        uv.push_back({float(i) / 10, 1 - float(i) / 10});
    }
    return {PartMarker(uint16_t(part), group), Vertices(part, group, xyz), Normals(part, group, normals),
            Uvs(part, group, uv), Block(part, 0, group, indexes, indexes)};
}

// Both markers stand before the data of either part, so here the part number in an entry's type,
// not the marker in front of it, tells where it belongs. The matrix holds its move of 5, 6, 7 in
// the last row.
Bytes SmallCar() {
    Article car;
    car.descriptors = {Name("Car"),
                       PartMarker(1),
                       PartMarker(2),
                       Plain("esaB", 0, 0, 0, Bytes(100, 1)),
                       Vertices(1, 0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
                       Normals(1, 0, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}),
                       Uvs(1, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
                       Matrix(1, 0, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}),
                       Block(1, 0, 0, {0, 1, 2, 0, 2, 3}, {0, 1, 2, 0, 2, 3}),
                       Vertices(2, 0, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}),
                       Normals(2, 0, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}),
                       Uvs(2, 0, {{0, 0}, {0.5f, 0}, {0, 0.5f}}),
                       TriangleBlock(2, 0, 0),
                       Plain("zd", 9, 0, 0, Cat({U32(11), U32(12)}))};
    Article wheel;
    wheel.descriptors = SimplePart(1, 0, 3, {0, 1, 2});
    const std::vector<Entry> misc = {
        Plain("fs", 0, 2, 1, Bytes{'S', 'H', 'P', 'I', 1, 2, 3, 4}), Plain("tm", 0, 0, 0, Bytes(4, 0)),
        Plain("PdnB", 0, 0, 0, Bytes(4, 0)),
        Plain("htMR", 3, 4, 5,
              Cat({Bytes{'r', 'm', 0}, Bytes(13, 0), U32(1), U32(1), U32(9), U32(0x11223344), U32(0xA), U32(0xB),
                   U32(0xC), U16(0xABCD), Bytes{'x', 'y'}, U32(0x1234), U32(0xDEADBEEF), U16(7), U16(65535)}))};
    return BuildCrp({car, wheel}, misc);
}

// The size must fit the header's 24 bits. Ten bytes become the header, E1 with 8 literals and FE
// with the last 2, 17 bytes in all.
Bytes PackLiterals(const Bytes& bytes) {
    Bytes out = {0x10, 0xFB, uint8_t(bytes.size() >> 16), uint8_t(bytes.size() >> 8), uint8_t(bytes.size())};
    size_t at = 0;
    while (bytes.size() - at >= 4) {
        // A run is a multiple of four. 112 is the longest because its command byte is 0xFB, and
        // the next value, 0xFC, is already the end marker.
        const size_t run = std::min<size_t>(112, (bytes.size() - at) / 4 * 4);
        out.push_back(uint8_t(0xE0 + (run - 4) / 4));
        out.insert(out.end(), bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + run));
        at += run;
    }
    // Written even when nothing is left, since it ends the stream; it carries the last 0 to 3
    // bytes. For empty input it is the only command.
    out.push_back(uint8_t(0xFC + (bytes.size() - at)));
    out.insert(out.end(), bytes.begin() + std::ptrdiff_t(at), bytes.end());
    return out;
}

// The old folder is saved in the initializer, before the change. If the change throws, the
// destructor does not run.
CurrentFolder::CurrentFolder(const std::string& folder) : previous_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(folder);
}

// The current folder belongs to the whole process, so nested objects must end in reverse order, or
// an inner folder would stay current.
CurrentFolder::~CurrentFolder() { std::filesystem::current_path(previous_); }

}  // namespace crptest
