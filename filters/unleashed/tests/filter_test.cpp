// unleashed.qlf as the program uses it: the export stub, importing a file,
// unpacking a packed one in place, the side files in the current folder
// and the damage sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "crp_fixture.h"
#include "filtercommon/message.h"
#include "support/filter_sweep.h"

using namespace crptest;

namespace {

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

// The export entry point returns 1, the same value a successful import returns, yet leaves the
// disk alone, so a caller can't tell from the result that nothing was written.
TEST(UnleashedFilter, ItsExportStubWritesNoFile) {
    qltest::FilterModule filter("unleashed.qlf");
    qltest::TempFiles files;
    qltest::FilterScene scene;
    EXPECT_EQ(filter.Export(files.path("out.crp"), scene.objects, scene.engine), 1u);
    EXPECT_FALSE(Exists(files.path("out.crp")));
}

TEST(UnleashedFilter, ImportsEveryPartAndWritesTheTextureSets) {
    qltest::FilterHost host("unleashed.qlf");
    qltest::TempFiles files;
    // The import writes its texture sets and looks for its switch file relative to the current
    // folder, not beside the imported file. Pointing that folder at the temporary one is what lets
    // the reads of 1.fsh and info.txt below find the right place.
    CurrentFolder here(files.path(""));
    ASSERT_EQ(host.importFile(files.write("car.crp", SmallCar())), 1u);
    EXPECT_TRUE(host.prompts().messages().empty());
    // A depth of 0 means each wait cursor the import put up was taken down again.
    EXPECT_EQ(host.prompts().backend().waitCursorDepth(), 0);
    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 3);
    // The third object repeats the first one's name because the second article carries no name of
    // its own and part numbering starts again there. Names in a scene are therefore not unique,
    // and the checks go by position.
    EXPECT_STREQ(set.objects[0].name, "Car:eH");
    EXPECT_STREQ(set.objects[1].name, "Car:vH");
    EXPECT_STREQ(set.objects[2].name, "Car:eH");
    // The first part of each article is shown and the later ones come in hidden, so objects 0 and
    // 2 are visible and object 1 is not.
    EXPECT_FALSE(set.objects[0].Hidden());
    EXPECT_TRUE(set.objects[1].Hidden());
    EXPECT_FALSE(set.objects[2].Hidden());
    const tObject& body = set.objects[0];
    ASSERT_EQ(body.vertices.count, 4);
    ASSERT_EQ(body.faces.count, 2);
    EXPECT_EQ(body.vertices.items[2].position.x, 6.0f);
    EXPECT_EQ(body.vertices.items[2].normal.z, 1.0f);
    EXPECT_EQ(body.faces.items[1].vertexIndex[2], 3);
    EXPECT_EQ(body.faces.items[1].u[1], 1.0f);
    EXPECT_EQ(body.faces.items[1].v[2], 1.0f);
    // The set is written out byte for byte under its own number, header letters included.
    EXPECT_EQ(files.read("1.fsh"), (Bytes{'S', 'H', 'P', 'I', 1, 2, 3, 4}));
    // The folder holds no config.txt, so no report may appear.
    EXPECT_FALSE(Exists(files.path("info.txt")));
}

// A packed file's first import once only unpacked it and returned 0;
// now one import unpacks it in place and brings its objects in, returning 1.
TEST(UnleashedFilter, APackedFileIsUnpackedInPlaceAndImportedInOneCall) {
    qltest::FilterHost host("unleashed.qlf");
    qltest::TempFiles files;
    CurrentFolder here(files.path(""));
    const Bytes image = SmallCar();
    const Bytes packed = PackLiterals(image);
    // Packing with literal runs alone makes the file longer than its image. Unpacking over it must
    // therefore shorten the file, and without this precondition the exact comparison of car.crp
    // below could not catch a tail left over from the packed bytes.
    ASSERT_GT(packed.size(), image.size());
    const std::string path = files.write("car.crp", packed);
    EXPECT_EQ(host.importFile(path), 1u);
    EXPECT_TRUE(host.prompts().messages().empty());
    EXPECT_EQ(host.prompts().backend().waitCursorDepth(), 0);
    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 3);
    EXPECT_STREQ(set.objects[0].name, "Car:eH");
    EXPECT_EQ(set.objects[0].faces.count, 2);
    EXPECT_TRUE(set.objects[1].Hidden());
    EXPECT_EQ(files.read("1.fsh"), (Bytes{'S', 'H', 'P', 'I', 1, 2, 3, 4}));
    // Exactly the unpacked image, though the packed file was longer.
    EXPECT_EQ(files.read("car.crp"), image);
    // The backup holds the packed bytes as they were before the file was overwritten, so the step
    // can be undone.
    EXPECT_EQ(files.read("car.crp.bak"), packed);
    // This is the complete folder listing, so it also proves that no temporary file and no report
    // stay behind.
    EXPECT_EQ(files.names(), (std::vector<std::string>{"1.fsh", "car.crp", "car.crp.bak"}));
    // The unpacked file reads the same.
    EXPECT_EQ(host.importFile(path), 1u);
    // The second import adds to the same scene instead of replacing it: 3 objects from the first
    // call and 3 from this one make 6.
    EXPECT_EQ(host.scene().objects.count, 6);
}

// A packed file written by the game's tools unpacks to a car whose parts
// need not count from 1 and whose decal blocks hold one index row.
TEST(UnleashedFilter, APackedShapedCarComesInWhole) {
    qltest::FilterHost host("unleashed.qlf");
    qltest::TempFiles files;
    CurrentFolder here(files.path(""));
    EXPECT_EQ(host.importFile(files.write("356b.crp", PackLiterals(ShapedCar()))), 1u);
    EXPECT_TRUE(host.prompts().messages().empty());
    const tObjectSet& set = host.scene().objects;
    std::vector<std::string> names;
    for (int i = 0; i < set.count; ++i)
        names.push_back(std::string(set.objects[i].name) + (set.objects[i].Hidden() ? " hidden" : ""));
    // Each article shows just its first part, whatever number that part has: Steer begins at vH,
    // so vH is the visible one there, while Body's vH follows an eH and is hidden.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Body:eH", "Body:vH hidden", "Steer:vH", "Steer:H hidden", "Steer:M hidden",
                                        "LODDriver1:H", "DecalDoorL:eH", "DecalDoorL:M hidden"}));
    ASSERT_EQ(set.count, 8);
    EXPECT_EQ(set.objects[7].vertices.count, 6);
    EXPECT_EQ(set.objects[7].faces.count, 2);
    // With 6 vertices the valid indexes are 0 to 5, so the last corner of the second face uses the
    // last vertex.
    EXPECT_EQ(set.objects[7].faces.items[1].vertexIndex[2], 5);
}

TEST(UnleashedFilter, PartsThatCannotBeBuiltAreNamedInOneMessage) {
    qltest::FilterHost host("unleashed.qlf");
    qltest::TempFiles files;
    Article steer;
    steer.descriptors.push_back(Name("Steer"));
    for (const std::vector<Entry>& part :
         {SimplePart(2, 0, 3, {0, 1, 2}), SimplePart(3, 0, 3, {0, 1, 2}), SimplePart(12, 0, 3, {0, 1, 2})})
        steer.descriptors.insert(steer.descriptors.end(), part.begin(), part.end());
    // Texture coordinates carry the plain part number as their type, so this strips them from part
    // 3 and leaves parts 2 and 12 complete. Part 3 then fails for missing data and part 12 for
    // having no suffix.
    std::erase_if(steer.descriptors, [](const Entry& e) { return e.id == "vu" && e.type == 3; });
    // One part that can be built is enough for a result of 1; the parts left out cost a warning,
    // not the import.
    EXPECT_EQ(host.importFile(files.write("car.crp", BuildCrp({steer}))), 1u);
    ASSERT_EQ(host.scene().objects.count, 1);
    EXPECT_STREQ(host.scene().objects.objects[0].name, "Steer:vH");
    // Both failures share a single box, one line for each part, in the order of the parts.
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Parts that could not be built were left out\nPossible caused by: "
              "Steer:H (no texture coordinates)\npart 12 of Steer (a part number without a name)");
    EXPECT_EQ(host.prompts().messages()[0].style, unsigned(MB_ICONWARNING));
}

TEST(UnleashedFilter, ADamagedPackedFileStaysAsItWas) {
    qltest::FilterHost host("unleashed.qlf");
    qltest::TempFiles files;
    Bytes packed = PackLiterals(SmallCar());
    // Dropping 10 bytes from the end makes the last literal run promise more bytes than the file
    // has, which is the error expected below.
    packed.resize(packed.size() - 10);
    const std::string path = files.write("car.crp", packed);
    EXPECT_EQ(host.importFile(path), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Error unpacking input file\nPossible caused by: "
              "The packed data ends inside a run of literal bytes");
    EXPECT_EQ(host.prompts().messages()[0].style, unsigned(MB_ICONWARNING));
    // Unpacking has to succeed completely before the disk is touched: the packed file keeps its
    // bytes, and the listing shows that not even a backup was made.
    EXPECT_EQ(files.read("car.crp"), packed);
    EXPECT_EQ(files.names(), std::vector<std::string>{"car.crp"});
}

TEST(UnleashedFilter, OpenFailuresAndFilesWithoutArticles) {
    qltest::FilterHost host("unleashed.qlf");
    qltest::TempFiles files;
    EXPECT_EQ(host.importFile(files.path("missing.crp")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Error opening input file for importing\n"
              "Possible caused by: already opened, or has invalid attributes");
    EXPECT_EQ(host.prompts().messages()[0].caption, FILTER_MESSAGE_CAPTION);
    // The recorded messages add up over the imports of one host, so they are cleared here for the
    // empty check after the next import to mean anything.
    host.prompts().backend().clear();

    Bytes noTable = SmallCar();
    // Byte 16 starts the id of the first table entry. Changed, the entry is no article, and the
    // import returns 0 without a message, because such a file has nothing to import rather than
    // being damaged.
    noTable[16] = 'a';
    EXPECT_EQ(host.importFile(files.write("track.crp", noTable)), 0u);
    EXPECT_TRUE(host.prompts().messages().empty());
    EXPECT_EQ(host.scene().objects.count, 0);

    const Bytes whole = SmallCar();
    // The table ends at byte 112 and the first article's 14 descriptors of 16 bytes run to 336. A
    // cut at 200 falls among them, so this file counts as damaged and does get a message.
    EXPECT_EQ(host.importFile(files.write("cut.crp", Bytes(whole.begin(), whole.begin() + 200))), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text.rfind("Error importing/exporting file: The file is damaged\n", 0), 0u);
    EXPECT_EQ(host.scene().objects.count, 0);
}

// The descriptor lists overwritten by a long name: every descriptor is of
// no kind the format knows, so no part can be built.
TEST(UnleashedFilter, ArticlesThatBuildNoPartAreADamagedFile) {
    qltest::FilterHost host("unleashed.qlf");
    qltest::TempFiles files;
    CurrentFolder here(files.path(""));
    Bytes file = SmallCar();
    const size_t descriptors = 16 + 6 * 16;  // after the header and the six table entries
    // The 19 descriptors fill bytes 112 to 416, and 300 bytes of 'n' reach 412. Just the last four
    // bytes of the last descriptor survive, so no id is left to recognize while the article table
    // itself still reads well.
    std::fill(file.begin() + descriptors, file.begin() + descriptors + 300, uint8_t('n'));
    EXPECT_EQ(host.importFile(files.write("car.crp", file)), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: The file is damaged\nPossible caused by: car.crp holds no part with "
              "vertices, normals, texture coordinates and polygon blocks");
    EXPECT_EQ(host.scene().objects.count, 0);
    // Nothing of it is kept, its texture sets neither.
    EXPECT_EQ(files.names(), std::vector<std::string>{"car.crp"});
}

TEST(UnleashedFilter, TheSwitchFileTurnsTheReportOn) {
    qltest::TempFiles files;
    CurrentFolder here(files.path(""));
    const std::string path = files.write("car.crp", SmallCar());
    // Each run deletes the previous report first, so an info.txt found afterwards comes from this
    // run. An empty config stands for no switch file at all, and a new host gives each run an
    // empty scene, which makes the snapshots comparable.
    auto import = [&](const std::string& config) {
        std::filesystem::remove(files.path("info.txt"));
        if (config.empty())
            std::filesystem::remove(files.path("config.txt"));
        else
            files.write("config.txt", Str(config));
        qltest::FilterHost host("unleashed.qlf");
        EXPECT_EQ(host.importFile(path), 1u);
        return qltest::SnapshotFilterScene(host.scene());
    };
    const qltest::SceneSnapshot quiet = import("");
    EXPECT_FALSE(Exists(files.path("info.txt")));
    // Enable has to be 1: the value 2 leaves the report off even with Comments set. The scene must
    // be the same in either case, since the switches affect the report alone.
    EXPECT_TRUE(qltest::SameScene(quiet, import("switches\nEnable = 2\nComments = 1\n")));
    EXPECT_FALSE(Exists(files.path("info.txt")));

    EXPECT_TRUE(qltest::SameScene(quiet, import("switches\nEnable = 1\nComments = 1\nNAME_descriptor = 1\n")));
    const Bytes report = files.read("info.txt");
    const std::string text(report.begin(), report.end());
    // Searching from position 0 for a result of 0 compares the beginning of the report and ignores
    // the rest. The starts follow from the layout: 16 header bytes and (4 + 2) entries of 16 give
    // 112, and 14 descriptors of 16 bytes more give 336.
    EXPECT_EQ(text.rfind("Importing from file: " + path +
                             "\r\nCAR data file.\r\nTotal miscelaneous data: 4\r\n"
                             "Total Articles in the file: 2\r\n" +
                             std::string(56, '=') +
                             "\r\n"
                             "\r\n\r\n>>>Article: #1 Descriptors: 14 Starting from: 112"
                             "\r\n>  Name Descriptor: Car"
                             "\r\n\r\n>>>Article: #2 Descriptors: 5 Starting from: 336"
                             "\r\n\r\n=================\r\n   Max MaxDesc = 0\r\n",
                         0),
              0u)
        << text;
    // The switch file is found whatever the case of its name.
    std::filesystem::remove(files.path("config.txt"));
    files.write("CONFIG.TXT", Str("switches\nEnable = 1\n"));
    {
        qltest::FilterHost host("unleashed.qlf");
        EXPECT_EQ(host.importFile(path), 1u);
    }
    EXPECT_TRUE(Exists(files.path("info.txt")));
}

namespace {

// The first entry's id lies at bytes 16 to 19: a file whose first entry is
// no article table imports nothing and says nothing.
bool QuietNoArticles(const std::string& fault) {
    unsigned at = 0, value = 0;
    // Two wordings of a fault are understood, and the second is tried when the first does not
    // yield both numbers. "byte 17 set to 255" gives at = 17, inside the id; "float at 20" lies
    // just past it and does not count.
    const bool changedId = (std::sscanf(fault.c_str(), "byte %u set to %u", &at, &value) == 2 ||
                            std::sscanf(fault.c_str(), "float at %u", &at) == 1) &&
                           at >= 16 && at < 20;
    // The outcome must match as well, so a changed id that ends in anything but a silent refusal
    // remains a fault.
    return changedId && fault.ends_with(": refused with 0 message boxes");
}

}  // namespace

TEST(UnleashedFilter, DamagedFilesAreRefusedWithOneMessage) {
    qltest::FilterModule filter("unleashed.qlf");
    qltest::TempFiles files;
    CurrentFolder here(files.path(""));
    const qltest::SweepResult r = qltest::SweepImport(filter, SmallCar(), {.fileName = "car.crp"});
    // A first table entry that is no article ("itrA", bytes 16-19) is a file
    // with nothing to import: refused without a message.
    std::vector<std::string> faults;
    for (const std::string& f : r.faults) {
        const bool quietNoArticles = QuietNoArticles(f);
        // Only the silent refusals are dropped; each other fault is kept and fails the test below.
        if (!quietNoArticles) faults.push_back(f);
    }
    EXPECT_TRUE(faults.empty()) << r.Report();
    // Demanding more refusals than the file has bytes keeps the sweep from passing merely because
    // the damage went unnoticed.
    EXPECT_GT(r.refused, SmallCar().size());
}

TEST(UnleashedFilter, DamagedShapedCarsAreRefusedWithOneMessageOrKeepWholeParts) {
    qltest::FilterModule filter("unleashed.qlf");
    qltest::TempFiles files;
    CurrentFolder here(files.path(""));
    const qltest::SweepResult r = qltest::SweepImport(filter, ShapedCar(), {.fileName = "car.crp"});
    std::vector<std::string> faults;
    for (const std::string& f : r.faults) {
        const bool quietNoArticles = QuietNoArticles(f);
        if (!quietNoArticles) faults.push_back(f);
    }
    // No number of refusals is demanded here, because damage to this car may also end in an import
    // that keeps its whole parts.
    EXPECT_TRUE(faults.empty()) << r.Report();
}
