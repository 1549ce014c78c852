/*
 * Keeps the list in memory as the master copy and derives both the menu items and the profile
 * entries from it. Load fills it from the profile and rebuilds the menu; Add changes it, then
 * rebuilds and saves. A chosen item passes its command id, which encodes its position in the list,
 * to the run callback.
 */
#include "ui/frame/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>

#include "platform/profile.h"
#include "ui/bars/qt_menu_host.h"
#include "ui/frame/frame_ids.h"

namespace qlm {

namespace {

constexpr const char* kRecentFileSection = "Recent File List";

std::string EntryName(int k) { return "File" + std::to_string(k); }

}  // namespace

void RecentFileList::Load() {
    files_.clear();
    for (int k = 1; k <= kRecentFileCount; ++k) {
        std::string path = profile_.GetProfileString(kRecentFileSection, EntryName(k).c_str(), "");
        // Missing entries close up: File1 and File3 alone become items 0 and 1, and the next Save
        // renumbers them.
        if (!path.empty()) files_.push_back(std::move(path));
    }
    RebuildMenu();
}

void RecentFileList::Save() {
    for (int k = 1; k <= kRecentFileCount; ++k) {
        const std::string entry = EntryName(k);
        const size_t i = static_cast<size_t>(k - 1);
        // Entries past the list's end are deleted, so a shorter list leaves no stale paths for
        // Load.
        if (i < files_.size())
            profile_.WriteProfileString(kRecentFileSection, entry.c_str(), files_[i].c_str());
        else
            profile_.DeleteEntry(kRecentFileSection, entry.c_str());
    }
}

void RecentFileList::Add(const std::string& name) {
    if (name.empty()) return;
    // Held absolute: the list is used from whatever folder the program
    // starts in next.
    const std::string path = QDir::cleanPath(QFileInfo(QString::fromStdString(name)).absoluteFilePath()).toStdString();
    // Dropping an equal path first makes a reopened file move up instead of appearing twice.
    files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
    files_.insert(files_.begin(), path);
    if (files_.size() > static_cast<size_t>(kRecentFileCount)) files_.resize(kRecentFileCount);
    RebuildMenu();
    Save();
}

QString RecentItemText(int k, const std::string& path, const QFontMetrics& metrics) {
    const int width = metrics.averageCharWidth() * kRecentItemChars;
    QString shown = metrics.elidedText(QString::fromStdString(path), Qt::ElideMiddle, width);
    // Doubled only after the cut, so the extra '&' takes no width and no pair is split.
    shown.replace('&', "&&");
    return QString("&%1 %2").arg(k + 1).arg(shown);
}

void RecentFileList::RebuildMenu() {
    if (!menu_) return;
    menu_->clear();
    const QFontMetrics metrics(menu_->font());
    for (size_t k = 0; k < files_.size(); ++k) {
        const int id = ID_RECENT_FILE_FIRST + static_cast<int>(k);
        auto* action = new QAction(RecentItemText(static_cast<int>(k), files_[k], metrics), menu_);
        action->setProperty(kCommandIdProperty, id);
        // The callback is copied into the connection, which ends with the menu.
        QObject::connect(action, &QAction::triggered, menu_, [run = run_, id] { run(id); });
        menu_->addAction(action);
    }
    menu_->setEnabled(!files_.empty());
}

}  // namespace qlm
