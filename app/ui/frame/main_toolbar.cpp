/*
 * Builds the main toolbar and keeps its buttons in step with the editing state. A button carries
 * its command id in the QL_BUTTON_ID property, and a click passes that id to the callback given to
 * BuildMainToolBar. The other functions find buttons by this property alone, hold no state of
 * their own and do nothing for a null bar. ShowEditMode and ShowToolLevel turn a mode or level
 * into checks through SetButtonChecked, while ShowAxisSet changes only visibility.
 */
#include "ui/frame/main_toolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QToolBar>

#include "core/importexport/import_export.h"
#include "sdk/plugin.h"
#include "ui/commands/frame_commands.h"

namespace qlm {

namespace {

bool IsEditModeCommand(int id) {
    return (id >= ID_EDITMODE_LOCAL_X && id <= ID_EDITMODE_VERTICAL) || id == ID_EDITMODE_DEPTH ||
           id == ID_NEXT_EDIT_MODE || id == ID_PREV_EDIT_MODE || id == ID_VIEW_AXES || id == ID_LOCAL_AXES;
}

QAction* AddButton(QToolBar* bar, const std::function<void(int)>& run, int id, const char* text, bool checkable) {
    QAction* action = bar->addAction(QString::fromLatin1(text));
    action->setProperty(QL_BUTTON_ID, id);
    action->setCheckable(checkable);
    // The lambda holds its own copy of run, so the caller's function object need not outlive the
    // build. With the window as context, the connection ends when the window is destroyed.
    QObject::connect(action, &QAction::triggered, bar->parentWidget(), [run, id] { run(id); });
    return action;
}

}  // namespace

QToolBar* BuildMainToolBar(QMainWindow& window, const std::function<void(int id)>& run) {
    auto* bar = new QToolBar("Main ToolBar", &window);
    bar->setObjectName("Main ToolBar");
    const auto add = [bar, &run](int id, const char* text, bool checkable) {
        return AddButton(bar, run, id, text, checkable);
    };
    add(57600, "New", false);
    add(57601, "Open", false);
    add(57603, "Save", false);
    add(ID_FILE_IMPORT, "Import", false);
    add(ID_FILE_EXPORT, "Export", false);
    bar->addSeparator();
    // An action group is exclusive by default, so checking one local axis unchecks the other two.
    // H, V and D are outside it and depend on ShowEditMode to clear them.
    auto* localGroup = new QActionGroup(bar);
    localGroup->addAction(add(ID_EDITMODE_LOCAL_X, "X", true));
    localGroup->addAction(add(ID_EDITMODE_LOCAL_Y, "Y", true));
    localGroup->addAction(add(ID_EDITMODE_LOCAL_Z, "Z", true));
    add(ID_VIEW_AXES, "View axes", false);
    add(ID_EDITMODE_HORIZONTAL, "H", true);
    add(ID_EDITMODE_VERTICAL, "V", true);
    add(ID_EDITMODE_DEPTH, "D", true);
    add(ID_LOCAL_AXES, "Local axes", false);
    bar->addSeparator();
    add(ID_LEVEL_SPLINES, "Splines", true);
    bar->addSeparator();
    // Exclusive as well, which lets ShowToolLevel check one level without unchecking the others.
    // Splines stands apart and is set on its own.
    auto* levelGroup = new QActionGroup(bar);
    levelGroup->addAction(add(ID_LEVEL_VERTICES, "Vertices", true));
    levelGroup->addAction(add(ID_LEVEL_EDGES, "Edges", true));
    levelGroup->addAction(add(ID_LEVEL_FACES, "Faces", true));
    levelGroup->addAction(add(ID_LEVEL_OBJECTS, "Objects", true));
    bar->addSeparator();
    add(ID_MATERIAL_EDITOR, "Material Editor", false);
    window.addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

void SetButtonChecked(QToolBar* bar, int id, bool checked) {
    if (!bar) return;
    for (QAction* a : bar->actions())
        if (a->property(QL_BUTTON_ID).toInt() == id && a->isCheckable()) a->setChecked(checked);
}

void ShowAxisSet(QToolBar* bar, bool local) {
    if (!bar) return;
    for (QAction* a : bar->actions()) {
        // Separators have no id and read as 0, so they stay visible.
        const int id = a->property(QL_BUTTON_ID).toInt();
        if (IsEditModeCommand(id)) a->setVisible(IsEditModeButtonShown(id, local));
    }
}

void ShowEditMode(QToolBar* bar, int mode) {
    for (int id : {ID_EDITMODE_LOCAL_X, ID_EDITMODE_LOCAL_Y, ID_EDITMODE_LOCAL_Z, ID_EDITMODE_HORIZONTAL,
                   ID_EDITMODE_VERTICAL, ID_EDITMODE_DEPTH})
        SetButtonChecked(bar, id, IsEditModeButtonChecked(id, mode));
}

void ShowToolLevel(QToolBar* bar, int toolLevel) {
    const tLevelButtons buttons = LevelButtons(toolLevel);
    SetButtonChecked(bar, ID_LEVEL_SPLINES, buttons.splines);
    if (buttons.groupButton) SetButtonChecked(bar, buttons.groupButton, true);
}

}  // namespace qlm
