// The filter frame: the message box and its answer rules, the probing exports of the
// built filter and the path helpers.
#include "chunkmesh_fixture.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "platform/module.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

using namespace chunktest;

TEST(FilterMessage, AnswerRulesShowOneTextAndReturnTheirResults) {
    using filterkit::BoxAnswer;
    // As the rows show, zero gives 0 even for IDYES, pressed hands back the button, and zeroForOk
    // turns IDOK into 0 but lets IDYES through.
    struct Case {
        const char* name;
        BoxAnswer answer;
        unsigned style;
        int pressed;
        int result;
    } cases[] = {
        {"zero", BoxAnswer::zero, MB_ICONQUESTION | MB_YESNO, IDYES, 0},
        {"pressed", BoxAnswer::pressed, MB_ICONQUESTION | MB_YESNO, IDNO, IDNO},
        {"pressed", BoxAnswer::pressed, MB_ICONHAND, IDOK, IDOK},
        {"zeroForOk", BoxAnswer::zeroForOk, MB_ICONHAND, IDOK, 0},
        {"zeroForOk", BoxAnswer::zeroForOk, MB_ICONQUESTION | MB_YESNOCANCEL, IDYES, IDYES},
        {"zero", BoxAnswer::zero, 0, IDOK, 0},
    };
    for (const Case& c : cases) {
        // A new prompt script for each row keeps the message count below at one.
        qltest::ScriptedPrompts prompts;
        prompts.answer(c.pressed);
        EXPECT_EQ(filterkit::ShowFilterMessage(nullptr, "Bad header", "a short file", c.style, c.answer), c.result)
            << c.name;
        ASSERT_EQ(prompts.messages().size(), 1u);
        const auto& box = prompts.messages()[0];
        EXPECT_EQ(box.text, "Error importing/exporting file: Bad header\nPossible caused by: a short file") << c.name;
        EXPECT_EQ(box.caption, "Filter message:");
        EXPECT_EQ(box.style, c.style);
        EXPECT_EQ(box.owner, nullptr);
    }
}

TEST(FilterMessage, LongTextsAreCutToTheBuffer) {
    const std::string why(600, 'x');
    for (auto answer : {filterkit::BoxAnswer::pressed, filterkit::BoxAnswer::zero}) {
        qltest::ScriptedPrompts prompts;
        // A null first text reads as empty, so the prefix checked below has nothing between "file:
        // " and the line break.
        filterkit::ShowFilterMessage(nullptr, nullptr, why.c_str(), MB_ICONHAND, answer);
        ASSERT_EQ(prompts.messages().size(), 1u);
        // The fixed words take 53 characters, so 458 of the 600 x's fit within 511.
        EXPECT_EQ(prompts.messages()[0].text.size(), 511u);
        EXPECT_EQ(prompts.messages()[0].text.rfind("Error importing/exporting file: \nPossible caused by: xxx", 0), 0u);
    }
}

TEST(FilterFrame, FileFolderSplitsAtBothSeparators) {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {{"C:\\cars\\red.3ds", "C:\\cars"},
                 {"/home/u/my.dir/car.3ds", "/home/u/my.dir"},
                 {"mixed/dir\\car.3ds", "mixed/dir"},
                 {"car.3ds", ""},
                 {"/car.3ds", ""},
                 {"", ""}};
    // The last separator of either kind ends the folder and is dropped itself, so "/car.3ds" gives
    // an empty folder, the same as a bare file name.
    for (const Case& c : cases) EXPECT_EQ(FilterFileFolder(c.path), c.folder) << c.path;
    EXPECT_EQ(CopyFilterPath(nullptr), "");
}

TEST(FilterFrame, ChunkmeshUnloadsAfterShowingItsDialog) {
    const std::string path = qltest::builtProgramFolder() + "Filters/chunkmesh.qlf";
    {
        Filter filter;
        Files files;
        qltest::ScriptedPrompts prompts;
        tObjectSet scene;
        CDirect3D engine;
        // The 14-character name is longer than the format holds, which is what brings up the
        // warning dialog on export.
        tObject wheel = MakeQuad("LeftFrontWheel");
        scene.AddObject(&wheel);
        prompts.answerDialog({"IDD_CHUNK_WARNING", IDOK, nullptr});
        EXPECT_EQ(filter.Export(files.path("w.3ds"), scene, engine), 1u);
        EXPECT_EQ(prompts.backend().dialogs(), (std::vector<std::string>{"IDD_CHUNK_WARNING"}));
        // Seeing the module loaded under this path first gives the check after the block its
        // meaning; a wrong path would also report "not loaded".
        EXPECT_TRUE(platform::isModuleLoaded(path));
    }
    // The filter went out of scope with the block, and a dialog shown earlier must not keep the
    // module loaded.
    EXPECT_FALSE(platform::isModuleLoaded(path));
}
