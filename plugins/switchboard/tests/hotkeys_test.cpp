// Hot keys: the catalogue built from a tool plug-in's exports, bindings kept
// in the profile, the key procedure acting on tools and handlers, and the
// summary file.
#include <gtest/gtest.h>

#include <QFile>
#include <cstring>
#include <map>

#include "platform/scripted.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/temp_folders.h"
#include "switchboard/logic/hotkeys.h"

namespace switchboard {
namespace {

// A tool plug-in: "Move" in the side toolbox, "Grid" on the main menu.
struct tCalls {
    int invoked = -1;
    int leftDown = 0;
    POINT point{};
    // -1 until a handler runs, so that a cleared key code (0) can be told from no call at all.
    int keyAtCall = -1;
    bool undoInstalled = false;
} gCalls;

DWORD Amount(DWORD) { return 3; }
// The third procedure's place is not one of the tool kinds, so the catalogue must leave it out
// although Amount reports 3.
DWORD Place(DWORD j) { return j == 0 ? PT_TOOLBOX : j == 1 ? PT_MAINMENU : 0x800; }
const char* Name(DWORD j) { return j == 0 ? "Move" : j == 1 ? "Grid..." : "Res"; }
// The ampersand marks a menu letter and must not reach the path: "&Modify" and "Move" become
// "Modify\Move".
const char* Folder(DWORD j) { return j == 0 ? "&Modify" : "&View"; }
DWORD MoveUndo(tProcParams*) { return 0; }
// Records what it sees during the call, because ProcessKey puts the undo slots back before the
// test can look. It reads keyFlags without a test, so the fixture must set it.
DWORD MoveDown(tProcParams* p) {
    ++gCalls.leftDown;
    gCalls.point = p->mousePoint ? *p->mousePoint : POINT{};
    gCalls.keyAtCall = *p->keyFlags;
    gCalls.undoInstalled = p->undoProc == &MoveUndo && p->rbdUndoProc == &MoveUndo;
    return PR_REDRAW;
}

// Stands in for a plug-in's export table. Handlers are found by prefix and suffix: "Move" +
// "OnLButtonDown" is here, while Grid has no handlers and gets null.
void* Lookup(const char* name) {
    static const std::map<std::string, void*> exports = {
        {"GetProcsAmount", reinterpret_cast<void*>(&Amount)},      {"PlaceType", reinterpret_cast<void*>(&Place)},
        {"GetProcName", reinterpret_cast<void*>(&Name)},           {"GetMenuFolder", reinterpret_cast<void*>(&Folder)},
        {"MoveOnLButtonDown", reinterpret_cast<void*>(&MoveDown)}, {"MoveUndo", reinterpret_cast<void*>(&MoveUndo)}};
    const auto it = exports.find(name);
    return it == exports.end() ? nullptr : it->second;
}

uintptr_t Request(DWORD code, uintptr_t, uintptr_t, uintptr_t, uintptr_t a5) {
    // Keeps the procedure index from the fifth argument; the plug-in index in the fourth is not
    // recorded.
    if (code == SR_INVOKE_PROC) gCalls.invoked = *reinterpret_cast<int*>(a5);
    return 0;
}

class HotKeys : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls = {};
        // The source's index is 3 although it is the sole source, so a tool storing its position
        // in the list in place of the index would be noticed.
        BuildCatalogue(board, {{3, SUP_TOOLS, nullptr, "/p/tools.qlp", &Lookup}}, {}, nullptr);
        params.systemRequest = &Request;
        params.keyFlags = &key;
        params.mousePoint = &mouse;
    }
    // Puts an enabled entry into the table without going through the profile or the page, so the
    // handler has to be looked up here. An action with an empty suffix keeps a null handler.
    tHotKey& Bind(int tool, const char* action, uint32_t vk, uint32_t modifiers, bool select) {
        tHotKey k;
        k.tool = board.tools[size_t(tool)].get();
        k.action = action;
        for (const tAction& a : ActionsOf(k.tool->kind))
            if (k.action == a.name && *a.suffix)
                k.handler = reinterpret_cast<tProcedure>(Lookup((k.tool->prefix + a.suffix).c_str()));
        k.key = vk;
        k.modifiers = modifiers;
        k.select = select;
        k.enabled = true;
        // The front is the newest place. The reference stays good after later calls, since
        // std::list does not move its elements.
        return board.table.emplace_front(k);
    }
    DWORD Press(uint32_t vk) {
        // Stored before each press, because running a handler clears the key code.
        key = int(vk);
        return ProcessKey(board, &params);
    }

    platform::ScriptedBackend keys;
    // Declared after the backend it points to, so it is destroyed first. Modifier states set on
    // keys are then what the key procedure sees.
    platform::BackendScope scope{&keys};
    tSwitchboard board;
    tProcParams params{};
    int key = 0;
    POINT mouse{12, 34};
};

TEST_F(HotKeys, CatalogueHoldsTheToolsWithPathsAndPrefixes) {
    // Three procedures go in and two tools come out.
    ASSERT_EQ(board.tools.size(), 2u) << "the resident procedure is no tool";
    EXPECT_EQ(board.tools[0]->path, "Modify\\Move");
    EXPECT_EQ(board.tools[0]->prefix, "Move");
    EXPECT_EQ(board.tools[0]->plugin, 3);
    EXPECT_EQ(board.tools[1]->path, "View\\Grid...");
    EXPECT_EQ(board.tools[1]->kind, PT_MAINMENU);
    EXPECT_EQ(ActionsOf(PT_TOOLBOX).size(), 5u);
    EXPECT_EQ(ActionsOf(PT_FLOATBAR).size(), 1u);
}

// Folder and name are translated: the name under its folder's branch.
uintptr_t Translate(DWORD code, uintptr_t, uintptr_t, uintptr_t a4, uintptr_t a5) {
    if (code == SR_TRANSLATE_MENU_PATH) {
        auto* path = reinterpret_cast<std::string*>(a4);
        // The folder arrives without its ampersand, but the translation brings its own, which must
        // be removed again to give "Bearbeiten".
        if (*path == "Modify") *path = "&Bearbeiten";
    } else if (code == SR_TRANSLATE_TEXT) {
        const auto* branch = reinterpret_cast<const std::string*>(a4);
        auto* text = reinterpret_cast<std::string*>(a5);
        // The branch is compared with the untranslated folder, so the name is found only if the
        // catalogue asks with "Modify" and not "Bearbeiten".
        if (*branch == "Modify" && *text == "Move") *text = "Verschieben";
    }
    return 0;
}

TEST_F(HotKeys, PathsAreTranslatedPrefixesAreNot) {
    tSwitchboard translated;
    BuildCatalogue(translated, {{3, SUP_TOOLS, nullptr, "/p/tools.qlp", &Lookup}}, {}, &Translate);
    ASSERT_EQ(translated.tools.size(), 2u);
    EXPECT_EQ(translated.tools[0]->path, "Bearbeiten\\Verschieben");
    // Exports are found by the prefix, so a translated one would lose the handlers.
    EXPECT_EQ(translated.tools[0]->prefix, "Move");
}

TEST_F(HotKeys, ABoundKeySelectsItsToolOnlyWithItsModifiers) {
    // The steps below try no modifier, the wrong one and then the right one; just the last may
    // invoke the tool.
    Bind(0, kJustSelect, 116, VK_CONTROL_KEY, true);  // Ctrl+F5
    EXPECT_EQ(Press(116), 0u);
    EXPECT_EQ(gCalls.invoked, -1) << "F5 alone";
    keys.setKeyDown(VK_SHIFT_KEY, true);
    Press(116);
    EXPECT_EQ(gCalls.invoked, -1) << "Shift+F5";
    keys.setKeyDown(VK_SHIFT_KEY, false);
    keys.setKeyDown(VK_CONTROL_KEY, true);
    Press(116);
    EXPECT_EQ(gCalls.invoked, 0) << "Ctrl+F5 invokes procedure 0";

    tSwitchboard plain;
    // Empties the table but keeps the catalogue. The entries are held by unique_ptr, so moving the
    // vector leaves their addresses unchanged.
    plain.tools = std::move(board.tools);
    board = std::move(plain);
    Bind(1, kToggle, 'G', 0, false);
    gCalls.invoked = -1;
    // Ctrl is still down from the steps above, so a binding without modifiers must not act until
    // it is released.
    Press('G');
    EXPECT_EQ(gCalls.invoked, -1) << "no modifier: none may be down";
    keys.setKeyDown(VK_CONTROL_KEY, false);
    Press('G');
    EXPECT_EQ(gCalls.invoked, 1);
}

TEST_F(HotKeys, AButtonBindingCallsTheHandlerWithTheViewsPoint) {
    Bind(0, kLeftClick, 'M', 0, true);
    const DWORD result = Press('M');
    EXPECT_EQ(gCalls.invoked, 0) << "the tool is selected first";
    EXPECT_EQ(gCalls.leftDown, 1);
    EXPECT_EQ(gCalls.point.x, 12);
    EXPECT_EQ(gCalls.point.y, 34);
    // The handler saw 0 although Press had stored 'M', so the code was cleared before the call.
    EXPECT_EQ(gCalls.keyAtCall, 0) << "the key code is cleared";
    EXPECT_TRUE(gCalls.undoInstalled);
    EXPECT_EQ(params.undoProc, nullptr) << "the slots are restored";
    // Masked, because the result is the OR of the selection's and the handler's results.
    EXPECT_EQ(result & PR_REDRAW, PR_REDRAW);
}

TEST_F(HotKeys, BindingsSurviveTheProfile) {
    tHotKey packed;
    // Read from the low byte up: 0x74 is the key, 0x11 Ctrl as first modifier, 0x10 Shift as
    // second; the top byte 0x01 sets enabled and leaves select off.
    UnpackBinding(0x01101174, packed);
    EXPECT_EQ(packed.key, 0x74u);
    EXPECT_EQ(packed.modifiers, uint32_t(VK_SHIFT_KEY) << 16 | VK_CONTROL_KEY);
    EXPECT_TRUE(packed.enabled);
    EXPECT_FALSE(packed.select);
    EXPECT_EQ(PackBinding(packed), 0x01101174u);

    qltest::TempProfile profile;
    Bind(0, kLeftClick, 'M', VK_MENU_KEY, false);
    board.active = true;
    WriteBindings(board, profile.profile());
    tSwitchboard back;
    // The second board has its own tool entries, so the binding read back must point into
    // back.tools and not into the first board.
    BuildCatalogue(back, {{3, SUP_TOOLS, nullptr, "/p/tools.qlp", &Lookup}}, {}, nullptr);
    ReadBindings(back, profile.profile());
    ASSERT_EQ(back.table.size(), 1u);
    const tHotKey& k = back.table.front();
    EXPECT_EQ(k.tool, back.tools[0].get());
    EXPECT_EQ(k.action, kLeftClick);
    EXPECT_EQ(k.key, uint32_t('M'));
    EXPECT_EQ(k.modifiers, uint32_t(VK_MENU_KEY));
    // The packed form holds no handler, so reading has to find it again through the tool's lookup.
    EXPECT_EQ(k.handler, &MoveDown);
    EXPECT_TRUE(back.active);
}

TEST_F(HotKeys, SummaryListsTheEnabledBindings) {
    Bind(0, kJustSelect, 116, VK_CONTROL_KEY | VK_SHIFT_KEY << 16, true).enabled = false;
    Bind(0, kLeftClick, 'M', VK_CONTROL_KEY, true);
    const std::string text = SummaryText(board);
    const std::string dashes(84, '-');
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with the 84 dashes.
    EXPECT_EQ(text.rfind(dashes + "\r\n", 0), 0u);
    // "Modify\Move" is 11 characters: three tabs to column 32.
    EXPECT_NE(text.find("\r\nModify\\Move\t\t\t::Left button click\t\tCtrl + M\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("WARNING: HotKeys are disabled."), std::string::npos);
    board.active = true;
    EXPECT_EQ(SummaryText(board).find("WARNING"), std::string::npos);

    qltest::TempProfile profile;
    const std::string path = SummaryPath(profile.profile());
    EXPECT_EQ(path.substr(path.size() - std::strlen(kSummaryFile)), kSummaryFile);
    std::string error;
    ASSERT_TRUE(WriteSummary(board, path, error)) << error;
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte, so the CR LF line ends must reach the file unchanged.
    EXPECT_EQ(file.readAll().toStdString(), SummaryText(board));
    std::string notice;
    EXPECT_TRUE(OpenSummary(path, notice));
    EXPECT_EQ(notice, "");
    ASSERT_EQ(keys.openedFiles().size(), 1u);
    EXPECT_EQ(keys.openedFiles()[0], path);

    // Folders cannot be created under /proc, so this write fails whatever rights the test runs
    // with.
    EXPECT_FALSE(WriteSummary(board, "/proc/no/such/folder/" + std::string(kSummaryFile), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(keys.openedFiles().size(), 1u) << "nothing is opened after a failure";
}

}  // namespace
}  // namespace switchboard
