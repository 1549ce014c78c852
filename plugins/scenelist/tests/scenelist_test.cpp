// The "Objects" bar: its list following the scene, its buttons and the
// pop-up menu's commands with their undo steps, run on a scene controller
// with a fake host; and scenelist.qlp's hooks as the program calls them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <memory>

#include "core/scene/scene.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "platform/module.h"
#include "scenelist/logic/objects_bar.h"
#include "scenelist/logic/objects_model.h"
#include "sdk/plugin.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/fake_host.h"
#include "support/qt_app.h"
#include "support/scene_bytes.h"
#include "support/scripted_prompts.h"
#include "support/view_driver.h"

namespace {

using namespace scenelist;

void EnsureApp() { qltest::EnsureQtApp(); }

// Depth first: a submenu is searched before its own entry is compared. Entries without data, such
// as separators, read as id 0, so 0 cannot be looked up.
QAction* FindAction(QMenu* menu, int id) {
    for (QAction* a : menu->actions()) {
        if (a->menu())
            if (QAction* inner = FindAction(a->menu(), id)) return inner;
        if (a->data().toInt() == id) return a;
    }
    return nullptr;
}

// Runs a real bar on a real scene controller with a fake host behind it. Tests change the scene
// with Add, call Refill to bring the list up to date, act through widgets or menu actions, and
// then look at the objects, the undo stack and the announced results.
class ScenelistTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        scene.SetBusy(0);
        host.Attach(scene);
        // Announcements arrive as SR_UPDATE with the fourth argument pointing to the result. The
        // value is copied at once, since the pointer is only used during the call.
        host.Respond(SR_UPDATE, [this](const qltest::RequestCall& c) {
            updates.push_back(*reinterpret_cast<DWORD*>(c.a4));
            return uintptr_t(0);
        });
        // The object level is the one at which the menu's object properties are enabled, so tests
        // of that command depend on this start.
        CurrentState.SetLevel(LV_OBJECTS);
        frame = std::make_unique<QWidget>();
        bar = new CObjectsBar(frame.get());
    }

    tObjectSet& Set() { return *scene.Objects(); }
    // Each object gets three vertices and one face over them, which is what the vertex and face
    // commands are tried on. The list does not show it until the next Refill.
    void Add(const char* name, DWORD flags = 0) {
        tObject o(name, 3, 1);
        o.faces.items[0].MakeFace(0, 1, 2);
        o.flags = flags;
        Set().AddObject(&o);
    }
    std::vector<std::string> Listed() {
        std::vector<std::string> out;
        for (int i = 0; i < bar->List()->count(); ++i) {
            const QListWidgetItem* item = bar->List()->item(i);
            // Selection stands for visibility, so an unselected entry is written with " (hidden)"
            // after its name.
            out.push_back(item->text().toStdString() + (item->isSelected() ? "" : " (hidden)"));
        }
        return out;
    }
    // Takes a list row, not an object index. A failed ASSERT leaves only this function, so the
    // calling test runs on; the enabled check keeps tests to commands a user could pick.
    void Command(int row, int id) {
        std::unique_ptr<QMenu> menu(bar->MenuFor(row));
        ASSERT_NE(menu, nullptr);
        QAction* a = FindAction(menu.get(), id);
        ASSERT_NE(a, nullptr) << id;
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }
    const char* UndoName() { return scene.UndoStack()->GetUndoName(); }
    void Undo() { scene.UndoStack()->PerformUndo(&scene.Params()); }

    // The order of these members matters: they are destroyed in reverse, so the frame with its bar
    // goes before the update list, host and scene they work with, and the guard goes last.
    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    CScene scene;
    qltest::FakeHost host;
    std::vector<DWORD> updates;
    std::unique_ptr<QWidget> frame;
    CObjectsBar* bar = nullptr;  // the frame's
};

TEST_F(ScenelistTest, ListFollowsAddsDeletesAndRenames) {
    Add("body");
    // Sits at object index 1 but gets no row, so from here on rows and object indices differ:
    // wheel is row 1 and object 2.
    Add(UV_MAPPER_NAME);
    Add("wheel", EF_HIDDEN);
    bar->Refill();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"body", "wheel (hidden)"}));

    bar->Hover(1);  // the entry after the UV-mapper object
    EXPECT_STREQ(CurrentState.GetMessageA(), "Object: wheel. Right-click to display pop-up menu.");
    EXPECT_EQ(updates.back(), PR_STATUS_TEXT);

    Add("lamp");
    bar->Refill();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"body", "wheel (hidden)", "lamp"}));

    // Plays the name dialog: it writes the new name into the caller's 64-byte buffer, passed as
    // the third argument, and answers OK.
    host.Respond(SR_NAME_OBJECT, [](const qltest::RequestCall& c) {
        std::snprintf(reinterpret_cast<char*>(c.a3), 64, "%s", "chassis");
        return uintptr_t(IDOK);
    });
    Command(0, ID_RENAME);
    EXPECT_EQ(updates.back(), 0x803u);
    bar->Refill();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"chassis", "wheel (hidden)", "lamp"}));

    // Set before the command, because the question is asked while the action is being triggered.
    prompts.answer(IDYES);
    Command(2, ID_DELETE);
    ASSERT_NE(prompts.last(), nullptr);
    EXPECT_EQ(prompts.last()->text, "Are you sure you want to delete object: lamp?");
    EXPECT_EQ(prompts.last()->caption, "Delete object");
    EXPECT_STREQ(UndoName(), "Delete object");
    bar->Refill();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"chassis", "wheel (hidden)"}));
}

// Renaming asks with the object's own name free, without renaming anything
// in the scene while the dialog is open (an autosave then would write it).
TEST_F(ScenelistTest, RenameLeavesTheSceneAloneWhileAsking) {
    Add("body");
    Add("wheel");
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    bool sceneUntouched = false, ownNameFree = false, othersTaken = false;
    host.Respond(SR_NAME_OBJECT, [&](const qltest::RequestCall& c) {
        sceneUntouched = qltest::SnapshotScene(scene) == before;
        const auto* offered = reinterpret_cast<const tObjectSet*>(c.a2);
        ownNameFree = !offered->ExistObjectName("body");
        othersTaken = offered->ExistObjectName("wheel") && !offered->ExistObjectName(UV_MAPPER_NAME);
        EXPECT_STREQ(reinterpret_cast<char*>(c.a3), "body");
        return uintptr_t(IDCANCEL);
    });
    bar->Refill();
    Command(0, ID_RENAME);
    EXPECT_TRUE(sceneUntouched);
    EXPECT_TRUE(ownNameFree);
    EXPECT_TRUE(othersTaken);
    EXPECT_STREQ(Set().objects[0].name, "body") << "Cancel keeps the name";
}

// Un-highlighting an entry hides its object with one undo step; highlighting
// it again shows it.
TEST_F(ScenelistTest, HighlightsAreVisibility) {
    Add("body");
    Add("wheel");
    bar->Refill();
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    // Changing the item's selection fires the list's signal, which runs the same path as a click:
    // the bar collects the highlights and applies them.
    bar->List()->item(0)->setSelected(false);
    EXPECT_TRUE(Set().objects[0].Hidden());
    EXPECT_FALSE(Set().objects[1].Hidden());
    EXPECT_STREQ(UndoName(), "Hide object");
    // Only the object whose state differed got a step, although the highlights of both entries
    // were applied.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_EQ(updates.back(), PR_VISIBILITY_CHANGED);
    bar->List()->item(0)->setSelected(true);
    EXPECT_FALSE(Set().objects[0].Hidden());
    EXPECT_STREQ(UndoName(), "Unhide object");
    // One undo for each of the two highlight changes leads back to the start.
    Undo();
    Undo();
    EXPECT_TRUE(qltest::SnapshotScene(scene) == before);
}

TEST_F(ScenelistTest, SceneButtons) {
    struct {
        int id;
        const char* undo;
        DWORD result;
        DWORD state;  // the flag every object has afterwards, 0: none
    } cases[] = {
        {IDC_HIDE_ALL, "Hide all objects", 0x80400, EF_HIDDEN},
        {IDC_SHOW_ALL, "Show all objects", 0x80400, 0},
        {IDC_SELECT_ALL, "Select all objects", 0x80100, EF_SELECTED},
        {IDC_DESELECT, "Deselect all objects", 0x80100, 0},
    };
    // One object starts with both flags and the other with none, so hiding and showing all have to
    // bring unequal objects to the same state. The cases then run one after another on the same
    // scene, each starting from what the last one left.
    Add("a", EF_HIDDEN | EF_SELECTED);
    Add("b");
    for (const auto& c : cases) {
        // The control id, written as a decimal number, serves as the widget's object name.
        auto* button = bar->findChild<QPushButton*>(QString::number(c.id));
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_STREQ(UndoName(), c.undo);
        EXPECT_EQ(updates.back(), c.result);
        // Ids 2003 and 2004 deal with the hidden flag, 2005 and 2006 with the selected flag, so
        // one comparison picks the bit to check.
        const DWORD bit = c.id <= IDC_SHOW_ALL ? EF_HIDDEN : EF_SELECTED;
        for (int i = 0; i < 2; ++i) EXPECT_EQ(Set().objects[i].flags & bit, c.state) << c.undo;
    }
}

// Each command of the menu: what it changes, its undo step (which puts the
// scene back) and the result it announces.
TEST_F(ScenelistTest, MenuCommandsChangeAndUndo) {
    struct {
        int id;
        const char* undo;
        DWORD result;
        std::function<bool(const tObject&)> done;
    } cases[] = {
        {ID_HIDDEN, "Hide object", 0x400, [](const tObject& o) { return o.Hidden(); }},
        {ID_ENABLED, "Disable object", 0x80000, [](const tObject& o) { return o.Disabled(); }},
        {ID_SELECTED, "Select object", 0x100, [](const tObject& o) { return o.Selected(); }},
        {ID_VERTICES_UNHIDE, "Unhide vertices", 0x400, [](const tObject& o) { return !o.vertices.items[1].Hidden(); }},
        {ID_VERTICES_SELECT, "Select vertices", 0x100, [](const tObject& o) { return o.vertices.items[2].Selected(); }},
        {ID_VERTICES_DESELECT, "Deselect vertices", 0x100,
         [](const tObject& o) { return !o.vertices.items[0].Selected(); }},
        {ID_FACES_UNHIDE, "Unhide faces", 0x400, [](const tObject& o) { return !o.faces.items[0].Hidden(); }},
        {ID_FACES_SELECT, "Select faces", 0x100, [](const tObject& o) { return o.faces.items[0].Selected(); }},
        {ID_FACES_DESELECT, "Deselect faces", 0x100, [](const tObject& o) { return !o.faces.items[0].Selected(); }},
    };
    Add("first");
    Add("body");
    // Used only for the preparation below. Backups and undo can replace the object, so the loop
    // looks it up anew each time.
    tObject& body = Set().objects[1];
    // Vertex 0 selected, vertex 1 hidden and the face hidden: this way the unhide commands and the
    // vertex deselection have something to change.
    body.vertices.items[0].Select();
    body.vertices.items[1].Hide();
    body.faces.items[0].flags = EF_HIDDEN;
    bar->Refill();
    for (const auto& c : cases) {
        // Every case is undone at its end, so the face selected by the case before is no longer
        // selected and has to be selected again here. It happens before the snapshot, so that the
        // undo is compared with the right state.
        if (c.id == ID_FACES_DESELECT) Set().objects[1].faces.items[0].Select();
        const qltest::SceneSnapshot start = qltest::SnapshotScene(scene);
        Command(1, c.id);
        EXPECT_TRUE(c.done(Set().objects[1])) << c.undo;
        EXPECT_STREQ(UndoName(), c.undo);
        EXPECT_EQ(updates.back(), c.result) << c.undo;
        Undo();
        EXPECT_TRUE(qltest::SnapshotScene(scene) == start) << c.undo;
    }
    // The same command twice: the first hides the object, the second finds it hidden and takes the
    // other branch, with its own undo name.
    Command(1, ID_HIDDEN);
    Command(1, ID_HIDDEN);
    EXPECT_STREQ(UndoName(), "Show object");
    EXPECT_FALSE(Set().objects[1].Hidden());
}

TEST_F(ScenelistTest, MenuShowsTheObjectsState) {
    Add("a", EF_HIDDEN | EF_DISABLED);
    Add("b", EF_SELECTED);
    bar->Refill();
    std::unique_ptr<QMenu> first(bar->MenuFor(0));
    EXPECT_TRUE(FindAction(first.get(), ID_HIDDEN)->isChecked());
    EXPECT_FALSE(FindAction(first.get(), ID_ENABLED)->isChecked());
    EXPECT_FALSE(FindAction(first.get(), ID_MOVE_UP)->isEnabled());
    EXPECT_TRUE(FindAction(first.get(), ID_MOVE_DOWN)->isEnabled());
    EXPECT_TRUE(FindAction(first.get(), ID_PROPERTIES)->isEnabled());
    // The menu reads the level when it is built, so the level is changed between the two menus to
    // see the properties item in both states.
    CurrentState.SetLevel(LV_FACES);
    std::unique_ptr<QMenu> last(bar->MenuFor(1));
    EXPECT_TRUE(FindAction(last.get(), ID_SELECTED)->isChecked());
    EXPECT_TRUE(FindAction(last.get(), ID_ENABLED)->isChecked());
    EXPECT_FALSE(FindAction(last.get(), ID_MOVE_DOWN)->isEnabled());
    EXPECT_FALSE(FindAction(last.get(), ID_PROPERTIES)->isEnabled());
    // Two objects give rows 0 and 1; row 2 is the first one outside and yields no menu to delete.
    EXPECT_EQ(bar->MenuFor(2), nullptr);
}

// "Move Up" right below the UV-mapper object swaps with the object above
// it; the mapper's records follow the objects.
TEST_F(ScenelistTest, MoveUpOverTheMapperObject) {
    Add("top");
    tObject mapper(UV_MAPPER_NAME, 2, 0);
    // The mapper's vertices carry object indices in this flag: the first points at object 0 (top),
    // the second at object 2 (below), where it is about to be added.
    mapper.vertices.items[0].SetMiscFlag(0, 0);
    mapper.vertices.items[1].SetMiscFlag(0, 2);
    Set().AddObject(&mapper);
    Add("below");
    bar->Refill();
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    // Row 1 is object 2. The search upwards passes over the mapper at index 1 and finds object 0,
    // so 0 and 2 are swapped.
    Command(1, ID_MOVE_UP);
    EXPECT_STREQ(Set().objects[0].name, "below");
    EXPECT_STREQ(Set().objects[2].name, "top");
    // The first vertex pointed at top, which now sits at index 2, and the second at below, now at
    // index 0. Each still refers to the same object as before.
    EXPECT_EQ(Set().objects[1].vertices.items[0].GetMiscFlag(0), 2u);
    EXPECT_EQ(Set().objects[1].vertices.items[1].GetMiscFlag(0), 0u);
    EXPECT_STREQ(UndoName(), "Objects Re-order");
    Undo();
    EXPECT_TRUE(qltest::SnapshotScene(scene) == before);
}

TEST_F(ScenelistTest, DeleteAnsweredNoChangesNothing) {
    Add("a");
    bar->Refill();
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    prompts.answer(IDNO);
    Command(0, ID_DELETE);
    EXPECT_TRUE(qltest::SnapshotScene(scene) == before);
    // The question comes before the backup, so there is not even an empty undo step.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
}

TEST_F(ScenelistTest, CreateCopyTakesTheTypedName) {
    Add("a", EF_HIDDEN);
    Add("b");
    bar->Refill();
    // Cancel first: no copy may appear, and the count stays at 2.
    host.Answer(SR_NAME_OBJECT, IDCANCEL);
    Command(0, ID_COPY);
    EXPECT_EQ(Set().count, 2);
    host.Respond(SR_NAME_OBJECT, [&](const qltest::RequestCall& c) {
        EXPECT_EQ(reinterpret_cast<tObjectSet*>(c.a2), &Set()) << "the copy's name must be new";
        std::snprintf(reinterpret_cast<char*>(c.a3), 64, "%s", "a copy");
        return uintptr_t(IDOK);
    });
    Command(0, ID_COPY);
    ASSERT_EQ(Set().count, 3);
    // The copy is added at the end of the set, and it is the copy that gets the typed name, not
    // its source.
    EXPECT_STREQ(Set().objects[2].name, "a copy");
    EXPECT_STREQ(UndoName(), "Duplicate");
    EXPECT_EQ(updates.back(), PR_REDRAW);
    Undo();
    EXPECT_EQ(Set().count, 2);
}

TEST_F(ScenelistTest, PropertiesOfTheObjectAndItsFaces) {
    Add("a");
    // Selected beforehand, so the test shows that the command clears other selections before the
    // dialog opens.
    Add("b", EF_SELECTED);
    bar->Refill();
    bool selectedDuring = false;
    host.Respond(SR_ATTRIBUTES_DIALOG, [&](const qltest::RequestCall&) {
        // Looked at from within the request, as the selection exists only while the dialog runs: a
        // is unselected again once it returns.
        selectedDuring = Set().objects[0].Selected() && !Set().objects[1].Selected();
        return uintptr_t(0);
    });
    Command(0, ID_PROPERTIES);
    EXPECT_TRUE(selectedDuring);
    EXPECT_FALSE(Set().objects[0].Selected());
    // Drops what the first command announced, so that the comparison below sees the second command
    // alone.
    updates.clear();
    Command(0, ID_FACE_PROPERTIES);
    EXPECT_EQ(CurrentState.GetLevel(), LV_FACES);
    EXPECT_EQ(CurrentState.toolLevel, LV_FACES);
    // Going from object to face level is announced exactly once, and opening the dialog adds no
    // announcement of its own.
    EXPECT_EQ(updates, std::vector<DWORD>{0x80C40});
    EXPECT_EQ(host.Count(SR_ATTRIBUTES_DIALOG), 2);
}

// The plug-in as the host calls it: the bar made hidden, its list refilled
// by the rebuild hook.
TEST_F(ScenelistTest, PluginBarFollowsTheRebuildHook) {
    std::string error;
    QLModule module = platform::loadModule(std::string(QUILLON_BIN_DIR) + "/Plugins/scenelist.qlp", error);
    ASSERT_NE(module, nullptr) << error;
    auto load = reinterpret_cast<tOnLoadFloatBarProc>(platform::moduleExport(module, ql_export::OnLoadFloatBar));
    auto rebuild = reinterpret_cast<tProcedure>(platform::moduleExport(module, "ObjectsOnSceneRebuild"));
    ASSERT_TRUE(load && rebuild);
    QWidget* made = nullptr;
    // Without a frame there is nothing to put the bar in: the load answers 0 and shows a message
    // box. The next call, with a frame, succeeds on the same module.
    EXPECT_EQ(load(0, &made, nullptr, nullptr, module), 0u);
    EXPECT_EQ(prompts.texts().back(), "Resources not found or Editor window was not created!");
    ASSERT_EQ(load(0, &made, frame.get(), nullptr, module), 1u);
    EXPECT_EQ(made->windowTitle(), "Objects");
    EXPECT_FALSE(made->isVisible());
    Add("a");
    Add("b", EF_HIDDEN);
    // The hook ignores its argument and refills from the current state, which is where the bar
    // reads the object set.
    rebuild(&CurrentState.params);
    auto* list = made->findChild<QListWidget*>(QString::number(IDC_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(list->item(1)->isSelected());
    // Must come before the unload: the bar's destructor and virtual functions are code inside the
    // module. Deleting it also takes it off the frame's child list, so the frame does not delete
    // it later.
    delete made;
    platform::unloadModule(module);
}

}  // namespace
