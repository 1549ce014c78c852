// Damaged scene files: a refused one shows its message and leaves the scene
// as it was; a damaged one opens with the elements read whole before the
// damage; every prefix of a valid file does one or the other; random
// mutations of a valid file never crash the reader.
#include <gtest/gtest.h>
#include <functional>
#include <random>
#include "core/scenefile/compression.h"
#include "scene_fixtures.h"

using namespace fx;

namespace {

constexpr DWORD kAll = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED;
const std::string kCorrupted = "Corrupted File. Reading aborted!";
const std::string kMismatch = "Error: Chunk size and actually contaied data size mismatch.";
const std::string kWithErrors = "The File is corrupted or written with errors.\nThe program will try to read it anyway";
const std::string kNoMaterialForOneFace =
    "Not all of the file was read:\n1 face names a material the file does not hold (up to material 0): no material "
    "was made for it, and it keeps its material number.";

// A scene using every chunk kind the program reads.
void BuildRich(Scene& s) {
    s.engine.materials.textures.AddPath("maps");
    AddMaterial(s.engine, "body", 1.0f, "body.png", "", "env.png");
    AddMaterial(s.engine, "glass", 0.5f);
    tObject a = Strip("car", 6, 4);
    a.faces.items[1].materialIndex = 1;
    a.faces.items[2].u[1] = 0.5f;
    a.vertices.items[3].Select();
    tObject b = Strip("wheel", 3, 1);
    b.miscFlags[1] = 4;
    s.objects.AddObject(&a);
    s.objects.AddObject(&b);
    tVertReference* sp = s.splines.CreateNewSpline();
    sp->AddVertex(tPOINT{1, 2, 3});
    sp->AddVertex(tPOINT{3, 2, 1});
    const uint8_t kept[5] = {5, 4, 3, 2, 1};
    s.data.CreateRec("kept", 1, 2, kept, 5);
}

// The scene a damaged file is read into: already holding something, so
// that "unchanged" means more than "empty".
void BuildExisting(Scene& s) {
    AddMaterial(s.engine, "existing", 1.0f, "old.png");
    tObject o = Strip("existing", 4, 2);
    s.objects.AddObject(&o);
    s.splines.CreateNewSpline()->AddVertex(tPOINT{0, 0, 1});
}

Bytes Descs(uint32_t objects) {
    Bytes p;
    p.chunk(0x160, Bytes{}.zeros(132));
    p.chunk(0x101, Bytes{}.u32(objects).zeros(24));
    return p;
}

// An object of 3 vertices and one face whose corners are a, b, c.
Bytes TriangleObject(uint8_t a, uint8_t b, uint8_t c) {
    Bytes verts;
    for (int i = 0; i < 3; ++i) verts.f32(float(i)).f32(0).f32(0).f32(0).f32(0).f32(1);
    Bytes facesDesc;
    facesDesc.u32(1).zeros(52).u32(0xFFFFFFFF).zeros(24);
    Bytes o;
    o.name(0x102, "t").chunk(0x121, Bytes{}.u32(3).zeros(24)).chunk(0x122, verts);
    o.chunk(0x131, facesDesc).chunk(0x132, Bytes{}.u8(a).u8(b).u8(c).u32(0));
    return o;
}

class SceneCorrupt : public ::testing::Test {
protected:
    void SetUp() override {
        BuildExisting(target);
        before = Snapshot(target);
    }
    // Reads and checks the file was refused with `message` (NULL: any one
    // message) and nothing reached the scene.
    void ExpectRefused(const std::vector<uint8_t>& file, const char* message, const std::string& what,
                       const tSceneFileContext& context = Context(kAll)) {
        prompts.clear();
        const tSceneFileResult r = ReadSceneBytes(file, target.Targets(), context);
        EXPECT_FALSE(r.ok) << what;
        ASSERT_EQ(prompts.messages().size(), 1u) << what;
        if (message) {
            EXPECT_EQ(prompts.messages()[0].text, message) << what;
        }
        EXPECT_EQ(r.error, prompts.messages()[0].text) << what;
        EXPECT_EQ(Snapshot(target), before) << what;
    }

    // Reads a damaged file that is not refused: it shows `messages` and the
    // scene it gives passes `check`.
    void ExpectOpened(const std::vector<uint8_t>& file, const std::vector<std::string>& messages, bool whole,
                      const std::function<void(Scene&)>& check, const std::string& what) {
        prompts.clear();
        Scene into;
        BuildExisting(into);
        const tSceneFileResult r = ReadSceneBytes(file, into.Targets(), Context(kAll));
        EXPECT_FALSE(r.refused) << what;
        EXPECT_EQ(r.ok, whole) << what;
        EXPECT_EQ(r.messages, messages) << what;
        check(into);
    }

    platform::ScriptedBackend prompts;
    platform::BackendScope scope{&prompts};
    Scene target;
    std::vector<uint8_t> before;
};

// A compressed file around a payload, the header giving `length`.
std::vector<uint8_t> PackedFile(const Bytes& payload, uint32_t length) {
    std::vector<uint8_t> packed;
    EXPECT_TRUE(qlm::CompressPayload(payload.b, packed));
    Bytes f;
    f.raw("QLMM").u32(0x3701).u32(length);
    f.b.insert(f.b.end(), packed.begin(), packed.end());
    return f.b;
}

TEST_F(SceneCorrupt, DamagedFilesAreRefusedWithTheirMessage) {
    std::vector<uint8_t> shortLength = PlainFile(Descs(0));
    shortLength.push_back(1);  // the header claims less than the file holds
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* message;
    };
    const Case cases[] = {
        {"not a scene file", {'Q', 'L', 'M', 'X', 0, 0x37, 0, 0, 0, 0, 0, 0}, "Not a QLM file!"},
        {"truncated header", {'Q', 'L', 'M', 'M', 0, 0x37}, "Invalid file format: file size mismatch!"},
        {"length short of the file", shortLength, "Invalid file format: file size mismatch!"},
        {"more objects than the bytes can hold", PlainFile(Descs(1000)), kCorrupted.c_str()},
        {"vertex count beyond the object",
         PlainFile(Descs(1).chunk(0x110, Bytes{}.name(0x102, "v").chunk(0x121, Bytes{}.u32(1000000).zeros(24)))),
         kCorrupted.c_str()},
        {"face count beyond the object",
         PlainFile(Descs(1).chunk(0x110, Bytes{}.name(0x102, "f").chunk(0x131, Bytes{}.u32(1000000).zeros(80)))),
         kCorrupted.c_str()},
        {"compressed stream that does not inflate",
         {'Q', 'L', 'M', 'M', 0x01, 0x37, 0, 0, 40, 0, 0, 0, 0x78, 0xDA, 1, 2, 3, 4},
         kCorrupted.c_str()},
        {"compressed length below the stored bytes", PackedFile(Descs(0), 1),
         "Invalid file format: file size mismatch!"},
        {"compressed length no stream can reach",
         {'Q', 'L', 'M', 'M', 0x01, 0x37, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x78, 0xDA},
         "Invalid file format: file size mismatch!"},
    };
    for (const Case& c : cases) ExpectRefused(c.file, c.message, c.what);
}

// A file from which nothing can be read (a header alone, a payload of
// zeros, plain or packed) is refused with a message: it never stands in for
// the scene the user has.
TEST_F(SceneCorrupt, AFileOfNoChunkAnyoneReadsIsRefused) {
    const char* nothing = "The file holds nothing that can be read.";
    const Bytes zeros = Bytes{}.zeros(4096);
    ExpectRefused(PlainFile(Bytes{}), nothing, "header alone");
    ExpectRefused(PlainFile(zeros), nothing, "payload of zeros");
    ExpectRefused(PackedFile(zeros, 4096), nothing, "packed payload of zeros");
    ExpectRefused(PlainFile(Bytes{}.u32(0x1030).u32(0)), nothing, "an empty chunk of no kind the program reads");
}

// Object chunks the file holds beyond the count it declares, and one that
// holds nothing: the objects read stand as the reader's rules make them,
// and one message says what was not read.
TEST_F(SceneCorrupt, ObjectsLeftOutOrEmptyAreNamedInOneMessage) {
    const std::string beyond = "Not all of the file was read:\n2 objects beyond the 1 the file declares were not read.";
    ExpectOpened(
        PlainFile(Descs(1)
                      .chunk(0x110, TriangleObject(0, 1, 2))
                      .chunk(0x110, TriangleObject(0, 1, 2))
                      .chunk(0x110, TriangleObject(0, 1, 2))),
        {beyond + kNoMaterialForOneFace.substr(kNoMaterialForOneFace.find('\n'))}, true,
        [](Scene& s) {
            ASSERT_EQ(s.objects.count, 1);
            EXPECT_EQ(s.objects.objects[0].faces.count, 1);
        },
        "lowered meshes count");
    // The size word of the last object is 0: its sub-chunks follow at the
    // top level, where nobody reads them.
    const std::string empty =
        "Not all of the file was read:\n1 object chunk holds nothing (the first is object 2): it opens as an empty "
        "object, without name, vertices or faces.";
    Bytes file = Descs(2).chunk(0x110, TriangleObject(0, 1, 2));
    file.u32(0x110).u32(0).add(TriangleObject(0, 1, 2));
    ExpectOpened(
        PlainFile(file), {empty + kNoMaterialForOneFace.substr(kNoMaterialForOneFace.find('\n'))}, true,
        [](Scene& s) {
            ASSERT_EQ(s.objects.count, 2);
            EXPECT_STREQ(s.objects.objects[0].name, "t");
            EXPECT_EQ(s.objects.objects[1].faces.count, 0);
        },
        "object chunk of size 0");
}

// Damage that is read around: the messages of each, what the scene then holds.
TEST_F(SceneCorrupt, DamagedFilesOpenWithWhatWasReadWhole) {
    std::vector<uint8_t> longFile = PlainFile(Descs(0));
    longFile[8] += 4;  // header claims more than the file holds
    const auto noObjects = [](Scene& s) { EXPECT_EQ(s.objects.count, 0); };
    const auto untouched = [this](Scene& s) { EXPECT_EQ(Snapshot(s), before); };

    ExpectOpened(longFile, {kWithErrors}, true, noObjects, "length beyond the file");
    ExpectOpened(PlainFile(Descs(0).add(Bytes{}.u32(0x1030).u32(10).u8(1))), {kCorrupted}, true, noObjects,
                 "truncated chunk");
    ExpectOpened(
        PlainFile(Descs(0).add(Bytes{}.u32(0x150).u32(0xFFFFFFF0).raw("x"))), {kCorrupted}, true,
        [](Scene& s) { EXPECT_EQ(s.engine.materials.textures.GetPathCount(), 0); },  // nothing of it taken
        "oversized chunk");
    ExpectOpened(PlainFile(Descs(0).u8(1).u8(2)), {}, true, noObjects, "trailing bytes");
    ExpectOpened(PlainFile(Bytes{}.chunk(0x110, TriangleObject(0, 1, 2)).add(Descs(1))),
                 {"Error: OBJECT chunk prior MESHES_DESC. Reading aborted"}, false, untouched,
                 "object chunk before the meshes descriptor");
    ExpectOpened(PlainFile(Bytes{}.chunk(0x161, Bytes{}.name(0x102, "m")).add(Descs(0))),
                 {"Error: MATERIAL chunk prior MATERIAL_DESC. Reading aborted"}, false, untouched,
                 "material chunk before its descriptor");
    // Read after a whole first object, the stop keeps it.
    ExpectOpened(
        PlainFile(Bytes{}
                      .chunk(0x101, Bytes{}.u32(2).zeros(24))
                      .chunk(0x110, TriangleObject(0, 1, 2))
                      .chunk(0x161, Bytes{}.name(0x102, "m"))
                      .add(Descs(0))),
        {"Error: MATERIAL chunk prior MATERIAL_DESC. Reading aborted", kNoMaterialForOneFace}, false,
        [](Scene& s) {
            ASSERT_EQ(s.objects.count, 1);
            EXPECT_EQ(s.objects.objects[0].faces.count, 1);
        },
        "stop after an object");
    ExpectOpened(
        PlainFile(Descs(1).chunk(0x110, TriangleObject(0, 1, 3))), {kWithErrors}, true,
        [](Scene& s) {
            ASSERT_EQ(s.objects.count, 1);
            EXPECT_EQ(s.objects.objects[0].vertices.count, 3);
            EXPECT_EQ(s.objects.objects[0].faces.count, 0);  // dropped, not kept past its vertices
        },
        "face corner out of range");
    ExpectOpened(
        PlainFile(Descs(1).chunk(0x110, TriangleObject(0, 1, 2))), {kNoMaterialForOneFace}, true,
        [](Scene& s) {
            ASSERT_EQ(s.engine.materials.count(), 1);  // the existing one: the file declares none
            EXPECT_EQ(s.objects.objects[0].faces.items[0].materialIndex, 1);
        },
        "face material beyond the file's materials");
    // A sub-chunk reaching past its object: the object keeps what came
    // before it, both messages are shown, and the next object is read.
    Bytes overrun = TriangleObject(0, 1, 2);
    overrun.u32(0x114).u32(64).zeros(8);
    ExpectOpened(
        PlainFile(Descs(2).chunk(0x110, overrun).chunk(0x110, TriangleObject(0, 1, 2))),
        {kCorrupted, kMismatch,
         "Not all of the file was read:\n2 faces name a material the file does not hold (up to material 0): no "
         "material was made for them, and they keep their material numbers."},
        true,
        [](Scene& s) {
            ASSERT_EQ(s.objects.count, 2);
            EXPECT_EQ(s.objects.objects[0].vertices.count, 3);
            EXPECT_EQ(s.objects.objects[0].faces.count, 1);
            EXPECT_EQ(s.objects.objects[1].faces.count, 1);
        },
        "sub-chunk beyond its object");
}

// A three-object file cut inside its second object opens with the first;
// cut inside its second material, with the first material.  The bytes read
// are never changed.
TEST_F(SceneCorrupt, CutFilesOpenWithTheElementsBeforeTheCut) {
    Scene s;
    AddMaterial(s.engine, "red", 1.0f, "red.png");
    AddMaterial(s.engine, "green", 0.5f, "green.png");
    AddMaterial(s.engine, "blue", 0.25f);
    for (const char* name : {"first", "second", "third"}) {
        tObject o = Strip(name, 5, 3);
        s.objects.AddObject(&o);
    }
    std::vector<uint8_t> file;
    ASSERT_TRUE(WriteSceneBytes(s.Targets(), Context(), file).ok);
    const std::vector<ChunkView> top = Chunks(file, 12);
    // Where the chunks begin in the file.
    std::vector<size_t> at;
    for (size_t p = 12, i = 0; i < top.size(); ++i) {
        at.push_back(p);
        p += 8 + top[i].payload.size();
    }
    const auto indexOf = [&](uint32_t id, int n) {
        for (size_t i = 0; i < top.size(); ++i)
            if (top[i].id == id && n-- == 0) return i;
        return top.size();
    };

    const size_t second = indexOf(0x110, 1);
    std::vector<uint8_t> cut(file.begin(), file.begin() + long(at[second] + 40));
    const std::vector<uint8_t> kept = cut;
    Scene back;
    prompts.clear();
    tSceneFileResult r = ReadSceneBytes(cut, back.Targets(), Context());
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(r.messages, (std::vector<std::string>{kWithErrors, kCorrupted}));
    ASSERT_EQ(back.objects.count, 1);
    EXPECT_STREQ(back.objects.objects[0].name, "first");
    EXPECT_EQ(back.objects.objects[0].faces.count, 3);
    EXPECT_EQ(back.engine.materials.count(), 3);
    EXPECT_EQ(cut, kept);

    const size_t material = indexOf(0x161, 1);
    cut.assign(file.begin(), file.begin() + long(at[material] + 20));
    Scene partial;
    prompts.clear();
    r = ReadSceneBytes(cut, partial.Targets(), Context());
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(r.messages, (std::vector<std::string>{kWithErrors, kCorrupted}));
    ASSERT_EQ(partial.engine.materials.count(), 1);
    EXPECT_STREQ(partial.engine.materials.records[0].name, "red");
    EXPECT_EQ(partial.objects.count, 0);

    // Compressed and cut, it opens with the objects that inflate whole.
    std::vector<uint8_t> packed;
    ASSERT_TRUE(WriteSceneBytes(s.Targets(), Context(OPT_COMPRESS), packed).ok);
    packed.resize(packed.size() - 10);
    Scene inflated;
    prompts.clear();
    r = ReadSceneBytes(packed, inflated.Targets(), Context());
    EXPECT_FALSE(r.refused);
    ASSERT_FALSE(r.messages.empty());
    EXPECT_EQ(r.messages[0], kWithErrors);
    EXPECT_LE(inflated.objects.count, 3);
    for (int i = 0; i < inflated.objects.count; ++i) EXPECT_EQ(inflated.objects.objects[i].faces.count, 3);
}

// A compressed payload of many inflating steps is read as it inflates:
// whole, cut inside its tables or claiming more bytes than it holds, it gives
// the scene and the messages that the plain file of the bytes it inflates to
// gives (its header keeping the compressed file's length).
TEST_F(SceneCorrupt, CompressedFilesReadAsTheyInflateGiveThePlainReading) {
    Scene s;
    AddMaterial(s.engine, "red");
    for (const char* name : {"first", "second", "third"}) {
        tObject o = Strip(name, 60000, 60000);
        s.objects.AddObject(&o);
    }
    std::vector<uint8_t> packed;
    ASSERT_TRUE(WriteSceneBytes(s.Targets(), Context(OPT_COMPRESS), packed).ok);
    const uint32_t length = GetU32(packed.data() + 8);
    ASSERT_GT(length, uint32_t(4) << 20);
    const auto plainOf = [](const std::vector<uint8_t>& file) {
        const uint32_t claimed = GetU32(file.data() + 8);
        qlm::tPayloadBytes payload;
        qlm::InflatePayload(std::span<const uint8_t>(file).subspan(12), claimed, payload);
        Bytes f;
        f.raw("QLMM").u32(0x3700).u32(claimed);
        f.b.insert(f.b.end(), payload.begin(), payload.end());
        return f.b;
    };
    std::vector<uint8_t> cut(packed.begin(), packed.begin() + long(packed.size() * 3 / 5));
    std::vector<uint8_t> claimsMore = packed;
    for (int i = 0; i < 4; ++i) claimsMore[8 + size_t(i)] = uint8_t((length + 1) >> (8 * i));
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
        {packed, "whole"}, {cut, "cut inside the tables"}, {claimsMore, "header claiming a byte more"}};
    for (const auto& [file, what] : cases) {
        Scene fromPacked, fromPlain;
        const tSceneFileResult a = ReadSceneBytes(file, fromPacked.Targets(), Context());
        const tSceneFileResult b = ReadSceneBytes(plainOf(file), fromPlain.Targets(), Context());
        EXPECT_EQ(a.ok, b.ok) << what;
        EXPECT_EQ(a.refused, b.refused) << what;
        EXPECT_EQ(a.messages, b.messages) << what;
        EXPECT_EQ(Snapshot(fromPacked), Snapshot(fromPlain)) << what;
    }
    Scene whole;
    ASSERT_TRUE(ReadSceneBytes(packed, whole.Targets(), Context()).ok);
    EXPECT_EQ(Snapshot(whole), Snapshot(s));
}

// A compressed payload whose chunks run far beyond what is inflated ahead of
// the parse (a chunk the program skips, a plug-in's chunk it keeps, and the
// objects after them) is read whole, as its plain file is.
TEST_F(SceneCorrupt, CompressedFilesWithLongChunksReadWhole) {
    FakePlugins plugins;  // none: their chunks are kept and offered to no one
    tSceneFileContext withPlugins = Context(kAll);
    withPlugins.plugins = &plugins;
    const size_t longChunk = size_t(24) << 20;
    Bytes payload = Descs(2);
    payload.chunk(0x7001, Bytes{}.zeros(longChunk));
    payload.chunk(0x110, TriangleObject(0, 1, 2));
    payload.chunk(0x7002, Bytes{}.zeros(longChunk));
    payload.chunk(0x110, TriangleObject(2, 1, 0));
    const std::vector<uint8_t> packed = PackedFile(payload, uint32_t(payload.b.size()));
    Bytes plain;
    plain.raw("QLMM").u32(0x3700).u32(uint32_t(payload.b.size()));
    plain.b.insert(plain.b.end(), payload.b.begin(), payload.b.end());
    for (const tSceneFileContext& context : {Context(kAll), withPlugins}) {
        Scene fromPacked, fromPlain;
        const tSceneFileResult a = ReadSceneBytes(packed, fromPacked.Targets(), context);
        const tSceneFileResult b = ReadSceneBytes(plain.b, fromPlain.Targets(), context);
        EXPECT_TRUE(a.ok);
        EXPECT_EQ(a.messages, b.messages);
        ASSERT_EQ(fromPacked.objects.count, 2);
        EXPECT_EQ(fromPacked.objects.objects[1].faces.items[0].vertexIndex[0], 2);
        EXPECT_EQ(Snapshot(fromPacked), Snapshot(fromPlain));
    }
}

// A small compressed file whose descriptors promise tens of millions of
// elements is refused before anything is made for them; one whose header
// promises more bytes than it inflates to makes only what it holds.
TEST_F(SceneCorrupt, DescriptorBombsAreRefusedAndMakeNothingAhead) {
    const uint32_t kPromised = 40000000;
    Bytes objects = Descs(kPromised);
    objects.zeros(8 << 20);
    Bytes faces = Descs(1);
    Bytes object;
    object.name(0x102, "bomb").chunk(0x131, Bytes{}.u32(kPromised).zeros(52).u32(0xFFFFFFFF).zeros(24));
    object.zeros(4 << 20);
    faces.chunk(0x110, object);
    for (const Bytes* payload : {&objects, &faces}) {
        const std::vector<uint8_t> file = PackedFile(*payload, uint32_t(payload->b.size()));
        EXPECT_LT(file.size(), 64u << 10);
        ExpectRefused(file, kCorrupted.c_str(), "bomb");
    }
    // The header promises more than the stream holds: the payload is known
    // to be cut, so the count is not held against the bytes, and no object
    // is made before its chunk.
    const std::vector<uint8_t> liar = PackedFile(objects, uint32_t(objects.b.size() + 4096));
    ExpectOpened(
        liar, {kWithErrors}, true, [](Scene& s) { EXPECT_EQ(s.objects.count, 0); }, "lying header");
}

// A plug-in that reads 16 bytes of a 20-byte chunk and says so.
DWORD ShortReader(tProcParams* p) {
    uint8_t buffer[16];
    return DWORD(p->file->Read(buffer, sizeof(buffer)));
}
// A plug-in that reads 20 bytes but reports 16.
DWORD MiscountingReader(tProcParams* p) {
    uint8_t buffer[20];
    p->file->Read(buffer, sizeof(buffer));
    return 16;
}

TEST_F(SceneCorrupt, PluginMiscountingWhatItReadGetsTheMismatchMessageAndAShortReadNone) {
    // The message follows the count a reader reports against the bytes it
    // took; one that takes less of its chunk than the chunk holds and says
    // so is not at fault.
    const std::vector<std::pair<tProcedure, size_t>> cases = {{&ShortReader, 0u}, {&MiscountingReader, 2u}};
    for (const auto& [reader, mismatches] : cases) {
        Scene s;
        AddMaterial(s.engine, "m");
        tObject o = Strip("o", 3, 1);
        s.objects.AddObject(&o);
        std::vector<uint8_t> payload;
        {
            std::vector<uint8_t> file;
            ASSERT_TRUE(WriteSceneBytes(s.Targets(), Context(), file).ok);
            payload.assign(file.begin() + 12, file.end());
        }
        Bytes p;
        p.b = payload;
        p.chunk(0x1001, Bytes{}.zeros(20)).chunk(0x1021, Bytes{}.zeros(20));
        FakePlugins plugins;
        plugins.plugins.resize(1);
        plugins.plugins[0].read = reader;
        tSceneFileContext c = Context();
        c.plugins = &plugins;
        Scene back;
        prompts.clear();
        const tSceneFileResult r = ReadSceneBytes(PlainFile(p), back.Targets(), c);
        EXPECT_TRUE(r.ok);  // the scene itself is whole
        // Each of the two chunks is offered and read.
        ASSERT_EQ(prompts.messages().size(), mismatches);
        for (const auto& m : prompts.messages())
            EXPECT_EQ(m.text, "Error: Chunk size and actually contaied data size mismatch.");
        EXPECT_EQ(Snapshot(back), Snapshot(s));
        EXPECT_EQ(plugins.plugins[0].acquired, 1);
        EXPECT_EQ(plugins.plugins[0].released, 1);
    }
}

TEST_F(SceneCorrupt, ChunksBeforeTheirDescriptorsAreSkippedWithAMessage) {
    Bytes object;
    object.name(0x102, "o").chunk(0x122, Bytes{}.zeros(24)).chunk(0x132, Bytes{}.zeros(7));
    Scene back;
    const tSceneFileResult r = ReadSceneBytes(PlainFile(Descs(1).chunk(0x110, object)), back.Targets(), Context());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.messages, (std::vector<std::string>{"Error: VERTS_DATA chunk prior VERTS_DESC. Skipping!",
                                                    "Error: FACE_DATA chunk prior FACES_DESC. Skipping!"}));
    ASSERT_EQ(back.objects.count, 1);
    EXPECT_EQ(back.objects.objects[0].vertices.count, 0);
}

// Every prefix of a valid file is refused (and changes nothing) or opens
// with elements that are each whole: objects with all their vertices and
// faces, materials either read or placeholders.
TEST_F(SceneCorrupt, EveryPrefixOfAValidFileIsRefusedOrOpensWithWholeElements) {
    for (DWORD compress : {0u, OPT_COMPRESS}) {
        Scene s;
        BuildRich(s);
        std::vector<uint8_t> file;
        ASSERT_TRUE(WriteSceneBytes(s.Targets(), Context(kAll | compress), file).ok);
        for (size_t n = 0; n < file.size(); ++n) {
            const std::string what = "prefix of " + std::to_string(n) + (compress ? " compressed" : "");
            const std::vector<uint8_t> prefix(file.begin(), file.begin() + long(n));
            Scene into;
            prompts.clear();
            const tSceneFileResult r = ReadSceneBytes(prefix, into.Targets(), Context(kAll));
            ASSERT_FALSE(prompts.messages().empty()) << what;
            if (r.refused) {
                ASSERT_EQ(into.objects.count, 0) << what;
                ASSERT_EQ(into.engine.materials.count(), 0) << what;
                continue;
            }
            ASSERT_LE(into.objects.count, s.objects.count) << what;
            for (int i = 0; i < into.objects.count; ++i) {
                const tObject &a = into.objects.objects[i], &b = s.objects.objects[i];
                ASSERT_STREQ(a.name, b.name) << what;
                ASSERT_EQ(a.vertices.count, b.vertices.count) << what;
                ASSERT_EQ(a.faces.count, b.faces.count) << what;
            }
            for (int m = 0; m < into.engine.materials.count(); ++m) {
                const char* name = into.engine.materials.records[size_t(m)].name;
                if (std::string(name) != "Dummy material") {
                    ASSERT_STREQ(name, s.engine.materials.records[size_t(m)].name) << what;
                }
            }
            ASSERT_TRUE(into.splines.Count() == 0 || into.splines.Count() == s.splines.Count()) << what;
        }
        prompts.clear();
        EXPECT_TRUE(ReadSceneBytes(file, target.Targets(), Context(kAll)).ok);
        before = Snapshot(target);
    }
}

// Seeded mutations of a valid file: byte changes, 32-bit fields set to edge
// values, cuts and insertions; the header length is kept consistent half of
// the time so that the chunk reader sees the damage.
TEST_F(SceneCorrupt, MutatedFilesNeverCrashAndRefusalsChangeNothing) {
    Scene s;
    BuildRich(s);
    std::vector<uint8_t> valid;
    ASSERT_TRUE(WriteSceneBytes(s.Targets(), Context(kAll), valid).ok);

    FakePlugins plugins;
    plugins.plugins.resize(1);
    plugins.plugins[0].read = &ShortReader;
    tSceneFileContext context = Context(kAll);
    context.plugins = &plugins;

    std::mt19937 random(20240611);
    const uint32_t edges[] = {0, 1, 2, 3, 255, 256, 257, 65536, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFF8};
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> file = valid;
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = 12 + random() % (file.size() - 12);
            switch (random() % 5) {
                case 0: file[at] ^= uint8_t(1u << (random() % 8)); break;
                case 1: file[at] = uint8_t(random()); break;
                case 2:
                    if (at + 4 <= file.size()) {
                        const uint32_t v = edges[random() % std::size(edges)];
                        for (int i = 0; i < 4; ++i) file[at + size_t(i)] = uint8_t(v >> (8 * i));
                    }
                    break;
                case 3:
                    file.erase(file.begin() + long(at),
                               file.begin() + long(std::min(file.size(), at + 1 + random() % 16)));
                    break;
                default: file.insert(file.begin() + long(at), 1 + random() % 16, uint8_t(random())); break;
            }
            if (file.size() <= 12) file = valid;
        }
        if (random() % 2) {
            const uint32_t n = uint32_t(file.size() - 12);
            for (int i = 0; i < 4; ++i) file[8 + size_t(i)] = uint8_t(n >> (8 * i));
        }
        Scene into;
        BuildExisting(into);
        prompts.clear();
        const tSceneFileResult r = ReadSceneBytes(file, into.Targets(), context);
        if (!r.refused) {
            ++accepted;
            continue;
        }
        ASSERT_EQ(Snapshot(into), before) << "round " << round;
        ASSERT_FALSE(r.error.empty());
    }
    EXPECT_EQ(plugins.plugins[0].acquired, plugins.plugins[0].released);
    RecordProperty("accepted", accepted);
}

}  // namespace
