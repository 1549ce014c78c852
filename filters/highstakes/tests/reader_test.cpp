// The car reader's checks: each count, offset and index of a hand-laid car
// pushed past what the header or the file holds is refused, through the
// codec and through the filter (one message, nothing added); and the
// filter's probing answers and its unit.
#include <gtest/gtest.h>

#include "dravel/undata.h"
#include "highstakes/fce_reader.h"
#include "highstakes/fce_writer.h"
#include "highstakes/scene_adapter.h"
#include "highstakes_fixture.h"
#include "platform/module.h"
#include "sdk/plugin.h"
#include "support/filter_sweep.h"

namespace {

using namespace hstest;
using qltest::Bytes;

// One fault per entry: the 32-bit word at byte offset `at` of an intact small car is replaced by
// `value`. Some values wrap in 32 bits: first triangle 0xFFFFFFFF plus a count of 1 gives 0, and
// 0x40000000 vertices of 12 bytes also give 0, so a limit check on such a wrapped result would let
// them pass.
struct Damage {
    const char* what;
    size_t at;
    uint32_t value;
};

// The small car has V = 3, T = 1, its triangle table at 0x2038 + 36.
const Damage kDamages[] = {
    {"seventeen dummies", 0x0058, 17},
    {"sixty-five parts", 0x011C, 65},
    {"part vertices past V", 0x0520, 4},
    {"part first vertex past V", 0x0420, 1},
    {"part triangles past T", 0x0720, 2},
    {"part first triangle past T", 0x0620, 0xFFFFFFFF},
    {"corner outside its part", 0x2038 + 72 + 8, 3},
    {"vertex table past the end", 0x0014, 0x1000},
    {"triangle table past the end", 0x001C, 0xFFFFFFF0},
    {"unused block past the end", 0x0048, 8000},
    {"vertex count beyond the file", 0x000C, 0x40000000},
    {"triangle count beyond the file", 0x0008, 0x10000000},
    {"version", 0x0000, 0x00101016},
};

TEST(FceReader, RefusesCountsOffsetsAndIndicesBeyondTheirLimits) {
    // The untouched car must read first; otherwise the refusals below could come from the fixture
    // rather than from the changed word.
    ASSERT_TRUE(fce::ReadCarFile(SmallCarFile()).ok);
    for (const Damage& d : kDamages) {
        Bytes b = SmallCarFile();
        Put32(b, d.at, d.value);
        const fce::ReadResult r = fce::ReadCarFile(b);
        EXPECT_FALSE(r.ok) << d.what;
        EXPECT_FALSE(r.error.empty()) << d.what;
    }
}

TEST(FceReader, ThroughTheFilterADamagedCarGivesOneMessageAndNothing) {
    for (const Damage& d : kDamages) {
        qltest::FilterHost host(kFilterFile);
        qltest::TempFiles files;
        Bytes b = SmallCarFile();
        Put32(b, d.at, d.value);
        // The damaged parts question comes before the refusal, so even a car that is turned down
        // uses up an answer.
        host.prompts().answer(IDYES);
        EXPECT_EQ(host.importFile(files.write("car.fce", b)), 0u) << d.what;
        ASSERT_EQ(host.prompts().messages().size(), 2u) << d.what;  // the question, then the refusal
        // rfind with position 0 is a prefix test, so the reason after the headline may differ from
        // case to case.
        EXPECT_EQ(host.prompts().texts()[1].rfind("Error importing/exporting file: Invalid file format\n", 0), 0u);
        EXPECT_EQ(host.scene().objects.count, 0) << d.what;
        EXPECT_EQ(host.scene().unrecognized.GetCount(), 0) << d.what;
    }
    qltest::FilterHost host(kFilterFile);
    host.prompts().answer(IDNO);
    EXPECT_EQ(host.importFile("/nonexistent/car.fce"), 0u);
    EXPECT_EQ(host.prompts().texts().back(),
              "Error importing/exporting file: Can not open the file\nPossible caused by: Invalid file attributes");
}

// The colour count word is not checked: its low byte goes to the record as
// it stands, whatever the word's other bytes hold.
TEST(FceReader, TheColourCountKeepsItsLowByteAndRefusesNothing) {
    // 17 is kept although the file's tables hold 16 colours, and 0x00000108 (264) keeps 8. The
    // limit of 16 is applied by ColoursOfRecord instead, as the count of 200 in its own test
    // shows.
    const struct {
        uint32_t word;
        int kept;
    } cases[] = {{8, 8}, {17, 17}, {0x00000108, 8}, {0xFFFFFF03, 3}};
    for (const auto& c : cases) {
        qltest::FilterHost host(kFilterFile);
        qltest::TempFiles files;
        Bytes b = SmallCarFile();
        Put32(b, 0x0820, c.word);
        host.prompts().answer(IDNO);
        ASSERT_EQ(host.importFile(files.write("car.fce", b)), 1u) << std::hex << c.word;
        EXPECT_EQ(host.scene().objects.count, 2) << std::hex << c.word;
        ASSERT_EQ(host.scene().unrecognized.GetCount(), 1);
        EXPECT_EQ(int(host.scene().unrecognized.GetRec(0)->GetDataPtr()[0]), c.kept) << std::hex << c.word;
    }
}

// The round trip is not exact: a name of 70 letters returns with 63, and the flags 0x01000003
// return as 3 because bit 24 is not kept.
TEST(FceReader, ReadsWhatTheWriterWritesAndCutsLongNames) {
    fce::Car car;
    car.version = fce::FCE_VERSION_MCO;
    fce::Part p;
    p.name = std::string(70, 'n');
    p.position = {1, 2, 3};
    p.vertices = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The assignment runs from right to left and gives the normals and both damaged lists one
    // entry for each vertex.
    p.normals = p.damagedVertices = p.damagedNormals = p.vertices;
    p.vertexFlags = {0, 4, 4};
    fce::FceTriangle t;
    t.corner[0] = 0, t.corner[1] = 1, t.corner[2] = 2;
    t.flags = 0x01000003;
    p.triangles = {t};
    car.parts = {p};
    car.dummies = {{"HWYN900", {1, 1, 1}}};
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(fce::WriteCarFile(car, bytes, error)) << error;
    const fce::ReadResult r = fce::ReadCarFile(bytes);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.file.parts[0].name, std::string(63, 'n'));
    EXPECT_EQ(r.file.parts[0].triangles[0].flags, 3u);
    EXPECT_EQ(r.file.parts[0].vertexFlags, (std::vector<uint32_t>{0, 4, 4}));
    EXPECT_EQ(r.file.dummies[0].name, "HWYN900");

    // The header has room for 64 parts, so the writer has to refuse 65, the same limit the reader
    // keeps.
    car.parts.assign(65, p);
    EXPECT_FALSE(fce::WriteCarFile(car, bytes, error));
}

// Bytes the record lacks count as zero: of 40 bytes, index 39 is the last one copied, and 40 and
// 256 stay 0. A null record gives a colour count of 0.
TEST(FceColours, ARecordIsReadOnlyAsFarAsItReaches) {
    uint8_t shortRecord[40] = {};
    shortRecord[0] = 3;
    shortRecord[39] = 9;
    const tUnrecognizedData small("short", 2, 0, shortRecord, sizeof shortRecord);
    fce::FceColourRecord r = highstakes::ColoursOfRecord(&small);
    EXPECT_EQ(r[0], 3);
    EXPECT_EQ(r[39], 9);
    EXPECT_EQ(r[40], 0);
    EXPECT_EQ(r[256], 0);

    uint8_t big[300];
    // The pattern runs from 1 to 250 and has no zero, so a zero at index 257 proves that the byte
    // was not copied. Index 256 holds 256 % 250 + 1 = 7.
    for (size_t i = 0; i < sizeof big; ++i) big[i] = uint8_t(i % 250 + 1);
    big[0] = 200;  // more colours than the file holds
    const tUnrecognizedData large("large", 2, 0, big, sizeof big);
    r = highstakes::ColoursOfRecord(&large);
    EXPECT_EQ(r[0], 16);
    EXPECT_EQ(r[256], 7);  // the last colour byte kept
    EXPECT_EQ(r[257], 0);  // the three unused bytes stay zero
    EXPECT_EQ(highstakes::ColoursOfRecord(nullptr)[0], 0);
}

TEST(HighstakesFrame, ProbesMiscFlagsAndTheUnit) {
    qltest::FilterHost host(kFilterFile);
    const qltest::FilterModule& f = host.filter();
    const std::string misc = f.entry<tIndexTextProc>("MiscellaneousFlagsMeaning")(0);
    EXPECT_EQ(misc, "Need for speed 4 FCE filter\nRotateable vertex (:OD part only)" + std::string(12, '\n'));
    // Index 1 answers null, as the filter has a single entry, at index 0.
    EXPECT_EQ(f.entry<tIndexTextProc>("MiscellaneousFlagsMeaning")(1), nullptr);
    EXPECT_STREQ(f.entry<tIndexTextProc>("GetProcName")(0), "FCE Custom Settings");
    EXPECT_EQ(f.entry<tIndexTextProc>("GetProcName")(1), nullptr);
    EXPECT_STREQ(f.entry<tIndexTextProc>("GetMenuFolder")(0), "&Plugins");
    EXPECT_STREQ(f.entry<tIndexTextProc>("GetProcComment")(0), "FCE custom settings\n");
    EXPECT_EQ(f.entry<tIndexWordProc>("PlaceType")(0), 0x400000u);

    // Only the request function is filled in and the rest is zero. PluginSafeLoad registers the
    // unit through it, and the host records that in units().
    tProcParams params = {};
    params.systemRequest = host.requestFunction();
    platform::moduleExportAs<tProcedure>(f.module(), "PluginSafeLoad")(&params);
    ASSERT_EQ(host.units().size(), 1u);
    EXPECT_EQ(host.units()[0].fullName, "NFS4 meters");
    EXPECT_EQ(host.units()[0].shortName, "meters");
    EXPECT_FLOAT_EQ(host.units()[0].factor, 1.06f);
    EXPECT_EQ(host.units()[0].flags, 0);
}

}  // namespace
