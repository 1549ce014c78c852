// The filter kit itself: the harness with chunkmesh.qlf, its request stubs,
// and the sweep over chunkmesh and over filters that break the rules.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "support/filter_harness.h"
#include "support/filter_sweep.h"
#include "support/heap_meter.h"
#include "support/structural_damage.h"
#include "support/temp_folders.h"

using namespace qltest;

namespace {

uintptr_t Post(FilterHost& host, DWORD code, const void* a4, const void* a5) {
    return host.requestFunction()(code, 0, 0, reinterpret_cast<uintptr_t>(a4), reinterpret_cast<uintptr_t>(a5));
}

// A scene exported by chunkmesh: two objects, two materials.
Bytes ChunkmeshFile() {
    FilterHost host("chunkmesh.qlf");
    TempFiles files;
    AddMaterial(host.scene().engine, "Body", 0.8f, 0.4f, 0.2f, 0.5f, "body.tga");
    AddMaterial(host.scene().engine, "Chrome", 1, 1, 1, 1, nullptr, "env.bmp");
    tObject hood = MakeQuad("Hood", 0, 1);
    tObject roof = MakeGrid("Roof", 2, 1);
    host.scene().objects.AddObject(&hood);
    host.scene().objects.AddObject(&roof);
    EXPECT_EQ(host.exportFile(files.path("car.3ds")), 1u);
    return files.read("car.3ds");
}

std::string SloppyFilter() { return std::string(QUILLON_BIN_DIR) + "/../fixtures/filters/sloppy.qlf"; }

// A good "SLOP" file of sloppy.qlf: its count twice, then as many bytes.
Bytes CountedSloppyFile() {
    Bytes file = Cat({{'S', 'L', 'O', 'P'}, U32(258), U32(258)});
    const std::string text = "sloppy bytes ";
    for (size_t i = 0; i < 258; ++i) file.push_back(uint8_t(text[i % text.size()]));
    return file;
}

size_t FaultsWith(const SweepResult& r, const std::string& part) {
    size_t n = 0;
    for (const std::string& f : r.faults) n += f.find(part) != std::string::npos;
    return n;
}

}  // namespace

TEST(FilterHarness, ExportsAndImportsByPathThroughTheFakeHost) {
    TempFiles files;
    const std::string path = files.path("door.3ds");
    {
        FilterHost host("chunkmesh.qlf");
        ASSERT_NE(host.filter().module(), nullptr);
        tObject door = MakeQuad("Door");
        host.scene().objects.AddObject(&door);
        EXPECT_EQ(host.exportFile(path), 1u);
        EXPECT_TRUE(host.prompts().messages().empty());
    }
    FilterHost host("chunkmesh.qlf");
    EXPECT_EQ(host.importFile(path), 1u);
    ASSERT_EQ(host.scene().objects.count, 1);
    EXPECT_STREQ(host.scene().objects.objects[0].name, "Door");
    // Boxes are captured, not shown.
    EXPECT_EQ(host.importFile(files.path("missing.3ds")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].caption, "Filter message:");
}

TEST(FilterHarness, LinkStubsKeepAStoreOfTheirOwn) {
    FilterHost host("chunkmesh.qlf");
    EXPECT_EQ(Post(host, 0x8020, "Wheel", "Body"), 0u);
    EXPECT_EQ(Post(host, 0x8020, "Body", nullptr), 0u);
    EXPECT_EQ(Post(host, 0x8020, "Hub", "Wheel"), 0u);
    ASSERT_EQ(host.links().size(), 3u);
    EXPECT_EQ(host.links()[0].child, "Hub");  // new links go first

    char* parent = nullptr;
    EXPECT_EQ(Post(host, 0x8023, "Wheel", &parent), 0u);
    ASSERT_NE(parent, nullptr);
    EXPECT_STREQ(parent, "Body");
    EXPECT_EQ(Post(host, 0x8023, "Body", &parent), 0u);  // a root: the old text freed, NULL given
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(Post(host, 0x8023, "Nobody", &parent), 1u);

    EXPECT_EQ(Post(host, 0x802D, "Hub", "Body"), 1u);
    EXPECT_EQ(Post(host, 0x802D, "Hub", nullptr), 1u);
    EXPECT_EQ(Post(host, 0x802D, "Body", "Hub"), 0u);
    EXPECT_EQ(Post(host, 0x8024, nullptr, "Hub"), 1u);
    EXPECT_EQ(Post(host, 0x8025, nullptr, "Body"), 1u);
    EXPECT_EQ(Post(host, 0x802C, "Wheel", "Body"), 1u);

    // Children of Body, then the end of the walk.
    char* child = nullptr;
    EXPECT_EQ(Post(host, 0x8022, &child, "Body"), 0u);
    ASSERT_NE(child, nullptr);
    EXPECT_STREQ(child, "Wheel");
    char* last = child;
    EXPECT_EQ(Post(host, 0x8022, &child, "Body"), 1u);
    EXPECT_EQ(child, nullptr);
    std::free(last);  // the end of the walk leaves the last name to the caller

    // A loop between validations does not hang the ancestor walk.
    Post(host, 0x8020, "Body", "Hub");
    EXPECT_EQ(Post(host, 0x802D, "Hub", "Nowhere"), 0u);
    EXPECT_EQ(host.requests().Count(0x8020), 4);
}

TEST(FilterHarness, UnitStubsAndReplacedHandlers) {
    FilterHost host("chunkmesh.qlf");
    const float factor = 1.06f;
    const int flags = 0;
    auto registerUnit = [&](const char* full) {
        return host.requestFunction()(0x8001, reinterpret_cast<uintptr_t>("meters"), reinterpret_cast<uintptr_t>(full),
                                      reinterpret_cast<uintptr_t>(&factor), reinterpret_cast<uintptr_t>(&flags));
    };
    EXPECT_EQ(registerUnit("NFS4 meters"), 0u);
    EXPECT_EQ(registerUnit("RACER meters"), 1u);
    EXPECT_EQ(registerUnit("NFS4 meters"), 0u);
    ASSERT_EQ(host.units().size(), 2u);
    EXPECT_EQ(host.units()[1].shortName, "meters");
    EXPECT_FLOAT_EQ(host.units()[1].factor, 1.06f);
    const int first = 0;
    Post(host, 0x8002, &first, nullptr);
    ASSERT_EQ(host.units().size(), 1u);
    EXPECT_EQ(host.units()[0].fullName, "RACER meters");

    // A test replaces a stub, e.g. to play a missing server.
    host.requests().Respond(0x8001, [](const RequestCall&) -> uintptr_t { return 0; });
    EXPECT_EQ(registerUnit("Other"), 0u);
    EXPECT_EQ(host.units().size(), 1u);
    EXPECT_EQ(host.requests().Count(0x8001), 4);
}

TEST(FilterSweep, ChunkmeshRefusesDamageCleanly) {
    const Bytes file = ChunkmeshFile();
    ASSERT_GT(file.size(), 100u);
    FilterModule filter("chunkmesh.qlf");
    const SweepResult r = SweepImport(filter, file, {.fileName = "car.3ds", .mutations = 1500, .seed = 7});
    EXPECT_TRUE(r.Clean()) << r.Report();
    const SweepOptions defaults;
    EXPECT_EQ(r.runs, file.size() + 1500 + CountChanges(file, defaults.countChanges, 7).size() +
                          DoubledRuns(file, defaults.doubledRuns, 7).size() +
                          NonFiniteNumbers(file, defaults.nonFinite, 7).size());
    EXPECT_GE(r.refused, file.size());  // every prefix at least
}

TEST(FilterSweep, CatchesAFilterThatBreaksTheRules) {
    FilterModule sloppy(SloppyFilter());
    ASSERT_NE(sloppy.module(), nullptr);
    const SweepResult r = SweepImport(sloppy, Bytes{'G', 'O', 'O', 'D', '!'}, {.mutations = 4, .nonFinite = 0});
    EXPECT_EQ(r.runs, 9u);
    EXPECT_EQ(r.refused, 9u);
    ASSERT_EQ(r.faults.size(), 9u);
    EXPECT_EQ(r.faults[0], "prefix of 0 bytes: refused with 0 message boxes");
    EXPECT_NE(r.faults[3].find("prefix of 3 bytes: refused, but the scene changed"), std::string::npos) << r.faults[3];
    EXPECT_NE(r.faults[8].find("set to"), std::string::npos) << r.faults[8];
}

TEST(FilterSweep, CatchesAnImportThatAcceptsAFileButAddsAndSaysNothing) {
    FilterModule sloppy(SloppyFilter());
    ASSERT_NE(sloppy.module(), nullptr);
    const SweepResult r = SweepImport(sloppy, Bytes{'E', 'M', 'P', 'T', 'Y', '!'}, {.prefixes = false, .mutations = 3});
    EXPECT_EQ(r.runs, 3u);
    EXPECT_EQ(r.refused, 0u);
    ASSERT_EQ(r.faults.size(), 3u) << r.Report();
    EXPECT_NE(r.faults[0].find("answered 1, but added nothing and showed nothing"), std::string::npos) << r.faults[0];
}

// Told or not, an import that keeps a face naming a vertex its object does
// not have is a fault: the scene's own code passes over such a face.
TEST(FilterSweep, CatchesAnImportThatKeepsAFaceNamingAMissingVertex) {
    FilterModule sloppy(SloppyFilter());
    ASSERT_NE(sloppy.module(), nullptr);
    const SweepResult r = SweepImport(sloppy, Bytes{'S', 'T', 'R', 'A', 'Y', '!', 2},
                                      {.prefixes = false, .mutations = 60, .nonFinite = 0});
    EXPECT_EQ(r.runs, 60u);
    const size_t strays = FaultsWith(r, "added the object \"Stray\" with a face naming a vertex it does not have");
    EXPECT_GT(strays, 0u) << r.Report();
    EXPECT_EQ(strays, r.faults.size()) << r.Report();
    // Only a changed last byte names a vertex past the three.
    EXPECT_EQ(FaultsWith(r, "byte 6 set to "), strays) << r.Report();
}

// What no cut or changed byte makes: a count set to 0 or to all ones, a
// block doubled, a side file cut.  sloppy.qlf takes each of them in silence
// (an object with no faces, nothing, a material and no object) and every
// other change cleanly.
TEST(FilterSweep, CatchesSilentImportsOfChangedCountsDoubledBlocksAndCutSideFiles) {
    FilterModule sloppy(SloppyFilter());
    ASSERT_NE(sloppy.module(), nullptr);
    const Bytes file = CountedSloppyFile();
    const SweepResult r = SweepImport(
        sloppy, file, {.besides = {{"sloppy.pal", Bytes(16, 'p')}}, .prefixes = false, .mutations = 300, .seed = 5});
    // 8 count changes: the two counts' each to 0, 0xFFFFFFFF, 259 and 0xFFFF.
    EXPECT_EQ(r.runs, 300u + 8 + 32 + 16);
    EXPECT_EQ(
        std::count_if(r.faults.begin(), r.faults.end(), [](const std::string& f) { return f.starts_with("byte "); }), 0)
        << r.Report();
    EXPECT_EQ(FaultsWith(r,
                         "32-bit word at 4 set to 0 (was 258): added the object \"Sloppy\" with no faces (1 such, "
                         "the good file 0) and showed nothing"),
              1u)
        << r.Report();
    EXPECT_EQ(FaultsWith(r,
                         "32-bit word at 4 set to 4294967295 (was 258): answered 1, but added nothing and showed "
                         "nothing"),
              1u)
        << r.Report();
    EXPECT_EQ(FaultsWith(r, "word at 8"), 0u) << r.Report();
    EXPECT_EQ(FaultsWith(r, " doubled: answered 1, but added nothing and showed nothing"), 32u) << r.Report();
    // Each cut adds the material and no object; a flipped bit leaves the length.
    EXPECT_EQ(FaultsWith(r, "bytes: answered 1, but added no object and showed nothing"), 8u) << r.Report();
    EXPECT_EQ(FaultsWith(r, "sloppy.pal cut to "), 8u) << r.Report();
    EXPECT_EQ(FaultsWith(r, "flipped"), 0u) << r.Report();
    EXPECT_EQ(r.faults.size(), 2u + 32 + 8) << r.Report();
}

TEST(FilterSweep, CatchesAReaderThatHoldsFarMoreMemoryThanItsFile) {
    if (!HeapMeterWorks()) GTEST_SKIP() << "this build does not count allocations";
    FilterModule greedy(std::string(QUILLON_BIN_DIR) + "/../fixtures/filters/greedy.qlf");
    ASSERT_NE(greedy.module(), nullptr);
    // Half a megabyte held as 50 bytes each: past the sweep's bound for every
    // change, within a bound of 64 bytes a byte.
    const Bytes file(512 * 1024, 7);
    const SweepResult r =
        SweepImport(greedy, file, {.prefixes = false, .mutations = 2, .countChanges = 0, .doubledRuns = 0});
    EXPECT_EQ(r.runs, 2u);
    ASSERT_EQ(r.faults.size(), 2u) << r.Report();
    EXPECT_NE(r.faults[0].find("bytes of heap for 524288 bytes of input"), std::string::npos) << r.faults[0];
    EXPECT_GE(r.peakMemory, 50 * file.size());
    EXPECT_EQ(r.peakInput, file.size());

    EXPECT_TRUE(
        SweepImport(greedy, file,
                    {.prefixes = false, .mutations = 2, .countChanges = 0, .doubledRuns = 0, .memoryPerByte = 64})
            .Clean());
    // A file beside the swept one is input too: with as much again beside
    // it, the same reader stays within the bound.
    const SweepResult beside = SweepImport(greedy, file,
                                           {.besides = {{"side.bin", file}},
                                            .prefixes = false,
                                            .mutations = 2,
                                            .countChanges = 0,
                                            .doubledRuns = 0,
                                            .sideChanges = 0});
    EXPECT_TRUE(beside.Clean()) << beside.Report();
}
