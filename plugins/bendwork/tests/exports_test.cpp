// The plug-in's protocol answers, its procedure table, cursors and help.
#include <QObject>
#include <string>

#include "bendwork/logic/procedures.h"
#include "bendwork_fixture.h"
#include "sdk/plugin.h"
#include "support/tool_fixtures.h"

namespace {

using bwtest::Export;
using tIndexWord = DWORD (*)(DWORD);
using tIndexText = const char* (*)(DWORD);

TEST(BendworkExports, ProbingAndTable) {
    EXPECT_EQ(Export<tIndexWord>("Capabilities")(0), 0x106E107Au);
    EXPECT_EQ(Export<tIndexWord>("Supports")(0), SUP_TOOLS);
    EXPECT_EQ(Export<tIndexWord>("DynamicLoading")(0), 0u);
    EXPECT_EQ(Export<tIndexWord>("GetProcsAmount")(0), 6u);
    const char* names[] = {"Perspective",     "Bend", "Bound Gismo", "Auto Vertex Uniter...", "Faces Reorder...",
                           "Normals Tuner..."};
    const char* folders[] = {"Modify...\\Extended...", "Modify...\\Extended...", "Surface...\\Normals...",
                             "&Tools\\&Modify Mesh",   "&Tools\\&Modify Mesh",   "&Tools\\&Adjust Normals"};
    // The first three entries are tools and the other three are commands: index 2, Bound Gismo, is
    // a tool-box button, and index 3, the uniter, a main-menu item.
    for (DWORD i = 0; i < 6; ++i) {
        EXPECT_STREQ(Export<tIndexText>("GetProcName")(i), names[i]);
        EXPECT_STREQ(Export<tIndexText>("GetMenuFolder")(i), folders[i]);
        EXPECT_NE(Export<tIndexText>("GetProcComment")(i), nullptr);
        EXPECT_EQ(Export<tIndexWord>("PlaceType")(i), i < 3 ? PT_TOOLBOX : PT_MAINMENU);
        EXPECT_EQ(Export<tIndexWord>("ButtonPressType")(i), BP_MODE);
        EXPECT_EQ(Export<tIndexWord>("MenuItemType")(i), MI_COMMAND);
    }
    // Index 6 is one past the table; name and comment answer null there, which gives a caller the
    // end of the table.
    EXPECT_EQ(Export<tIndexText>("GetProcName")(6), nullptr);
    EXPECT_EQ(Export<tIndexText>("GetProcComment")(6), nullptr);
    // Folder and place have no such null: 9 and the largest DWORD get the answer of the last
    // entry, Normals Tuner.
    EXPECT_STREQ(Export<tIndexText>("GetMenuFolder")(9), "&Tools\\&Adjust Normals");
    EXPECT_STREQ(Export<tIndexText>("GetMenuFolder")(0xFFFFFFFFu), "&Tools\\&Adjust Normals");
    EXPECT_EQ(Export<tIndexWord>("PlaceType")(0xFFFFFFFFu), PT_MAINMENU);
    EXPECT_STREQ(Export<tIndexText>("GetProcComment")(1),
                 "Right-click for detailed help! Click and drag mouse up/down to Bend geometry.");
}

TEST(BendworkExports, EveryProcedureExportIsThere) {
    const char* exports[] = {"PerspectivePreMode",
                             "PerspectiveOnLButtonDown",
                             "PerspectiveOnMouseMoveLBD",
                             "PerspectiveCustomCursors",
                             "PerspectiveOnHelp",
                             "BendPreMode",
                             "BendOnLButtonDown",
                             "BendOnMouseMoveLBD",
                             "BendOnLButtonUp",
                             "BendCustomCursors",
                             "BendOnHelp",
                             "BoundGismoPreMode",
                             "BoundGismoOnLButtonDown",
                             "BoundGismoCustomCursors",
                             "BoundGismoOnHelp",
                             "Assign3DCustomCursors"};
    // EXPECT lets the loop go on after a missing export, and the streamed name tells which one
    // failed.
    for (const char* name : exports) EXPECT_NE(platform::moduleExport(bwtest::Bendwork(), name), nullptr) << name;
}

TEST(BendworkExports, CursorsFillIdleAndLeftTriples) {
    using tCursors = DWORD (*)(qlmProcsSet*);
    Export<tIndexWord>("GetProcsAmount")(0);
    EXPECT_EQ(Export<tCursors>("BendCustomCursors")(nullptr), 0u);
    // Each flag says whether the cursor for that key is the plain one; Bend, for example, has its
    // own cursor for Ctrl but none for Shift.
    struct {
        const char* proc;
        bool shiftIsPlain, ctrlIsPlain;
    } cases[] = {{"Perspective", true, true}, {"Bend", true, false}, {"BoundGismo", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proc);
        // Zeroed for each tool, so a cursor the export leaves alone reads as null; the check of
        // cursorRight below rests on this.
        qlmProcsSet set = {};
        EXPECT_EQ(Export<tCursors>((std::string(c.proc) + "CustomCursors").c_str())(&set), 0u);
        // Without this stop, the equalities of idle and left below would also hold for a set left
        // wholly null.
        ASSERT_NE(set.cursorIdle, nullptr);
        EXPECT_EQ(set.cursorIdle, set.cursorLeft);
        EXPECT_EQ(set.cursorIdleShift, set.cursorLeftShift);
        EXPECT_EQ(set.cursorIdleCtrl, set.cursorLeftCtrl);
        EXPECT_EQ(set.cursorIdleShift == set.cursorIdle, c.shiftIsPlain);
        EXPECT_EQ(set.cursorIdleCtrl == set.cursorIdle, c.ctrlIsPlain);
        EXPECT_EQ(set.cursorRight, nullptr);
    }
    qlmProcsSet set = {};
    Export<tCursors>("Assign3DCustomCursors")(&set);
    ASSERT_NE(set.cursorIdle, nullptr);
    // One cursor serves both states and each key, so the five others must equal the idle one.
    for (QLCursor c :
         {set.cursorIdleShift, set.cursorIdleCtrl, set.cursorLeft, set.cursorLeftShift, set.cursorLeftCtrl})
        EXPECT_EQ(c, set.cursorIdle);
}

TEST(BendworkHelp, PluginHelpPathKeepsTheFoldersCase) {
    // The file name is swapped for the plug-in's own and the topic is added, while the folder
    // "/Opt/Quillon/Help/" keeps its capitals and its own "Quillon".
    EXPECT_EQ(bendwork::PluginHelpPath("/Opt/Quillon/Help/Quillon.chm", bendwork::kBendTopic),
              "/Opt/Quillon/Help/bendwork.chm::/html/Plugs/bendwork/Bend.html");
    // The name is found whatever its case, so QUILLON.CHM is replaced too.
    EXPECT_EQ(bendwork::PluginHelpPath("/a/B/QUILLON.CHM", bendwork::kBoundGismoTopic),
              "/a/B/bendwork.chm::/html/Plugs/bendwork/BoundNorm.html");
    // A path that does not end in the program's help file loses its folder as well.
    EXPECT_EQ(bendwork::PluginHelpPath("/a/help.chm", bendwork::kBendTopic),
              "bendwork.chm::/html/Plugs/bendwork/Bend.html");
}

TEST(BendworkHelp, ExportsShowTheirHelp) {
    qltest::ScriptedPrompts prompts;
    EXPECT_EQ(Export<tProcedure>("PerspectiveOnHelp")(nullptr), 0u);  // no main window: nothing shown
    EXPECT_TRUE(prompts.messages().empty());
    QObject window;
    // The backend is given a pointer to a local object that is destroyed before prompts, hence the
    // reset to null at the end of the test.
    prompts.backend().setMainWindow(&window);
    EXPECT_EQ(Export<tProcedure>("PerspectiveOnHelp")(nullptr), static_cast<DWORD>(IDOK));
    ASSERT_NE(prompts.last(), nullptr);
    EXPECT_EQ(prompts.last()->caption, "Perspective tool:");
    // A search with rfind from 0 can match at the front alone, so this tests how the text begins.
    EXPECT_EQ(prompts.last()->text.rfind("   This tool adjusts mesh perspective factor. Mostly used", 0), 0u);
    EXPECT_EQ(Export<tProcedure>("BendOnHelp")(nullptr), 0u);
    EXPECT_EQ(Export<tProcedure>("BoundGismoOnHelp")(nullptr), 0u);
    const auto& help = prompts.backend().helpRequests();
    // Two requests after three help calls: Perspective answered with a message box, while Bend and
    // Bound Gismo opened the help file. The size is asserted before the elements are read.
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].topic, "::/html/Plugs/bendwork/Bend.html");
    EXPECT_NE(help[0].file.find("Help/bendwork.chm"), std::string::npos) << help[0].file;
    EXPECT_EQ(help[1].topic, "::/html/Plugs/bendwork/BoundNorm.html");
    EXPECT_EQ(help[0].owner, &window);
    prompts.backend().setMainWindow(nullptr);
}

}  // namespace
