// The probing and loading answers of shapeforge.qlp, its procedure table,
// cursors and help boxes, and the procedure loader placing its buttons.
#include <QObject>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/loader/proc_loader.h"
#include "dravel/global.h"
#include "platform/cursor.h"
#include "platform/module.h"
#include "sdk/plugin.h"
#include "shapeforge_fixture.h"
#include "support/fresh_plugin.h"
#include "support/temp_folders.h"
#include "support/tool_fixtures.h"
#include "support/toolbox_placement.h"

namespace {

using sftest::Export;

// One row of the expected procedure table. `name` is the button label, while `valid` is the prefix
// of the exported handler names: "Fill Spline" is looked up as "FillSpline" + "OnLButtonDown".
struct tExpectedProc {
    const char* name;
    const char* valid;
    const char* folder;
    // The list must be complete as well as correct, because its size is compared with the number
    // of handlers the plug-in binds.
    std::vector<const char*> handlers;  // besides CustomCursors
    bool cursors;
};

const char* const kSurfaces = "Create...\\Surfaces...";
const char* const kObjects = "Create...\\Objects...";
const char* const kByMaterial = "Create...\\Objects...\\By Material...";
const char* const kFaces = "Create...\\Faces...";

// The row order is the procedure index the plug-in answers to, so a new tool must go in at its own
// index. The tests below also use bare indices: 10 is Merge, 12 is Single and 14 is Fan, the last
// row.
const tExpectedProc kProcs[] = {
    {"Fill Spline", "FillSpline", kSurfaces, {"OnLButtonDown", "PreMode", "OnHelp"}, true},
    {"Ruled", "Ruled", kSurfaces, {"OnLButtonDown", "PreMode", "OnHelp"}, true},
    {"Tabulated", "Tabulated", kSurfaces, {"OnLButtonDown", "PreMode", "OnHelp"}, true},
    {"Revolution", "Revolution", kSurfaces, {"OnLButtonDown", "PreMode", "OnHelp"}, true},
    {"EdgeDefined", "EdgeDefined", kSurfaces, {"OnLButtonDown", "PreMode", "OnHelp"}, true},
    {"Flat", "Flat", kSurfaces, {"OnLButtonDown", "OnMouseMoveLBD", "OnLButtonUp", "PreMode", "OnHelp"}, true},
    {"Copy", "Copy", kObjects, {"OnLButtonDown", "OnMouseMoveLBD", "OnLButtonUp", "PreMode", "OnHelp"}, true},
    {"Detach", "Detach", kObjects, {"OnLButtonDown", "OnMouseMoveLBD", "OnLButtonUp", "PreMode", "OnHelp"}, true},
    {"UniteSelect", "UniteSelect", kObjects, {"OnLButtonDown", "OnHelp"}, true},
    {"Split", "Split", kByMaterial, {"OnLButtonDown", "PreMode"}, true},
    {"Merge", "Merge", kByMaterial, {"PreMode"}, false},
    {"Extract", "Extract", kByMaterial, {"OnLButtonDown", "PreMode"}, false},
    {"Single", "Single", kFaces, {"OnLButtonDown", "OnMouseMove", "PreMode", "PostMode", "OnHelp"}, true},
    {"Strip", "Strip", kFaces, {"OnLButtonDown", "OnMouseMove", "PreMode", "PostMode", "OnHelp"}, true},
    {"Fan", "Fan", kFaces, {"OnLButtonDown", "OnMouseMove", "PreMode", "PostMode", "OnHelp"}, true},
};

TEST(ShapeforgeExports, ProbingAnswers) {
    EXPECT_EQ(Export<tIndexWordProc>("Capabilities")(3), 0x106E107Au);
    EXPECT_EQ(Export<tIndexWordProc>("Supports")(0), SUP_TOOLS);
    EXPECT_EQ(Export<tIndexWordProc>("DynamicLoading")(0), 0u);
    for (const char* name : {"CreateFacesCreateRedo", "CreateFacesUndo", "CreateFacesUndoRelease"})
        EXPECT_NE(platform::moduleExport(sftest::Shapeforge(), name), nullptr) << name;
}

TEST(ShapeforgeExports, ProcedureTableAndHandlers) {
    const DWORD n = Export<tIndexWordProc>("GetProcsAmount")(0);
    // Stops the test on a mismatch, since the loop below uses n to index kProcs and a larger count
    // would read past its end.
    ASSERT_EQ(n, std::size(kProcs));
    auto name = Export<tIndexTextProc>("GetProcName");
    auto folder = Export<tIndexTextProc>("GetMenuFolder");
    auto comment = Export<tIndexTextProc>("GetProcComment");
    for (DWORD i = 0; i < n; ++i) {
        const tExpectedProc& e = kProcs[i];
        SCOPED_TRACE(e.name);
        EXPECT_STREQ(name(i), e.name);
        EXPECT_STREQ(folder(i), e.folder);
        ASSERT_NE(comment(i), nullptr);
        EXPECT_EQ(Export<tIndexWordProc>("PlaceType")(i), PT_TOOLBOX);
        // Merge, at index 10, is the one procedure that is not a mode button; it has a PreMode and
        // no mouse handlers.
        EXPECT_EQ(Export<tIndexWordProc>("ButtonPressType")(i), i == 10 ? 2u : BP_MODE);
        const qlmProcsSet set = sftest::BindProcedure(e.valid);
        const int bound = qltest::BoundHandlerCount(set);
        // The count catches a handler that is bound but not listed; the export lookups that follow
        // catch one that is listed but not exported.
        EXPECT_EQ(bound, static_cast<int>(e.handlers.size()));
        for (const char* suffix : e.handlers)
            EXPECT_NE(platform::moduleExport(sftest::Shapeforge(), (std::string(e.valid) + suffix).c_str()), nullptr)
                << suffix;
        // Compared as two booleans so that both directions are tested: Merge and Extract must not
        // export CustomCursors, and the other tools must.
        EXPECT_EQ(
            platform::moduleExport(sftest::Shapeforge(), (std::string(e.valid) + "CustomCursors").c_str()) != nullptr,
            e.cursors);
    }
    EXPECT_STREQ(comment(0), "Click on closed spline to fill it with faces");
    EXPECT_STREQ(comment(14),
                 "Click on exist (or not) vertices consiquentally to create a fan of face on them. Hold CTRL and click "
                 "to finish.");
    // Index 15 is one past the table. Names and comments end there with null, but the folder query
    // keeps answering with the last folder, even for 99.
    EXPECT_EQ(name(15), nullptr);
    EXPECT_EQ(comment(15), nullptr);
    EXPECT_STREQ(folder(15), kFaces);
    EXPECT_STREQ(folder(99), kFaces);
}

// Gives the cursor test a plug-in whose procedures have not been counted yet; the test depends on
// that, as its first check expects no cursors.
class FreshShapeforge : public qltest::FreshPluginTest {
protected:
    FreshShapeforge() : FreshPluginTest("shapeforge.qlp") {}
    qlmProcsSet Cursors(const char* proc) {
        // Starts zeroed, so a cursor the plug-in does not set reads as null. The export is called
        // without a null check, so `proc` must be a tool that has CustomCursors, which rules out
        // Merge and Extract.
        qlmProcsSet set = {};
        Get<tCustomCursorsProc>((std::string(proc) + "CustomCursors").c_str())(&set);
        return set;
    }
};

TEST_F(FreshShapeforge, CursorGroupsAfterTheProbe) {
    // Asked before GetProcsAmount, the set comes back without an idle cursor. The same question
    // after that call yields real cursors, so the order of these lines is the point of the test.
    qlmProcsSet before = Cursors("Ruled");
    EXPECT_EQ(before.cursorIdle, nullptr);
    ASSERT_EQ(Get<tIndexWordProc>("GetProcsAmount")(0), 15u);
    const qlmProcsSet ruled = Cursors("Ruled"), copy = Cursors("Copy"), flat = Cursors("Flat"),
                      strip = Cursors("Strip");
    ASSERT_NE(ruled.cursorIdle, nullptr);
    // These three tools show one cursor for idle and left button, with or without Shift or Ctrl.
    // The right button's cursor stays null here; the loader test below finds the arrow in that
    // place.
    for (const qlmProcsSet* s : {&ruled, &copy, &flat}) {
        for (QLCursor c : {s->cursorIdleShift, s->cursorIdleCtrl, s->cursorLeft, s->cursorLeftShift, s->cursorLeftCtrl})
            EXPECT_EQ(c, s->cursorIdle);
        EXPECT_EQ(s->cursorRight, nullptr);
    }
    EXPECT_EQ(copy.cursorIdle, ruled.cursorIdle);  // group 104
    EXPECT_NE(flat.cursorIdle, ruled.cursorIdle);  // group 105
    EXPECT_EQ(strip.cursorIdle, flat.cursorIdle);
    EXPECT_EQ(strip.cursorLeftCtrl, flat.cursorIdle);
    // Strip shares Flat's cursor except while idle with Ctrl held, where a Ctrl click would end
    // the chain.
    EXPECT_NE(strip.cursorIdleCtrl, strip.cursorIdle);  // group 106 announces the finishing click
    const platform::CursorDescription* d = platform::cursorDescription(strip.cursorIdleCtrl);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->width, 32);
}

class ShapeforgeHelp : public ::testing::Test {
protected:
    qltest::ScriptedPrompts prompts;
};

TEST_F(ShapeforgeHelp, InformationBoxesWithTheToolsTexts) {
    // Must run before the window is set: without one the handler returns 0 and shows no box. The
    // null argument shows that help does not need the tool parameters.
    EXPECT_EQ(Export<tProcedure>("FlatOnHelp")(nullptr), 0u);  // no main window
    EXPECT_TRUE(prompts.messages().empty());
    QObject window;
    prompts.backend().setMainWindow(&window);
    struct {
        const char* proc;
        const char* caption;
        const char* start;
    } cases[] = {
        {"FillSpline", "Fill Spline tool:", "   This tool fills the closed spline with faces"},
        {"Ruled", "Ruled surfaces tool:", "   This tool creates a surface, connecting vertices"},
        {"Tabulated", "Tabulated surfaces tool:", "   This tool creates a surface, by moving source"},
        {"Revolution", "Surfaces of revolution tool:", "   This tool creates a surface, rotating a spline"},
        {"EdgeDefined", "Edge-defined surfaces tool:", "   This tool creates a surface, that has predefined"},
        {"Flat", "Flat surface tool:", "   This tool creates planar surface."},
        {"Copy", "Copy tool:", "   Creates a copy of an object.\nTo perform"},
        {"Detach", "Detach tool:", "   Detach tool extracts one face"},
        {"UniteSelect", "Unite selection tool:", "   Unite Selection tool performs welding"},
        {"Single", "Add Single Face tool:", "   Single is the tool that adds a single face"},
        {"Strip", "Add Strip of faces tool:", "   Strip is the tool"},
        {"Fan", "Add Fan of faces tool:", "   Fan is the tool"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proc);
        // Empties the message list so that the size check below counts this tool's box alone. The
        // window is set again afterwards because help without one returns 0 instead of IDOK.
        prompts.backend().clear();
        prompts.backend().setMainWindow(&window);
        auto help = Export<tProcedure>((std::string(c.proc) + "OnHelp").c_str());
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help(nullptr), static_cast<DWORD>(IDOK));
        ASSERT_EQ(prompts.messages().size(), 1u);
        const auto& m = prompts.messages()[0];
        EXPECT_EQ(m.caption, c.caption);
        // rfind with position 0 can match at the very start only, so this is a prefix test; the
        // rest of the help text is free to change.
        EXPECT_EQ(m.text.rfind(c.start, 0), 0u) << m.text;
        EXPECT_EQ(m.style, MB_OK | MB_ICONINFORMATION);
    }
    // The three By Material tools have no help, which agrees with their rows in kProcs.
    for (const char* none : {"SplitOnHelp", "MergeOnHelp", "ExtractOnHelp"})
        EXPECT_EQ(platform::moduleExport(sftest::Shapeforge(), none), nullptr);
}

// ---- the procedure loader ----

TEST(ShapeforgeLoading, FifteenButtonsUnderTheirFolders) {
    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    // Set before the buttons are placed, because the loop below expects this very cursor as each
    // button's right-button cursor.
    hArrowCursor = platform::arrowCursor();
    qltest::ToolboxPlacement placed(std::string(QUILLON_BIN_DIR) + "/Plugins/", "shapeforge.qlp");
    ASSERT_EQ(placed.probed, 1);
    const qltest::FakeToolbox& toolbox = placed.toolbox;
    // Also guards the loop, which reads the toolbox buttons by kProcs index.
    ASSERT_EQ(toolbox.buttons.size(), std::size(kProcs));
    for (size_t i = 0; i < std::size(kProcs); ++i) {
        const auto& b = toolbox.buttons[i];
        SCOPED_TRACE(kProcs[i].name);
        EXPECT_EQ(b.label, kProcs[i].name);
        EXPECT_EQ(b.folder, kProcs[i].folder);
        // Merge again: its different press type from the probing test shows up here as a button
        // that does not toggle.
        EXPECT_EQ(b.toggleable, i != 10);
        ASSERT_NE(b.set, nullptr);
        // UniteSelect is the one row without a PreMode, so its pointer must stay null while the
        // other fourteen are bound.
        EXPECT_EQ(b.set->preMode != nullptr, std::string(kProcs[i].valid) != "UniteSelect");
        EXPECT_EQ(b.set->cursorRight, hArrowCursor);
    }
    // Spot checks that mouse and mode-leaving handlers reach the placed set too: Fill Spline at 0
    // has a click handler, and Single at 12 has a PostMode.
    EXPECT_NE(toolbox.buttons[0].set->onLButtonDown, nullptr);
    EXPECT_NE(toolbox.buttons[12].set->postMode, nullptr);
}

}  // namespace
