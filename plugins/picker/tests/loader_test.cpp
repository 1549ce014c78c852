// The procedure loader places the nine selection tools as tool-box buttons
// under "Select...", By Material as a push button, each with its handlers,
// cursors and help.
#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "core/loader/proc_loader.h"
#include "core/scene/scene.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "picker_fixture.h"
#include "platform/cursor.h"
#include "sdk/plugin.h"
#include "support/scripted_prompts.h"
#include "support/tool_fixtures.h"
#include "support/toolbox_placement.h"
#include "support/view_driver.h"

namespace {

TEST(PickerLoading, NineButtonsUnderSelectWithTheirHandlers) {
    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    // Set before the plug-in is placed: the checks below tell the host's arrow from the plug-in's
    // own cursors by comparing with it.
    hArrowCursor = platform::arrowCursor();
    qltest::ToolboxPlacement placed(pktest::PickerFolder(), "picker.qlp");
    ASSERT_EQ(placed.probed, 1);
    const qltest::FakeToolbox& toolbox = placed.toolbox;

    // The order matters beyond the labels: the fixed indices below rely on it, 0 for Single, 1 for
    // Quadr, 3 for Separated, 7 for By Material and 8 for UV Mapped.
    const char* names[] = {"Single", "Quadr",  "Circle",      "Separated", "All",
                           "None",   "Invert", "By Material", "UV Mapped"};
    // Fatal, because the loop indexes the buttons by the length of names and would read past a
    // shorter list.
    ASSERT_EQ(toolbox.buttons.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        const auto& b = toolbox.buttons[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(b.label, names[i]);
        EXPECT_EQ(b.folder, "Select...");
        EXPECT_EQ(b.toggleable, i != 7);
        ASSERT_NE(b.set, nullptr);
        EXPECT_NE(b.set->onHelp, nullptr);
        EXPECT_EQ(b.set->onLButtonDown, nullptr);
        if (i == 7) {
            // By Material is checked for preMode only, and the continue skips the cursor checks
            // that the eight toggleable tools must pass.
            EXPECT_NE(b.set->preMode, nullptr);
            continue;
        }
        // Own cursors while idle and with the right button; the left one is the host's.
        EXPECT_NE(b.set->cursorIdle, hArrowCursor);
        EXPECT_NE(b.set->cursorIdleShift, b.set->cursorIdle);
        EXPECT_NE(b.set->cursorIdleCtrl, b.set->cursorIdleShift);
        // Pressing the right button keeps the idle cursor, with Ctrl as without it.
        EXPECT_EQ(b.set->cursorRight, b.set->cursorIdle);
        EXPECT_EQ(b.set->cursorRightCtrl, b.set->cursorIdleCtrl);
        EXPECT_EQ(b.set->cursorLeft, hArrowCursor);
    }
    EXPECT_NE(toolbox.buttons[1].set->onMouseMoveRBD, nullptr);
    EXPECT_NE(toolbox.buttons[1].set->onRButtonUp, nullptr);
    EXPECT_NE(toolbox.buttons[0].set->cursorIdle, toolbox.buttons[1].set->cursorIdle);
    // Single and UV Mapped share a cursor, so cursor identity does not tell every tool apart.
    EXPECT_EQ(toolbox.buttons[0].set->cursorIdle, toolbox.buttons[8].set->cursorIdle);
    EXPECT_EQ(toolbox.buttons[3].hint,
              "Right-Click on vertex or face to select all nearest vertices or faces. Hold CTRL to deselect");
}

TEST(PickerLoading, ProbingAnswersAndHelp) {
    qltest::ScriptedPrompts prompts;
    QObject window;
    prompts.backend().setMainWindow(&window);
    EXPECT_EQ(pktest::Export<tIndexWordProc>(ql_export::Capabilities)(0), 0x106E107Au);
    EXPECT_EQ(pktest::Export<tIndexWordProc>(ql_export::Supports)(0), 8u);
    EXPECT_EQ(pktest::Export<tIndexWordProc>(ql_export::GetProcsAmount)(0), 9u);
    auto name = pktest::Export<tIndexTextProc>(ql_export::GetProcName);
    // Nine procedures make 0 to 8 the valid indices; 9 is the first one past the end and must
    // answer null.
    EXPECT_EQ(name(9), nullptr);
    EXPECT_STREQ(name(8), "UV Mapped");
    EXPECT_EQ(pktest::Export<tIndexTextProc>(ql_export::GetProcComment)(9), nullptr);

    // The answer is queued before the call, and the help handler hands it back as its result. It
    // gets a null parameter block, so it must not read one.
    prompts.answer(IDOK);
    EXPECT_EQ(pktest::Export<tProcedure>("ByMaterialOnHelp")(nullptr), static_cast<DWORD>(IDOK));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].caption, "By Material tool:");
    // The first 41 characters, three leading spaces included, end inside a word at its m.
    EXPECT_EQ(prompts.messages()[0].text.substr(0, 41), "   This tool selects faces by specified m");
    EXPECT_EQ(prompts.messages()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
    prompts.answer(IDOK);
    pktest::Export<tProcedure>("SeparatedOnHelp")(nullptr);
    // Messages accumulate, so the second help text is at index 1.
    EXPECT_NE(prompts.messages()[1].text.find("fused to one object.\n Otherwise"), std::string::npos);

    // No cursors with a NULL set.
    EXPECT_EQ(pktest::Export<tCustomCursorsProc>("QuadrCustomCursors")(nullptr), 0u);
}

// A right click through the view: Single toggles the vertex under the pointer.
using PickerViewTest = pktest::PickerTest;

TEST_F(PickerViewTest, SingleClickThroughTheView) {
    tObject o = qltest::MakeMeshObject("a", {{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}});
    o.Mark();
    Add(o);
    SetLevel(LV_VERTICES);
    Activate("Single");
    qltest::ViewDriver view(scene, front);
    const POINT p = view.PixelOf({0.5f, 0, 0});
    view.Click(qltest::Right, p.x, p.y);
    EXPECT_EQ(Obj(0).vertices.items[1].Selected(), 1);
    EXPECT_EQ(Obj(0).vertices.items[0].Selected(), 0);
    view.Click(qltest::Right, p.x, p.y);
    EXPECT_EQ(Obj(0).vertices.items[1].Selected(), 0);
    // Each click records one step. Selection went 0, 1, 0 over the two clicks, so undoing the last
    // step brings back 1.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 2);
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_EQ(Obj(0).vertices.items[1].Selected(), 1);
}

}  // namespace
