/*
 * Builds the window's main menu, its keyboard shortcuts and a pop-up menu of view choices, and
 * translates their texts. Menu items and shortcuts are separate actions that hand a command id to
 * the same run_ callback, so a click and a key press end in the same command. BuildMainMenu has to
 * come before Localise, which walks the finished menu bar and replaces the source texts in place.
 * The pop-up menu is not part of that walk: it takes its translations while BuildPopupMenu creates
 * it.
 */
#include "ui/frame/menu_builder.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <utility>

#include "core/document/document_commands.h"
#include "core/importexport/import_export.h"
#include "core/language/language_table.h"
#include "core/loader/frame_services.h"
#include "core/loader/menu_host.h"
#include "core/scene/scene_frame.h"
#include "dravel/names.h"
#include "ui/bars/qt_menu_host.h"
#include "ui/commands/frame_commands.h"
#include "ui/frame/frame_ids.h"
#include "ui/frame/recent_files.h"

using qlm::CQtMenuHost;

namespace qlm {

namespace {

constexpr const char* kPopupMenuBranch = "Pop-up Menu";
constexpr int kMenuTextLimit = 256;

// One row binds one key, so a command with two keys has two rows, as redo has for Ctrl+Y and
// Ctrl+X. Qt reports Tab with Shift held as Backtab, hence the key of ID_PREV_EDIT_MODE.
constexpr std::pair<int, const char*> kAccelerators[] = {{ID_EXTENDED_MODE, ","},
                                                         {ID_MULTY_MODE, "/"},
                                                         {ID_LEVEL_SPLINES, "`"},
                                                         {ID_LEVEL_VERTICES, "1"},
                                                         {ID_LEVEL_EDGES, "2"},
                                                         {ID_LEVEL_FACES, "3"},
                                                         {ID_LEVEL_OBJECTS, "4"},
                                                         {ID_SELECTED_MODE, "Space"},
                                                         {ID_NEXT_EDIT_MODE, "Tab"},
                                                         {ID_PREV_EDIT_MODE, "Shift+Backtab"},
                                                         {ID_MATERIAL_EDITOR, "E"},
                                                         {ID_FULL_SCREEN, "F"},
                                                         {ID_ACCELERATOR_M, "M"},
                                                         {ID_HELP_CONTENTS, "F1"},
                                                         {ID_HELP_FINDER, "Ctrl+F1"},
                                                         {ID_NEXT_PANE, "F6"},
                                                         {ID_PREV_PANE, "Shift+F6"},
                                                         {ID_ATTRIBUTES, "Ctrl+A"},
                                                         {ID_FILE_EXPORT, "Ctrl+E"},
                                                         {ID_FILE_IMPORT, "Ctrl+I"},
                                                         {57600, "Ctrl+N"},
                                                         {57601, "Ctrl+O"},
                                                         {57603, "Ctrl+S"},
                                                         {ID_EDIT_UNDO_ITEM, "Ctrl+Z"},
                                                         {ID_EDIT_REDO_ITEM, "Ctrl+Y"},
                                                         {ID_EDIT_REDO_ITEM, "Ctrl+X"},
                                                         {ID_DOC_SELF_TEST, "Ctrl+Shift+Z"},
                                                         {ID_APP_EXIT_ITEM, "Alt+X"}};

// The rows appear in the menu in this order, which is not that of the ids; a row with id 0 and no
// text is a separator.
constexpr std::pair<int, const char*> kPopupItems[] = {
    {4432, "Enabled"},   {4433, "See-Through"}, {0, nullptr},  {4434, "Front"},  {4435, "Back"},
    {4439, "Right"},     {4438, "Left"},        {4436, "Top"}, {4437, "Bottom"}, {4440, "UV Mapper"},
    {4441, "User View"}, {4442, "3D"},          {0, nullptr}};

std::string TextOf(const QAction* action) { return action->text().left(kMenuTextLimit).toStdString(); }

// Translates the items of `menu` below the folder `prefix`: sub-menus by
// their menu path (only the last level of a translated path is kept),
// command items in the branch of their folder.
void LocaliseItems(CLanguageTable& table, QWidget* menu, const std::string& prefix) {
    // A folder that is not empty is taken to end in a backslash, which the branch below drops
    // again.
    const std::string folder = GetValidFolderName(prefix);
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const std::string text = TextOf(action);
        std::string translated;
        if (QMenu* sub = action->menu()) {
            // Source names make up the path at each depth: for items two menus deep, named Options
            // and 3D View, the prefix is "Options\3D View\" and the branch "Options\3D View".
            // Translated names here would miss the table's entries.
            LocaliseItems(table, sub, folder + GetNameString(text) + "\\");
            translated = table.TranslateMenuPath(folder + GetNameString(text), text);
            const size_t cut = translated.rfind('\\');
            if (cut != std::string::npos) translated = translated.substr(cut + 1);
        } else {
            const std::string branch = folder.empty() ? folder : folder.substr(0, folder.size() - 1);
            translated = table.Translate(branch, GetNameString(text), text);
        }
        // Only the text changes; the command id stays in its property, so translated items still
        // run the same commands.
        action->setText(QString::fromStdString(translated));
    }
}

}  // namespace

QAction* MenuBuilder::AddItem(QMenu* menu, int id, const char* text) {
    // Check marks belong to the commands: the click does not toggle them.
    // The key after a tab is only shown: the accelerator table binds keys.
    auto* action = new QAction(QString::fromLatin1(text), menu);
    action->setProperty(kCommandIdProperty, id);
    QObject::connect(action, &QAction::triggered, &window_, [run = run_, action, id](bool checked) {
        // Qt has already toggled the item when triggered arrives, and checked is the new state. An
        // item that was checked arrives as false and is set back to true, after which the command
        // decides. setChecked does not emit triggered, so this handler is not entered again.
        if (action->isCheckable()) action->setChecked(!checked);
        run(id);
    });
    menu->addAction(action);
    return action;
}

// The action belongs to the window and to no menu, so its key works without a menu item. It
// carries its id in another property than the menu items do, which keeps the two kinds apart. If a
// menu item had the same shortcut too, Qt would find the key ambiguous and trigger neither.
void MenuBuilder::AddAccelerator(int id, const QKeySequence& keys) {
    auto* action = new QAction(&window_);
    action->setShortcut(keys);
    action->setProperty(kAcceleratorIdProperty, id);
    QObject::connect(action, &QAction::triggered, &window_, [run = run_, id] { run(id); });
    window_.addAction(action);
}

// Call this once per window, since each call appends a full set of menus to the bar. run_ is
// copied into every action, so it must be set before the build.
void MenuBuilder::BuildMainMenu(tFrameServices& services, RecentFileList& recent,
                                std::function<void()> aboutToShowEdit) {
    QMenuBar* bar = window_.menuBar();
    QMenu* file = bar->addMenu("&File");
    AddItem(file, 57600, "&New\tCtrl+N");
    AddItem(file, 57601, "&Open...\tCtrl+O");
    AddItem(file, 57603, "&Save\tCtrl+S");
    AddItem(file, 57604, "Save &As...");
    file->addSeparator();
    AddItem(file, ID_FILE_IMPORT, "Import...\tCtrl-I");
    AddItem(file, ID_FILE_EXPORT, "Export...\tCtrl-E");
    AddItem(file, 4510, "&Merge\tCtrl-M");
    file->addSeparator();
    // The list fills this sub-menu itself; here it only gets its place between the separators.
    recent.SetMenu(file->addMenu("Recent File"));
    file->addSeparator();
    AddItem(file, ID_APP_EXIT_ITEM, "E&xit");

    QMenu* edit = bar->addMenu("&Edit");
    AddItem(edit, ID_ATTRIBUTES, "Attributes...\tCtrl-A");
    edit->addSeparator();
    AddItem(edit, ID_EDIT_UNDO_ITEM, "&Undo\tCtrl-Z");
    AddItem(edit, ID_EDIT_REDO_ITEM, "&Redo\tCtrl-Y|X");
    // aboutToShow comes before each opening of the menu, early enough for the callback to change
    // the undo and redo items the user is about to see.
    QObject::connect(edit, &QMenu::aboutToShow, &window_, std::move(aboutToShowEdit));

    QMenu* view = bar->addMenu("&View");
    QAction* statusItem = AddItem(view, ID_VIEW_STATUS_BAR, "&Status Bar");
    // Being checkable puts this item under the rule in AddItem: a click leaves the mark as it was,
    // and the command has to set it.
    statusItem->setCheckable(true);
    statusItem->setChecked(true);
    view->addSeparator();
    AddItem(view, ID_DATA_BROWSER, "Data browser...");
    AddItem(view->addMenu("Textures Management"), ID_TEXTURES_BROWSER, "Textures Browser...");
    view->addSeparator();
    AddItem(view, ID_MATERIAL_EDITOR, "&Material Editor...\tE");
    AddItem(view, ID_FULL_SCREEN, "Full Screen\tF|*");
    view->addSeparator();
    view->addMenu("Tool Bars");
    view->addMenu("Float Bars");

    QMenu* options = bar->addMenu("&Options");
    QMenu* view3d = options->addMenu("3D View");
    AddItem(view3d, 4416, "Select Device...");
    AddItem(view3d, 4425, "Force Software");
    view3d->addSeparator();
    QMenu* buildTime = view3d->addMenu("Build Time");
    AddItem(buildTime, 4417, "While Action");
    AddItem(buildTime, 4418, "After Action");
    view3d->addSeparator();
    QMenu* normals = options->addMenu("Normals");
    AddItem(normals, 4401, "Automatic Update");
    AddItem(normals, 4403, "Extended Mode");
    AddItem(options->addMenu("Editing Views"), ID_ALWAYS_ACTIVE, "Always active");
    AddItem(options, ID_SETTINGS, "Settings...");
    // "While Action" starts checked.
    ToggleMenuCheck(menuHost_, CQtMenuHost::Handle(bar), 4417);

    QMenu* help = bar->addMenu("&Help");
    AddItem(help, ID_HELP_CONTENTS, "Contents\tF1");
    AddItem(help, ID_HELP_FINDER, "&Finder\tCtrl+F1");
    AddItem(help, ID_APP_ABOUT, "&About...");
    // The source title serves until Localise replaces it, and remains when there is no language
    // table.
    services.helpTitle = "&Help";
    BuildAccelerators();
}

void MenuBuilder::BuildAccelerators() {
    for (const auto& [id, keys] : kAccelerators) AddAccelerator(id, QKeySequence(QString::fromLatin1(keys)));
    // The asterisk of the numeric pad needs the keypad modifier, so it is bound here as a second
    // key for full screen next to F.
    AddAccelerator(ID_FULL_SCREEN, QKeySequence(Qt::KeypadModifier | Qt::Key_Asterisk));
}

// The menu is a child of the window, which deletes it. Each call makes a new menu and points
// popupMenu_ at it.
QMenu* MenuBuilder::BuildPopupMenu(CLanguageTable* language) {
    popupMenu_ = new QMenu(&window_);
    // All texts are put in the cache before any is looked up, because FindCachedTranslation gets
    // only the text and no branch. Separator rows have no text and are passed over.
    for (const auto& [id, text] : kPopupItems)
        if (text && language) language->AddCachedTranslation(kPopupMenuBranch, text);
    for (const auto& [id, text] : kPopupItems) {
        // Without a language table the source text is used as it stands.
        if (id)
            menuHost_.AppendItem(CQtMenuHost::Handle(popupMenu_), id,
                                 language ? language->FindCachedTranslation(text) : text, false);
        else
            popupMenu_->addSeparator();
    }
    return popupMenu_;
}

void MenuBuilder::Localise(CLanguageTable& table, tFrameServices& services) {
    // These texts are looked up by their source names and not read from the menu, so they do not
    // depend on the walk below. The undo and redo texts are kept apart because the items
    // themselves may be given other words later.
    services.helpTitle = table.TranslateMenuPath("Help", "&Help");
    editMenuText_ = table.TranslateMenuPath("Edit", "&Edit");
    undoText_ = table.Translate("Edit", "Undo", "&Undo");
    redoText_ = table.Translate("Edit", "Redo", "&Redo");
    LocaliseItems(table, window_.menuBar(), "");
}

}  // namespace qlm
