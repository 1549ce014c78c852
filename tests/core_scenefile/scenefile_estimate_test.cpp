// What a file is estimated to take, kind by kind, against what reading it
// and drawing its scene really take; and the one question, with the whole
// file's total.
#include <zlib.h>
#include <cstdio>
#include <functional>
#include "core/scenefile/scene_estimate.h"
#include "dravel/state.h"
#include "scene_fixtures.h"
#include "size_question.h"
#include "support/heap_meter.h"
#include "support/scene_bomb.h"

namespace {

using fx::Bytes;

// A compressed scene file around a payload.
std::vector<uint8_t> Compressed(const Bytes& payload) {
    std::vector<uint8_t> packed(compressBound(uLong(payload.b.size())));
    uLongf size = uLongf(packed.size());
    EXPECT_EQ(compress2(packed.data(), &size, payload.b.data(), uLong(payload.b.size()), 6), Z_OK);
    packed.resize(size);
    Bytes file;
    file.raw("QLMM").u32(0x3701).u32(uint32_t(payload.b.size()));
    file.b.insert(file.b.end(), packed.begin(), packed.end());
    return file.b;
}

Bytes NoMaterials() { return Bytes().chunk(0x160, Bytes().zeros(132)); }
Bytes Meshes(uint32_t objects) { return Bytes().chunk(0x101, Bytes().u32(objects).zeros(24)); }
Bytes Name(const char* text) { return Bytes().name(0x102, text); }

// One object of `vertices` vertices (none of them used) and no faces.
Bytes VertexBomb(uint32_t vertices) {
    Bytes object;
    object.add(Name("v"));
    object.chunk(0x121, Bytes().u32(vertices).zeros(24));
    object.chunk(0x122, Bytes().zeros(size_t(vertices) * 24));
    return NoMaterials().add(Meshes(1)).chunk(0x110, object);
}

// `objects` empty objects.
Bytes ObjectBomb(uint32_t objects) {
    Bytes b = NoMaterials().add(Meshes(objects));
    for (uint32_t i = 0; i < objects; ++i) b.chunk(0x110, Bytes());
    return b;
}

// `materials` materials of a name each, no textures.
Bytes MaterialBomb(uint32_t materials) {
    Bytes desc;
    desc.u32(materials).u32(0).zeros(68);
    for (int slot = 0; slot < 4; ++slot) desc.i32(-1);
    desc.zeros(56 - 16);
    Bytes b = Bytes().chunk(0x160, desc);
    for (uint32_t i = 0; i < materials; ++i) b.chunk(0x161, Name("m"));
    return b.add(Meshes(0));
}

// One spline record of `indices` indices over `points` points, then
// `records` - 1 empty records.
Bytes SplineBomb(uint32_t points, uint32_t records, uint32_t indices) {
    Bytes s;
    s.u32(records).u32(points).zeros(size_t(points) * 12);
    s.fixed("s", 64).u32(0).u32(0).u32(indices).zeros(size_t(indices) * 4);
    for (uint32_t i = 1; i < records; ++i) s.zeros(64 + 12);
    return Meshes(0).chunk(0x140, s);
}

// `records` unrecognized-data records of `size` bytes each.
Bytes DataBomb(uint32_t records, uint32_t size) {
    Bytes d;
    d.u32(records);
    for (uint32_t i = 0; i < records; ++i) d.fixed("d", 64).u32(1).u32(2).u32(size).zeros(size);
    return Meshes(0).chunk(0x300, d);
}

// `chunks` empty chunks of an id only a plug-in could know.
Bytes ChunkBomb(uint32_t chunks) {
    Bytes b = Meshes(0);
    for (uint32_t i = 0; i < chunks; ++i) b.chunk(0x7777, Bytes());
    return b;
}

struct BombCase {
    const char* kind;  // what the question names, after the count
    std::function<std::vector<uint8_t>()> file;
    uint64_t count;
};

// Each kind of record at a count where what it builds dwarfs everything
// else; the estimate grows linearly with the count, so a few hundred
// megabytes show what a bomb of gigabytes would take.
TEST(SceneFileEstimate, EveryKindOfRecordIsCountedWithinAFactorOfTwoOfWhatOpeningTakes) {
    // The peak is what the heap meter counts: the sanitizer's allocator, or
    // the counting allocator this binary links.
    ASSERT_TRUE(qltest::HeapMeterWorks()) << "this binary does not count allocations";
    const BombCase cases[] = {
        {"faces", [] { return qltest::FaceBombWriter::Make(1'000'000); }, 1'000'000},
        {"vertices", [] { return Compressed(VertexBomb(1'000'000)); }, 1'000'000},
        {"objects", [] { return Compressed(ObjectBomb(100'000)); }, 100'000},
        {"materials", [] { return Compressed(MaterialBomb(200'000)); }, 200'000},
        {"spline points", [] { return Compressed(SplineBomb(2'000'000, 1, 0)); }, 2'000'000},
        {"splines", [] { return Compressed(SplineBomb(1, 300'000, 0)); }, 300'000},
        {"spline", [] { return Compressed(SplineBomb(1, 1, 4'000'000)); }, 1},
        {"unrecognized-data records", [] { return Compressed(DataBomb(300'000, 0)); }, 300'000},
        {"unrecognized-data record", [] { return Compressed(DataBomb(1, 64u << 20)); }, 1},
        {"plug-in chunks", [] { return Compressed(ChunkBomb(1'000'000)); }, 1'000'000},
    };
    for (const BombCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::vector<uint8_t> file = c.file();
        fx::Scene into;
        fx::FakePlugins plugins;
        tSceneFileContext context = fx::Context(OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED);
        context.plugins = &plugins;
        platform::ScriptedBackend prompts;
        platform::BackendScope scope(&prompts);
        CDirect3D* const engine = CurrentState.params.engine;
        CurrentState.params.engine = &into.engine;

        qltest::HeapMeter meter;
        const fx::AskedRead read = fx::ReadAsking(file, into, context, 1, true);
        ASSERT_TRUE(read.result.ok);
        for (int i = 0; i < into.objects.count; ++i) into.objects.objects[i].DoWhatRequire(RQ_REBUILD);
        const uint64_t peak = meter.peak();
        CurrentState.params.engine = engine;

        const std::vector<qlm::tSceneEstimate>& asked = read.asked;
        ASSERT_EQ(asked.size(), 1u);
        const uint64_t estimate = qlm::EstimatedBytes(asked[0]);
        std::printf("%-26s estimate %6.1f MB, peak %6.1f MB\n", c.kind, double(estimate) / 1e6, double(peak) / 1e6);
        EXPECT_GE(2 * estimate, peak);
        EXPECT_LE(estimate, 2 * peak);
        const std::string named = "The file builds a scene of " + std::to_string(c.count) + " " + c.kind + " (about ";
        const std::string question = qlm::SizeQuestion(asked[0], "Open");
        EXPECT_EQ(question.rfind(named, 0), 0u) << question;
    }
}

// Four million vertices first, then a million faces: the question comes
// once, after the whole payload, and names every record it holds; No
// leaves the scene as it was.
TEST(SceneFileEstimate, TheQuestionComesOnceWithTheWholeFilesTotal) {
    Bytes object;
    object.add(Name("late"));
    object.chunk(0x121, Bytes().u32(4'000'000).zeros(24));
    object.chunk(0x122, Bytes().zeros(size_t(4'000'000) * 24));
    object.chunk(0x131, Bytes().u32(1'000'000).zeros(52).u32(0xFFFFFFFFu).zeros(24));
    object.chunk(0x132, Bytes().zeros(size_t(1'000'000) * 16));  // four-byte corners and a mask each
    const std::vector<uint8_t> file = Compressed(NoMaterials().add(Meshes(1)).chunk(0x110, object));

    fx::Scene into;
    into.objects.AddObjectMove(fx::Strip("kept", 3, 1));
    const std::vector<uint8_t> before = fx::Snapshot(into);
    const auto [r, asked, boxes] = fx::ReadAsking(file, into, fx::Context(), 1000, false);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].vertices, 4'000'000u);
    EXPECT_EQ(asked[0].faces, 1'000'000u);
    EXPECT_EQ(asked[0].objects, 1u);
    EXPECT_TRUE(r.declined);
    EXPECT_EQ(fx::Snapshot(into), before);
}

// The question's box: Yes and No with No the default, so that Return never
// opens a file that may take the machine.
TEST(SceneFileEstimate, TheQuestionsDefaultAnswerIsNo) {
    platform::ScriptedBackend prompts;
    platform::BackendScope scope(&prompts);
    qlm::tSceneEstimate e;
    e.objects = 3;
    EXPECT_FALSE(qlm::AskSceneSize(e, "Open"));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].style & 0xF, unsigned(MB_YESNO));
    EXPECT_EQ(prompts.messages()[0].style & 0xF00, unsigned(MB_DEFBUTTON2));
    EXPECT_EQ(prompts.messages()[0].text, "The file builds a scene of 3 objects (about 0.0 GB). Open it anyway?");
}

}  // namespace
