// zedezu.qlf as the program loads it: its texture and bar entries, the
// .fff import and export, and the damage sweep over an FFF file.
#include <limits>

#include "dravel/objectset.h"
#include "sdk/requests.h"
#include "support/filter_sweep.h"
#include "zedezu/fff_scene.h"
#include "zedezu/fff_writer.h"
#include "zedezu_fixture.h"

using namespace zedtest;

namespace {}  // namespace

// The entries are looked up by name in the loaded module and called with index 0, with no host or
// scene. The expected texts and numbers are compared whole, so a changed menu path or bar name has
// to be changed here too.
TEST(ZedezuFilter, NamesItsTexturesAndItsBar) {
    qltest::FilterModule filter("zedezu.qlf");
    // A missing entry gives 0xDEAD in place of a call through a null pointer, so the comparison
    // fails with a value that stands out and the test goes on.
    auto word = [&](const char* name) {
        auto f = filter.entry<tIndexWordProc>(name);
        return f ? f(0) : 0xDEADu;
    };
    auto text = [&](const char* name) {
        auto f = filter.entry<tIndexTextProc>(name);
        return std::string(f ? f(0) : "(missing)");
    };
    EXPECT_EQ(text("GetTextureExtensions"), "png\r\n");
    EXPECT_EQ(word("GetProcsAmount"), 1u);
    EXPECT_EQ(text("GetProcName"), "Zedezu VHX Bar");
    EXPECT_EQ(word("PlaceType"), 0x400000u);
    EXPECT_EQ(text("GetMenuFolder"), "&Tools\\Filters\\Zedezu");
    // These entries are only looked up, not called: tIndexWordProc serves here as a type for the
    // lookup and says nothing about their real parameters.
    for (const char* entry :
         {"Import", "Export", "LoadTexture", "LoadTextureWithin", "OnLoadFloatBar", "ZedezuVHXBarOnSceneChanged"})
        EXPECT_NE(filter.entry<tIndexWordProc>(entry), nullptr) << entry;
}

TEST(ZedezuFilter, FffImportNamesTheObjectAndRefusesWhatDoesNotOpen) {
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles files;
    // The extension is in capitals on purpose: the import has to find the FFF reader whatever the
    // case.
    EXPECT_EQ(host.importFile(files.write("Hood.FFF", PartFile())), 1u);
    ASSERT_EQ(host.scene().objects.count, 1);
    // The object's name is an empty part word, the file's title with its case kept, and level 127.
    // The vehicle export groups objects by this form.
    EXPECT_STREQ(host.scene().objects.objects[0].name, "()Hood:127");
    EXPECT_TRUE(host.scene().objects.objects[0].HasFlag(AF_MISC1));  // written absolute
    EXPECT_TRUE(host.prompts().messages().empty());

    EXPECT_EQ(host.importFile(files.path("missing.fff")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Can not open specified file.\n"
              "Possible caused by: Invalid file attributes");
    // The failed import leaves the object of the first one in place.
    EXPECT_EQ(host.scene().objects.count, 1);
}

TEST(ZedezuFilter, FffExportWritesTheChosenObject) {
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles files;
    tObject door = qltest::MakeQuad("(door)door:127");
    SetMatrixPosition(door.matrix, {1, 2, 3});
    tObject hood = qltest::MakeGrid("(hood)hood:2", 2);
    host.scene().objects.AddObject(&door);
    host.scene().objects.AddObject(&hood);
    // The door is selected beforehand so that the check below can see the export clear the
    // selection before it asks for an object.
    host.scene().objects.objects[0].Select();
    int asked = 0;
    // The callback runs inside exportFile, so the captured counter has to be alive until then.
    // Index 1 picks the hood, not the door that was selected.
    qltest::SelectOnExport(host, {.request = SR_OBJECTS_DIALOG,
                                  .select = {1},
                                  .prompt = "Select an object in the list to export:",
                                  .check = [&](const qltest::RequestCall& c) {
                                      ++asked;
                                      // unselected before asking
                                      EXPECT_EQ(reinterpret_cast<tObjectSet*>(c.a2)->objects[0].Selected(), 0);
                                  }});
    const std::string path = files.path("hood.fff");
    // The same 0x103 comes back after the cancel below, so this value does not tell whether a file
    // was written. The counter, the file names and the second import do.
    EXPECT_EQ(host.exportFile(path), 0x103u);
    EXPECT_EQ(asked, 1);
    // A fresh scene takes the written file, so the count of 1 is not mixed with the two objects of
    // the host's scene.
    qltest::FilterScene again;
    EXPECT_EQ(host.filter().Import(path, again.objects, again.engine), 1u);
    ASSERT_EQ(again.objects.count, 1);
    EXPECT_EQ(again.objects.objects[0].faces.count, hood.faces.count);

    // Cancel writes nothing.
    qltest::SelectOnExport(host, {.request = SR_OBJECTS_DIALOG, .answer = IDCANCEL});
    EXPECT_EQ(host.exportFile(files.path("none.fff")), 0x103u);
    EXPECT_EQ(files.names(), (std::vector<std::string>{"hood.fff"}));
}

TEST(ZedezuFilter, DamagedFffFilesAreRefusedWithOneMessage) {
    qltest::FilterModule filter("zedezu.qlf");
    // The reader does not use container sizes: a cut where a chunk ends is a
    // whole file of fewer chunks.
    const qltest::SweepResult r =
        qltest::SweepImport(filter, PartFile(), {.fileName = "part.fff", .mutations = 1500, .cutsMayBeWhole = true});
    EXPECT_TRUE(r.Clean()) << r.Report();
    // More than half of the runs must end in a refusal. Without this bound a reader that accepted
    // damaged data quietly could still pass.
    EXPECT_GT(r.refused, r.runs / 2);
}

// The faceless "VHD" object stands first and the body is chosen by index 1. The missing faces cost
// only the placing of vertices on the physics object: the user gets a message, and the file is
// still written.
TEST(ZedezuFilter, FffExportOnAPhysicsObjectWithoutFacesSaysSo) {
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles files;
    tObject physics("VHD", 3, 0);
    tObject body = qltest::MakeQuad("(body)car:2");
    host.scene().objects.AddObject(&physics);
    host.scene().objects.AddObject(&body);
    qltest::SelectOnExport(host, {.request = SR_OBJECTS_DIALOG, .select = {1}});
    // The answer is queued before the export because the box opens while exportFile is running.
    host.prompts().answer(IDOK);
    EXPECT_EQ(host.exportFile(files.path("car.fff")), 0x103u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("has no faces, no vertex was placed on it"), std::string::npos);
    const std::string bytes = ToString(files.read("car.fff"));
    // Without faces to place vertices on, the bytes hold no "RELP". "TRXS" shows that the file was
    // written all the same.
    EXPECT_EQ(bytes.find("RELP"), std::string::npos);
    EXPECT_NE(bytes.find("TRXS"), std::string::npos);
}

// An object without faces makes no mesh the import reads: the export says
// so and leaves the older file as it was; so does an export of a scene
// without objects.
TEST(ZedezuFilter, FffExportRefusesAnObjectWithoutFacesAndKeepsTheOlderFile) {
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles files;
    const std::string path = files.write("car.fff", PartFile());
    // The bytes are kept before the first export, so that both refusals are compared with the file
    // as it was.
    const Bytes older = files.read("car.fff");
    host.prompts().answer(IDOK);
    // The scene is still empty here, and the refusal comes without an answer for the object dialog
    // being set up.
    EXPECT_EQ(host.exportFile(path), 0x103u);  // no object
    tObject empty("NoFaces", 3, 0);
    host.scene().objects.AddObject(&empty);
    qltest::SelectOnExport(host, {.request = SR_OBJECTS_DIALOG, .select = {0}});
    EXPECT_EQ(host.exportFile(path), 0x103u);
    EXPECT_EQ(files.read("car.fff"), older);
    // Only the older file is in the folder, so a refused export leaves no partial or temporary
    // file beside it.
    EXPECT_EQ(files.names(), (std::vector<std::string>{"car.fff"}));
    ASSERT_EQ(host.prompts().messages().size(), 2u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Nothing was written.\nPossible caused by: the scene has no object");
    EXPECT_EQ(host.prompts().messages()[1].text,
              "Error importing/exporting file: Nothing was written.\nPossible caused by: NoFaces: the object has no "
              "faces");
}

// No FFF number is NaN or infinity: an object holding one is refused by
// name and the older file stays as it was.
TEST(ZedezuFilter, FffExportRefusesANumberThatIsNotFinite) {
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles files;
    const std::string path = files.write("car.fff", PartFile());
    const Bytes older = files.read("car.fff");
    tObject bad = qltest::MakeQuad("Bad");
    // One bad coordinate in one vertex is enough to refuse the whole object.
    bad.vertices.items[1].position.y = std::numeric_limits<float>::infinity();
    host.scene().objects.AddObjectMove(std::move(bad));
    qltest::SelectOnExport(host, {.request = SR_OBJECTS_DIALOG, .select = {0}});
    EXPECT_EQ(host.exportFile(path), 0x103u);
    EXPECT_EQ(files.read("car.fff"), older);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Nothing was written.\nPossible caused by: the object \"Bad\" holds a "
              "number that is not finite (NaN or infinity)");
}
