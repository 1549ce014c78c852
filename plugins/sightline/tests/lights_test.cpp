// Dummy Light records: defaults and ids, the requests, the clock, chunk
// 0x1030 (layout, damaged records, ids after a load and a merge) and the
// scene file round trip through the built plug-in.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/scenefile/chunk_plugins.h"
#include "core/scenefile/scene_file.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/state.h"
#include "dravel/undata.h"
#include "fennick/direct3d.h"
#include "platform/resource.h"
#include "platform/scripted.h"
#include "sdk/plugin.h"
#include "sdk/results.h"
#include "sightline/logic/light_chunk.h"
#include "sightline/logic/light_effects.h"
#include "sightline_fixture.h"

namespace {

using namespace sightline;

// Requests take their arguments as integers, so pointers are passed through this cast.
uintptr_t P(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Sends the requests to a list of its own instead of the plug-in's, so ids start at 1 and records
// can be compared by address.
TEST(DummyLights, DefaultsIdsAndRequests) {
    DummyLightList list;
    DummyLightRecord* first = list.Create();
    EXPECT_EQ(first->id, 1u);
    EXPECT_STREQ(first->name, "White glow");
    EXPECT_EQ(first->reserved, 10u);
    EXPECT_EQ(first->phaseCount, 2u);
    EXPECT_EQ(first->options, DLO_Z_TEST);
    EXPECT_EQ(first->duration, 60u);
    EXPECT_EQ(first->phases[0].time, 0u);
    EXPECT_EQ(first->phases[1].time, 60u);
    EXPECT_EQ(first->phases[1].colour, 0xFFFFFFu);
    EXPECT_EQ(first->phases[1].fovRange, 0.5f);

    // Creating with a source equal to a record returns that record.
    DummyLightRecord source = *first;
    EXPECT_EQ(DummyLightRequest(list, SR_DUMMYLIGHT_CREATE, 0, P(&source), 0), 1u);
    EXPECT_EQ(list.Count(), 1);
    // One differing phase value is enough to make the source a new look, so this time a second
    // record with id 2 is made.
    source.phases[1].opacity = 0.25f;
    source.options = 0x33;
    EXPECT_EQ(DummyLightRequest(list, SR_DUMMYLIGHT_CREATE, P("Red"), P(&source), 0), 2u);
    // New records are put at the head of the list, so First is the one just created.
    DummyLightRecord* red = list.First();
    EXPECT_STREQ(red->name, "Red");
    EXPECT_EQ(red->phases[1].opacity, 0.25f);
    EXPECT_EQ(red->options, DLO_Z_TEST);  // options are not taken from the source

    tObject dummy("lamp");
    // Requests read the id through a pointer, not as the argument itself.
    int id = 2;
    EXPECT_EQ(DummyLightRequest(list, SR_DUMMYLIGHT_ASSIGN, 0, P(&id), P(&dummy)), 1u);
    EXPECT_EQ(dummy.GetMiscFlag(3), 2u);
    EXPECT_EQ(dummy.visual.presetId, kDummyLightId);
    EXPECT_EQ(dummy.visual.prePass, 3);
    EXPECT_EQ(dummy.visual.render, &DummyLightRender);
    EXPECT_EQ(dummy.visual.renderPost, &NullRenderer3D);
    EXPECT_TRUE(dummy.AllowGenericEdit());  // else its glow would never be drawn
    EXPECT_EQ(FindEffectRecord(list, &dummy), red);
    EXPECT_EQ(FindEffectRecord(list, nullptr), nullptr);

    DummyLightRecord* got = nullptr;
    EXPECT_EQ(DummyLightRequest(list, SR_DUMMYLIGHT_GET, 0, P(&id), P(&got)), 1u);
    EXPECT_EQ(got, red);
    source.size = 3;
    std::strcpy(source.name, "Renamed");
    // The source still holds id 1 from the first record. The update takes its name and size but
    // must leave the target's id at 2, or objects that refer to it would lose it.
    EXPECT_EQ(DummyLightRequest(list, SR_DUMMYLIGHT_UPDATE, 0, P(&id), P(&source)), 1u);
    EXPECT_STREQ(red->name, "Renamed");
    EXPECT_EQ(red->size, 3.0f);
    EXPECT_EQ(red->id, 2u);

    int missing = 9;
    // Both an unknown id and null arguments must give 0 for each of these codes.
    for (DWORD code : {SR_DUMMYLIGHT_DELETE, SR_DUMMYLIGHT_ASSIGN, SR_DUMMYLIGHT_UPDATE, SR_DUMMYLIGHT_GET}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(DummyLightRequest(list, code, 0, P(&missing), P(&source)), 0u);
        EXPECT_EQ(DummyLightRequest(list, code, 0, 0, 0), 0u);
    }
    EXPECT_EQ(DummyLightRequest(list, SR_DUMMYLIGHT_RESERVED, 1, 2, 3), 2u);
    EXPECT_EQ(DummyLightRequest(list, SR_DUMMYLIGHT_UNASSIGN, 0, 0, 0), 0u);
    // Unassign takes the object in the argument where the other requests take the id.
    EXPECT_EQ(DummyLightRequest(list, SR_DUMMYLIGHT_UNASSIGN, 0, P(&dummy), 0), 1u);
    EXPECT_EQ(dummy.GetMiscFlag(3), 0u);
    EXPECT_EQ(dummy.visual.presetId, 1u);
    EXPECT_EQ(dummy.visual.prePass, 2);
    EXPECT_EQ(dummy.visual.render, nullptr);
    EXPECT_TRUE(dummy.AllowGenericEdit());

    EXPECT_EQ(DummyLightRequest(list, SR_DUMMYLIGHT_DELETE, 0, P(&id), 0), 1u);
    EXPECT_EQ(list.Count(), 1);
    // The next id follows from the records present: with 2 deleted and 1 left it is 2 again.
    EXPECT_EQ(list.NextId(), 2u);
}

TEST(DummyLights, ClockRunsEveryRecordRoundItsCycle) {
    DummyLightList list;
    // Tick reports whether there was a record to advance, so an empty list gives false.
    EXPECT_FALSE(list.Tick());
    DummyLightRecord* r = list.Create();
    // With a duration of 3 the frame runs 1, 2 and then back to 0, so it stays below the duration.
    r->duration = 3;
    std::vector<uint32_t> frames;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(list.Tick());
        frames.push_back(r->frame);
    }
    EXPECT_EQ(frames, (std::vector<uint32_t>{1, 2, 0, 1, 2}));
    r->duration = 0;  // never divided by
    EXPECT_TRUE(list.Tick());
    EXPECT_EQ(r->frame, 0u);
}

TEST(LightChunk, LayoutOfARecord) {
    DummyLightList list;
    list.Create();
    // 104 bytes are three words (12), the length byte and 11 name bytes (12), four words from the
    // texture sample to the duration (16) and two phases of 32 bytes (64).
    ASSERT_EQ(ChunkRecordSize(*list.First()), 104u);
    const std::vector<uint8_t> bytes = EncodeLightChunk(list);
    ASSERT_EQ(bytes.size(), 8u + 104u);
    // The bytes are copied out because a byte vector may not be read through a uint32_t pointer.
    // Offsets count from the start of the chunk, whose id and size take the first 8 bytes.
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    };
    EXPECT_EQ(u32(0), 0x1030u);
    EXPECT_EQ(u32(4), 104u);
    EXPECT_EQ(u32(8), 1u);    // id
    EXPECT_EQ(u32(12), 10u);  // reserved
    EXPECT_EQ(u32(16), 2u);   // phases
    EXPECT_EQ(bytes[20], 11u);
    // The stored name includes its terminator: 10 characters and a zero make 11.
    EXPECT_EQ(std::memcmp(&bytes[21], "White glow", 11), 0);
    EXPECT_EQ(u32(32), 0u);        // texture sample
    EXPECT_EQ(u32(40), 1u);        // options
    EXPECT_EQ(u32(44), 60u);       // duration
    // The phases start at 48 and each takes 32 bytes, with its time first.
    EXPECT_EQ(u32(48 + 32), 60u);  // second phase's time
    // An empty list gives no bytes at all, not even a chunk header.
    EXPECT_TRUE(EncodeLightChunk(DummyLightList{}).empty());
}

// The chunk's bytes without the 8-byte header, as a reader gets them. The list must hold a record,
// since an empty one encodes to nothing and there would be no header to step over.
std::vector<uint8_t> PayloadOf(const DummyLightList& list) {
    std::vector<uint8_t> b = EncodeLightChunk(list);
    return {b.begin() + 8, b.end()};
}

TEST(LightChunk, RecordsAreCheckedAgainstTheirChunk) {
    DummyLightList list;
    list.Create();
    // The record with three phases is created last and so is written first. It takes 104 + 32 =
    // 136 bytes and the other 104, so cuts below 136 give no record, cuts from 136 to 239 one, and
    // the full 240 both.
    list.Create()->phaseCount = 3;
    const std::vector<uint8_t> whole = PayloadOf(list);
    // Every cut reads the whole records before it and nothing more.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        const std::vector<uint8_t> prefix(whole.begin(), whole.begin() + long(cut));
        const LightChunkRead r = DecodeLightChunk(prefix);
        const size_t first = ChunkRecordSize(*list.First());
        EXPECT_EQ(r.records.size(), cut == whole.size() ? 2u : (cut >= first ? 1u : 0u)) << cut;
        // The reader may never report more bytes than it was given.
        EXPECT_LE(r.consumed, cut);
    }

    // A phase count beyond the record drops it; a long name and a zero
    // duration are brought into bounds.
    std::vector<uint8_t> bad = whole;
    // Offset 8 is the third word of the payload. 200 phases would need 6400 bytes and the chunk
    // has 240; with the record's length unusable, the start of the next one is unknown too and
    // nothing is read.
    bad[8] = 200;  // first record's phase count: runs past the chunk
    EXPECT_TRUE(DecodeLightChunk(bad).records.empty());
    DummyLightList fixable;
    DummyLightRecord* f = fixable.Create();
    f->duration = 0;
    std::vector<uint8_t> odd = PayloadOf(fixable);
    const LightChunkRead r = DecodeLightChunk(odd);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(r.records[0].duration, 1u);

    // A stored name longer than the record's 64 bytes, without a terminator.
    std::vector<uint8_t> longName(odd.begin(), odd.begin() + 12);
    // The first 12 bytes are kept, then comes a length of 100 with 100 characters and no zero. The
    // rest follows from offset 24, just behind the old length byte and its 11 name bytes.
    longName.push_back(100);
    longName.insert(longName.end(), 100, 'x');
    longName.insert(longName.end(), odd.begin() + 13 + 11, odd.end());
    const LightChunkRead n = DecodeLightChunk(longName);
    ASSERT_EQ(n.records.size(), 1u);
    EXPECT_EQ(std::strlen(n.records[0].name), 63u);
    // The name is cut to 63 characters in the record, but all 100 stored bytes are stepped over,
    // so the fields after it are read from the right place.
    EXPECT_EQ(n.consumed, longName.size());

    // A phase count outside 2..20 that fits the chunk: that record is
    // skipped, the next one read.
    DummyLightList two;
    two.Create()->phaseCount = 1;
    two.Create();
    const LightChunkRead s = DecodeLightChunk(PayloadOf(two));
    ASSERT_EQ(s.records.size(), 1u);
    EXPECT_EQ(s.records[0].id, 2u);
}

TEST(LightChunk, IdsStayUniqueAfterALoadAndAMerge) {
    // Records 3, 2, 1 saved; loaded into an emptied list the next id is 4.
    DummyLightList saved;
    for (int i = 0; i < 3; ++i) saved.Create();
    const std::vector<uint8_t> payload = PayloadOf(saved);
    DummyLightList loaded;
    // The null argument means there are no merged objects whose ids would have to follow.
    AdoptLightRecords(loaded, DecodeLightChunk(payload).records, nullptr);
    EXPECT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.Create()->id, 4u);

    // Merged into a scene that has records 1 and 2: the merged records that
    // collide get fresh ids and the merged objects follow them.
    DummyLightList current;
    current.Create();
    current.Create();
    tObjectSet merged;
    tObject lamp("lamp");
    AssignDummyLightVisual(lamp);
    // The misc value alone does not make an object a dummy light: lamp also has the visual, while
    // smoke has the same value without it.
    lamp.SetMiscFlag(3, 2);
    merged.AddObject(&lamp);
    tObject smoke("smoke");  // another effect's id in misc value 3 stays
    smoke.SetMiscFlag(3, 2);
    merged.AddObject(&smoke);
    AdoptLightRecords(current, DecodeLightChunk(payload).records, &merged);
    EXPECT_EQ(current.Count(), 5);
    std::vector<uint32_t> ids;
    for (DummyLightRecord* r = current.First(); r; r = r->next) ids.push_back(r->id);
    // Sorting brings equal ids side by side, which is all that adjacent_find can detect.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "ids repeat";
    const uint32_t lampId = merged.objects[0].GetMiscFlag(3);
    // Id 2 still belongs to the scene's own record, so a lamp left at 2 would show the wrong
    // light.
    EXPECT_NE(lampId, 2u);
    ASSERT_NE(current.Find(lampId), nullptr);
    EXPECT_EQ(merged.objects[1].GetMiscFlag(3), 2u);
}

// The built plug-in as the scene file's chunk plug-in.
struct SightlineChunks : tChunkPlugins {
    // There is a single plug-in, so the index arguments are ignored, and acquiring does nothing
    // because the module is loaded by the fixture.
    size_t Count() const override { return 1; }
    bool Acquire(size_t) override { return true; }
    void Release(size_t) override {}
    QLModule Module(size_t) const override { return sltest::Sightline(); }
    tProcedure ReadChunk(size_t) const override { return sltest::Export<tProcedure>(ql_export::ReadChunk); }
    tProcedure WriteChunks(size_t) override { return sltest::Export<tProcedure>(ql_export::WriteChunks); }
};

struct Scene {
    tObjectSet objects;
    tSplines splines;
    tUnDataSet data;
    CDirect3D engine;
    // The targets point into this Scene, so it must outlive the read or write that uses them.
    tSceneTargets Targets() { return {&objects, &splines, &data, &engine}; }
};

TEST(LightChunk, RecordSurvivesSaveAndLoadThroughThePlugin) {
    platform::ScriptedBackend quiet;
    platform::BackendScope scope(&quiet);
    auto map = sltest::Export<tSystemRequestMapProc>(ql_export::SystemRequestMap);
    auto cleanUp = sltest::Export<tProcedure>("CleanUpRenderEffectsPre");
    ASSERT_TRUE(map && cleanUp);
    DWORD code = 0;
    tSystemRequest lights = nullptr;
    // The walk ends at the null handler; the one that answers the create code also serves the
    // other dummy light requests below.
    for (tSystemRequest h = map(&code); h; h = map(&code))
        if (code == SR_DUMMYLIGHT_CREATE) lights = h;
    ASSERT_NE(lights, nullptr);
    // The plug-in's list outlives a single test, so records left by another one are removed first.
    cleanUp(nullptr);

    DummyLightRecord look;
    InitDummyLight(look);
    look.phaseCount = 3;
    // The third phase copies the end phase before the second gets its own colour, so the colour
    // check after loading tells the two apart.
    look.phases[2] = look.phases[1];
    look.phases[1].colour = 0xFF2000;
    look.size = 2.5f;
    // The exported handler has one more argument after the code than DummyLightRequest, so the
    // name comes third and the source fourth.
    const uintptr_t id = lights(SR_DUMMYLIGHT_CREATE, 0, P("Brake light"), P(&look), 0);
    Scene s;
    tObject lamp("lamp");
    const int idWord = int(id);
    lights(SR_DUMMYLIGHT_ASSIGN, 0, 0, P(&idWord), P(&lamp));
    s.objects.AddObject(&lamp);

    SightlineChunks plugins;
    tSceneFileContext c;
    c.params.size = sizeof(tProcParams);
    c.plugins = &plugins;
    std::vector<uint8_t> file;
    ASSERT_TRUE(WriteSceneBytes(s.Targets(), c, file).ok);

    cleanUp(nullptr);  // a document load empties the list first
    DummyLightRecord* got = nullptr;
    // With the id unknown before the read, a record found after it can only have come from the
    // file.
    ASSERT_EQ(lights(SR_DUMMYLIGHT_GET, 0, 0, P(&idWord), P(&got)), 0u);
    Scene back;
    const tSceneFileResult r = ReadSceneBytes(file, back.Targets(), c);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.messages.empty());
    ASSERT_EQ(back.objects.count, 1);
    ASSERT_EQ(lights(SR_DUMMYLIGHT_GET, 0, 0, P(&idWord), P(&got)), 1u);
    EXPECT_STREQ(got->name, "Brake light");
    EXPECT_EQ(got->phaseCount, 3u);
    EXPECT_EQ(got->phases[1].colour, 0xFF2000u);
    EXPECT_EQ(got->size, 2.5f);
    // Nothing collided in the emptied list, so the record kept its id and the object's reference
    // still fits.
    EXPECT_EQ(back.objects.objects[0].GetMiscFlag(3), id);

    // A scene without records writes no chunk 0x1030.
    cleanUp(nullptr);
    // The same scene is written once with the plug-in and once without. Equal bytes show that an
    // empty list adds nothing to the file.
    std::vector<uint8_t> empty;
    ASSERT_TRUE(WriteSceneBytes(s.Targets(), c, empty).ok);
    tSceneFileContext none;
    none.params.size = sizeof(tProcParams);
    std::vector<uint8_t> plain;
    ASSERT_TRUE(WriteSceneBytes(s.Targets(), none, plain).ok);
    EXPECT_EQ(empty, plain);
}

// Computes the sprite's corners without a device and checks its place, size, texture part and
// colour.
TEST(DummyLightSprite, SquareFacingTheCameraAndItsPhases) {
    DummyLightRecord r;
    InitDummyLight(r);
    tMATRIX frame;
    SetIdentityMatrix(frame);
    SetMatrixPosition(frame, {1, 0, 0});
    qlmViewDescriptor view{};
    // The engine's X axis is mirrored against the scene's, so the dummy at x = 1 is at -1 for the
    // camera.
    view.engineState.cameraFrom = {-1, 0, 5};  // engine coordinates: in front of the dummy
    view.engineState.cameraUp = {0, 1, 0};
    // The dummy looks at the camera (its Z axis), so a = 0.
    SetMatrixZVector(frame, {0, 0, 1});
    Sprite s;
    ASSERT_TRUE(ComputeSprite(r, frame, view, s));
    // Corners 0 and 3 lie diagonally opposite, so their differences give both sides and their mean
    // the centre.
    const D3DLVERTEX& a = s.corners[0];
    const D3DLVERTEX& d = s.corners[3];
    EXPECT_NEAR(std::fabs(d.x - a.x), 0.3f, 1e-5);
    EXPECT_NEAR(std::fabs(d.y - a.y), 0.3f, 1e-5);
    EXPECT_NEAR(a.z, d.z, 1e-6);
    EXPECT_NEAR((a.x + d.x) / 2, -1.0f, 1e-6);  // centred on (-P.x, P.y, P.z)
    EXPECT_EQ(a.color, 0xFFFFFFFFu);
    EXPECT_EQ(a.tu, 0.0f);
    // One texture sample spans half of the texture's width, so the first runs from 0 to 0.5.
    EXPECT_EQ(d.tu, 0.5f);

    // A FOV range of 0 collapses the sprite to its centre.
    r.phases[0].fovRange = r.phases[1].fovRange = 0;
    ASSERT_TRUE(ComputeSprite(r, frame, view, s));
    EXPECT_EQ(s.corners[0].x, s.corners[3].x);
    // The alpha goes to 0 together with the size.
    EXPECT_EQ(s.corners[0].color >> 24, 0u);

    // Without animation the first phase shows whatever the frame.
    InitDummyLight(r);
    r.phases[0].colour = 0x102030;
    r.phases[1].colour = 0xF0F0F0;
    // Frame 45 of a 60-frame cycle lies three quarters of the way from the first phase to the
    // second.
    r.frame = 45;
    r.options |= DLO_NO_ANIMATION;
    ASSERT_TRUE(ComputeSprite(r, frame, view, s));
    EXPECT_EQ(s.corners[0].color & 0xFFFFFF, 0x102030u);
    r.options &= ~DLO_NO_ANIMATION;
    ASSERT_TRUE(ComputeSprite(r, frame, view, s));
    // Each channel is blended on its own: 16 + 0.75 * 224 = 184 (B8), 32 + 0.75 * 208 = 188 (BC)
    // and 48 + 0.75 * 192 = 192 (C0).
    EXPECT_EQ(s.corners[0].color & 0xFFFFFF, 0xB8BCC0u);  // three quarters of the way

    // The middle setting leaves the size alone, and the two ends shrink or stretch it tenfold.
    EXPECT_FLOAT_EQ(StretchFactor(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(StretchFactor(0.0f), 0.1f);
    EXPECT_FLOAT_EQ(StretchFactor(1.0f), 10.0f);
}

TEST(RenderEffects, DescriptorsAndPresets) {
    auto descriptor = sltest::Export<tRenderDescProc>(ql_export::GetRenderingDescriptor);
    auto preset = sltest::Export<tPresetDescProc>(ql_export::GetRenderingPresets);
    ASSERT_TRUE(descriptor && preset);
    tProcParams p{};
    p.pluginInstance = sltest::Sightline();
    const int kinds[] = {4, 2, 4, 2, 4, 5};
    const DWORD ids[] = {16, 16, 17, 17, 48, NULL_RENDERER_ID};
    for (int i = 0; i < 6; ++i) {
        p.intArg = i;
        qlmVisualRenderDescriptor* d = descriptor(&p);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->kind, kinds[i]);
        // Renderers are compared by the id they answer with and not by address, because the module
        // has its own copies of the procedures this test links.
        EXPECT_EQ(RenderIdentity(d->render), ids[i]);
        // Only the last two entries name the plug-in as their module.
        EXPECT_EQ(d->module, i >= 4 ? p.pluginInstance : nullptr);
        // Each call returns a new descriptor that the caller must delete.
        delete d;
    }
    p.intArg = 6;
    // Null for the first index past the end is how a caller finds the end of the list.
    EXPECT_EQ(descriptor(&p), nullptr);
    const DWORD presetIds[] = {16, 17, 48};
    for (int i = 0; i < 3; ++i) {
        p.intArg = i;
        qlmRenderPresetDescriptor* d = preset(&p);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->visual.presetId, presetIds[i]);
        EXPECT_EQ(RenderIdentity(d->visual.render), presetIds[i]);
        delete d;
    }
    p.intArg = 3;
    EXPECT_EQ(preset(&p), nullptr);

    // The glow texture travels in the module as resource 106.
    std::vector<uint8_t> glow;
    ASSERT_TRUE(platform::readModuleResource(sltest::Sightline(), kGlowTextureResource, glow));
    // The resource is bare pixels of four bytes each, with no header.
    EXPECT_EQ(glow.size(), size_t(kGlowTextureSize) * kGlowTextureSize * 4);
}

}  // namespace

namespace {

TEST(LightChunk, ReadChunkExportTakesOnlyItsIdAndStopsAtDamage) {
    auto read = sltest::Export<tProcedure>(ql_export::ReadChunk);
    auto cleanUp = sltest::Export<tProcedure>("CleanUpRenderEffectsPre");
    ASSERT_TRUE(read && cleanUp);
    cleanUp(nullptr);
    DummyLightList two;
    two.Create();
    two.Create();
    std::vector<uint8_t> payload = PayloadOf(two);
    const size_t whole = payload.size();
    // The first record stays whole and the second lacks 10 bytes, so only the first can be read.
    payload.resize(whole - 10);  // the last record cut short

    CMemFile file(payload.data(), payload.size());
    tProcParams p{};
    p.file = &file;
    p.chunkSize = int(payload.size());
    p.intArg = 0x1021;
    EXPECT_EQ(read(&p), 0u);  // not sightline's chunk
    p.intArg = 0x1030;
    const DWORD got = read(&p);
    // One record read; the host sees the shortfall and reports the mismatch.
    EXPECT_EQ(got, DWORD(ChunkRecordSize(*two.First())));
    // The position equals the bytes of the one record read, so the call with the foreign id moved
    // nothing and the damaged rest was not consumed either.
    EXPECT_EQ(file.GetPosition(), got);
    p.file = nullptr;
    EXPECT_EQ(read(&p), 0u);
    cleanUp(nullptr);
}

TEST(RenderEffects, ShadingProceduresPutTheEngineBack) {
    CDirect3D engine;
    CurrentState.params.engine = &engine;
    tObject o("o");
    qlmViewDescriptor front{};
    front.viewMode = VM_FRONT;
    // Smooth shading is neither of the two modes the procedures draw in, so a mode left behind by
    // one of them would show in the flags.
    engine.deviceFlags = (engine.deviceFlags & ~ENG_SHADING_MASK) | ENG_SHADING_SMOOTH;
    const DWORD flags = engine.deviceFlags;
    const DWORD colour = engine.renderState.colour1;
    EXPECT_EQ(WireframeRender(&o, &front), 0u);
    EXPECT_EQ(FlatShadedRender(&o, &front), 0u);
    EXPECT_EQ(engine.deviceFlags, flags);
    EXPECT_EQ(engine.renderState.colour1, colour);
    // Called without an object and a view, a render procedure draws nothing and returns its id.
    EXPECT_EQ(WireframeRender(nullptr, nullptr), kWireframeId);
    EXPECT_EQ(FlatShadedRender(nullptr, nullptr), kFlatShadedId);
    EXPECT_EQ(DummyLightRender(nullptr, nullptr), kDummyLightId);
    // Without a device the glow draws nothing and changes nothing.
    AssignDummyLightVisual(o);
    // No record has id 77. When drawn on a device such an object loses its effect, but here the
    // value must stay.
    o.SetMiscFlag(3, 77);
    EXPECT_EQ(DummyLightRender(&o, &front), 0u);
    EXPECT_EQ(o.GetMiscFlag(3), 77u);
    // The global state points to the engine on this test's stack, so it is cleared before that
    // engine is gone.
    CurrentState.params.engine = nullptr;
}

}  // namespace
