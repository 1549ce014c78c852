// The File menu's recent-file items: a long path is cut in its middle so
// that the menu keeps a reasonable width, and an '&' in a name is shown, not
// taken as a mnemonic; the item still opens the whole path.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <string>
#include <vector>

#include "frame_app.h"
#include "support/temp_folders.h"
#include "ui/frame/frame_ids.h"
#include "ui/frame/recent_files.h"

namespace {

// The text a menu shows for an item's text: "&&" as '&', a lone '&' gone.
QString Shown(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

struct RecentItemCase {
    std::string path;
    bool cut = false;
};

TEST(RecentFileItems, ALongPathIsCutInItsMiddleAndAnAmpersandShowsAsItself) {
    frametest::EnsureApp();
    const std::string folder(40, 'f');
    const std::string deep = "/home/user/" + folder + "/" + folder + "/" + folder + "/cars/Fast & Furious.qlm";
    const std::vector<RecentItemCase> cases = {
        {.path = "/tmp/Fast & Furious.qlm", .cut = false},
        {.path = "/tmp/A&&B & C.qlm", .cut = false},
        {.path = deep, .cut = true},
    };
    qltest::TempProfile profile;
    QMenu menu;
    std::vector<int> run;
    qlm::RecentFileList list(profile.profile(), [&run](int id) { run.push_back(id); });
    list.SetMenu(&menu);
    for (auto it = cases.rbegin(); it != cases.rend(); ++it) list.Add(it->path);
    ASSERT_EQ(menu.actions().size(), static_cast<qsizetype>(cases.size()));

    const QFontMetrics metrics(menu.font());
    const int budget = metrics.averageCharWidth() * qlm::kRecentItemChars;
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].path);
        QAction* action = menu.actions()[static_cast<qsizetype>(k)];
        const QString prefix = QString("&%1 ").arg(k + 1);
        ASSERT_TRUE(action->text().startsWith(prefix)) << action->text().toStdString();
        const QString shown = Shown(action->text().mid(prefix.size()));
        const QString path = QString::fromStdString(cases[k].path);
        EXPECT_LE(metrics.horizontalAdvance(shown), budget);
        if (cases[k].cut) {
            EXPECT_NE(shown, path);
            // Cut in the middle: the start of the path and the file's name stay.
            EXPECT_TRUE(shown.startsWith("/home/user/")) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith("Furious.qlm")) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        } else {
            EXPECT_EQ(shown, path);
        }
        action->trigger();
        ASSERT_EQ(run.size(), k + 1);
        EXPECT_EQ(run.back(), ID_RECENT_FILE_FIRST + static_cast<int>(k));
    }
    // The list itself keeps the whole paths.
    EXPECT_EQ(list.Files()[2], deep);
}

}  // namespace
