// The main frame's menus: the main menu with its accelerator table, the
// editing views' pop-up menu, and their texts through the language table.
// Every item and key runs its command id through the frame's command entry.
#pragma once
#include <functional>
#include <string>

namespace qlm {
class CQtMenuHost;
}  // namespace qlm

class CLanguageTable;
class QAction;
class QKeySequence;
class QMainWindow;
class QMenu;
struct tFrameServices;

namespace qlm {

class RecentFileList;

class MenuBuilder {
public:
    MenuBuilder(QMainWindow& window, qlm::CQtMenuHost& menuHost, std::function<void(int id)> run)
        : window_(window), menuHost_(menuHost), run_(std::move(run)) {}

    // The main menu in the window's menu bar, the "Recent File" sub-menu
    // handed to `recent`, and the accelerator table.  `aboutToShowEdit`
    // runs before the Edit menu opens.
    void BuildMainMenu(tFrameServices& services, RecentFileList& recent, std::function<void()> aboutToShowEdit);
    // The pop-up menu; its texts are translated in the "Pop-up Menu" branch
    // and kept, for the views' captions use them too.
    QMenu* BuildPopupMenu(CLanguageTable* language);
    QMenu* PopupMenu() const { return popupMenu_; }

    // The main menu's texts, and the Help and Edit titles and the Undo and
    // Redo texts the frame keeps, through the language table.
    void Localise(CLanguageTable& table, tFrameServices& services);
    const std::string& UndoText() const { return undoText_; }
    const std::string& RedoText() const { return redoText_; }

private:
    QAction* AddItem(QMenu* menu, int id, const char* text);
    void AddAccelerator(int id, const QKeySequence& keys);
    void BuildAccelerators();

    QMainWindow& window_;
    qlm::CQtMenuHost& menuHost_;
    std::function<void(int id)> run_;
    QMenu* popupMenu_ = nullptr;
    std::string editMenuText_ = "&Edit";
    std::string undoText_ = "&Undo";
    std::string redoText_ = "&Redo";
};

}  // namespace qlm
