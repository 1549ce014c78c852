// The probing and loading answers of reshaper.qlp, its cursors and help boxes.
#include <QObject>
#include <cstring>
#include <set>
#include <string>

#include "core/scene/tool_activation.h"
#include "platform/cursor.h"
#include "platform/module.h"
#include "platform/prompt.h"
#include "reshaper/logic/procedures.h"
#include "reshaper_fixture.h"
#include "sdk/plugin.h"
#include "support/fresh_plugin.h"
#include "support/temp_folders.h"
#include "support/tool_fixtures.h"

namespace {

using rstest::Export;

// What one procedure must keep offering: its texts, compared character for character, and its
// handler exports, named by suffix.
struct tExpectedProc {
    const char* name;
    const char* folder;
    const char* comment;
    // Six is the most that a row below uses. Shorter rows leave the remaining slots null, and the
    // comparison skips those.
    const char* handlers[6];
};

// Rows are looked up by name, so their order is free but names must be unique. Unusual spellings
// such as "Scaleing" are part of the strings the plug-in returns and must stay as they are.
const tExpectedProc kProcs[] = {
    {"Move",
     "Modify...",
     "Click and drag to Move",
     {"OnLButtonDown", "OnMouseMoveLBD", "OnLButtonUp", "PostMode", "CustomCursors", "OnHelp"}},
    {"Rotate",
     "Modify...",
     "Click and drag to Rotate",
     {"PreMode", "OnLButtonDown", "OnMouseMoveLBD", "OnLButtonUp", "CustomCursors", "OnHelp"}},
    {"Scale",
     "Modify...",
     "Click and drag to Scale. Hold SHIFT for 3D scale",
     {"PreMode", "OnLButtonDown", "OnMouseMoveLBD", "OnLButtonUp", "CustomCursors", "OnHelp"}},
    {"Mirror", "Modify...", "Click to Mirror", {"OnLButtonDown", "CustomCursors", "OnHelp"}},
    {"Break",
     "Modify...",
     "Click to Break Vertices, Faces or Edges. Hold SHIFT key down to break Edges or Faces exactly in the middle.",
     {"PreMode", "OnLButtonDown", "CustomCursors", "OnHelp"}},
    {"Reorient",
     "Modify...",
     "Click to Reorient. Hold CTRL to flip normals. Can reorient edges as well.",
     {"OnLButtonDown", "CustomCursors", "OnHelp"}},
    {"Delete", "Modify...", "Click to Delete.", {"OnLButtonDown", "CustomCursors", "OnHelp"}},
    {"Normalize",
     "Surface...\\Normals...",
     "Click on vertex to normalize its normal",
     {"OnLButtonDown", "CustomCursors", "OnHelp"}},
    {"Rotation",
     "Surface...\\Normals...",
     "Click and drag mouse up or down to rotate normal",
     {"PreMode", "OnLButtonDown", "OnMouseMoveLBD", "OnLButtonUp", "CustomCursors", "OnHelp"}},
    {"Scaleing",
     "Surface...\\Normals...",
     "Click and drag mouse up or down to scale normal",
     {"OnLButtonDown", "OnMouseMoveLBD", "OnLButtonUp", "CustomCursors", "OnHelp"}},
    {"Flip",
     "Surface...\\Normals...",
     "Click on vertex to flip its normal. Hold CTRL for non-3D flipping",
     {"OnLButtonDown", "CustomCursors", "OnHelp"}},
    {"Calculate",
     "Surface...\\Normals...",
     "Click on vertex to calculate its normal. Hold CTRL for extended calculation",
     {"OnLButtonDown", "CustomCursors", "OnHelp"}},
    {"Projection",
     "Surface...\\Normals...",
     "Projects normal outfrom the axis center. Hold CTRL for parallel and SHIFT for 3D projection",
     {"PreMode", "OnLButtonDown", "CustomCursors", "OnHelp"}},
    {"By Gismo",
     "Surface...\\Normals...",
     "Projects normal using normals of specifyed Gismo object.",
     {"PreMode", "PostMode", "OnLButtonDown", "CustomCursors", "OnHelp"}},
    {"Assign UV",
     "Surface...\\Mapping...",
     "Click on face in the view to locate the face on the map, like it is in the view %). Hold SHIFT for FACE-MAP mode",
     {"PreMode", "OnLButtonDown", "CustomCursors", "OnHelp"}},
    {"Reset UV",
     "Surface...\\Mapping...",
     "Click on face to reset mapping",
     {"PreMode", "OnLButtonDown", "CustomCursors", "OnHelp"}},
    {"Flip UV",
     "Surface...\\Mapping...",
     "Click on face to flip mapping",
     {"OnLButtonDown", "CustomCursors", "OnHelp"}},
    {"Rotate UV",
     "Surface...\\Mapping...",
     "Click on face to rotate mapping",
     {"OnLButtonDown", "CustomCursors", "OnHelp"}},
};

// The validated name: the name without blanks.
std::string Validated(const char* name) {
    // "Assign UV" becomes "AssignUV", the prefix that its exports carry, as in
    // AssignUVOnLButtonDown. Only the space character is dropped.
    std::string p;
    for (const char* c = name; *c; ++c)
        if (*c != ' ') p += *c;
    return p;
}

TEST(ReshaperExports, ProbingAnswers) {
    EXPECT_EQ(Export<tIndexWordProc>("Capabilities")(7), 0x106E107Au);
    EXPECT_EQ(Export<tIndexWordProc>("Supports")(0), SUP_TOOLS);
    EXPECT_EQ(Export<tIndexWordProc>("DynamicLoading")(0), 0u);
}

// The pinned procedure of that name, or NULL for one added since.
const tExpectedProc* Pinned(const char* name) {
    // The whole name has to match, so "Rotate" does not find "Rotate UV" or "Rotation".
    for (const tExpectedProc& e : kProcs)
        if (std::strcmp(e.name, name) == 0) return &e;
    return nullptr;
}

// The handler exports a procedure may have, by suffix.
const char* const kHandlerSuffixes[] = {"OnLButtonDown",  "OnLButtonUp",   "OnMouseMove",   "OnMouseMoveLBD",
                                        "OnMouseMoveRBD", "OnRButtonDown", "OnRButtonUp",   "PreMode",
                                        "PostMode",       "OnKey",         "CustomCursors", "OnHelp"};

// The suffixes of the handlers a procedure exports, in the order above.
std::set<std::string> ExportedHandlers(const std::string& prefix) {
    // A std::set sorts its strings, so comparing two of them depends only on which suffixes are
    // present, not on the order they were listed or found in.
    std::set<std::string> out;
    for (const char* suffix : kHandlerSuffixes)
        if (platform::moduleExport(rstest::Reshaper(), (prefix + suffix).c_str())) out.insert(suffix);
    return out;
}

// The host is offered every row of the procedure table, in its order; every
// row exports what it offers (its help box, its cursors, a handler that does
// the work) and every pinned procedure keeps its texts and exactly its handlers.
TEST(ReshaperExports, ProcedureTableAndHandlers) {
    const DWORD n = Export<tIndexWordProc>("GetProcsAmount")(0);
    // This has to stop the test on failure, because the loop below uses n to index the table's
    // rows.
    ASSERT_EQ(n, static_cast<DWORD>(reshaper::proc::kCount));
    auto name = Export<tIndexTextProc>("GetProcName");
    auto folder = Export<tIndexTextProc>("GetMenuFolder");
    auto comment = Export<tIndexTextProc>("GetProcComment");
    size_t pinned = 0;
    for (DWORD i = 0; i < n; ++i) {
        const toolcommon::tToolProc& row = reshaper::kProcTable.rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(name(i), row.name);
        EXPECT_STREQ(folder(i), row.folder);
        EXPECT_STREQ(comment(i), row.comment);
        EXPECT_EQ(Export<tIndexWordProc>("PlaceType")(i), PT_TOOLBOX);
        EXPECT_EQ(Export<tIndexWordProc>("ButtonPressType")(i), BP_MODE);
        // The prefix is written separately in the table, so it could drift from the name. This
        // ties the two together.
        EXPECT_EQ(Validated(row.name), row.prefix);
        const std::set<std::string> handlers = ExportedHandlers(row.prefix);
        // The count in a set is 0 or 1, so the equality works both ways: a help title without an
        // export fails, and so does an export without a title. The cursor check below does the
        // same.
        EXPECT_EQ(handlers.count("OnHelp"), row.help.title ? 1u : 0u);
        EXPECT_EQ(handlers.count("CustomCursors"), row.cursors.kind != toolcommon::tCursorKind::kNone ? 1u : 0u);
        // Binding by prefix collects the handlers into one set. A row with nothing but help and
        // cursors would pass the checks above and fails here.
        const qlmProcsSet set = rstest::BindProcedure(rstest::Reshaper(), row.prefix);
        EXPECT_TRUE(HasInputHandlers(set) || set.preMode || set.postMode) << "the procedure does nothing";
        const tExpectedProc* e = Pinned(row.name);
        // A row without a pinned entry has passed the general checks by now and needs nothing
        // more, so new procedures can be added without touching the list.
        if (!e) continue;
        ++pinned;
        EXPECT_STREQ(row.folder, e->folder);
        EXPECT_STREQ(row.comment, e->comment);
        std::set<std::string> expected;
        for (const char* suffix : e->handlers)
            if (suffix) expected.insert(suffix);
        // Equality, not inclusion: a pinned procedure that gains a handler fails just like one
        // that loses one.
        EXPECT_EQ(handlers, expected);
    }
    // The loop visits only rows the plug-in offers, so a pinned procedure that disappeared would
    // go unnoticed without this count.
    EXPECT_EQ(pinned, std::size(kProcs)) << "a pinned procedure is no longer offered";
    // Past the last procedure: no name and no hint; the folder stays the last one.
    for (DWORD past : {n, n + 1}) {
        // Valid indices end at n - 1, so n is the first one past the table.
        EXPECT_EQ(name(past), nullptr);
        EXPECT_EQ(comment(past), nullptr);
        EXPECT_STREQ(folder(past), "Surface...\\Mapping...");
    }
}

// A fresh copy of the plug-in, so that nothing has probed it yet.
class FreshReshaper : public qltest::FreshPluginTest {
protected:
    // Probing changes what the module answers, and other tests may already have probed the shared
    // copy. Tests on this class must use Get, which looks in the fresh copy, and not Export.
    FreshReshaper() : FreshPluginTest("reshaper.qlp") {}
};

TEST_F(FreshReshaper, CursorsWaitForTheProbeAndFillIdleAndLeftSlots) {
    auto move = Get<tCustomCursorsProc>("MoveCustomCursors");
    ASSERT_NE(move, nullptr);
    // Starting from zero lets a slot that the handler did not touch be recognised as null.
    qlmProcsSet set = {};
    // The handler returns 0 before and after the probe alike, so the cursor slots are the only
    // sign of whether it did anything.
    EXPECT_EQ(move(&set), 0u);
    EXPECT_EQ(set.cursorIdle, nullptr);
    EXPECT_EQ(move(nullptr), 0u);

    // This call is the probe. From here on the same handler fills the slots, while a null set is
    // still accepted.
    ASSERT_EQ(Get<tIndexWordProc>("GetProcsAmount")(0), static_cast<DWORD>(reshaper::proc::kCount));
    EXPECT_EQ(move(nullptr), 0u);
    EXPECT_EQ(move(&set), 0u);
    // The comparisons below would also hold if all six slots were null, so the idle slot has to be
    // proven filled first.
    ASSERT_NE(set.cursorIdle, nullptr);
    for (QLCursor c :
         {set.cursorIdleShift, set.cursorIdleCtrl, set.cursorLeft, set.cursorLeftShift, set.cursorLeftCtrl})
        EXPECT_EQ(c, set.cursorIdle);
    EXPECT_EQ(set.cursorRight, nullptr);  // the right-button cursors are the host's
    const platform::CursorDescription* d = platform::cursorDescription(set.cursorIdle);
    ASSERT_NE(d, nullptr);
    // The cursor must be a picture of the plug-in's own, 32 by 32, and not one of the stock
    // shapes.
    EXPECT_EQ(d->shape, platform::CursorShape::Image);
    EXPECT_EQ(d->width, 32);
    EXPECT_EQ(d->height, 32);

    // Each tool gets its own empty set, so a cursor found in it can only come from that tool's
    // handler.
    qlmProcsSet rotate = {}, scale = {}, mirror = {};
    Get<tCustomCursorsProc>("RotateCustomCursors")(&rotate);
    Get<tCustomCursorsProc>("ScaleCustomCursors")(&scale);
    Get<tCustomCursorsProc>("MirrorCustomCursors")(&mirror);
    // Rotate and Scale: their own plain cursor, Shift as plain, the typed-value cursor with Ctrl.
    EXPECT_EQ(rotate.cursorIdleShift, rotate.cursorIdle);
    EXPECT_NE(rotate.cursorIdleCtrl, rotate.cursorIdle);
    EXPECT_EQ(rotate.cursorLeftCtrl, rotate.cursorIdleCtrl);
    // Rotate and Scale share one Ctrl cursor, down to the same handle, although their plain
    // cursors differ.
    EXPECT_EQ(scale.cursorIdleCtrl, rotate.cursorIdleCtrl);
    EXPECT_NE(scale.cursorIdle, rotate.cursorIdle);
    // Mirror: one cursor in all six slots, none of the others.
    EXPECT_EQ(mirror.cursorLeftCtrl, mirror.cursorIdle);
    // Here set still holds Move's cursors from the calls above, so Mirror is compared with all
    // three other tools.
    for (QLCursor c : {set.cursorIdle, rotate.cursorIdle, scale.cursorIdle}) EXPECT_NE(mirror.cursorIdle, c);
}

class ReshaperHelp : public ::testing::Test {
protected:
    // The scripted prompts record each message box and answer it, so no window opens. As a member
    // it is made anew for each test, which starts with an empty list.
    qltest::ScriptedPrompts prompts;
};

TEST_F(ReshaperHelp, NoMainWindowShowsNothing) {
    // The handler takes null parameters, here and below: help depends on the main window and not
    // on the scene.
    EXPECT_EQ(Export<tProcedure>("MoveOnHelp")(nullptr), 0u);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(ReshaperHelp, InformationBoxWithTheToolsText) {
    // Only the owner's address is compared, so a bare QObject is enough as the main window.
    QObject window;
    prompts.backend().setMainWindow(&window);
    struct {
        const char* proc;
        const char* caption;
        const char* start;
    } cases[] = {
        {"Move", "Move tool:", "   This tool moves objects, vertices, edges or any selecetd group of them. It can\nbe"},
        {"Rotate", "Rotate tool:", "   This tool rotates objects"},
        {"Scale", "Scale tool:", "   This tool scales objects"},
        {"Mirror", "Mirror tool:", "   This tool can mirror objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proc);
        EXPECT_EQ(Export<tProcedure>((std::string(c.proc) + "OnHelp").c_str())(nullptr), static_cast<DWORD>(IDOK));
        const auto* m = prompts.last();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->caption, c.caption);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. The rest of the text is left open.
        EXPECT_EQ(m->text.rfind(c.start, 0), 0u) << m->text;
        EXPECT_EQ(m->style, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(m->owner, &window);
    }
    // The first message belongs to Move, because Move is the first case. Reordering the cases
    // would point this check at another tool's text.
    EXPECT_NE(prompts.messages()[0].text.find("you might be asked \"Unite nearest verices&\". It means"),
              std::string::npos);
    // The window is local to this test, so the backend must let go of its pointer before the
    // window is destroyed.
    prompts.backend().setMainWindow(nullptr);
}

}  // namespace
