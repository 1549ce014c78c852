// Edge cases of the scene file: index widths, differs bits, texture names,
// splines, empty objects, render settings, merging and plug-in chunks.
#include <gtest/gtest.h>
#include <zlib.h>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include "core/scenefile/compression.h"
#include "core/scenefile/visual_catalog.h"
#include "dravel/plugin.h"
#include "scene_fixtures.h"

using namespace fx;

namespace {

constexpr uint32_t kObject = 0x110;
constexpr uint32_t kFaceData = 0x132;
constexpr uint32_t kFacesDesc = 0x131;

class SceneCases : public ::testing::Test {
protected:
    // Uses EXPECT because gtest's ASSERT macros need a function returning void; after a failed
    // write the caller still gets whatever bytes there are.
    std::vector<uint8_t> Write(Scene& s, const tSceneFileContext& c) {
        std::vector<uint8_t> file;
        const tSceneFileResult r = WriteSceneBytes(s.Targets(), c, file);
        EXPECT_TRUE(r.ok) << r.error;
        return file;
    }
    std::vector<uint8_t> Write(Scene& s, DWORD options = 0) { return Write(s, Context(options)); }
    // Skips the 12-byte header and splits the rest into chunks, which works for plain files only:
    // in a compressed one a zlib stream follows the header.
    std::vector<ChunkView> Top(const std::vector<uint8_t>& file) { return Chunks(file, 12); }
    // Writes, reads into a fresh scene and checks both hold the same.
    void RoundTrip(Scene& s, DWORD options = 0) {
        Scene back;
        const tSceneFileResult r = ReadSceneBytes(Write(s, options), back.Targets(), Context(options));
        // A failed ASSERT leaves this helper only; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(Snapshot(back), Snapshot(s));
    }

    platform::ScriptedBackend prompts;
    platform::BackendScope scope{&prompts};
};

// The width depends on the highest index, not the count: 256 vertices end at index 255 and still
// fit one byte, 257 need two, and 65537 end at 65536 and need four.
TEST_F(SceneCases, FaceIndexWidthFollowsTheVertexCount) {
    struct Case {
        int vertices;
        size_t width;
    };
    for (const Case c : {Case{200, 1}, Case{256, 1}, Case{257, 2}, Case{65537, 4}}) {
        Scene s;
        AddMaterial(s.engine, "m");
        tObject o = Strip("w", c.vertices, 0);
        // The strip is made without faces so that this single face is the whole data chunk: three
        // indices and a differs word. Its second index is the last vertex, the value that needs
        // the full width.
        o.faces.AddFace(Face(0, c.vertices - 1, c.vertices / 2));
        s.objects.AddObject(&o);
        const std::vector<uint8_t> file = Write(s);
        const ChunkView data = Find(ObjectParts(Find(Top(file), kObject)), kFaceData);
        ASSERT_EQ(data.payload.size(), 3 * c.width + 4) << c.vertices;
        uint32_t second = 0;
        // Puts the second index together from little-endian bytes, whatever the width; for 257
        // vertices the bytes 0 and 1 give 256.
        for (size_t i = 0; i < c.width; ++i) second |= uint32_t(data.payload[c.width + i]) << (8 * i);
        EXPECT_EQ(second, uint32_t(c.vertices - 1)) << c.vertices;
        RoundTrip(s);
    }
}

// Changes one field of the middle face of three and checks that the descriptor and that face carry
// the bit while its neighbours keep a zero word. Some bits cover a group: one changed uv value
// stores all six, one changed render or extra2 word stores all three.
TEST_F(SceneCases, EveryFaceDiffersBitStoresJustItsField) {
    struct Case {
        const char* what;
        DWORD bit;
        int words;
        void (*change)(tFace&);
    };
    const Case cases[] = {
        {"flags", 0x1, 1, [](tFace& f) { f.flags = EF_SELECTED; }},
        {"misc 0", 0x2, 1, [](tFace& f) { f.miscFlags[0] = 1; }},
        {"misc 1", 0x4, 1, [](tFace& f) { f.miscFlags[1] = 1; }},
        {"misc 2", 0x8, 1, [](tFace& f) { f.miscFlags[2] = 1; }},
        {"misc 3", 0x10, 1, [](tFace& f) { f.miscFlags[3] = 1; }},
        {"material", 0x800, 1, [](tFace& f) { f.materialIndex = 1; }},
        {"uv", 0x1000, 6, [](tFace& f) { f.v[2] = 0.5f; }},
        {"extra", 0x2000, 1, [](tFace& f) { f.extra = 3; }},
        {"render flags", 0x4000, 3, [](tFace& f) { f.renderFlags = 32; }},
        {"second render word", 0x4000, 3, [](tFace& f) { f.renderWords[1] = 4; }},
        {"third extra2 word", 0x8000, 3, [](tFace& f) { f.extra2[2] = 1; }},
    };
    for (const Case& c : cases) {
        Scene s;
        AddMaterial(s.engine, "m0");
        AddMaterial(s.engine, "m1");
        tObject o = Strip("d", 4, 3);
        // The middle face is the one changed, so a field stored with the wrong face or a wrong
        // length would shift the word read for the last face.
        c.change(o.faces.items[1]);
        s.objects.AddObject(&o);
        const std::vector<ChunkView> parts = ObjectParts(Find(Top(Write(s)), kObject));
        const ChunkView desc = Find(parts, kFacesDesc);
        ASSERT_EQ(desc.payload.size(), 84u) << c.what;
        EXPECT_EQ(GetU32(&desc.payload[4]), c.bit) << c.what;
        const ChunkView data = Find(parts, kFaceData);
        // Each face has 3 index bytes and 4 of differs word. Face 1 starts at 7, its word is at 10
        // and its fields at 14, so face 2's word lies 4 bytes per stored word further, plus 3. For
        // "uv" that is 14 + 24 + 3 = 41.
        ASSERT_EQ(data.payload.size(), 3 * 7 + 4 * size_t(c.words)) << c.what;
        EXPECT_EQ(GetU32(&data.payload[3]), 0u) << c.what;
        EXPECT_EQ(GetU32(&data.payload[10]), c.bit) << c.what;
        EXPECT_EQ(GetU32(&data.payload[14 + 4 * size_t(c.words) + 3]), 0u) << c.what;
        RoundTrip(s);
    }
}

// Unlike faces, objects, vertices and materials have one differs word for the whole set: if a
// single one deviates, all of them store the field.
TEST_F(SceneCases, ObjectVertexAndMaterialDiffersBits) {
    Scene s;
    AddMaterial(s.engine, "m0");
    AddMaterial(s.engine, "m1");
    s.engine.materials.records[1].colorKey.high = 0x00FF00;
    tObject a = Strip("a", 3, 1), b = Strip("b", 3, 1), c = Strip("c", 3, 1);
    b.miscFlags[2] = 7;  // every object then stores misc value 2
    a.vertices.items[2].miscFlags[3] = 1;
    s.objects.AddObject(&a);
    s.objects.AddObject(&b);
    s.objects.AddObject(&c);
    const std::vector<ChunkView> top = Top(Write(s));
    EXPECT_EQ(GetU32(&Find(top, 0x101).payload[4]), 0x8u);
    for (int i = 0; i < 3; ++i) {
        const ChunkView object = Find(top, kObject, i);
        // An 8-byte chunk header and a one-letter name with its terminator; the object's misc word
        // follows directly.
        const size_t nameSize = 8 + 2;
        EXPECT_EQ(GetU32(&object.payload[nameSize]), i == 1 ? 7u : 0u);
    }
    // The 1 accounts for the misc word that stands between the object's name and its chunks.
    const ChunkView vertsDesc = Find(ObjectParts(Find(top, kObject), 1), 0x121);
    EXPECT_EQ(GetU32(&vertsDesc.payload[4]), 0x10u);
    // Each vertex grows from 24 to 28 bytes, although only the third vertex of "a" has the value.
    EXPECT_EQ(Find(ObjectParts(Find(top, kObject), 1), 0x122).payload.size(), 3 * 28u);

    const ChunkView materialDesc = Find(top, 0x160);
    // The colour key belongs to the 56-byte texture-and-blend block, so bit 0x2 is set and the
    // 68-byte colour block stays in the descriptor.
    EXPECT_EQ(GetU32(&materialDesc.payload[4]), 0x2u);
    EXPECT_EQ(Find(top, 0x161, 1).payload.size(), 8 + 3 + 56u);  // name, texture-and-blend block
    RoundTrip(s);

    // Materials that differ only in power store both colour blocks.
    Scene p;
    AddMaterial(p.engine, "m0");
    AddMaterial(p.engine, "m1");
    p.engine.materials.records[0].material.power = 10;
    const std::vector<ChunkView> ptop = Top(Write(p));
    EXPECT_EQ(GetU32(&Find(ptop, 0x160).payload[4]), 0x1u);
    EXPECT_EQ(Find(ptop, 0x161, 0).payload.size(), 8 + 3 + 68u);
}

TEST_F(SceneCases, TextureNamesFollowPrimaryReflectionBumpFourth) {
    Scene s;
    // The helper takes its names as primary, bump, reflection, fourth, while the file stores
    // primary, reflection, bump, fourth; the four distinct names would show a mix-up.
    AddMaterial(s.engine, "all", 1.0f, "p.png", "b.png", "r.png", "f.png");
    AddMaterial(s.engine, "bump", 1.0f, "", "b.png");
    const std::vector<ChunkView> top = Top(Write(s));
    std::vector<std::string> names;
    // The offset steps over the name chunk (8-byte header, "all" and its terminator) and the
    // 56-byte block, which is stored per material because the two differ in their textures.
    for (const ChunkView& c : Chunks(Find(top, 0x161, 0).payload, 8 + 4 + 56))
        names.emplace_back(reinterpret_cast<const char*>(c.payload.data()));
    EXPECT_EQ(names, (std::vector<std::string>{"p.png", "r.png", "b.png", "f.png"}));
    const std::vector<ChunkView> bump = Chunks(Find(top, 0x161, 1).payload, 8 + 5 + 56);
    // Empty slots write no name at all, so the slot a name belongs to has to come from the stored
    // indices, not from its position.
    ASSERT_EQ(bump.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(bump[0].payload.data()), "b.png");
    RoundTrip(s);
}

TEST_F(SceneCases, DisabledTextureSlotSurvivesAndFollowsTheReadersTextures) {
    Scene s;
    AddMaterial(s.engine, "m", 1.0f, "a.png", "", "b.png");
    tMaterialRecord& r = s.engine.materials.records[0];
    ASSERT_EQ(r.textureIndex[TS_REFLECTION], 1);
    // A disabled slot holds the complement of its index: ~1 is -2, which stays distinct from the
    // -1 of an empty slot.
    r.textureIndex[TS_REFLECTION] = ~1;  // the reflection map switched off
    const std::vector<uint8_t> file = Write(s);

    Scene back;
    // The texture already present takes index 0, so the file's a.png and b.png become 1 and 2 and
    // the disabled slot must turn from ~1 into ~2. A reader that shifted the stored number without
    // undoing the complement would miss this.
    back.engine.materials.textures.AddTexture("z.png");
    // Sets the budget to 0 beforehand, so the full amount found after the read can only come from
    // the read itself.
    back.engine.materials.textures.StartImageBudget(0);
    ASSERT_TRUE(ReadSceneBytes(file, back.Targets(), Context()).ok);
    // The file's textures get a budget of their own.
    EXPECT_EQ(back.engine.materials.textures.ImageBudgetLeft(), MAX_LOAD_TEXTURE_PIXELS);
    const tMaterialRecord& got = back.engine.materials.records[0];
    EXPECT_EQ(got.textureIndex[TS_PRIMARY], back.engine.materials.textures.FindTexture("a.png"));
    EXPECT_EQ(got.textureIndex[TS_REFLECTION], ~back.engine.materials.textures.FindTexture("b.png"));
    EXPECT_EQ(got.textureIndex[TS_REFLECTION], ~2);
    EXPECT_EQ(got.textureIndex[TS_BUMP], -1);
}

TEST_F(SceneCases, SplineStorage) {
    Scene s;
    for (int i = 0; i < 4; ++i) {
        tVertReference* sp = s.splines.CreateNewSpline();
        sp->AddVertex(tPOINT{float(i), 0, 0});
        sp->AddVertex(tPOINT{float(i), 1, 0});
        // Alternates open and closed splines, so the round trip checks the flag both ways.
        sp->closed = i % 2;
    }
    std::vector<ChunkView> top = Top(Write(s, OPT_SAVE_SPLINES));
    const ChunkView splines = Find(top, 0x140);
    ASSERT_FALSE(splines.payload.empty());
    EXPECT_EQ(GetU32(&splines.payload[0]), 5u);
    EXPECT_EQ(GetU32(&splines.payload[4]), 8u);
    // Eight points at 12 bytes, four records of 76 bytes with two 4-byte indices each, and the
    // closing record: 8 + 96 + 336 + 76 = 516.
    EXPECT_EQ(splines.payload.size(), 8 + 12 * 8 + 4 * (76 + 8) + 76u);
    EXPECT_EQ(CountOf(Top(Write(s)), 0x140), 0);  // not without the option
    RoundTrip(s, OPT_SAVE_SPLINES);

    Scene none;
    // With no splines the chunk is left out altogether, even with the option on, rather than
    // written with only its closing record.
    EXPECT_EQ(CountOf(Top(Write(none, OPT_SAVE_SPLINES)), 0x140), 0);

    // A flag counts only when it is exactly 1; the reader keeps R - 1 splines.
    Bytes p;
    // The smallest frame for a hand-made file: a material descriptor of 132 bytes and a mesh
    // descriptor of 28, both with a count of 0.
    p.chunk(0x160, Bytes{}.u32(0).u32(0).zeros(124)).chunk(0x101, Bytes{}.zeros(28));
    Bytes sp;
    // Three records mean two splines and the closing one. Both splines use index 0 of the single
    // shared point; the first has 2 as its closed flag and must read as open.
    sp.u32(3).u32(1).f32(1).f32(2).f32(3);
    sp.fixed("one", 64).u32(0).u32(2).u32(1).u32(0);
    sp.fixed("two", 64).u32(0).u32(1).u32(1).u32(0);
    sp.fixed("", 64).u32(0).u32(0).u32(0);
    p.chunk(0x140, sp);
    Scene back;
    ASSERT_TRUE(ReadSceneBytes(PlainFile(p), back.Targets(), Context(OPT_SAVE_SPLINES)).ok);
    ASSERT_EQ(back.splines.Count(), 2);
    EXPECT_FALSE(back.splines.GetSpline(0)->IsClosed());
    EXPECT_TRUE(back.splines.GetSpline(1)->IsClosed());
    EXPECT_STREQ(back.splines.GetSpline(1)->name, "two");
    // Without the option the chunk is passed over.
    Scene skipped;
    ASSERT_TRUE(ReadSceneBytes(PlainFile(p), skipped.Targets(), Context()).ok);
    EXPECT_EQ(skipped.splines.Count(), 0);
}

TEST_F(SceneCases, EmptyObjectsAndObjectsWithoutFaces) {
    Scene s;
    AddMaterial(s.engine, "m");
    tObject empty("empty");
    tObject bare = Strip("bare", 5, 0);
    s.objects.AddObject(&empty);
    s.objects.AddObject(&bare);
    const std::vector<ChunkView> top = Top(Write(s));
    for (int i = 0; i < 2; ++i) {
        const std::vector<ChunkView> parts = ObjectParts(Find(top, kObject, i));
        // The six parts are the name, the two vertex chunks, the two face chunks and the matrix;
        // they are present even when there is nothing to store.
        ASSERT_EQ(parts.size(), 6u);
        EXPECT_EQ(Find(parts, 0x122).payload.size(), i == 0 ? 0u : 5 * 24u);
        EXPECT_EQ(Find(parts, kFaceData).payload.size(), 0u);
        const ChunkView desc = Find(parts, kFacesDesc);
        EXPECT_EQ(GetU32(&desc.payload[0]), 0u);
        // With no face to take values from, the descriptor falls back to defaults: all ones for
        // the extra word at offset 56 and material 0 at offset 28.
        EXPECT_EQ(GetU32(&desc.payload[56]), 0xFFFFFFFFu);
        EXPECT_EQ(GetU32(&desc.payload[28]), 0u);
    }
    RoundTrip(s);
}

// A function pointer cannot be stored in a file, so a renderer is known by the number it returns
// when called with two nulls, here 42. Any other call gives 0.
DWORD Renderer42(tObject* o, qlmViewDescriptor* v) { return (!o && !v) ? 42 : 0; }
DWORD Builder5(tObject*) { return 0; }

// Writes three objects in programming mode and again in normal mode, then reads them with a
// catalog that turns the stored numbers back into function pointers. "custom" has its own
// functions, "plain" has nothing set, and "chrome" names only a preset.
TEST_F(SceneCases, RenderSettingsArePutBackThroughTheCatalog) {
    qlmVisualUpdatersDescriptor builder("solid 5");
    builder.id = 5;
    builder.kind = BK_SOLID;
    builder.create = &Builder5;
    qlmVisualRenderDescriptor renderer("glow");
    renderer.render = &Renderer42;
    renderer.kind = RK_3D;
    renderer.pass = 2;
    qlmRenderPresetDescriptor preset("chrome");
    preset.flags = 1;
    preset.visual.presetId = 9;
    preset.visual.render = &Renderer42;
    qlmVisualUpdatersDescriptor* builders[] = {&builder};
    qlmVisualRenderDescriptor* renders[] = {&renderer};
    qlmRenderPresetDescriptor* presets[] = {&preset};
    const tVisualCatalog catalog{builders, renders, presets};

    Scene s;
    AddMaterial(s.engine, "m");
    tObject custom = Strip("custom", 3, 1);
    custom.visual.presetId = 5;
    custom.visual.createBlocks = &Builder5;
    custom.visual.render = &Renderer42;
    tObject plain = Strip("plain", 3, 1);
    tObject chrome = Strip("chrome", 3, 1);
    chrome.visual.presetId = 9;
    s.objects.AddObject(&custom);
    s.objects.AddObject(&plain);
    s.objects.AddObject(&chrome);

    // Programming mode: every object carries its render words.
    tSceneFileContext programming = Context(0, MODE_PROGRAMMING);
    programming.catalog = &catalog;
    const std::vector<uint8_t> file = Write(s, programming);
    const std::vector<ChunkView> top = Top(file);
    const ChunkView render = Find(ObjectParts(Find(top, kObject, 0)), 0x113);
    ASSERT_EQ(render.payload.size(), 24u);
    // The first word is the preset id and the fifth the renderer's identity, 42.
    const uint32_t expected[6] = {5, 0, 1, 1, 42, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(GetU32(&render.payload[4 * size_t(i)]), expected[i]) << i;
    // Even the object without any settings has the chunk, which is what sets programming mode
    // apart from the normal write below.
    EXPECT_EQ(CountOf(ObjectParts(Find(top, kObject, 1)), 0x113), 1);

    // The mode matters for writing only: a normal context still applies the render words it finds.
    tSceneFileContext normal = Context();
    normal.catalog = &catalog;
    Scene back;
    ASSERT_TRUE(ReadSceneBytes(file, back.Targets(), normal).ok);
    const qlmVisualUpdaters& v = back.objects.objects[0].visual;
    EXPECT_EQ(v.presetId, 5u);
    EXPECT_EQ(v.createBlocks, &Builder5);
    EXPECT_EQ(v.render, &Renderer42);
    // The pass number is not among the six stored words; it comes from the renderer's descriptor
    // in the catalog.
    EXPECT_EQ(v.prePass, 2);
    EXPECT_EQ(v.renderWire, nullptr);  // identity 1 has no descriptor: the default
    EXPECT_EQ(back.objects.objects[1].visual.render, nullptr);

    // Outside programming mode: a preset id only where there is one.
    const std::vector<ChunkView> ntop = Top(Write(s, normal));
    EXPECT_EQ(CountOf(ObjectParts(Find(ntop, kObject, 1)), 0x113), 0);
    EXPECT_EQ(CountOf(ObjectParts(Find(ntop, kObject, 1)), 0x115), 0);
    const ChunkView presetChunk = Find(ObjectParts(Find(ntop, kObject, 2)), 0x115);
    ASSERT_EQ(presetChunk.payload.size(), 4u);
    EXPECT_EQ(GetU32(presetChunk.payload.data()), 9u);
    Scene withPreset;
    ASSERT_TRUE(ReadSceneBytes(Write(s, normal), withPreset.Targets(), normal).ok);
    const tObject& c = withPreset.objects.objects[2];
    // Only the id 9 was stored, so the function must have come from the catalog's preset.
    EXPECT_EQ(c.visual.render, &Renderer42);
    EXPECT_TRUE(c.HasFlag(AF_PRESET_EDITABLE));
    // A preset nobody offers leaves the defaults.
    Scene unknown;
    // The context here has no catalog set, so id 9 cannot be resolved and the object ends with id
    // 0 rather than keeping a number that leads nowhere.
    ASSERT_TRUE(ReadSceneBytes(Write(s, normal), unknown.Targets(), Context()).ok);
    EXPECT_EQ(unknown.objects.objects[2].visual.presetId, 0u);
}

// The file's materials are appended to the scene's, so with five present the file's 0, 1 and 2
// become 5, 6 and 7, and the faces must move along with them.
TEST_F(SceneCases, MergeShiftsFaceMaterialsPastTheScenesMaterials) {
    Scene file;
    AddMaterial(file.engine, "f0", 1.0f, "m.png");
    AddMaterial(file.engine, "f1");
    AddMaterial(file.engine, "f2");
    tObject o = Strip("merged", 5, 3);
    for (int i = 0; i < 3; ++i) o.faces.items[i].materialIndex = i;
    file.objects.AddObject(&o);
    const std::vector<uint8_t> bytes = Write(file);

    Scene scene;
    for (int i = 0; i < 5; ++i) AddMaterial(scene.engine, "s", 1.0f, i == 0 ? "m.png" : "");
    tObjectSet merged;
    // Objects go to a set of their own while the engine is the scene's, and the two null targets
    // leave those parts of the file without a destination.
    const tSceneTargets targets{&merged, nullptr, nullptr, &scene.engine};
    ASSERT_TRUE(ReadSceneBytes(bytes, targets, Context()).ok);
    ASSERT_EQ(merged.count, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(merged.objects[0].faces.items[i].materialIndex, 5 + i);
    EXPECT_EQ(scene.engine.materials.count(), 8);
    EXPECT_STREQ(scene.engine.materials.GetMaterialName(5), "f0");
    EXPECT_EQ(scene.engine.materials.textures.GetCount(), 1);  // m.png found again by name
    EXPECT_EQ(scene.engine.materials.records[5].textureIndex[TS_PRIMARY], 0);
}

// A face of material -1 has no material: merged, it keeps none rather than
// taking the scene's last material.
TEST_F(SceneCases, MergeLeavesAFaceWithoutMaterialWithoutOne) {
    Scene file;
    AddMaterial(file.engine, "f0");
    tObject o = Strip("merged", 4, 2);
    o.faces.items[0].materialIndex = -1;
    o.faces.items[1].materialIndex = 0;
    file.objects.AddObject(&o);
    const std::vector<uint8_t> bytes = Write(file);

    Scene scene;
    for (int i = 0; i < 3; ++i) AddMaterial(scene.engine, "s");
    tObjectSet merged;
    const tSceneTargets targets{&merged, nullptr, nullptr, &scene.engine};
    ASSERT_TRUE(ReadSceneBytes(bytes, targets, Context()).ok);
    ASSERT_EQ(merged.count, 1);
    // Adding the offset blindly would turn -1 into 2, the scene's last material; the other face
    // does shift, from 0 to 3.
    EXPECT_EQ(merged.objects[0].faces.items[0].materialIndex, -1);
    EXPECT_EQ(merged.objects[0].faces.items[1].materialIndex, 3);
    EXPECT_EQ(scene.engine.materials.count(), 4);
}

TEST_F(SceneCases, HeaderLengthOfTheWholeFileIsAccepted) {
    Scene s;
    AddMaterial(s.engine, "m");
    tObject o = Strip("o", 3, 1);
    s.objects.AddObject(&o);
    std::vector<uint8_t> file = Write(s);
    const uint32_t whole = uint32_t(file.size());
    // The length field starts at byte 8, little-endian, and normally counts the payload. Here it
    // is overwritten with a value 12 larger, the header included, and the reader has to cope with
    // fewer bytes than it announces.
    for (int i = 0; i < 4; ++i) file[8 + size_t(i)] = uint8_t(whole >> (8 * i));
    Scene back;
    ASSERT_TRUE(ReadSceneBytes(file, back.Targets(), Context()).ok);
    EXPECT_EQ(back.objects.count, 1);
}

// A scene payload always holds descriptor bytes that deflate shrinks, so
// the fallback to a plain file is seen on the payload compressor itself.
TEST_F(SceneCases, CompressionKeepsOnlyASmallerForm) {
    // A fixed seed gives the same noise on every run, so whether it can be compressed does not
    // change between runs.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(1 << 16);
    for (uint8_t& b : noise) b = uint8_t(random());
    std::vector<uint8_t> packed;
    EXPECT_FALSE(qlm::CompressPayload(noise, packed));
    // On refusal the output is left empty, so a caller cannot mistake a partial result for a
    // compressed payload.
    EXPECT_TRUE(packed.empty());

    std::vector<uint8_t> zeros(1 << 16, 0);
    ASSERT_TRUE(qlm::CompressPayload(zeros, packed));
    EXPECT_LT(packed.size(), zeros.size());
    qlm::tPayloadBytes back;
    EXPECT_EQ(qlm::InflatePayload(packed, zeros.size(), back), qlm::tInflateResult::ok);
    EXPECT_TRUE(std::ranges::equal(back, zeros));
    // A header length short of the stream gives that many bytes; one beyond
    // it gives what the stream holds; a cut stream what inflates before the
    // cut.  All are damaged, none reads past what inflating yields.
    EXPECT_EQ(qlm::InflatePayload(packed, zeros.size() - 1, back), qlm::tInflateResult::damaged);
    // Output stops at the announced length even though the stream holds one byte more, so the
    // header bounds what is produced.
    EXPECT_EQ(back.size(), zeros.size() - 1);
    EXPECT_EQ(qlm::InflatePayload(packed, zeros.size() + 1, back), qlm::tInflateResult::damaged);
    EXPECT_TRUE(std::ranges::equal(back, zeros));
    const std::vector<uint8_t> whole = packed;
    packed.resize(packed.size() / 2);
    EXPECT_EQ(qlm::InflatePayload(packed, zeros.size(), back), qlm::tInflateResult::damaged);
    EXPECT_GT(back.size(), 0u);
    EXPECT_LT(back.size(), zeros.size());
    // What was inflated before the cut is still correct data, so a damaged result can be used as
    // far as it goes.
    EXPECT_TRUE(std::equal(back.begin(), back.end(), zeros.begin()));
    // A single byte is not even a complete zlib header, so nothing can be inflated and the result
    // is unusable instead of damaged.
    packed.resize(1);
    EXPECT_EQ(qlm::InflatePayload(packed, zeros.size(), back), qlm::tInflateResult::unusable);
    packed = whole;

    // A large kept record of noise still gives a readable compressed file.
    Scene s;
    s.data.CreateRec("noise", 1, 2, noise.data(), DWORD(noise.size()));
    std::vector<uint8_t> file;
    ASSERT_TRUE(WriteSceneBytes(s.Targets(), Context(OPT_SAVE_UNRECOGNIZED | OPT_COMPRESS), file).ok);
    Scene read;
    ASSERT_TRUE(ReadSceneBytes(file, read.Targets(), Context(OPT_SAVE_UNRECOGNIZED)).ok);
    ASSERT_EQ(read.data.GetCount(), 1);
    EXPECT_EQ(read.data.GetRec(0)->GetSize(), noise.size());
}

// The payload deflated in blocks on worker threads is one zlib stream that
// plain uncompress reads, below and above the block size, about as small as
// compress2 makes it.
TEST_F(SceneCases, BlockCompressionIsOneStreamThatUncompressReads) {
    std::mt19937 random(11);
    const auto payload = [&random](size_t n) {
        std::vector<uint8_t> p(n);
        // Small random values on a slow step with a peak every 13th byte: compressible, but not
        // trivially. The largest sum is 15 + 6 + 100 = 121, so the cast loses nothing.
        for (size_t i = 0; i < n; ++i) p[i] = uint8_t(random() % 16 + (i / 1000) % 7 + (i % 13 == 0 ? 100 : 0));
        return p;
    };
    struct Case {
        size_t size;
        size_t block;
    };
    // The sizes cover a payload below one block, one exactly a block long, and several with a
    // short last block: 300000 bytes in blocks of 65536 make four full ones and 37856 left over. A
    // block size of 0 must also give a readable stream.
    const Case cases[] = {
        {20000, 65536}, {65536, 65536}, {300000, 65536}, {300001, 40000}, {3000000, qlm::kCompressBlockSize},
        {500000, 0}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> plain = payload(c.size);
        std::vector<uint8_t> packed;
        ASSERT_TRUE(qlm::CompressPayload(plain, packed, c.block)) << c.size;
        // These two bytes are the zlib header for the strongest compression level; there must be
        // one such header for the whole stream, not one per block.
        EXPECT_EQ(packed[0], 0x78);
        EXPECT_EQ(packed[1], 0xDA);
        // The spare byte lets a stream that is one byte too long succeed here and fail the
        // comparison below, where the difference is visible.
        std::vector<uint8_t> back(plain.size() + 1);
        uLongf got = uLongf(back.size());
        ASSERT_EQ(uncompress(back.data(), &got, packed.data(), uLong(packed.size())), Z_OK) << c.size;
        back.resize(got);
        EXPECT_EQ(back, plain) << c.size;

        std::vector<uint8_t> single(compressBound(uLong(plain.size())));
        uLongf size = uLongf(single.size());
        ASSERT_EQ(compress2(single.data(), &size, plain.data(), uLong(plain.size()), 9), Z_OK);
        // Splitting into blocks costs a little, so the result may exceed the single-pass size by 1
        // percent and 16 bytes, the constant mattering for small payloads.
        EXPECT_LE(double(packed.size()), double(size) * 1.01 + 16) << c.size;
    }
    // The chosen block gives every worker about four blocks, within the
    // window and the largest block.
    const Case chosen[] = {{1000, qlm::kMinCompressBlockSize},
                           {size_t(4) << 20, size_t(128) << 10},
                           {size_t(64) << 20, qlm::kCompressBlockSize}};
    for (const Case& c : chosen) EXPECT_EQ(qlm::CompressBlockSize(c.size, 8), c.block) << c.size;
    // With no worker count to divide by, the largest block is used.
    EXPECT_EQ(qlm::CompressBlockSize(size_t(4) << 20, 0), qlm::kCompressBlockSize);
}

// The pad byte of the texture-and-blend block goes through a read and a write.
TEST_F(SceneCases, MaterialPadByteIsKept) {
    Scene s;
    AddMaterial(s.engine, "a");
    AddMaterial(s.engine, "b", 0.5f);
    s.engine.materials.records[0].alpha.pad = 0x5A;
    s.engine.materials.records[1].alpha.pad = 0x5A;
    s.engine.materials.records[1].colorKey.high = 7;  // both blocks stored per material
    const std::vector<uint8_t> file = Write(s);
    const ChunkView desc = Find(Top(file), 0x160);
    ASSERT_EQ(desc.payload.size(), 132u);
    // Past two words and the 68-byte colour block, byte 47 is the last of the four single bytes in
    // the texture-and-blend block.
    EXPECT_EQ(desc.payload[8 + 68 + 47], 0x5A);
    Scene back;
    ASSERT_TRUE(ReadSceneBytes(file, back.Targets(), Context()).ok);
    ASSERT_EQ(back.engine.materials.count(), 2);
    EXPECT_EQ(back.engine.materials.records[0].alpha.pad, 0x5A);
    EXPECT_EQ(back.engine.materials.records[1].alpha.pad, 0x5A);
    // Writing the scene again must give an identical file, so no other byte is lost on the way
    // either.
    EXPECT_EQ(Write(back), file);
}

TEST_F(SceneCases, WriterRefusesFacesThatNameMissingVertices) {
    Scene s;
    AddMaterial(s.engine, "m");
    tObject o = Strip("o", 3, 1);
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range; the error has to
    // name it.
    o.faces.items[0].vertexIndex[2] = 3;
    s.objects.AddObject(&o);
    std::vector<uint8_t> file;
    tSceneFileResult r = WriteSceneBytes(s.Targets(), Context(), file);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("vertex 3"), std::string::npos);
}

// Faces naming materials the file does not hold: the file's materials are
// all that is made (no placeholder beyond them), the faces keep their
// indices, one message says how many faces and up to which material, and
// the scene is written back with the same faces.
TEST_F(SceneCases, FacesNamingMaterialsTheFileDoesNotHoldKeepTheirNumbersAndSaveBackAsTheyWere) {
    Scene s;
    AddMaterial(s.engine, "m");
    tObject o = Strip("o", 5, 3);
    o.faces.items[1].materialIndex = 6;
    o.faces.items[2].materialIndex = 2;
    s.objects.AddObject(&o);
    Scene none;  // no material at all
    tObject p = Strip("p", 3, 1);
    p.faces.items[0].materialIndex = 4;
    none.objects.AddObject(&p);

    // Covers two faces out of range with one material present, and one face out of range with
    // none, which also checks the singular and plural wording.
    for (Scene* scene : {&s, &none}) {
        std::vector<uint8_t> file;
        ASSERT_TRUE(WriteSceneBytes(scene->Targets(), Context(), file).ok);
        Scene back;
        AddMaterial(back.engine, "before");  // faces shift past it
        // Forgets earlier messages so that the count below belongs to this read alone.
        prompts.clear();
        ASSERT_TRUE(ReadSceneBytes(file, back.Targets(), Context()).ok);
        ASSERT_EQ(prompts.messages().size(), 1u);
        const std::string said = prompts.messages()[0].text;
        // The message uses the number from the file, 6, not the 7 it becomes after the shift past
        // the scene's own material.
        EXPECT_NE(said.find(scene == &s ? "2 faces name a material the file does not hold (up to material 6)"
                                        : "1 face names a material the file does not hold (up to material 4)"),
                  std::string::npos)
            << said;
        // The scene's one material plus the file's own; missing ones are not filled in.
        ASSERT_EQ(back.engine.materials.count(), 1 + scene->engine.materials.count());
        const tObject& read = back.objects.objects[0];
        const tObject& wrote = scene->objects.objects[0];
        for (int i = 0; i < wrote.faces.count; ++i)
            EXPECT_EQ(read.faces.items[i].materialIndex, wrote.faces.items[i].materialIndex + 1);

        // Read without a scene before it, the faces are written back byte
        // for byte.
        Scene again;
        ASSERT_TRUE(ReadSceneBytes(file, again.Targets(), Context()).ok);
        std::vector<uint8_t> rewritten;
        ASSERT_TRUE(WriteSceneBytes(again.Targets(), Context(), rewritten).ok);
        const std::vector<ChunkView> a = Chunks(file, 12), b = Chunks(rewritten, 12);
        const std::vector<ChunkView> pa = ObjectParts(Find(a, 0x110)), pb = ObjectParts(Find(b, 0x110));
        // Equal descriptors and face data show that the out-of-range indices survive a read and a
        // write unchanged.
        EXPECT_EQ(Find(pa, 0x131).payload, Find(pb, 0x131).payload);
        EXPECT_EQ(Find(pa, 0x132).payload, Find(pb, 0x132).payload);
    }
}

// A face of material 1000 in a file of two materials makes no material past
// the two; an index that the materials before it would push past the
// largest number is refused.
TEST_F(SceneCases, AFarFaceMaterialMakesNoMaterialsAndAnIndexPastTheLargestIsRefused) {
    struct Case {
        int index;
        int before;  // materials the scene holds before the read
        bool refused;
    };
    // INT_MAX is kept when nothing precedes it, but with one material before it the shifted index
    // would be INT_MAX + 1, which an int cannot hold.
    for (const Case c : {Case{1000, 0, false}, Case{4096, 0, false}, Case{INT_MAX, 0, false}, Case{INT_MAX, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.index) + " after " + std::to_string(c.before));
        Scene s;
        AddMaterial(s.engine, "a");
        AddMaterial(s.engine, "b");
        tObject o = Strip("o", 3, 1);
        o.faces.items[0].materialIndex = c.index;
        s.objects.AddObject(&o);
        std::vector<uint8_t> file;
        ASSERT_TRUE(WriteSceneBytes(s.Targets(), Context(), file).ok);
        Scene back;
        for (int m = 0; m < c.before; ++m) AddMaterial(back.engine, "before");
        prompts.clear();
        const tSceneFileResult r = ReadSceneBytes(file, back.Targets(), Context());
        // Both outcomes say exactly one thing: a warning when the file is accepted, the error
        // itself when it is refused.
        ASSERT_EQ(prompts.messages().size(), 1u);
        if (!c.refused) {
            EXPECT_TRUE(r.ok);
            EXPECT_EQ(back.engine.materials.count(), 2);
            ASSERT_EQ(back.objects.count, 1);
            EXPECT_EQ(back.objects.objects[0].faces.items[0].materialIndex, c.index);
        } else {
            EXPECT_TRUE(r.refused);
            EXPECT_EQ(prompts.messages()[0].text, r.error);
            // A refused read must leave the scene as it was, with no materials or objects from the
            // file.
            EXPECT_EQ(back.engine.materials.count(), c.before);
            EXPECT_EQ(back.objects.count, 0);
        }
    }
}

// ---- plug-in chunks ----

// Writes the bytes of its record as they are (whole chunks or not).
DWORD FakeWrite(tProcParams* p) {
    // When writing, the instance is the whole FakePlugins list, as the test sets it in the
    // context, and the list's writing pointer tells whose turn it is. FakeRead gets the single
    // plug-in instead.
    auto* fake = static_cast<FakePlugins*>(p->pluginInstance);
    FakePlugins::Plugin& me = *fake->writing;
    me.seen.push_back(*p);
    p->file->Write(me.bytes.data(), me.bytes.size());
    return 0;
}

// Takes chunks of its id: reads readBytes (all when 0) and reports that
// count plus reportDelta.
DWORD FakeRead(tProcParams* p) {
    auto& me = *static_cast<FakePlugins::Plugin*>(p->pluginInstance);
    me.offeredIds.push_back(DWORD(p->intArg));
    me.seen.push_back(*p);
    // Returning 0 means the chunk is not taken, so it can be offered to the next plug-in. The
    // offer has been recorded by then, which lets a test check who was asked and in what order.
    if (DWORD(p->intArg) != me.chunkId) return 0;
    const size_t want = me.readBytes ? me.readBytes : size_t(p->chunkSize);
    me.bytes.resize(want);
    const size_t got = p->file->Read(me.bytes.data(), want);
    // The delta is added in a signed type, so a test can make the plug-in report fewer bytes than
    // it read as well as more.
    return DWORD(long(got) + me.reportDelta);
}

Bytes PluginChunk(uint32_t id, std::vector<uint8_t> payload) {
    Bytes c, p;
    p.b = std::move(payload);
    return c.chunk(id, p);
}

TEST_F(SceneCases, PluginChunksAreWrittenAfterTheProgramsAndOfferedInLoadOrder) {
    FakePlugins plugins;
    plugins.plugins.resize(3);
    auto& lights = plugins.plugins[0];
    lights.write = &FakeWrite;
    lights.read = &FakeRead;
    lights.chunkId = 0x1030;
    lights.bytes = PluginChunk(0x1030, {1, 2, 3, 4, 5}).b;
    auto& broken = plugins.plugins[1];  // a tail that is no whole chunk, and a program id
    broken.write = &FakeWrite;
    // Three pieces follow each other: a chunk with the program's own id 0x110, a proper chunk
    // 0x8020, and a header announcing more than the single byte behind it. Only the middle one may
    // reach the file.
    broken.bytes = PluginChunk(0x110, {9}).add(PluginChunk(0x8020, {7, 7})).u32(0x8021).u32(50).u8(1).b;
    auto& links = plugins.plugins[2];
    links.write = &FakeWrite;
    links.read = &FakeRead;
    links.chunkId = 0x8020;

    Scene s;
    AddMaterial(s.engine, "m");
    tSceneFileContext c = Context();
    c.plugins = &plugins;
    c.params.pluginInstance = &plugins;
    std::vector<uint8_t> file;
    const tSceneFileResult w = WriteSceneBytes(s.Targets(), c, file);
    ASSERT_TRUE(w.ok);
    ASSERT_EQ(w.notes.size(), 1u);
    const std::vector<ChunkView> top = Top(file);
    // Three chunks of the program for one material and no objects, then one from each of the first
    // two plug-ins; the third had no bytes to write.
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[3].id, 0x1030u);
    EXPECT_EQ(top[4].id, 0x8020u);
    ASSERT_EQ(lights.seen.size(), 1u);
    EXPECT_EQ(lights.seen[0].engine, &s.engine);
    EXPECT_EQ(lights.seen[0].objectSet, &s.objects);
    EXPECT_EQ(lights.seen[0].undoStack, nullptr);
    EXPECT_EQ(lights.seen[0].keyFlags, nullptr);
    // Each plug-in that was acquired must be released again, including the one whose output was
    // partly dropped.
    for (const auto& p : plugins.plugins) EXPECT_EQ(p.acquired, p.released);

    // Reading: each chunk goes to the first plug-in that takes it.
    for (auto& p : plugins.plugins) p.seen.clear();
    // The recorded bytes are emptied so that what they hold afterwards can only come from reading.
    lights.bytes.clear();
    links.bytes.clear();
    Scene back;
    tSceneFileContext rc = Context();
    rc.plugins = &plugins;
    const tSceneFileResult r = ReadSceneBytes(file, back.Targets(), rc);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(lights.bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(links.bytes, (std::vector<uint8_t>{7, 7}));
    // The first plug-in is asked about both chunks and declines the second; the last one never
    // sees 0x1030, because it was already taken. The middle one has no read function.
    EXPECT_EQ(lights.offeredIds, (std::vector<DWORD>{0x1030, 0x8020}));
    EXPECT_EQ(links.offeredIds, (std::vector<DWORD>{0x8020}));
    ASSERT_EQ(lights.seen.size(), 2u);
    EXPECT_EQ(lights.seen[0].chunkSize, 5);
    EXPECT_EQ(lights.seen[0].pluginInstance, &lights);
    EXPECT_EQ(lights.seen[0].objectSet, &back.objects);
    for (const auto& p : plugins.plugins) EXPECT_EQ(p.acquired, p.released);
}

TEST_F(SceneCases, ChunksNobodyTakesAreSkippedSilently) {
    Bytes p;
    // The unknown chunk stands before the mesh descriptor and the object, so finding "late" proves
    // the reader stepped over exactly its length. The object has nothing but a name and loads all
    // the same.
    p.chunk(0x160, Bytes{}.zeros(132)).add(PluginChunk(0x7777, {1, 2, 3}));
    p.chunk(0x101, Bytes{}.u32(1).zeros(24)).chunk(0x110, Bytes{}.name(0x102, "late"));
    Scene back;
    const tSceneFileResult r = ReadSceneBytes(PlainFile(p), back.Targets(), Context());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(prompts.messages().empty());
    ASSERT_EQ(back.objects.count, 1);
    EXPECT_STREQ(back.objects.objects[0].name, "late");
}

// The main frame's four views, as a test double.
struct FakeLayout : tViewLayout {
    qlmViewDescriptor views[4] = {};
    int applied = 0;
    bool GetLayout(qlmViewDescriptor (&out)[4]) override {
        std::memcpy(out, views, sizeof(views));
        return true;
    }
    void SetLayout(const qlmViewDescriptor (&in)[4]) override {
        std::memcpy(views, in, sizeof(views));
        ++applied;
    }
};

TEST_F(SceneCases, ViewsLayoutIsStoredWholeWhenAsked) {
    FakeLayout layout;
    for (int i = 0; i < 4; ++i) {
        std::snprintf(layout.views[i].caption, sizeof(layout.views[i].caption), "View %d", i);
        // Gives each view its own caption, mode, width and field of view, so views stored in the
        // wrong order would not compare equal.
        layout.views[i].viewMode = VM_TOP + i;
        layout.views[i].rect = {0, 0, 100 + i, 50};
        layout.views[i].engineState.fieldOfView = 30.0f + float(i);
    }
    Scene s;
    tSceneFileContext c = Context(OPT_SAVE_VIEWS);
    c.views = &layout;
    const std::vector<uint8_t> file = Write(s, c);
    const std::vector<ChunkView> top = Top(file);
    // The layout comes before everything else in the payload: four views of 152 bytes, 608 in all,
    // stored as they lie in memory.
    ASSERT_EQ(top[0].id, 0x203u);
    ASSERT_EQ(top[0].payload.size(), 608u);
    EXPECT_EQ(std::memcmp(top[0].payload.data(), layout.views, 608), 0);
    EXPECT_EQ(CountOf(Top(Write(s, Context())), 0x203), 0);

    FakeLayout other;
    tSceneFileContext off = Context();
    off.views = &other;
    Scene back;
    ASSERT_TRUE(ReadSceneBytes(file, back.Targets(), off).ok);
    // The chunk is in the file and a layout is supplied, but without the option the reader leaves
    // the views alone.
    EXPECT_EQ(other.applied, 0);
    off.options = OPT_SAVE_VIEWS;
    ASSERT_TRUE(ReadSceneBytes(file, back.Targets(), off).ok);
    EXPECT_EQ(other.applied, 1);
    EXPECT_EQ(std::memcmp(other.views, layout.views, sizeof(layout.views)), 0);
}

// The plug-in manager's records, with a real plug-in that loads
// dynamically: its entries are looked up in each freshly loaded module.
TEST_F(SceneCases, PluginRecordsOfTheManagerKeepTheirChunks) {
    const std::string path = std::string(QUILLON_BIN_DIR) + "/../fixtures/chunkplugin/chunkplugin.qlp";
    sPlugin tools;
    tools.supports = SUP_TOOLS;
    sPlugin chunks;
    chunks.SetPath(path.c_str());
    chunks.supports = SUP_CHUNKS;
    chunks.dynamic = 1;
    // Built from pointers to both records, but only the one that supports chunks is counted; the
    // module checks below look at that same record.
    tPluginRecordChunks records({&tools, &chunks});
    ASSERT_EQ(records.Count(), 1u);

    Scene s;
    AddMaterial(s.engine, "m");
    tObject a = Strip("a", 3, 1), b = Strip("b", 3, 1);
    s.objects.AddObject(&a);
    s.objects.AddObject(&b);
    tSceneFileContext c = Context();
    c.plugins = &records;
    const std::vector<uint8_t> file = Write(s, c);
    EXPECT_EQ(chunks.module, nullptr);  // unloaded again
    // This chunk comes from the loaded plug-in's own code, so finding it shows the write entry was
    // looked up and called.
    const ChunkView mine = Find(Top(file), 0x1001);
    ASSERT_EQ(mine.payload.size(), 12u);
    EXPECT_EQ(GetU32(mine.payload.data()), 2u);

    Scene back;
    const tSceneFileResult r = ReadSceneBytes(file, back.Targets(), c);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.messages.empty());
    ASSERT_EQ(back.objects.count, 2);
    // The object was written as "a"; the new name shows that the plug-in's read entry ran and
    // could reach the objects already loaded.
    EXPECT_STREQ(back.objects.objects[0].name, "fixture 2");
    EXPECT_EQ(chunks.module, nullptr);
}

}  // namespace
