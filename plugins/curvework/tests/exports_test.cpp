// The probing and loading answers of curvework.qlp, its cursors and help
// boxes, and the buttons the procedure loader makes of it.
#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "core/loader/proc_loader.h"
#include "curvework_fixture.h"
#include "dravel/global.h"
#include "platform/cursor.h"
#include "platform/prompt.h"
#include "sdk/plugin.h"
#include "support/tool_fixtures.h"
#include "support/toolbox_placement.h"

namespace {

using cwtest::Export;

// One row of what the module must answer for a procedure. The handlers are suffixes: joined to the
// name they give the export to look up, so "NGon" with "OnLButtonUp" becomes "NGonOnLButtonUp".
struct tExpectedProc {
    const char* name;
    const char* comment;
    std::vector<const char*> handlers;
};

// The row order is part of the expectation, because a row's position is used as the procedure
// index, the button index and the help caption index. Rows 0 to 3 belong to the creating folder
// and rows 4 to 6 to the modifying one, so a new row must respect that split.
const tExpectedProc kProcs[] = {
    {"Point", "Click to create a spline, consisting of a single point", {"OnLButtonDown", "PreMode", "OnHelp"}},
    {"Line", "Create a single-line spline", {"OnLButtonDown", "OnMouseMove", "OnRButtonDown", "PreMode", "OnHelp"}},
    {"Linestrip", "Create a multy-line spline", {"OnLButtonDown", "OnMouseMove", "OnRButtonDown", "PreMode", "OnHelp"}},
    {"NGon", "Creates an N-Gone closed spline", {"OnMouseMoveLBD", "OnLButtonUp", "PreMode", "OnHelp"}},
    {"Insert",
     "Click on any splines' edge to insert a vertex",
     {"OnLButtonDown", "OnMouseMove", "OnRButtonDown", "PreMode", "OnHelp"}},
    {"Open", "Click on any splines' edge to open it", {"OnLButtonDown", "PreMode", "OnHelp"}},
    {"Connect",
     "Click on the splies' start or end point to connect it with other point",
     {"OnLButtonDown", "OnMouseMove", "OnRButtonDown", "PreMode", "OnHelp"}},
};

TEST(CurveworkExports, ProbingAndTheProcedureTable) {
    EXPECT_EQ(Export<tIndexWordProc>("Capabilities")(0), 0x106E107Au);
    EXPECT_EQ(Export<tIndexWordProc>("Supports")(0), SUP_TOOLS);
    EXPECT_EQ(Export<tIndexWordProc>("DynamicLoading")(0), 0u);
    const DWORD n = Export<tIndexWordProc>("GetProcsAmount")(0);
    // This has to stop the test on a mismatch, since the loop below runs to n and a larger count
    // would read past the end of kProcs.
    ASSERT_EQ(n, std::size(kProcs));
    auto name = Export<tIndexTextProc>("GetProcName");
    auto folder = Export<tIndexTextProc>("GetMenuFolder");
    auto comment = Export<tIndexTextProc>("GetProcComment");
    for (DWORD i = 0; i < n; ++i) {
        const tExpectedProc& e = kProcs[i];
        SCOPED_TRACE(e.name);
        EXPECT_STREQ(name(i), e.name);
        EXPECT_STREQ(comment(i), e.comment);
        // The folder changes between index 3 (NGon, still under "Create...") and index 4 (Insert,
        // the first under "Modify...").
        EXPECT_STREQ(folder(i), i < 4 ? "Create...\\Spline..." : "Modify...\\Spline...");
        EXPECT_EQ(Export<tIndexWordProc>("PlaceType")(i), PT_TOOLBOX);
        EXPECT_EQ(Export<tIndexWordProc>("ButtonPressType")(i), BP_MODE);
        const qlmProcsSet set = qltest::BindToolProcedure(cwtest::Curvework(), e.name, 1);
        const size_t bound = qltest::BoundHandlerCount(set);
        // The count and the lookups by name complement each other: the count notices a handler
        // bound beyond the listed ones, and the lookups tell which listed export is missing.
        EXPECT_EQ(bound, e.handlers.size());
        for (const char* suffix : e.handlers)
            EXPECT_NE(platform::moduleExport(cwtest::Curvework(), (std::string(e.name) + suffix).c_str()), nullptr)
                << suffix;
        // Own cursors while idle and with the right button; the host's with the left one.
        EXPECT_NE(set.cursorIdle, nullptr);
        // Holding Shift or Ctrl, or the right button, must not change the picture: these five
        // slots hold the same cursor as the plain idle one.
        for (QLCursor c :
             {set.cursorIdleShift, set.cursorIdleCtrl, set.cursorRight, set.cursorRightShift, set.cursorRightCtrl})
            EXPECT_EQ(c, set.cursorIdle);
        EXPECT_EQ(set.cursorLeft, nullptr);
    }
    // An index one past the last procedure must be answered with null, not with a stale or empty
    // text.
    EXPECT_EQ(name(n), nullptr);
    EXPECT_EQ(comment(n), nullptr);
    const qlmProcsSet open = qltest::BindToolProcedure(cwtest::Curvework(), "Open", 1);
    const qlmProcsSet line = qltest::BindToolProcedure(cwtest::Curvework(), "Line", 1);
    const qlmProcsSet point = qltest::BindToolProcedure(cwtest::Curvework(), "Point", 1);
    // Cursors may be shared between tools: Point and Line show the same one, while Open has its
    // own.
    EXPECT_NE(open.cursorIdle, line.cursorIdle);
    EXPECT_EQ(point.cursorIdle, line.cursorIdle);
}

TEST(CurveworkExports, HelpBoxes) {
    qltest::ScriptedPrompts prompts;
    QObject window;
    // The backend is given a pointer to a local object, which is why it is set back to null at the
    // end of the test: window is declared after prompts and so is destroyed first.
    prompts.backend().setMainWindow(&window);
    const char* captions[] = {"Point spline tool:", "Line spline tool:", "Linestrip spline tool:", "N-Gon spline tool:",
                              "Insert tool:",       "Open tool:",        "Connect tool:"};
    for (size_t i = 0; i < std::size(kProcs); ++i) {
        SCOPED_TRACE(kProcs[i].name);
        // The help handlers are called with null parameters, so they must show their box without
        // reading any.
        EXPECT_EQ(Export<tProcedure>((std::string(kProcs[i].name) + "OnHelp").c_str())(nullptr),
                  static_cast<DWORD>(IDOK));
        const auto* m = prompts.last();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->caption, captions[i]);
        EXPECT_EQ(m->style, MB_OK | MB_ICONINFORMATION);
    }
    // Each help call adds one message, so a message's index equals the row index: 0 is Point and 3
    // is NGon.
    EXPECT_EQ(prompts.messages()[0].text, "   This tool creates a spline that consist from single point.");
    EXPECT_NE(prompts.messages()[3].text.find("bounding circle\n of the N-Gon"), std::string::npos);
    prompts.backend().setMainWindow(nullptr);
}

TEST(CurveworkLoading, SevenButtonsUnderTheSplineFolders) {
    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    // The arrow is set before the module is placed, because the checks at the end compare the
    // cursors of the placed buttons with it.
    hArrowCursor = platform::arrowCursor();
    qltest::ToolboxPlacement placed(std::string(QUILLON_BIN_DIR) + "/Plugins/", "curvework.qlp");
    ASSERT_EQ(placed.probed, 1);
    const qltest::FakeToolbox& toolbox = placed.toolbox;
    ASSERT_EQ(toolbox.buttons.size(), std::size(kProcs));
    for (size_t i = 0; i < toolbox.buttons.size(); ++i) {
        const auto& b = toolbox.buttons[i];
        EXPECT_EQ(b.label, kProcs[i].name);
        EXPECT_EQ(b.folder, i < 4 ? "Create...\\Spline..." : "Modify...\\Spline...");
        ASSERT_NE(b.set, nullptr);
        EXPECT_NE(b.set->preMode, nullptr);
        EXPECT_NE(b.set->cursorIdle, hArrowCursor);
        // Binding a procedure directly leaves this slot null, as the first test checks; after
        // placement in the toolbox it holds the arrow.
        EXPECT_EQ(b.set->cursorLeft, hArrowCursor);
    }
}

}  // namespace
