// The recent-file list of the File menu: newest first, at most five, kept
// in the profile's "Recent File List" section, one item of the "Recent File"
// sub-menu for each.
#pragma once
#include <QFontMetrics>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace platform {
class Profile;
}

namespace qlm {

// How wide an item's path is shown at most, in average characters.
constexpr int kRecentItemChars = 60;

// The text of item k (from 0) for `path`: its number as the mnemonic, then
// the path cut in its middle to kRecentItemChars average characters of
// `metrics`, every '&' in it shown as itself.
QString RecentItemText(int k, const std::string& path, const QFontMetrics& metrics);

class RecentFileList {
public:
    // `run` runs the command of a chosen item.
    RecentFileList(platform::Profile& profile, std::function<void(int id)> run)
        : profile_(profile), run_(std::move(run)) {}

    // The sub-menu that shows the list (NULL: none).
    void SetMenu(QMenu* menu) { menu_ = menu; }
    void Load();
    void Save();
    // `path` goes to the top of the list (once), the menu and the profile,
    // made absolute (from the current folder) when it is relative.
    void Add(const std::string& path);
    const std::vector<std::string>& Files() const { return files_; }

private:
    void RebuildMenu();

    platform::Profile& profile_;
    std::function<void(int id)> run_;
    QMenu* menu_ = nullptr;
    std::vector<std::string> files_;
};

}  // namespace qlm
