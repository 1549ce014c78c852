/*
 * Builds .prm bytes by hand, without the codec's writer, so that the reader is tested against a
 * separately made layout. Polygon and Vertex give records of 60 and 24 bytes, and Mesh puts the
 * two counts before them, polygons first.
 */
#include "rcracer_fixture.h"

namespace rctest {

Bytes Polygon(uint16_t type, uint16_t page, std::initializer_list<uint16_t> corners, uint32_t colour) {
    Bytes b = Cat({U16(type), U16(page)});
    int n = 0;
    for (uint16_t c : corners) {
        b = Cat({b, U16(c)});
        ++n;
    }
    // Fills a triangle's fourth corner with 0, since a record has four slots. The list may hold at
    // most four corners, as extra ones would lengthen the record.
    for (; n < 4; ++n) b = Cat({b, U16(0)});
    for (int k = 0; k < 4; ++k) b = Cat({b, U32(colour)});
    for (int k = 0; k < 4; ++k) b = Cat({b, F32(float(k) / 4), F32(float(k) / 8)});
    return b;
}

Bytes Vertex(float x, float y, float z, float nx, float ny, float nz) {
    return Cat({F32(x), F32(y), F32(z), F32(nx), F32(ny), F32(nz)});
}

Bytes Mesh(std::initializer_list<Bytes> polygons, std::initializer_list<Bytes> vertices) {
    Bytes b = Cat({U16(uint16_t(polygons.size())), U16(uint16_t(vertices.size()))});
    for (const Bytes& p : polygons) b = Cat({b, p});
    for (const Bytes& v : vertices) b = Cat({b, v});
    return b;
}

Bytes SmallMesh(float shift, uint16_t page) {
    return Mesh({Polygon(prm::POLY_QUAD | prm::POLY_TWO_SIDED, page, {0, 1, 2, 3}, 0xFF808080),
                 Polygon(prm::POLY_BIT400, prm::UNTEXTURED_PAGE, {0, 2, 1}, 0x80FF0000)},
                {Vertex(shift, 0, 0), Vertex(shift + 10, 0, 0), Vertex(shift + 10, 20, 0, 0, 1, 0),
                 Vertex(shift, 20, 5, 1, 0, 0)});
}

prm::ReadResult ReadPrmFile(const Files& files, const std::string& name) {
    const Bytes bytes = files.read(name);
    prm::ReadResult r = prm::ReadPrm(bytes);
    // EXPECT is used because gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(r.ok) << name << ": " << r.error;
    return r;
}

}  // namespace rctest
