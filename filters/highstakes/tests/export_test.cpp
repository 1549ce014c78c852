// What highstakes.qlf writes: the exact bytes of the layout, a round trip
// of a scene built in code, the questions of the export, its notes, and the
// sweep of the reader over every prefix and seeded byte changes.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "dravel/objectset.h"
#include "dravel/undata.h"
#include "filtercommon/handover.h"
#include "highstakes_fixture.h"
#include "sdk/requests.h"
#include "support/filter_sweep.h"
#include "support/write_failures.h"

namespace {

using namespace hstest;
using qltest::Bytes;

// Runs the built filter in a FilterHost, which holds a scene and the scripted answers, and checks
// what an export leaves on disk. Answers are queued before the call that asks for them: the
// damaged-parts question on import, the game choice and the default colour question on export. The
// results are checked as raw bytes at fixed offsets, as a scene read back by a second host, or as
// the messages shown. Refused exports must also leave the folder as it was. V and T are the vertex
// and triangle counts of the small car the byte comparison uses.
constexpr uint32_t V = 3, T = 1;
// The size of the fixed header. The tables follow it, and the table offsets stored in the header
// count from here.
constexpr size_t kTables = 0x2038;

// The expected file of SmallCarFile's car written back: the reserved and
// copy tables filled from the vertex and normal tables, page renumbered from
// 0, bit 24 gone, the game's triangle filler and the car's half size.
Bytes ExpectedRewrite(const Bytes& in, uint32_t version) {
    // Starting from the input means that every byte not patched below is expected to come back
    // unchanged. That includes the vertex and normal tables, the bytes from 104 * V + 56 to 128 *
    // V + 56, and those from 132 * V + 56 to 136 * V + 56.
    Bytes b = in;
    Put32(b, 0, version);
    // Vertices and normals take 12 bytes each and a triangle 56. With V = 3 the normals start 36
    // bytes and the triangle 72 bytes after the header.
    const size_t vt = kTables, nt = kTables + 12 * V, tri = kTables + 24 * V;
    // Reads from the input, not from the buffer being patched, so the order of the copies makes no
    // difference.
    auto copy = [&](size_t to, size_t from, size_t n) { std::memcpy(b.data() + to, in.data() + from, n); };
    const size_t r1 = kTables + 24 * V + 56 * T;
    // The first reserved table has 32 bytes per vertex, filled by repeating the 12-byte vertex
    // table: twice whole, then its first 8 * V bytes. For V = 3 that is 36 + 36 + 24 = 96 bytes,
    // which ends where reserved 2 begins.
    copy(r1, vt, 12 * V), copy(r1 + 12 * V, vt, 12 * V), copy(r1 + 24 * V, vt, 8 * V);
    copy(kTables + 56 * V + 56, vt, 12 * V);   // reserved 2
    copy(kTables + 68 * V + 56, vt, 12 * V);   // reserved 3
    copy(kTables + 80 * V + 56, vt, 12 * V);   // undamaged vertices
    copy(kTables + 92 * V + 56, nt, 12 * V);   // undamaged normals
    // Blocks 4 and 5 take only the first 4 * V bytes of the vertex table, which for three vertices
    // is the first vertex.
    copy(kTables + 128 * V + 56, vt, 4 * V);   // block 4
    copy(kTables + 136 * V + 56, vt, 4 * V);   // block 5
    copy(kTables + 140 * V + 56, vt, 12 * V);  // block 6
    Put32(b, tri, 0);
    // The 12 filler bytes depend on the version: 0x00101014 alternates 00 and FF, starting with
    // 00, and the other version has FF throughout.
    for (size_t i = 0; i < 12; ++i) b[tri + 16 + i] = version == 0x00101014 ? (i % 2 ? 0xFF : 0) : 0xFF;
    Put32(b, tri + 28, 0x00020015);
    PutF(b, 0x4C, 0.375f), PutF(b, 0x50, 0.5f), PutF(b, 0x54, 0.25f);
    return b;
}

TEST(HighstakesExport, WritesTheLayoutByteForByte) {
    qltest::FilterHost host(kFilterFile);
    qltest::TempFiles files;
    const Bytes in = SmallCarFile();
    // Yes loads the damaged parts too, so the export has a damaged copy to write its damaged
    // tables from.
    host.prompts().answer(IDYES);
    ASSERT_EQ(host.importFile(files.write("in.fce", in)), 1u);
    // Colours from the record the import kept.
    host.requests().Respond(SR_UNSUPPORTED_DATA_DIALOG, [](const qltest::RequestCall& c) {
        // The answer 0 picks the first source offered. It goes together with the No below, which
        // declines the default colours and so leaves the choice to this request.
        EXPECT_STREQ(reinterpret_cast<const char*>(c.a3), "Select source of a color information:");
        EXPECT_EQ(*reinterpret_cast<const int*>(c.a4), 2);
        return uintptr_t(0);
    });
    AnswerGame(host.prompts(), 1050);
    host.prompts().answer(IDNO);
    ASSERT_EQ(host.exportFile(files.path("out.fce")), 1u);
    EXPECT_EQ(host.prompts().last()->text, "Use Default colors set (8 colors from Chevrolet) ?");
    const Bytes out = files.read("out.fce");
    // For three vertices and one triangle this is 0x2038 + 456 + 56 = 0x2238 bytes. The size is
    // asserted first because the loop below indexes both buffers by it.
    ASSERT_EQ(out.size(), 0x2038u + 152 * V + 56 * T);
    const Bytes expected = ExpectedRewrite(in, 0x00101014);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(int(out[i]), int(expected[i])) << "first difference at byte 0x" << std::hex << i;
}

TEST(HighstakesExport, ClosedGameChoiceWritesMotorCityAndCancelledColoursNone) {
    qltest::FilterHost host(kFilterFile);
    qltest::TempFiles files;
    host.prompts().answer(IDNO);
    ASSERT_EQ(host.importFile(files.write("in.fce", SmallCarFile())), 1u);
    // An answer of -1 is a cancelled source dialog. The export still goes through, with a colour
    // count of 0 and empty tables.
    host.requests().Respond(SR_UNSUPPORTED_DATA_DIALOG, [](const qltest::RequestCall&) { return uintptr_t(-1); });
    AnswerGame(host.prompts(), 0);
    host.prompts().answer(IDNO);
    ASSERT_EQ(host.exportFile(files.path("out.fce")), 1u);
    const Bytes out = files.read("out.fce");
    EXPECT_EQ(Get32(out, 0), 0x00101015u);
    // The first filler byte tells the two versions apart: it would be 00 under 0x00101014.
    EXPECT_EQ(out[0x2038 + 24 * V + 16], 0xFF);
    EXPECT_EQ(Get32(out, 0x0820), 0u);
    // Covers all four colour tables: 4 tables of 16 slots of 4 bytes are 256 bytes, from 0x0824 up
    // to 0x0924.
    for (size_t i = 0x0824; i < 0x0924; ++i) ASSERT_EQ(out[i], 0) << i;
}

TEST(HighstakesExport, DefaultColourSetIsWrittenWhenAskedFor) {
    qltest::FilterHost host(kFilterFile);
    qltest::TempFiles files;
    const tObject body = qltest::MakeQuad("Body");
    host.scene().objects.AddObject(&body);
    AnswerGame(host.prompts(), 1050);
    host.prompts().answer(IDYES);
    ASSERT_EQ(host.exportFile(files.path("out.fce")), 1u);
    const Bytes out = files.read("out.fce");
    auto colour = [&](size_t table, size_t n) {
        // Each table takes 64 bytes and each colour 4, so colour 3 of table 1 lies at 0x0824 + 64
        // + 12 = 0x0870.
        const size_t at = 0x0824 + 64 * table + 4 * n;
        return std::vector<int>{out[at], out[at + 1], out[at + 2], out[at + 3]};
    };
    EXPECT_EQ(Get32(out, 0x0820), 8u);
    EXPECT_EQ(colour(0, 0), (std::vector<int>{0, 255, 128, 129}));
    EXPECT_EQ(colour(0, 7), (std::vector<int>{135, 31, 107, 127}));
    EXPECT_EQ(colour(1, 3), (std::vector<int>{181, 6, 74, 128}));
    EXPECT_EQ(colour(2, 6), (std::vector<int>{27, 122, 114, 127}));
    // The count above is 8, yet slot 8, the ninth, is filled as well. Slot 9 is the first one left
    // at zero.
    EXPECT_EQ(colour(3, 8), (std::vector<int>{2, 3, 100, 127}));
    EXPECT_EQ(colour(1, 8), (std::vector<int>{127, 127, 127, 127}));
    EXPECT_EQ(colour(0, 9), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(host.scene().unrecognized.GetCount(), 0);  // the default set is not kept
}

// A scene as a user builds it: two textured materials and an untextured one,
// a part with rotatable vertices and face flags, its damaged copy moved,
// a second part, dummies with names to cut.
void BuildScene(qltest::FilterHost& host) {
    CDirect3D& e = host.scene().engine;
    const int red = qltest::AddMaterial(e, "Red", 1, 0, 0, 1, "paint.tga");
    const int glass = qltest::AddMaterial(e, "Glass", 0, 0, 1, 1, "glass.tga");
    const int plain = qltest::AddMaterial(e, "Plain", 0, 1, 0);
    // Shares its texture file with the first material, so that the round trip can show the two
    // becoming one.
    const int alsoRed = qltest::AddMaterial(e, "Red too", 1, 0, 0, 1, "paint.tga");
    tObject body = qltest::MakeGrid(":HB", 3, red);
    SetMatrixPosition(body.matrix, {0.5f, -1, 2});
    body.faces.items[1].materialIndex = glass;
    body.faces.items[2].materialIndex = plain;
    body.faces.items[3].materialIndex = alsoRed;
    body.faces.items[4].renderFlags = 0x40 | 0x10;
    // These are bits 4, 17, 18 and 19. They lie outside the low four bits and bit 24, which the
    // comparison after the import masks off, so all of them have to survive.
    body.faces.items[4].SetMiscFlag(0, 0x80000 | 0x20000 | 0x40000 | 0x10);
    body.vertices.items[2].SetFlag(AF_MISC1);
    for (int i = 0; i < body.vertices.count; ++i) body.vertices.items[i].normal = {0.6f, 0, -0.8f};
    // Copied only after flags and normals are set, so the copy has the same vertex count and
    // differs in one moved vertex, its name and being hidden. A copy with another vertex count
    // would not be used.
    tObject damaged = body;
    damaged.SetName(":HB[D]");
    damaged.vertices.items[5].position.y += 0.5f;
    damaged.Hide();
    tObject wheel = qltest::MakeQuad(":HLFW[1]", plain);
    tObject light(("Dummy:HWYN900[3]"));
    SetMatrixPosition(light.matrix, {1, 2, 3});
    tObject plate(("Dummy::LICENSE"));
    SetMatrixPosition(plate.matrix, {-1, 0.5f, 0});
    // The order matters to the round trip, which finds its objects by index: 0 and 4 are the
    // dummies, 1 the body, 2 its damaged copy and 3 the wheel.
    for (const tObject* o : {&light, &body, &damaged, &wheel, &plate}) host.scene().objects.AddObject(o);
}

TEST(HighstakesRoundTrip, KeepsGeometryMaterialsNamesFlagsAndDummies) {
    qltest::TempFiles files;
    tObjectSet before;
    std::vector<std::string> textures;
    {
        qltest::FilterHost host(kFilterFile);
        BuildScene(host);
        // A copy of the scene is kept because the first host ends with this block. The second host
        // starts empty, so whatever it holds afterwards came from the file.
        before = host.scene().objects;
        AnswerGame(host.prompts(), 1050);
        host.prompts().answer(IDYES);
        ASSERT_EQ(host.exportFile(files.path("car.fce")), 1u);
        EXPECT_EQ(host.prompts().messages().size(), 1u);  // the colour question only
    }
    qltest::FilterHost host(kFilterFile);
    // With Yes every part gets a damaged copy, so ":HLFW[D]" appears although the scene had none.
    // The bracketed numbers of the wheel and the light are gone from the names.
    host.prompts().answer(IDYES);
    ASSERT_EQ(host.importFile(files.path("car.fce")), 1u);
    tObjectSet& after = host.scene().objects;
    // Dummies first, then each part and its damaged copy.
    const std::vector<std::string> names = {"Dummy:HWYN900", "Dummy::LICENSE", ":HB", ":HB[D]", ":HLFW", ":HLFW[D]"};
    ASSERT_EQ(after.count, int(names.size()));
    for (int i = 0; i < after.count; ++i) EXPECT_EQ(after.objects[i].name, names[size_t(i)]);
    for (int d = 0; d < 2; ++d) {
        const tPOINT was = GetMatrixPosition(before.objects[d == 0 ? 0 : 4].matrix);
        const tPOINT now = GetMatrixPosition(after.objects[d].matrix);
        EXPECT_FLOAT_EQ(now.x, was.x);
        EXPECT_FLOAT_EQ(now.y, was.y);
        EXPECT_FLOAT_EQ(now.z, was.z);
    }
    // Pairs the body, its damaged copy and the wheel with their places after the import, where the
    // two dummies have moved to the front. The wheel's new copy has no counterpart and is not
    // compared.
    const struct { int before, after; } pairs[] = {{1, 2}, {2, 3}, {3, 4}};
    for (const auto& p : pairs) {
        const tObject& a = before.objects[p.before];
        const tObject& b = after.objects[p.after];
        ASSERT_EQ(a.vertices.count, b.vertices.count) << b.name;
        ASSERT_EQ(a.faces.count, b.faces.count) << b.name;
        for (int i = 0; i < a.vertices.count; ++i) {
            const tNormalVertex &x = a.vertices.items[i], &y = b.vertices.items[i];
            EXPECT_NEAR(x.position.x, y.position.x, 1e-5) << b.name << " vertex " << i;
            EXPECT_NEAR(x.position.y, y.position.y, 1e-5) << b.name << " vertex " << i;
            EXPECT_NEAR(x.position.z, y.position.z, 1e-5) << b.name << " vertex " << i;
            EXPECT_FLOAT_EQ(x.normal.x, y.normal.x);
            EXPECT_FLOAT_EQ(x.normal.z, y.normal.z);
            // The rotatable flag is compared on the visible parts only; the damaged copies come
            // back hidden.
            if (!b.Hidden()) {
                EXPECT_EQ(x.flags & AF_MISC1, y.flags & AF_MISC1) << b.name << " vertex " << i;
            }
        }
        for (int i = 0; i < a.faces.count; ++i) {
            const tFace &x = a.faces.items[i], &y = b.faces.items[i];
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(x.vertexIndex[c], y.vertexIndex[c]);
                EXPECT_FLOAT_EQ(x.u[c], y.u[c]);
                EXPECT_FLOAT_EQ(x.v[c], y.v[c]);
            }
            EXPECT_EQ(x.renderFlags, y.renderFlags) << b.name << " face " << i;
            // The mask drops the low four bits and bit 24, which do not come back as misc flags.
            // Face 4 of the body has 0xE0010 and keeps all of it.
            EXPECT_EQ(x.GetMiscFlag(0) & 0xFEFFFFF0, y.GetMiscFlag(0)) << b.name << " face " << i;
        }
    }
    // Materials: one per texture, in first-use order; shared texture, shared
    // material; the untextured face on the first page's material.
    const tObject& body = after.objects[2];
    // Face 0 uses the first texture, and face 3 has the other material with the same file, so both
    // get one material. The untextured face 2 joins them, while the glass of face 1 stays apart.
    const int m0 = body.faces.items[0].materialIndex;
    EXPECT_EQ(body.faces.items[3].materialIndex, m0);
    EXPECT_EQ(body.faces.items[2].materialIndex, m0);
    EXPECT_NE(body.faces.items[1].materialIndex, m0);
    EXPECT_STREQ(host.scene().engine.materials.records[size_t(m0)].name, "Textured Material: car00.tga");
    EXPECT_STREQ(host.scene().engine.materials.records[size_t(body.faces.items[1].materialIndex)].name,
                 "Textured Material: car01.tga");
}

TEST(HighstakesExport, SeventeenDummiesWarnOnceAndFacelessPartsAreNamed) {
    qltest::FilterHost host(kFilterFile);
    qltest::TempFiles files;
    // Twenty dummies are four more than fit, yet the exact list of texts below allows just one
    // note about them.
    for (int i = 0; i < 20; ++i) {
        tObject d(("Dummy:H" + std::to_string(i)).c_str());
        host.scene().objects.AddObject(&d);
    }
    tObject empty(":OT");
    host.scene().objects.AddObject(&empty);
    AnswerGame(host.prompts(), 1050);
    host.prompts().answer(IDYES);
    ASSERT_EQ(host.exportFile(files.path("car.fce")), 1u);
    EXPECT_EQ(host.prompts().texts(),
              (std::vector<std::string>{"Use Default colors set (8 colors from Chevrolet) ?",
                                        "Kidding??? Strange object found=)",
                                        "Error importing/exporting file: not all Dummy: objects were saved\n"
                                        "Possible caused by: too much of them: 16 is maximum."}));
    const Bytes out = files.read("car.fce");
    EXPECT_EQ(Get32(out, 0x58), 16u);
    // The part without faces is reported but still counted as a part; the dummies have their own
    // count at 0x58.
    EXPECT_EQ(Get32(out, 0x11C), 1u);
}

TEST(HighstakesExport, MoreThanSixtyFourPartsAreRefusedAndNothingIsWritten) {
    qltest::FilterHost host(kFilterFile);
    qltest::TempFiles files;
    // One part more than the limit. The empty folder checked below shows that not even a partly
    // written file remains.
    for (int i = 0; i < 65; ++i) {
        tObject o = qltest::MakeQuad(("Part" + std::to_string(i)).c_str());
        host.scene().objects.AddObject(&o);
    }
    host.prompts().allowUnusedAnswers();
    EXPECT_EQ(host.exportFile(files.path("car.fce")), 0u);
    EXPECT_EQ(files.names(), std::vector<std::string>{});
    ASSERT_FALSE(host.prompts().messages().empty());
    EXPECT_NE(host.prompts().last()->text.find("64 parts is maximum"), std::string::npos);
}

// A damaged copy is written into the part's damaged tables, so its numbers
// are checked as the part's are.
TEST(HighstakesExport, ANotFiniteDamagedCopyIsRefusedByNameAndTheOlderFileStays) {
    qltest::FilterHost host(kFilterFile);
    qltest::TempFiles files;
    // Three bytes that are no car at all, so any write to the path before the refusal would show.
    const std::string path = files.write("car.fce", Bytes{'o', 'l', 'd'});
    const tObject body = qltest::MakeQuad("Body");
    tObject damaged = qltest::MakeQuad("Body[D]");
    // Only the copy is bad; the part itself is finite. The message must therefore name "Body[D]",
    // and an export that checked just the parts would pass it.
    damaged.vertices.items[1].position.x = std::numeric_limits<float>::infinity();
    host.scene().objects.AddObject(&body);
    host.scene().objects.AddObject(&damaged);
    // The refusal may come before the game and colour questions are asked, so their queued answers
    // are allowed to remain.
    host.prompts().allowUnusedAnswers();
    AnswerGame(host.prompts(), 1050);
    host.prompts().answer(IDYES);
    EXPECT_EQ(host.exportFile(path), 0u);
    EXPECT_EQ(files.read("car.fce"), (Bytes{'o', 'l', 'd'}));
    ASSERT_FALSE(host.prompts().messages().empty());
    EXPECT_NE(host.prompts().last()->text.find("Body[D]"), std::string::npos) << host.prompts().last()->text;
}

TEST(HighstakesSweep, EveryPrefixAndSeededChangesAreRefusedCleanly) {
    qltest::FilterModule filter(kFilterFile);
    // The other kinds of change are switched off so that the runs are prefixes alone, and refused
    // can be compared with runs. A changed byte may still leave a readable car, so the second
    // sweep asks only for a clean report.
    const qltest::SweepResult prefixes = qltest::SweepImport(
        filter, SmallCarFile(),
        {.fileName = "car.fce", .mutations = 0, .countChanges = 0, .doubledRuns = 0, .nonFinite = 0});
    EXPECT_TRUE(prefixes.Clean()) << prefixes.Report();
    EXPECT_EQ(prefixes.refused, prefixes.runs);  // a cut car is never taken
    const qltest::SweepResult changed =
        qltest::SweepImport(filter, SmallCarFile(), {.fileName = "car.fce", .prefixes = false, .mutations = 3000});
    EXPECT_TRUE(changed.Clean()) << changed.Report();
}

}  // namespace

namespace {

TEST(HighstakesExport, AnUnwritablePathGivesTheRewriteMessage) {
    qltest::FilterHost host(kFilterFile);
    const tObject body = qltest::MakeQuad("Body");
    host.scene().objects.AddObject(&body);
    AnswerGame(host.prompts(), 1050);
    host.prompts().answer(IDYES);
    EXPECT_EQ(host.exportFile("/nonexistent/folder/car.fce"), 0u);
    // rfind with position 0 tests whether the text starts with this message. More text may follow
    // it, such as the system's reason.
    EXPECT_EQ(host.prompts().texts().back().rfind(
                  "Error importing/exporting file: Error rewriting file\nPossible caused by: Invalid Attributes?\n", 0),
              0u);
}

TEST(HighstakesExport, WriteFailuresKeepTheMessageAndAddTheSystemsReason) {
    qltest::FilterHost host(kFilterFile);
    const tObject body = qltest::MakeQuad("Body");
    host.scene().objects.AddObject(&body);
    qltest::ExpectWriteFailuresReported(host.prompts(), "car.fce", "Invalid Attributes?", [&](const std::string& path) {
        // The answers are queued inside the callback because every export uses up its own pair.
        AnswerGame(host.prompts(), 1050);
        host.prompts().answer(IDYES);
        return host.exportFile(path);
    });
}

}  // namespace

namespace {

// A part whose damaged copy has another vertex count writes its own geometry
// in the damaged tables; the copy of a part named with a "[" suffix is found
// by the name cut there; the half size spans every object, x unmirrored.
TEST(HighstakesExport, DamagedTablesComeFromAMatchingCopyOnlyAndHalfSizeSpansTheScene) {
    qltest::FilterHost host(kFilterFile);
    qltest::TempFiles files;
    tObject body = qltest::MakeQuad(":HB[1]");
    SetMatrixPosition(body.matrix, {1, 0, 0});
    // Copied with its matrix, so the only difference between the two is the 2 added to y. The
    // part's name cut at the bracket is ":HB", and with "[D]" added it leads to this copy.
    tObject moved = body;
    moved.SetName(":HB[D]");
    for (int i = 0; i < moved.vertices.count; ++i) moved.vertices.items[i].position.y += 2;
    tObject wheel = qltest::MakeQuad(":HLFW");
    // A grid has another vertex count than the quad it is named after, so its vertices can't stand
    // in for the wheel's one by one.
    tObject odd = qltest::MakeGrid(":HLFW[D]", 3, 0);
    tObject far(("Dummy:HWYN900"));
    // The dummy has no vertices and lies far out on x, so the half size comes out right only if
    // dummies are measured too.
    SetMatrixPosition(far.matrix, {-9, 0, 0});
    for (const tObject* o : {&body, &moved, &wheel, &odd, &far}) host.scene().objects.AddObject(o);
    tPOINT max{}, min{};
    ASSERT_TRUE(host.scene().objects.GetMaxMinPoints(&max, &min));
    AnswerGame(host.prompts(), 1050);
    host.prompts().answer(IDYES);
    ASSERT_EQ(host.exportFile(files.path("car.fce")), 1u);
    const Bytes out = files.read("car.fce");
    // The set has five objects, but the damaged copies and the dummy are not counted as parts.
    ASSERT_EQ(Get32(out, 0x11C), 2u);
    const uint32_t V = Get32(out, 0x0C);
    const size_t vt = 0x2038 + Get32(out, 0x14), dvt = 0x2038 + Get32(out, 0x34);
    // The header keeps one 4-byte entry per part in arrays of 64: first vertices from 0x420,
    // vertex counts from 0x520. So 0x520 is the body's count and 0x424 the first vertex of the
    // second part, the wheel.
    const uint32_t bodyCount = Get32(out, 0x520), wheelFirst = Get32(out, 0x424);
    // Offset 4 within a vertex is y, which the moved copy has raised by 2.
    for (uint32_t i = 0; i < bodyCount; ++i)
        EXPECT_FLOAT_EQ(GetF(out, dvt + 12 * i + 4), GetF(out, vt + 12 * i + 4) + 2) << "body vertex " << i;
    for (uint32_t i = wheelFirst; i < V; ++i)
        for (size_t k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(GetF(out, dvt + 12 * i + 4 * k), GetF(out, vt + 12 * i + 4 * k)) << "wheel vertex " << i;
    EXPECT_FLOAT_EQ(GetF(out, 0x4C), (max.x - min.x) * 0.5f);
    EXPECT_FLOAT_EQ(GetF(out, 0x50), (max.y - min.y) * 0.5f);
    // Rules out a zero span, for which the comparison above would hold trivially, and a negative
    // one from a swapped maximum and minimum.
    EXPECT_GT(GetF(out, 0x4C), 0.f);
    EXPECT_STREQ(reinterpret_cast<const char*>(out.data() + 0x0E28), ":HB");
}

}  // namespace
