// Compressed contents that are no model: refused with one message before
// anything reaches the scene (the companion's markers neither), and refused
// as soon as the content shows it, however far it would inflate.
#include "rallytwo/c3d_reader.h"
#include "rallytwo/cin.h"
#include "rallytwo_fixture.h"
#include "support/heap_meter.h"

using namespace rallytest;

namespace {

constexpr size_t kMiB = size_t(1) << 20;

// A content of `mib` MiB of zeros: one small stream of 1 MiB of zeros, over
// and over (the streams read as one content), so that the file stays about
// a thousandth of it.
Bytes ZeroMiB(size_t mib) {
    const Bytes member = Gzip(Bytes(kMiB, 0));
    Bytes file;
    file.reserve(member.size() * mib);
    for (size_t i = 0; i < mib; ++i) file.insert(file.end(), member.begin(), member.end());
    return file;
}

// A companion file of the game's name for Model.c3d: three camera markers.
void WriteCompanion(const Files& files) {
    Bytes image;
    std::string error;
    ASSERT_TRUE(cin::WriteImage(cin::File{}, image, error));
    WriteGzipFile(files.path("mod.cin"), image);
}

struct Refusal {
    DWORD result = 1;
    size_t messages = 0;
    std::string text;
    bool sceneKept = false;
    size_t peak = 0;  // the heap's peak over the import
};

Refusal ImportModel(const Bytes& file) {
    Files files;
    WriteCompanion(files);
    qltest::FilterHost host("rallytwo.qlf");
    const auto before = qltest::SnapshotFilterScene(host.scene());
    const std::string path = files.write("Model.c3d", file);
    Refusal r;
    {
        const qltest::HeapMeter meter;
        r.result = host.importFile(path);
        r.peak = meter.peak();
    }
    r.messages = host.prompts().messages().size();
    if (r.messages) r.text = host.prompts().messages()[0].text;
    r.sceneKept = qltest::SnapshotFilterScene(host.scene()) == before;
    return r;
}

}  // namespace

// A content of zeros holds counts of nothing and texture records inside the
// header: no model, whatever its length, and its companion is not read.
TEST(RallyContent, ZerosAreNoModelAndBringNoMarkers) {
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"100 zero bytes", Gzip(Bytes(100, 0))},
        {"a header of zeros", Gzip(Bytes(c3d::HEADER_SIZE, 0))},
        {"900 MiB of zeros", ZeroMiB(900)},
    };
    for (const auto& c : cases) {
        const Refusal r = ImportModel(c.file);
        EXPECT_EQ(r.result, 0u) << c.name;
        ASSERT_EQ(r.messages, 1u) << c.name;
        EXPECT_NE(r.text.find("can not open the specified file."), std::string::npos) << c.name << ": " << r.text;
        EXPECT_NE(r.text.find("texture records overlap"), std::string::npos) << c.name << ": " << r.text;
        EXPECT_TRUE(r.sceneKept) << c.name;
    }
}

TEST(RallyContent, ARefusalNamesTheFile) {
    const Refusal r = ImportModel(Gzip(Bytes(c3d::HEADER_SIZE, 0)));
    EXPECT_EQ(r.result, 0u);
    ASSERT_EQ(r.messages, 1u);
    EXPECT_EQ(r.text,
              "Error importing/exporting file: can not open the specified file.\nPossible caused by: Model.c3d: the "
              "texture records overlap the model's other records");
}

// Contents far larger than any model their counts describe are refused
// while the heap holds no more than the model read so far (a few KiB here),
// not the inflated content.
TEST(RallyContent, InflatingFarPastAModelIsRefusedAtOnce) {
    const Bytes model = OnePartImage(8);
    const struct {
        const char* name;
        Bytes file;
        const char* why;
    } cases[] = {
        {"900 MiB of zeros", ZeroMiB(900), "texture records overlap"},
        {"2 GiB of zeros", ZeroMiB(2048), "texture records overlap"},
        {"a model, then 900 MiB of zeros", Cat({Gzip(model), ZeroMiB(900)}), "far past the end of its model"},
    };
    for (const auto& c : cases) {
        const Refusal r = ImportModel(c.file);
        EXPECT_EQ(r.result, 0u) << c.name;
        ASSERT_EQ(r.messages, 1u) << c.name;
        EXPECT_NE(r.text.find(c.why), std::string::npos) << c.name << ": " << r.text;
        EXPECT_TRUE(r.sceneKept) << c.name;
        if (qltest::HeapMeterWorks()) {
            EXPECT_LT(r.peak, 16 * kMiB) << c.name;
        }
    }
    if (!qltest::HeapMeterWorks())
        GTEST_SKIP() << "refused, but this build cannot count the heap (no AddressSanitizer)";
}

// What a model may hold past its records is read and kept out of it.
TEST(RallyContent, AFewLooseBytesAfterAModelAreRead) {
    const Bytes model = OnePartImage(8);
    Files files;
    qltest::FilterHost host("rallytwo.qlf");
    const std::string path = files.write("ab.c3d", Cat({Gzip(model), Gzip(Bytes(c3d::LOOSE_BYTES, 0))}));
    ASSERT_EQ(host.importFile(path), 1u);
    ASSERT_EQ(host.scene().objects.count, 1);  // no companion file here
    EXPECT_STREQ(host.scene().objects.objects[0].name, "Body");
}
