// The switch file and the report: which switch turns on what, the report's
// lines for a small file, and nothing at all without "Enable".
#include <gtest/gtest.h>

#include <algorithm>

#include "crp_fixture.h"
#include "unleashed/crp_dump.h"
#include "unleashed/crp_reader.h"

using namespace crptest;

namespace {

uint32_t Switches(const std::string& text) { return crp::ReadSwitches(Bytes(text.begin(), text.end())); }

// The report ends its lines with CR LF, while the expected texts here are written with a bare line
// feed. Text passed in must not hold a CR before a line feed, or it would be doubled.
std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The result of the read is dropped: what counts here is the text, also for a file with refused
// entries.
std::string DumpOf(const Bytes& file, uint32_t switches) {
    crp::Dump dump(switches);
    crp::ReadCrp(file, "car.crp", dump);
    return std::string(dump.Bytes().begin(), dump.Bytes().end());
}

// Both ends are included, so 1 to 25 gives 25 numbers, or 100 bytes, as long as the esaB entry in
// SmallCar.
Bytes Dwords(uint32_t from, uint32_t to) {
    Bytes out;
    for (uint32_t v = from; v <= to; ++v) {
        const Bytes b = U32(v);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// One article of every descriptor kind, an unknown one, a refused one and a
// second part without data; the four kinds of miscellaneous entry.
Bytes DumpFile() {
    // Order and sizes are tied to the positions in the expected report: a longer entry moves the
    // data of all that follow, and one more descriptor moves all the data. The second Normals
    // entry, again for part 1 and group 0 but with one row, is the refused one.
    Article a;
    a.descriptors = {Name("W"),
                     PartMarker(1),
                     Plain("esaB", 0, 0, 0, Dwords(1, 25)),
                     Plain("zd", 9, 0, 0, Cat({U32(11), U32(12)})),
                     Vertices(1, 0, {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}}),
                     Normals(1, 0, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}),
                     Uvs(1, 0, {{0, 0}, {1, 0}, {0, 1}}),
                     Matrix(1, 0, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
                     TriangleBlock(1, 0, 0, {2}),
                     Plain("xx", 0, 0, 0, {}),
                     Normals(1, 0, {{0, 0, 1}}),
                     PartMarker(2)};
    const std::vector<Entry> misc = {
        Plain("fs", 0, 2, 1, Bytes{1, 2, 3, 4}), Plain("tm", 0, 0, 0, {}), Plain("PdnB", 0, 0, 0, {}),
        Plain("htMR", 3, 4, 5,
              Cat({Bytes{'r', 'm', 0}, Bytes(13, 0), U32(1), U32(1), U32(9), U32(0x11223344), U32(0xA), U32(0xB),
                   U32(0xC), U16(0xABCD), Bytes{'x', 'y'}, U32(0x1234), U32(0xDEADBEEF), U16(7), U16(65535)}))};
    return BuildCrp({a}, misc);
}

// The counts are those of DumpFile, so this text fits no other file of these tests.
const std::string kHeader =
    "Importing from file: car.crp\n"
    "CAR data file.\n"
    "Total miscelaneous data: 4\n"
    "Total Articles in the file: 1\n" +
    std::string(56, '=') + "\n";

// Stands between the last article and the miscellaneous entries, and needs no switch but Enable.
const std::string kMaxDesc = "\n\n=================\n   Max MaxDesc = 2\n";

}  // namespace

// In the first case Enable stands on the skipped line, so only kComments is set. The word between
// name and value is not checked, as "MiscData_RMth x 1" shows, text behind the 1 is ignored, and
// the last line needs no line end.
TEST(CrpSwitches, ReadFromTheSwitchFile) {
    struct Case {
        const char* what;
        const char* text;
        uint32_t word;
    } cases[] = {
        {"first line skipped", "Enable = 1\nComments = 1\n", crp::kComments},
        {"each switch its bit", "switches\nEnable = 1\nParts_descriptor = 1 rest of line\nMiscData_RMth x 1\n",
         crp::kEnable | crp::kPolygonBlocks | crp::kMiscRMth},
        {"2 leaves a switch off", "switches\nEnable = 1\nNS_descriptor = 2\n", crp::kEnable},
        {"unknown names do nothing", "switches\nEverything = 1\nVertices_descriptor = 1", crp::kVertices},
        {"names are exact", "switches\nenable = 1\nEnableX = 1\n", 0},
        {"CRLF lines", "switches\r\nEnable = 1\r\nUVMapping_descriptor = 1\r\n", crp::kEnable | crp::kUvMapping},
        {"empty file", "", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Switches(c.text), c.word) << c.what;
    // Names and bits pair up by index and the loop runs to the length of this list, so a new
    // switch needs an entry at the same place in both.
    const char* names[] = {"Enable",
                           "Comments",
                           "NS_descriptor",
                           "BASE_descriptor",
                           "NAME_descriptor",
                           "ZD_descriptor",
                           "Normals_descriptor",
                           "Parts_descriptor",
                           "Transform_descriptor",
                           "UVMapping_descriptor",
                           "Vertices_descriptor",
                           "MiscData_Textures",
                           "MiscData_BndP",
                           "MiscData_mt",
                           "MiscData_RMth"};
    // Written as plain numbers, so a switch whose bit moves is noticed; the cases above use the
    // named constants and would move along with it.
    const uint32_t bits[] = {0x10000000, 0x20000000, 0x20000,   0x40000, 0x80000, 0x100000, 0x200000, 0x400000,
                             0x800000,   0x1000000,  0x2000000, 0x1,     0x2,     0x4,      0x8};
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(crp::SwitchBit(names[i]), bits[i]) << names[i];
}

TEST(CrpDump, EverySwitchOnWritesTheLinesOfEveryRecord) {
    // The positions follow from the layout: descriptors at 96, data at 288. The name takes 2
    // bytes, so the first n$ data lie from 290 to 298. Another 100, 8, 48, 48, 24 and 64 bytes
    // lead to the polygon block at 590. The unknown and the refused entry are given by their own
    // place instead, 96 + 9 * 16 = 240 and 96 + 10 * 16 = 256. The block's num of 3 indexes is
    // reported as 1 triangle.
    const std::string expected =
        kHeader +
        "\n\n>>>Article: #1 Descriptors: 12 Starting from: 96"
        "\n>  Name Descriptor: W"
        "\n>  n$ Descriptor Name:: 290"
        "\n>  n$ Descriptor (Unknown). Type: 1. Data at position: 298, Num = 0\n"
        "\n>  Base Descriptor. Amount of n$ descs before: 1\n"
        " 1 2 3 4 5 6 7 8 9\n 10 11 12 13 14 15 16 17 18\n 19 20 21 22 23 24 25"
        "\n>  zd Descriptor (Unknown). Type: 9\n  Amount of unknown longs: 2\n 11 12"
        "\n>  tv Descriptor (Vertices). Type: 1. Group = 0, Num = 3"
        "\n>  mn Descriptor (Normals). Type: 1. Group = 0, Num = 3"
        "\n>  vu Descriptor (UV Mapping). Type: 1. Group = 0, Num = 3"
        "\n>  rt Descriptor (Matrix of transformation). Type: 1\n"
        "1.000000 0.000000 0.000000 0.000000\n 0.000000 1.000000 0.000000 0.000000\n"
        " 0.000000 0.000000 1.000000 0.000000\n 0.000000 0.000000 0.000000 1.000000\n "
        "\n>  rp Descriptor (Part). Type: 4096. Group = 0, Num = 1, Position: 590"
        "\n   Unknown 8 floats :\n"
        "0.000000 0.500000 1.000000 1.500000 2.000000 2.500000 3.000000 3.500000 "
        "\n   Unknown data:\n 0002"
        "\n>  Unknown descriptor at position: 240"
        "\n>  mn Descriptor (Normals). Type: 1. Group = 0, Num = 1"
        "\n>##Error adding data from descriptor at position: 256"
        "\n>  n$ Descriptor Name:: 640"
        "\n>  n$ Descriptor (Unknown). Type: 2. Data at position: 648, Num = 0\n"
        "\n>##Error creating object(s) for this article... UV not found Normals not found Vertices not found"
        " VertIndexes not found UVIndexes not found" +
        kMaxDesc +
        "\n\n>>>Miscelaneous Data: #0"
        "\n>  fs Data (Textures Set) Type: 0. Group = 2, Num = 1"
        "\n\n>>>Miscelaneous Data: #1"
        "\n>> Material miscelaneous data:\n"
        "\n\n>>>Miscelaneous Data: #2"
        "\n>> Boundary miscelaneous data"
        "\n\n>>>Miscelaneous Data: #3"
        "\n>> RMth miscelaneous data. Type: 29800. Group = 4, Num = 5"  // type: the id's bytes 0-1
        "\n   Name: rm"
        "\n   Header:  1, 1, 9"
        "\n Unknown Longs:\n"
        "11223344 0000000A 0000000B 0000000C\n"
        "ABCD xy 00001234 DEADBEEF 7 65535\n";
    // All 32 bits are on, including those that no switch name sets.
    EXPECT_EQ(DumpOf(DumpFile(), 0xFFFFFFFF), Crlf(expected));
}

TEST(CrpDump, EnableAloneWritesHeadingsOnly) {
    // The article heading and the error lines are absent, so they need more than Enable, while the
    // numbered headings of the miscellaneous entries do not.
    const std::string expected = kHeader + kMaxDesc +
                                 "\n\n>>>Miscelaneous Data: #0\n\n>>>Miscelaneous Data: #1"
                                 "\n\n>>>Miscelaneous Data: #2\n\n>>>Miscelaneous Data: #3";
    EXPECT_EQ(DumpOf(DumpFile(), crp::kEnable), Crlf(expected));
}

TEST(CrpDump, NothingWithoutEnable) {
    // Every bit but Enable is on, which shows that no other switch can start the report by itself.
    EXPECT_EQ(DumpOf(DumpFile(), 0xFFFFFFFF & ~uint32_t(crp::kEnable)), "");
    EXPECT_EQ(DumpOf(DumpFile(), 0), "");
}

TEST(CrpDump, ATrackFileAndAPolygonBlockWithIndexArrays) {
    // Six indexes make two triangles, the number expected both in the block's heading and behind
    // the index sizes.
    std::vector<Entry> d = SimplePart(1, 0, 3, {0, 1, 2, 2, 1, 0});
    Bytes file = BuildCrp({Article{d}}, {}, false);
    // Only fragments are looked for, so the block's position and the rest of the report may change
    // without failing this test.
    const std::string dump = DumpOf(file, crp::kEnable | crp::kPolygonBlocks);
    EXPECT_NE(dump.find("TRACK data file.\r\n"), std::string::npos);
    EXPECT_NE(dump.find(", Num = 2, Position: "), std::string::npos) << dump;
    EXPECT_NE(
        dump.find("\r\n  DataSize of Vertex Indexes: 1\r\n  DataSize of UV Indexes: 1\r\n  Amount of Polygons: 2"),
        std::string::npos)
        << dump;
}

// A block of one index row: the control words up to its index row (8 + 8
// × 4 info rows), a table's indexes as one byte, consecutive ones as 0.
TEST(CrpDump, APolygonBlockOfOneIndexRow) {
    // Vertices are consecutive and the UVs come from the table, hence the expected sizes 0 and 1.
    const Bytes file = BuildCrp({Article{PartWithBlock(1, 0, 6, OneRowBlock(1, 0, 0, {5, 4, 3, 2, 1, 0}))}});
    const std::string dump = DumpOf(file, crp::kEnable | crp::kPolygonBlocks);
    const std::string heading = "\r\n   Unknown data:\r\n";
    const size_t words = dump.find(heading);
    const size_t sizes = dump.find(
        "\r\n  DataSize of Vertex Indexes: 0\r\n  DataSize of UV Indexes: 1\r\n"
        "  Amount of Polygons: 2");
    // Both texts must be found, and in this order, before the cut below: otherwise its unsigned
    // start or length would wrap around.
    ASSERT_NE(words, std::string::npos) << dump;
    ASSERT_NE(sizes, std::string::npos) << dump;
    ASSERT_LT(words, sizes);
    // Leaves out the heading and the size lines, which hold spaces of their own that would spoil
    // the count.
    const std::string wordText = dump.substr(words + heading.size(), sizes - words - heading.size());
    // Each word is written with one space before it, so spaces count words. Bytes 32 to 112 of the
    // block, from behind the eight floats to the index row, are 80 bytes or 40 words.
    EXPECT_EQ(std::count(wordText.begin(), wordText.end(), ' '), 40) << wordText;
}

TEST(CrpDump, TheReportNeverChangesTheRead) {
    // Between them the files cover refused and unknown entries, a matrix, a triangle without
    // indexes, and blocks of one and of two index rows.
    for (const Bytes& file : {DumpFile(), SmallCar(), ShapedCar()}) {
        crp::Dump off, on(0xFFFFFFFF);
        const crp::ReadResult a = crp::ReadCrp(file, "car.crp", off);
        const crp::ReadResult b = crp::ReadCrp(file, "car.crp", on);
        ASSERT_EQ(a.ok, b.ok);
        // Must hold before the loop, which uses the first read's count to index the meshes of
        // both.
        ASSERT_EQ(a.file.meshes.size(), b.file.meshes.size());
        for (size_t i = 0; i < a.file.meshes.size(); ++i) {
            // Names and face counts are compared, not positions or corners.
            EXPECT_EQ(a.file.meshes[i].name, b.file.meshes[i].name);
            EXPECT_EQ(a.file.meshes[i].faces.size(), b.file.meshes[i].faces.size());
        }
    }
}
