// The FFF codec and its scene adapter: the bytes written for a small scene,
// what the reader makes of each chunk, and scene -> file -> scene.
#include <cmath>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "zedezu/fff_reader.h"
#include "zedezu/fff_scene.h"
#include "zedezu/fff_writer.h"
#include "zedezu_fixture.h"

using namespace zedtest;
using fff::kUnit;

namespace {

// Serialises through WriteMesh and fails the calling test with the writer's own message. The
// expectation does not stop the test, so after a failed write the caller goes on with whatever
// bytes were produced.
Bytes Write(const fff::Mesh& mesh) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(fff::WriteMesh(mesh, bytes, error)) << error;
    return bytes;
}

// The counterpart of Write for files that must be accepted. Tests that expect a refusal, or want
// their own message on failure, call fff::ReadMesh directly, because this helper reports any
// refused file as a failure.
fff::Mesh Read(const Bytes& bytes) {
    fff::ReadResult r = fff::ReadMesh(bytes);
    EXPECT_TRUE(r.ok) << r.error;
    return r.file;
}

// One triangle of material 0 ("paint.png"), written in absolute coordinates.
tObject PaintTriangle() {
    // Positions, normals and texture coordinates differ from corner to corner, so a swapped axis,
    // sign or index shows up in the written bytes.
    tObject o("(body)car:127", 3, 1);
    o.vertices.items[0].MakeVertex({0.5f, 1, 2}, {0, 1, 0});
    o.vertices.items[1].MakeVertex({-1, 0, 0.25f}, {1, 0, 0});
    o.vertices.items[2].MakeVertex({0, 0, -3}, {0, 0, 1});
    tFace& f = o.faces.items[0];
    f.MakeFace(0, 1, 2);
    f.u[0] = 0.25f, f.v[0] = 0.5f, f.u[1] = 1, f.v[1] = 0, f.u[2] = 0, f.v[2] = 1;
    return o;
}

}  // namespace

// Compares the whole file byte for byte. The two null arguments are the physics object and the
// pivot: without the first no placement chunk is expected, and without the second the positions
// stay absolute and a FLAG chunk of 8 comes first.
TEST(FffWriter, SmallSceneBytesFollowTheLayout) {
    CDirect3D engine;
    qltest::AddMaterial(engine, "paint", 1, 0.5f, 0.25f, 1, "paint.png");
    const tObject o = PaintTriangle();
    std::vector<std::string> notes;
    const Bytes written = Write(zedezu::BuildFffMesh(o, nullptr, engine, nullptr, notes));
    // The file's axes have x and z negated and lengths divided by kUnit. The zeros matter because
    // bytes are compared: x = 0 becomes -0.0f, whose bits differ from 0.0f, which is why the
    // expected normals below spell out -0.0f too.
    auto pos = [](float x, float y, float z) { return Floats({-x / kUnit, y / kUnit, -z / kUnit}); };
    // The material's texture is paint.png, but the file names it with the extension .pcx.
    const Bytes tex = Cat({U32(0x50505), qltest::Text("paint.pcx")});
    // The chunk order is part of the expectation. The colour word comes from the diffuse 1, 0.5,
    // 0.25 with each channel cut down, not rounded: 0.5 * 255 = 127.5 gives 7F and 0.25 * 255 =
    // 63.75 gives 3F. The index words of VTXS and TRXS are 16 bits wide, while the counts before
    // them are 32 bits.
    const Bytes expected = FffFile(Cat({
        Chunk("FLAG", U32(8)),
        Chunk("POS", Cat({U32(3), pos(0.5f, 1, 2), pos(-1, 0, 0.25f), pos(0, 0, -3)})),
        Chunk("NRML", Cat({U32(3), Floats({-0.0f, 1, -0.0f, -1, 0, -0.0f, -0.0f, 0, -1})})),
        Chunk("ST_S", Cat({U32(3), Floats({0.25f, 0.5f, 1, 0, 0, 1})})),
        Chunk("COLS", Cat({U32(1), U32(0xFFFF7F3F)})),
        Chunk("TRIS", Cat({Chunk("TEX", tex), Chunk("TEXM", U32(0)), Chunk("BLND", U32(0)), Chunk("ENV", U32(70)),
                           Chunk("VTXS", Cat({U32(3), Words({0, 0, 0, 0, 1, 1, 1, 0, 2, 2, 2, 0})})),
                           Chunk("TRXS", Cat({U32(3), Words({0, 1, 2})}))})),
    }));
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(notes.empty());
}

// Checks two separate splits: BuildFffMesh makes one run per material and flag combination, and
// WriteMesh then cuts each run into TRIS chunks of at most 100 triangles.
TEST(FffWriter, GroupsSplitByMaterialFlagsAndHundredTriangles) {
    CDirect3D engine;
    qltest::AddMaterial(engine, "a", 1, 1, 1, 1, "a.png");
    qltest::AddMaterial(engine, "b", 1, 1, 1, 1, "b.png");
    tObject o = qltest::MakeGrid("(door)door:127", 16);  // 512 faces
    for (int f = 0; f < o.faces.count; ++f) {
        tFace& face = o.faces.items[f];
        face.materialIndex = f < 250 ? 0 : 1;
        // Faces 0 to 249 have material a. Of the 262 faces with material b, the 131 odd ones get
        // the extra flag and the 131 even ones do not, which makes the three runs of 250, 131 and
        // 131 triangles.
        if (f >= 250 && f % 2) face.renderFlags |= 0x20;
    }
    std::vector<std::string> notes;
    tPOINT pivot{};
    // Passing a pivot makes the mesh relative to it, and the last check of this test expects no
    // FLAG then, unlike the scene written without a pivot above.
    const fff::Mesh mesh = zedezu::BuildFffMesh(o, nullptr, engine, &pivot, notes);
    ASSERT_EQ(mesh.runs.size(), 3u);
    EXPECT_EQ(mesh.runs[0].triangles.size(), 250u);
    EXPECT_EQ(mesh.runs[2].env, 0u);  // material b, flag 0x20
    const std::string bytes = ToString(Write(mesh));
    auto count = [&](const std::string& id) {
        size_t n = 0;
        for (size_t at = bytes.find(id); at != std::string::npos; at = bytes.find(id, at + 1)) ++n;
        return n;
    };
    // 250 -> 100, 100, 50; 131 and 131 -> 100, 31 each; texture chunks on the first of each run.
    EXPECT_EQ(count("TRIS"), 7u);
    // The search needs the NUL as fourth character, since a plain "TEX" would also match every
    // "TEXM" chunk. The explicit length keeps that NUL in the string.
    EXPECT_EQ(count(std::string("TEX\0", 4)), 3u);
    EXPECT_FALSE(mesh.hasFlag);
}

// The count in front of the indices means different things: for TRXS it is the number of indices
// (6 for two triangles), for STXS and FNXS the number of triangles, followed by two more indices
// than that (3 triangles, 5 indices). In a strip every second triangle swaps its first two corners
// to keep the winding, so 1, 2, 3 is read as 2, 1, 3. A fan keeps corner 0 in all its triangles.
TEST(FffReader, TriangleListsStripsFansAndBeams) {
    struct Case {
        const char* name;
        Bytes list;
        std::vector<std::array<uint32_t, 3>> triangles;
    } cases[] = {
        {"list", Chunk("TRXS", Cat({U32(6), Words({0, 1, 2, 2, 1, 3})})), {{0, 1, 2}, {2, 1, 3}}},
        {"strip", Chunk("STXS", Cat({U32(3), Words({0, 1, 2, 3, 4})})), {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}}},
        {"fan", Chunk("FNXS", Cat({U32(3), Words({0, 1, 2, 3, 4})})), {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
    };
    for (const Case& c : cases) {
        const fff::Mesh mesh = Read(FffFile(Cat({Tables(5), c.list})));
        ASSERT_EQ(mesh.runs.size(), 1u) << c.name;
        ASSERT_EQ(mesh.runs[0].triangles.size(), c.triangles.size()) << c.name;
        for (size_t t = 0; t < c.triangles.size(); ++t)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(mesh.runs[0].triangles[t].position[k], c.triangles[t][size_t(k)]) << c.name;
    }
    // One beam from position 1 to position 2 with sizes 2 and 3 at its ends. The reader turns it
    // into real geometry: eight points are appended to the five of the table, giving 13, and eight
    // triangles join them.
    const Bytes beam = Chunk("LNXS", Cat({U32(1), Words({1, 2}), Floats({2, 3}), Words({0, 0, 1, 2, 3})}));
    const fff::Mesh beams = Read(FffFile(Cat({Tables(5), beam})));
    EXPECT_EQ(beams.positions.size(), 13u);
    ASSERT_EQ(beams.runs.size(), 1u);
    EXPECT_EQ(beams.runs[0].triangles.size(), 8u);
    // Index 5 is the first appended point. It must lie at distance 2 from position 1, the size
    // given for that end of the beam.
    const fff::Vec3 a = beams.positions[1], first = beams.positions[5];
    EXPECT_NEAR(std::hypot(first.x - a.x, first.y - a.y, first.z - a.z), 2.0f, 1e-5f);
}

// Each case breaks one rule of the format, such as an index past its table, a list that comes
// before the table it refers to, or a count that needs more bytes than its chunk has: two
// positions take 24 bytes where only 12 follow.
TEST(FffReader, DamagedFilesAreRefused) {
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"corner beyond positions", FffFile(Cat({Tables(3), Chunk("VTXS", Cat({U32(1), Words({3, 0, 0, 0})}))}))},
        {"triangle beyond corners", FffFile(Cat({Tables(3), Chunk("TRXS", Cat({U32(3), Words({0, 1, 3})}))}))},
        {"triangles before corners", FffFile(Chunk("TRXS", Cat({U32(3), Words({0, 0, 0})})))},
        {"count no multiple of 3", FffFile(Cat({Tables(3), Chunk("TRXS", Cat({U32(2), Words({0, 1})}))}))},
        {"count beyond chunk", FffFile(Chunk("POS", Cat({U32(2), Floats({1, 2, 3})})))},
        {"huge count", FffFile(Chunk("POS", Cat({U32(0xFFFFFFFF), Floats({1, 2, 3})})))},
        {"chunk past the end", Cat({FffFile(Tables(3)), Chunk("TRXS", Bytes(3, 0))}).size() ? Bytes() : Bytes()},
        {"second POS", FffFile(Cat({Tables(3), Chunk("POS", Cat({U32(0)}))}))},
        {"strip beyond corners", FffFile(Cat({Tables(3), Chunk("STXS", Cat({U32(1), Words({0, 1, 9})}))}))},
        {"beam beyond positions",
         FffFile(
             Cat({Tables(3), Chunk("LNXS", Cat({U32(1), Words({0, 7}), Floats({1, 1}), Words({0, 0, 0, 0, 0})}))}))},
        {"name without end", FffFile(Chunk("TEX", Cat({U32(0), qltest::U8s({'a', 'b'})})))},
    };
    // This case's real input is built here: a complete file with one stray byte behind it, too
    // short for a chunk header. The fixed index 6 ties it to the row "chunk past the end", so a
    // row inserted above that one must move it.
    cases[6].file = FffFile(Tables(3));
    cases[6].file.push_back('X');  // a header cut after one byte
    for (const Case& c : cases) {
        const fff::ReadResult r = fff::ReadMesh(c.file);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_FALSE(r.error.empty()) << c.name;
    }
}

// A container only announces the chunks that follow it: whatever its size
// says (past the end of the file, or 0), the file reads as with the sizes
// the writer sets.
TEST(FffReader, ContainerSizesAreNotUsed) {
    // Adds empty LINS and SPRS containers in front of a TRIS, so that these two ids are also among
    // those whose sizes get overwritten.
    const Bytes lines = FffFile(Cat({Tables(3), Chunk("LINS", {}), Chunk("SPRS", {}),
                                     Chunk("TRIS", Chunk("TRXS", Cat({U32(3), Words({0, 1, 2})})))}));
    int containers = 0;
    for (const Bytes& good : {PartFile(), lines}) {
        const fff::Mesh expected = Read(good);
        ASSERT_FALSE(expected.runs.empty());
        const std::string text = ToString(good);
        for (const char* id : {"FFF", "LOD ", "TRIS", "LINS", "SPRS"}) {
            const std::string name(id, 4);  // three-letter ids with their NUL
            for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
                // Three sizes are tried in turn: the largest possible, everything from the id to
                // the end of the file, and zero.
                for (uint32_t size : {0xFFFFFFFFu, uint32_t(good.size() - at), 0u}) {
                    Bytes file = good;
                    const Bytes word = U32(size);
                    // The size word stands directly behind the four-byte id, hence the offset of
                    // 4. Only this word changes, in a fresh copy of the good file.
                    std::copy(word.begin(), word.end(), file.begin() + long(at + 4));
                    const fff::ReadResult r = fff::ReadMesh(file);
                    EXPECT_TRUE(r.ok) << id << " at " << at << ": " << r.error;
                    EXPECT_EQ(r.file, expected) << id << " at " << at;
                }
                ++containers;
            }
        }
    }
    // Guards against a search that finds nothing, in which case the loops above would pass without
    // testing anything.
    EXPECT_GE(containers, 7);
}

// Two normals for three positions cannot be matched to the points, so the reader drops them all
// but still accepts the file.
TEST(FffReader, NormalsOfAnotherCountAreNotUsed) {
    const Bytes normals = Chunk("NRML", Cat({U32(2), Floats({0, 1, 0, 0, 1, 0})}));
    const Bytes positions = Chunk("POS", Cat({U32(3), Floats({0, 0, 0, 1, 0, 0, 0, 1, 0})}));
    const fff::Mesh mesh = Read(FffFile(Cat({positions, normals})));
    EXPECT_TRUE(mesh.normals.empty());
}

// Chunks the reader skips are skipped by their size whatever their counts
// say: the file reads as without them.
TEST(FffReader, SkippedChunksAreSkippedWhateverTheirCounts) {
    const Bytes positions = Chunk("POS", Cat({U32(3), Floats({0, 0, 0, 1, 0, 0, 0, 1, 0})}));
    const Bytes rest = Cat({Chunk("ST_S", Cat({U32(3), Floats({0, 0, 1, 0, 0, 1})})),
                            Chunk("VTXS", Cat({U32(3), Words({0, 0, 0, 0, 1, 0, 1, 0, 2, 0, 2, 0})})),
                            Chunk("TRXS", Cat({U32(3), Words({0, 1, 2})}))});
    const fff::Mesh expected = Read(FffFile(Cat({positions, rest})));
    ASSERT_EQ(expected.runs.size(), 1u);
    struct Case {
        const char* name;
        Bytes chunk;
    } cases[] = {
        {"normals of another count than their bytes", Chunk("NRML", Cat({U32(1000), Floats({0, 1, 0})}))},
        {"normals of a huge count", Chunk("NRML", Cat({U32(0xFFFFFFFF)}))},
        {"placements of another count than their bytes", Chunk("RELP", Cat({U32(5), Words({0, 1, 2, 0, 0, 0, 0})}))},
        {"placements of a huge count", Chunk("RELP", Cat({U32(0xFFFFFFFF)}))},
        {"end normals", Chunk("NRME", Cat({U32(9)}))},
        {"sprites", Chunk("SPXS", Cat({U32(9), Words({1})}))},
    };
    // The odd chunk sits between the positions and the rest. A reader that advanced by the chunk's
    // count and not by its size would lose its place and miss the corners and triangles behind it.
    for (const Case& c : cases) {
        const fff::ReadResult r = fff::ReadMesh(FffFile(Cat({positions, c.chunk, rest})));
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        EXPECT_TRUE(r.file.normals.empty()) << c.name;
        EXPECT_EQ(r.file.runs, expected.runs) << c.name;
    }
}

// The list {10, 11, 12} holds the materials for body, child and lights, in that order. The first
// three cases match by file name, whatever the directory or upper case, and add nothing to the
// engine. An unknown name makes a new material called after the bare file name, with .pcx turned
// back into .png.
TEST(FffScene, TextureChunksPickTheirMaterials) {
    struct Case {
        const char* name;
        uint32_t mode;
        int material;  // -1: a new one
    } cases[] = {
        {"DATA\\VEHICLES\\CHILD.PCX", 0x50505, 11},
        {"data\\lights.pcx", 0x50505, 12},
        {"body.pcx", 0x50505, 10},
        {"data\\cars\\paint.pcx", 0x80000000, -1},
    };
    for (const Case& c : cases) {
        fff::Mesh mesh = TriangleMesh(1);
        mesh.textures.push_back({c.mode, c.name});
        mesh.runs[0].texture = 0;
        tObjectSet objects;
        CDirect3D engine;
        const int index = zedezu::AddFffObject(mesh, "lamp.fff", objects, engine, {10, 11, 12}, {});
        ASSERT_EQ(index, 0) << c.name;
        const int material = objects.objects[0].faces.items[0].materialIndex;
        if (c.material >= 0) {
            EXPECT_EQ(material, c.material) << c.name;
            EXPECT_EQ(engine.materials.count(), 0) << c.name;
        } else {
            ASSERT_EQ(engine.materials.count(), 1) << c.name;
            EXPECT_EQ(material, 0);
            EXPECT_STREQ(engine.materials.GetMaterialName(0), "paint.png");
            EXPECT_EQ(engine.materials.records[0].material.diffuse.r, 0.0f);
            EXPECT_EQ(engine.materials.records[0].textureOp[0], 7u);
        }
        // With default options the part name in brackets is empty and the number is 127, while the
        // middle comes from the file name without its extension. The round trip test below sets
        // the other two to "front" and 16.
        EXPECT_STREQ(objects.objects[0].name, "()lamp:127");
    }
}

TEST(FffScene, RoundTripKeepsTheObject) {
    CDirect3D engine;
    qltest::AddMaterial(engine, "[stock]car.png", 1, 1, 1, 1, "car.png");
    qltest::AddMaterial(engine, "[child]data\\vehicles\\child.png", 1, 1, 1, 1, "child.png");
    tObject source = qltest::MakeGrid("(front)lamp:16", 4, 0);
    for (int f = 0; f < source.faces.count; ++f) {
        tFace& face = source.faces.items[f];
        face.materialIndex = f % 2;
        // Materials alternate, every third face gets a render flag and every fourth the misc flag.
        // Faces 0 to 6 already show all six combinations this can produce, since a face with the
        // misc flag has an even index and so material 0.
        if (f % 3 == 0) face.renderFlags |= 0x40;
        if (f % 4 == 0) face.SetFlag(AF_MISC1);
    }
    source.vertices.MarkAll();
    source.UpdateNormals(1, 0);
    source.vertices.UnMarkAll();
    SetMatrixPosition(source.matrix, {0.5f, -1, 2});
    std::vector<std::string> notes;
    tPOINT pivot{};
    // BuildFffMesh fills the pivot from the position in the object's matrix. The same pivot must
    // go into the import options below, or the object would not come back to its place.
    const Bytes file = Write(zedezu::BuildFffMesh(source, nullptr, engine, &pivot, notes));
    EXPECT_EQ(pivot, (tPOINT{0.5f, -1, 2}));

    tObjectSet objects;
    CDirect3D target;
    const int index = zedezu::AddFffObject(Read(file), "lamp.fff", objects, target, {0, 1, 2},
                                           {&pivot, nullptr, 16, nullptr, "front"});
    ASSERT_EQ(index, 0);
    const tObject& back = objects.objects[0];
    EXPECT_STREQ(back.name, "(front)lamp:16");
    EXPECT_EQ(GetMatrixPosition(back.matrix), pivot);
    ASSERT_EQ(back.faces.count, source.faces.count);
    ASSERT_EQ(back.vertices.count, source.vertices.count);
    // Faces come back grouped by material and flags, each with its corners.
    std::vector<bool> matched(size_t(source.faces.count), false);
    // Matches each face read back with a source face not yet claimed. As the face counts are
    // equal, success for all of them means that no face was lost or doubled, whatever their order.
    for (int f = 0; f < back.faces.count; ++f) {
        const tFace& b = back.faces.items[f];
        bool found = false;
        for (int g = 0; g < source.faces.count && !found; ++g) {
            const tFace& s = source.faces.items[g];
            bool same = !matched[size_t(g)] && b.materialIndex == s.materialIndex && b.renderFlags == s.renderFlags &&
                        b.HasFlag(AF_MISC1) == s.HasFlag(AF_MISC1);
            for (int c = 0; c < 3 && same; ++c) {
                const tNormalVertex& bv = back.vertices.items[b.vertexIndex[c]];
                const tNormalVertex& sv = source.vertices.items[s.vertexIndex[c]];
                // Positions and normals get a small tolerance because lengths are scaled by kUnit
                // on the way out and back; texture coordinates must return exactly. Corners are
                // compared in order, so a face with rotated or reversed corners does not match.
                same = Dist3D(bv.position, sv.position) < 1e-5f && Dist3D(bv.normal, sv.normal) < 1e-5f &&
                       b.u[c] == s.u[c] && b.v[c] == s.v[c];
            }
            if (same) matched[size_t(g)] = found = true;
        }
        EXPECT_TRUE(found) << "face " << f;
    }
}

TEST(FffScene, PlacementOnThePhysicsObject) {
    CDirect3D engine;
    tObject body = PaintTriangle();
    tObject physics("VHD", 3, 1);
    physics.vertices.items[0].MakeVertex({0, 0, 0}, {});
    physics.vertices.items[1].MakeVertex({1, 0, 0}, {});
    physics.vertices.items[2].MakeVertex({0, 1, 0}, {});
    physics.faces.items[0].MakeFace(0, 1, 2);
    std::vector<std::string> notes;
    // The physics triangle has unit edges along x and y and its normal along +z, so the placement
    // of a point can be read off its coordinates. One placement per body vertex is expected.
    fff::Mesh mesh = zedezu::BuildFffMesh(body, &physics, engine, nullptr, notes);
    ASSERT_EQ(mesh.placements.size(), 3u);
    // Vertex 0 at (0.5, 1, 2): s = 0.5, t = 1 along the face's edges, w = 2 along its normal.
    EXPECT_NEAR(mesh.placements[0].s, 0.5f / kUnit * 1000, 1e-2f);
    EXPECT_NEAR(mesh.placements[0].t, 1.0f / kUnit * 1000, 1e-2f);
    EXPECT_NEAR(mesh.placements[0].w, 2000.0f, 1e-3f);
    EXPECT_EQ(mesh.placements[2].vertex, 2u);

    // A physics object without faces gives nothing to place on: the mesh is still built, without
    // placements, and a note tells why. Both calls share the notes list, so a size of 1 also shows
    // that the first call added none.
    tObject empty("VHD");
    mesh = zedezu::BuildFffMesh(body, &empty, engine, nullptr, notes);
    EXPECT_TRUE(mesh.placements.empty());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("has no faces"), std::string::npos);
}
