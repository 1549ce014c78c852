/*
 * Builds .dof files as bytes, without the exporter, so that tests have something independent to
 * compare with or to import. Work goes from the inside out: the small helpers make tags, numbers
 * and strings, Mat0 and Gob1 join them into chunks, and DofFile wraps those. Each container's body
 * is finished first, because its size field is measured from it. Inconsistent input is written as
 * given, which is how the tests get their broken files.
 */
#include "racersim_fixture.h"

#include <cstring>

#include "dravel/objectset.h"
#include "sdk/requests.h"

namespace racertest {

// Takes exactly four characters and no terminator; a shorter string would be read past its end.
Bytes Tag(const char* tag) { return Bytes(tag, tag + 4); }

Bytes Sized(const char* tag, uint32_t size) { return Cat({Tag(tag), U32(size)}); }

Bytes Str(const std::string& s) { return Cat({U16(uint16_t(s.size())), Bytes(s.begin(), s.end())}); }

Bytes F32s(std::initializer_list<float> values) {
    Bytes out;
    for (float v : values) {
        const Bytes b = F32(v);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

Bytes Mat0(const MaterialChunk& m) {
    // The 4 is the two 16-bit lengths: "Paint" and "car" give 4 + 5 + 3 = 12. The 68 is 17 colours
    // of 4 bytes.
    Bytes body = Cat(
        {Sized("MHDR", uint32_t(4 + m.name.size() + m.klass.size())), Str(m.name), Str(m.klass), Sized("MCOL", 68)});
    for (float c : m.colours) body = Cat({body, F32(c)});
    body = Cat({body, Sized("MUVW", 28), F32s({0, 0, 1, 1}), U32(0), U32(0), U32(0), Sized("MTRA", 8), U32(0),
                U32(m.alphaKind), Sized("MCFL", 4), U32(m.flags)});
    // An untextured material has no "MTEX" chunk at all, not an empty one.
    if (!m.texture.empty()) body = Cat({body, Sized("MTEX", uint32_t(m.texture.size() + 4)), U32(1), Str(m.texture)});
    body = Cat({body, Tag("MEND")});
    return Cat({Sized("MAT0", uint32_t(body.size())), body});
}

Bytes Gob1(const BlockChunk& b) {
    const uint32_t v = uint32_t(b.positions.size()), f = uint32_t(b.triangles.size());
    // The "GOB1" size is what its sub-chunks take (100 + 32 x vertices + 6 x
    // faces when every array is full).
    Bytes out = Cat({Sized("GHDR", 12), U32(0), U32(0), U32(b.material), Sized("INDI", 6 * f + 4), U32(3 * f)});
    for (const auto& t : b.triangles) out = Cat({out, U16(t[0]), U16(t[1]), U16(t[2])});
    out = Cat({out, Sized("VERT", 12 * v), U32(v)});
    for (const auto& p : b.positions) out = Cat({out, F32s({p[0], p[1], p[2]})});
    // Counted from its own array, not from the vertices, so a test can make the counts disagree.
    out = Cat({out, Sized("TVER", 8 * uint32_t(b.uvs.size())), U32(uint32_t(b.uvs.size()))});
    for (const auto& t : b.uvs) out = Cat({out, F32s({t[0], t[1]})});
    out = Cat({out, Sized("NORM", 12 * uint32_t(b.normals.size())), U32(uint32_t(b.normals.size()))});
    for (const auto& n : b.normals) out = Cat({out, F32s({n[0], n[1], n[2]})});
    out = Cat({out, Sized("BRST", 20), U32(1), U32(0), U32(9 * f), U32(0), U32(3), Tag("GEND")});
    if (b.normals.size() == v && b.uvs.size() == v) {
        // The 100 is six chunk heads of 8 bytes, 12 of "GHDR", four counts of 4, 20 of "BRST" and
        // 4 of "GEND". One triangle gives 100 + 96 + 6 = 202.
        EXPECT_EQ(out.size(), 100 + 32 * v + 6 * f);
    }
    return Cat({Sized("GOB1", uint32_t(out.size())), out});
}

Bytes DofFile(const std::vector<MaterialChunk>& materials, const std::vector<BlockChunk>& blocks) {
    // The count lands at byte 16 of the file, after the heads of "DOF1" and "MATS"; a test patches
    // it there.
    Bytes mats = U32(uint32_t(materials.size()));
    for (const auto& m : materials) mats = Cat({mats, Mat0(m)});
    Bytes geob = U32(uint32_t(blocks.size()));
    for (const auto& b : blocks) geob = Cat({geob, Gob1(b)});
    geob = Cat({geob, U32(0)});
    const Bytes body =
        Cat({Sized("MATS", uint32_t(mats.size())), mats, Sized("GEOB", uint32_t(geob.size())), geob, Tag("EDOF")});
    return Cat({Sized("DOF1", uint32_t(body.size())), body});
}

BlockChunk Triangle(uint32_t material, float y) {
    BlockChunk b;
    b.material = material;
    b.positions = {{0, y, 0}, {1, y, 0}, {0, y, 1}};
    b.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    b.uvs = {{0, 1}, {1, 1}, {0, 0}};
    b.triangles = {{0, 1, 2}};
    return b;
}

// Call it before the export, which asks for the choice while it runs.
void ChooseOnExport(qltest::FilterHost& host, std::vector<int> indices, int answer) {
    qltest::SelectOnExport(
        host, {.select = std::move(indices), .answer = uintptr_t(answer), .prompt = "Select objects for exporting."});
}

}  // namespace racertest
