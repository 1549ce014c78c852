// The crp reader: a file written byte by byte from the layout, the part
// rules (names, visibility, matrices, vertex bases, 16-bit indexes), the
// descriptors it skips and the damage that refuses a file.
#include <gtest/gtest.h>

#include <functional>

#include "crp_fixture.h"
#include "unleashed/crp_reader.h"

using namespace crptest;

namespace {

// Each call gets its own dump, which is dropped on return, so the tests see the result alone and
// share no state.
crp::ReadResult Read(const Bytes& bytes) {
    crp::Dump dump;
    return crp::ReadCrp(bytes, "car.crp", dump);
}

// Overwrites in place and never grows the buffer: at plus the length of value must stay within
// bytes, which the caller has to ensure.
void Put(Bytes& bytes, size_t at, const Bytes& value) {
    std::copy(value.begin(), value.end(), bytes.begin() + std::ptrdiff_t(at));
}

}  // namespace

// A descriptor's last word is the distance from the descriptor's own start to its data: the marker
// at 32 plus 80 gives 112, the vertices at 48 plus 72 give 120. The article entry counts in
// 16-byte entries instead, so its 1 leads from 16 to 32. Moving a descriptor means changing its
// distance too.
TEST(CrpReader, ReadsAFileLaidOutByHand) {
    // Header, one article entry, five descriptors, their data.
    const Bytes file = Cat({
        Bytes{' ', 'r', 'a', 'C'}, U32(0), U32(0), U32(0),  // car file, no miscellaneous entry
        Bytes{'i', 't', 'r', 'A'}, U32(0), U32(5), U32(1),  // 5 descriptors, 1 entry on
        // at 32: part marker 1, 8 bytes of data at 112
        U16(1), Bytes{'n', '$'}, U8s({0, 8, 0, 0}), U32(0), U32(80),
        // at 48: vertices of part 1, 3 of them at 120
        U16(1), Bytes{'t', 'v'}, U8s({0, 48, 0, 0}), U32(3), U32(72),
        // at 64: normals at 168
        U16(1), Bytes{'m', 'n'}, U8s({0, 48, 0, 0}), U32(3), U32(104),
        // at 80: UVs at 216
        U16(1), Bytes{'v', 'u'}, U8s({0, 24, 0, 0}), U32(3), U32(136),
        // at 96: polygon block 0 of part 1 (type 4096), num 3, one control word, at 240
        U16(4096), Bytes{'r', 'p'}, U8s({0, 56, 0, 0}), U32(3), U32(144), U32(0), U32(0),  // 112: marker data
        F32(1), F32(2), F32(3), U32(0), F32(4), F32(5), F32(6), U32(0), F32(7), F32(8), F32(9), U32(0),  // 120
        F32(0), F32(0), F32(1), U32(0), F32(0), F32(1), F32(0), U32(0), F32(1), F32(0), F32(0), U32(0),  // 168
        F32(0.25f), F32(0.5f), F32(0.75f), F32(1), F32(0), F32(0.125f),                                  // 216
        Bytes(32, 0), U16(0),                                                                            // 240: block
    });
    // The block at 240 takes 32 bytes and one control word of 2, which ends the file at 274. A
    // wrong total would mean that the distances above no longer meet their data.
    ASSERT_EQ(file.size(), 274u);
    const crp::ReadResult r = Read(file);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.file.car);
    EXPECT_EQ(r.file.articleCount, 1);
    ASSERT_EQ(r.file.meshes.size(), 1u);
    const crp::Mesh& m = r.file.meshes[0];
    // No name descriptor is present, so the part before the colon is empty and just the suffix of
    // part 1 remains.
    EXPECT_EQ(m.name, ":eH");
    EXPECT_TRUE(m.visible);
    ASSERT_EQ(m.positions.size(), 3u);
    EXPECT_EQ(m.positions[1].x, 4.0f);
    EXPECT_EQ(m.positions[2].z, 9.0f);
    EXPECT_EQ(m.normals[0].z, 1.0f);
    EXPECT_EQ(m.normals[2].x, 1.0f);
    ASSERT_EQ(m.faceCount, 1u);
    ASSERT_EQ(m.faces.size(), 1u);
    const crp::Face& f = m.faces[0];
    // A block with num 3 needs no index arrays: its corners are 0, 1, 2, and each takes the UV
    // pair of the same number, so corner 1 gets 0.75 and 1.
    EXPECT_EQ((std::vector<uint32_t>{f.corner[0], f.corner[1], f.corner[2]}), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(f.u[1], 0.75f);
    EXPECT_EQ(f.v[1], 1.0f);
    EXPECT_EQ(f.v[2], 0.125f);
}

TEST(CrpReader, BuildsThePartsOfEveryArticle) {
    const crp::ReadResult r = Read(SmallCar());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.file.miscCount, 4u);
    EXPECT_EQ(r.file.articleCount, 2);
    ASSERT_EQ(r.file.meshes.size(), 3u);
    const crp::Mesh& body = r.file.meshes[0];
    EXPECT_EQ(body.name, "Car:eH");
    EXPECT_TRUE(body.visible);
    // Moved by the matrix's position row; normals as stored.
    EXPECT_EQ(body.positions[2].x, 6.0f);
    EXPECT_EQ(body.positions[2].y, 7.0f);
    EXPECT_EQ(body.positions[2].z, 7.0f);
    EXPECT_EQ(body.normals[2].z, 1.0f);
    ASSERT_EQ(body.faces.size(), 2u);
    EXPECT_EQ(body.faces[1].corner[2], 3u);
    EXPECT_EQ(body.faces[1].u[1], 1.0f);
    const crp::Mesh& low = r.file.meshes[1];
    EXPECT_EQ(low.name, "Car:vH");
    EXPECT_FALSE(low.visible);
    ASSERT_EQ(low.faces.size(), 1u);
    EXPECT_EQ(low.faces[0].u[1], 0.5f);
    EXPECT_EQ(low.faces[0].v[2], 0.5f);
    // The second article has no name: the first one's goes on; parts count from 1 again.
    EXPECT_EQ(r.file.meshes[2].name, "Car:eH");
    EXPECT_TRUE(r.file.meshes[2].visible);
    // Four miscellaneous entries give a single texture set, so the two counts must not be taken
    // for each other.
    ASSERT_EQ(r.file.textureSets.size(), 1u);
    EXPECT_EQ(r.file.textureSets[0].FileName(), "1.fsh");
    EXPECT_EQ(r.file.textureSets[0].bytes, (Bytes{'S', 'H', 'P', 'I', 1, 2, 3, 4}));
}

// Blocks of 3 indexes or fewer are the triangle 0, 1, 2 whatever they hold:
// the cases use more.
TEST(CrpReader, PartRules) {
    struct Case {
        const char* what;
        std::vector<Entry> descriptors;
        size_t meshes;
        std::vector<uint32_t> corners;  // of the first mesh's faces
        // This can be larger than the number of faces built: index counts 4 and 5 add up to 9,
        // hence 3, while each block yields one whole triangle, so corners lists two.
        size_t faceCount;
    };
    // The extra entries go after the plain part's own. That order decides the case of two equal
    // keys, where the plain part's vertices come first and win over the added one.
    auto part = [](std::vector<Entry> extra, std::vector<uint16_t> indexes = {0, 1, 2}, int vertices = 3) {
        std::vector<Entry> d = SimplePart(1, 0, vertices, indexes);
        d.insert(d.end(), extra.begin(), extra.end());
        return d;
    };
    auto without = [](std::vector<Entry> d, const std::string& id) {
        std::erase_if(d, [&](const Entry& e) { return e.id == id; });
        return d;
    };
    // Rows 11, 12, 14 and 15 are completed below by their position, so a row added or removed
    // before them shifts those numbers. Missing data of one kind costs the part, not the file,
    // which is why even the rows expecting no mesh must read as ok.
    Case cases[] = {
        {"plain part", part({}), 1, {0, 1, 2}, 1},
        {"no UVs", without(part({}), "vu"), 0, {}, 0},
        {"no normals", without(part({}), "mn"), 0, {}, 0},
        {"no vertices", without(part({}), "tv"), 0, {}, 0},
        {"no block", without(part({}), "rp"), 0, {}, 0},
        {"no marker", without(part({}), "n$"), 0, {}, 0},
        {"second block appended",
         part({Block(1, 1, 0, {2, 1, 0, 0, 1, 2}, {0, 0, 0, 0, 0, 0})}),
         1,
         {0, 1, 2, 2, 1, 0, 0, 1, 2},
         3},
        {"gap before a block ends the search", part({Block(1, 2, 0, {2, 1, 0}, {0, 0, 0})}), 1, {0, 1, 2}, 1},
        // Sums of index counts not divisible by 3: each block builds its whole triangles.
        {"index counts 4 and 5",
         part({Block(1, 1, 0, {2, 1, 0, 1, 2}, {0, 0, 0, 0, 0})}, {0, 1, 2, 0}),
         1,
         {0, 1, 2, 2, 1, 0},
         3},
        {"first of two equal keys used", part({Vertices(1, 0, {{9, 9, 9}})}), 1, {0, 1, 2}, 1},
        {"other group is another part", part({Vertices(1, 5, {{9, 9, 9}})}), 1, {0, 1, 2}, 1},
        {"vertex base from word 18", part({}, {0, 1, 2}, 4), 1, {0, 1, 2}, 1},
        {"16-bit indexes", {}, 1, {300, 1, 299, 1, 2, 3}, 2},
        {"name of 64 bytes skipped", part({Name(std::string(64, 'n'))}), 1, {0, 1, 2}, 1},
        {"18 control words, word 18 missing", {}, 1, {0, 1, 2}, 1},
        {"blocks of no whole triangle", {}, 0, {}, 0},
    };
    // A part whose block moves its indexes by word 18 >> 4 = 1.
    std::vector<uint16_t> words(19, 0);
    words[6] = 2, words[4] = 4, words[18] = 0x10;
    // Four vertices are needed because the base of 1 turns corners 0, 1, 2 into 1, 2, 3; with
    // three, the last corner would refuse the whole file.
    cases[11].descriptors = SimplePart(1, 0, 4, {0, 1, 2});
    cases[11].descriptors.back() = Block(1, 0, 0, {0, 1, 2}, {0, 1, 2}, words);
    cases[11].corners = {1, 2, 3};
    // Indexes above 255 read whole.
    cases[12].descriptors = SimplePart(1, 0, 301, {0, 1, 2});
    // The closing 2 is the index size in bytes, which 300 and 299 need. Six indexes are given
    // because a block of three would be read as 0, 1, 2 without looking at the arrays.
    cases[12].descriptors.back() = Block(1, 0, 0, {300, 1, 299, 1, 2, 3}, {3, 2, 1, 0, 0, 0}, {0}, 2);
    // Words 4, 6 ask for word 18, which the block does not have: base 0.
    std::vector<uint16_t> short_words(18, 0);
    // Eighteen words are numbered 0 to 17, so word 18 is the first one past the end.
    short_words[6] = 2, short_words[4] = 4;
    cases[14].descriptors = SimplePart(1, 0, 3, {0, 1, 2});
    cases[14].descriptors.back() = Block(1, 0, 0, {0, 1, 2}, {0, 1, 2}, short_words);
    // A block of index arrays (num above 3) whose index count says 2: no face.
    cases[15].descriptors = SimplePart(1, 0, 3, {0, 1, 2, 0});
    // The count lies 12 bytes after the 32-byte head and the single 2-byte control word. The four
    // indexes make the reader use the arrays, and the changed count of 2 then holds no group of
    // three.
    Put(cases[15].descriptors.back().data, 32 + 2 + 12, U32(2));

    for (const Case& c : cases) {
        const crp::ReadResult r = Read(BuildCrp({Article{c.descriptors}}));
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        ASSERT_EQ(r.file.meshes.size(), c.meshes) << c.what;
        // Where no mesh is expected, meshes[0] below would not exist.
        if (!c.meshes) continue;
        const crp::Mesh& m = r.file.meshes[0];
        EXPECT_EQ(m.faceCount, c.faceCount) << c.what;
        std::vector<uint32_t> corners;
        for (const crp::Face& f : m.faces) corners.insert(corners.end(), f.corner, f.corner + 3);
        EXPECT_EQ(corners, c.corners) << c.what;
    }
}

TEST(CrpReader, SixteenBitIndexesPickTheirUvs) {
    std::vector<Entry> d = SimplePart(1, 0, 301, {0, 1, 2});
    d.back() = Block(1, 0, 0, {300, 1, 299, 1, 2, 3}, {3, 2, 1, 0, 0, 0}, {0}, 2);
    const crp::ReadResult r = Read(BuildCrp({Article{d}}));
    ASSERT_TRUE(r.ok) << r.error;
    const crp::Face& f = r.file.meshes.at(0).faces.at(0);
    // Vertex and UV indexes are separate lists: corner 0 uses vertex 300 but UV 3, whose u is 0.3,
    // and corner 2 uses UV 1 with 0.1. Reading vertex indexes as UV indexes would fail here.
    EXPECT_FLOAT_EQ(f.u[0], 0.3f);
    EXPECT_FLOAT_EQ(f.u[2], 0.1f);
    EXPECT_EQ(r.file.meshes[0].positions[300].y, 3000.0f);
}

TEST(CrpReader, DescriptorsTheFormatRejectsAreSkipped) {
    struct Case {
        const char* what;
        Entry bad;
    } cases[] = {
        {"block with no control word", Block(1, 0, 0, {0, 1, 2}, {0, 1, 2}, {})},
        {"block with 257 control words", Block(1, 0, 0, {0, 1, 2}, {0, 1, 2}, std::vector<uint16_t>(257, 0))},
        {"index arrays above 8096 bytes",
         Block(1, 0, 0, std::vector<uint16_t>(4049, 0), std::vector<uint16_t>(4049, 0), {0}, 2)},
        {"index size 3", Block(1, 0, 0, {0, 1, 2, 0, 1, 2}, {0, 1, 2, 0, 1, 2}, {0}, 1)},
    };
    // Index size 3 written over the sizes of the last case.
    Bytes& data = cases[3].bad.data;
    // The two index arrays each state their size, at bytes 34 and 42, right after the head and the
    // one control word. Both are set to 3, which is neither the one-byte nor the two-byte form.
    Put(data, 32 + 2, U16(3));
    Put(data, 32 + 10, U16(3));
    for (const Case& c : cases) {
        std::vector<Entry> d = SimplePart(1, 0, 3, {0, 1, 2});
        // The bad block replaces the part's only good one. Skipping it therefore leaves the part
        // without polygons, which shows as no mesh in a file that still reads as ok. The limits
        // are tried just past their edge: 257 words, and 4049 indexes of 2 bytes, which make 8098.
        d.back() = c.bad;
        const crp::ReadResult r = Read(BuildCrp({Article{d}}));
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_TRUE(r.file.meshes.empty()) << c.what;
    }
}

TEST(CrpReader, NoArticleTableIsNothingToImport) {
    Bytes file = SmallCar();
    file[16] = 'X';
    const crp::ReadResult r = Read(file);
    EXPECT_FALSE(r.ok);
    // The kind, not the text, tells a file with nothing to import from a damaged one; both have ok
    // false, but here the error stays empty.
    EXPECT_EQ(r.kind, crp::ReadKind::noArticles);
    EXPECT_TRUE(r.error.empty());
}

TEST(CrpReader, DamageRefusesTheWholeFile) {
    const Bytes good = SmallCar();
    // Descriptors follow the header and the table, so number 4 starts at 112 + 64 = 176. Within a
    // descriptor the count lies at byte 8 and the distance to the data at byte 12, the two words
    // the cases below overwrite.
    auto descriptorAt = [](int i) { return size_t(16 + 16 * 6 + 16 * i); };  // 6 table entries
    struct Case {
        const char* what;
        std::function<Bytes()> make;
        const char* error;
    } cases[] = {
        {"cut header", [&] { return Bytes(good.begin(), good.begin() + 20); }, "the file ends too early"},
        {"descriptor data past the end",
         [&] {
             Bytes b = good;
             // The distance counts from the descriptor itself, so the file's full size always
             // leads past its end.
             Put(b, descriptorAt(4) + 12, U32(uint32_t(b.size())));
             return b;
         },
         "the file ends too early"},
        {"more vertices than the file holds",
         [&] {
             Bytes b = good;
             Put(b, descriptorAt(4) + 8, U32(1000000));
             return b;
         },
         "the file ends too early"},
        {"descriptors past the end",
         [&] {
             Bytes b = good;
             // Byte 24 is the descriptor count in the first article's table entry.
             Put(b, 16 + 8, U32(100000));
             return b;
         },
         "the descriptors of article 1 lie past the end of the file"},
        {"miscellaneous entries past the end",
         [&] {
             Bytes b = good;
             // Byte 8 of the header holds the number of miscellaneous entries.
             Put(b, 8, U32(1000));
             return b;
         },
         "the miscellaneous entries lie past the end of the file"},
        {"index beyond the vertices",
         [] {
             // Three vertices allow indexes 0 to 2, so the 3 in the second triangle is one too
             // many. It takes a second triangle to show this, since a single one would not have
             // its indexes read.
             std::vector<Entry> d = SimplePart(1, 0, 3, {0, 1, 2, 0, 1, 3});
             return BuildCrp({Article{d}});
         },
         "a polygon block uses a vertex the part does not have"},
        {"fewer normals than vertices",
         [] {
             std::vector<Entry> d = SimplePart(1, 0, 3, {0, 1, 2});
             // Entry 2 of a simple part is its normals; one normal is left for three vertices.
             d[2] = Normals(1, 0, {{0, 1, 0}});
             return BuildCrp({Article{d}});
         },
         "a part has fewer normals than vertices"},
    };
    for (const Case& c : cases) {
        const crp::ReadResult r = Read(c.make());
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.kind, crp::ReadKind::noArticles) << c.what;
        // Only the start of the error is compared, so the reader may add details after it.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.what << ": " << r.error;
        // Damage anywhere drops the parts read before it too, so a caller never gets half a file.
        EXPECT_TRUE(r.file.meshes.empty()) << c.what;
    }
}
