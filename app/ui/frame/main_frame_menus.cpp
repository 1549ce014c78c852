// The main menu's translation and the recent-file list of the File menu.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "core/language/language_table.h"
#include "dravel/names.h"
#include "platform/profile.h"
#include "ui/bars/qt_menu_host.h"
#include "ui/frame/main_frame.h"

namespace {

constexpr const char* kRecentFileSection = "Recent File List";
constexpr int kMenuTextLimit = 256;

// The text is cut to 256 UTF-16 units before the conversion, so the UTF-8 string can be longer
// than 256 bytes.
std::string TextOf(const QAction* action) { return action->text().left(kMenuTextLimit).toStdString(); }

// Translates the items of `menu` below the folder `prefix`: sub-menus by
// their menu path (only the last level of a translated path is kept),
// command items in the branch of their folder.
void Localise(CLanguageTable& table, QWidget* menu, const std::string& prefix) {
    const std::string folder = GetValidFolderName(prefix);
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const std::string text = TextOf(action);
        std::string translated;
        if (QMenu* sub = action->menu()) {
            // The prefix is built from the source names and not from translations, since those are
            // the keys of the table. The items of a sub-menu named View directly on the bar are
            // handled below "View\".
            Localise(table, sub, folder + GetNameString(text) + "\\");
            translated = table.TranslateMenuPath(folder + GetNameString(text), text);
            // A translated path such as "A\B" is cut to "B"; one without a backslash is kept
            // whole.
            const size_t cut = translated.rfind('\\');
            if (cut != std::string::npos) translated = translated.substr(cut + 1);
        } else {
            // Translate takes the branch without its closing backslash, so "View\" becomes "View".
            // The empty top folder has no character to drop.
            const std::string branch = folder.empty() ? folder : folder.substr(0, folder.size() - 1);
            translated = table.Translate(branch, GetNameString(text), text);
        }
        // The source text is overwritten, so a second pass would look up the translated words.
        action->setText(QString::fromStdString(translated));
    }
}

}  // namespace

void CMainFrame::LocaliseMenu() {
    if (!services_.language) return;
    CLanguageTable& table = *services_.language;
    services_.helpTitle = table.TranslateMenuPath("Help", "&Help");
    editMenuText_ = table.TranslateMenuPath("Edit", "&Edit");
    undoText_ = table.Translate("Edit", "Undo", "&Undo");
    redoText_ = table.Translate("Edit", "Redo", "&Redo");
    Localise(table, menuBar(), "");
}

void CMainFrame::LoadRecentFiles() {
    recentFiles_.clear();
    for (int k = 1; k <= kRecentFileCount; ++k) {
        const std::string entry = "File" + std::to_string(k);
        // Empty entries are skipped and the rest close up: with only File1 and File3 set, the list
        // holds two paths at indexes 0 and 1.
        std::string path = profile_.GetProfileString(kRecentFileSection, entry.c_str(), "");
        if (!path.empty()) recentFiles_.push_back(std::move(path));
    }
    RebuildRecentMenu();
}

void CMainFrame::SaveRecentFiles() {
    // Every slot is visited. With two files, File1 and File2 are written and the later entries
    // deleted, so that dropped paths do not return at the next load.
    for (int k = 1; k <= kRecentFileCount; ++k) {
        const std::string entry = "File" + std::to_string(k);
        const size_t i = static_cast<size_t>(k - 1);
        if (i < recentFiles_.size())
            profile_.WriteProfileString(kRecentFileSection, entry.c_str(), recentFiles_[i].c_str());
        else
            profile_.DeleteEntry(kRecentFileSection, entry.c_str());
    }
}

void CMainFrame::AddRecentFile(const std::string& path) {
    if (path.empty()) return;
    // A path already listed is moved to the front instead of appearing twice; the comparison is
    // exact, letter case included. When the list is over its limit, the oldest path falls off the
    // end.
    recentFiles_.erase(std::remove(recentFiles_.begin(), recentFiles_.end(), path), recentFiles_.end());
    recentFiles_.insert(recentFiles_.begin(), path);
    if (recentFiles_.size() > static_cast<size_t>(kRecentFileCount)) recentFiles_.resize(kRecentFileCount);
    RebuildRecentMenu();
    SaveRecentFiles();
}

void CMainFrame::RebuildRecentMenu() {
    if (!recentMenu_) return;
    // The actions are children of the menu, so clear also deletes them along with their
    // connections.
    recentMenu_->clear();
    for (size_t k = 0; k < recentFiles_.size(); ++k) {
        // The id carries the index in the list, so the menu must be rebuilt whenever the order
        // changes.
        const int id = ID_RECENT_FILE_FIRST + static_cast<int>(k);
        // The number is filled in first; a percent sign in the path is thus not taken for a place
        // marker.
        const QString text = QString("&%1 %2").arg(k + 1).arg(QString::fromStdString(recentFiles_[k]));
        auto* action = new QAction(text, recentMenu_);
        action->setProperty(kCommandIdProperty, id);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        recentMenu_->addAction(action);
    }
    recentMenu_->setEnabled(!recentFiles_.empty());
}
