// Where the scene of a session ended without the user is kept: the auto-save
// copy in the program folder; beside the profile where the program folder
// takes no file or where the document's own file is that copy; the profile
// keeps the place for one notice.
#include <gtest/gtest.h>

#include <QFile>
#include <string>
#include <vector>

#include "core/startup/kept_scene.h"
#include "core_document/doc_fixture.h"
#include "support/temp_folders.h"

namespace {

struct KeptCase {
    const char* what = "";
    std::string programFolder;  // relative to the test's folder; "/..." as it stands
    std::string own;            // the document's own file, relative to the test's folder
    std::string expected;       // "program" or "profile"
};

class KeptSceneTest : public docfx::DocumentTest {
protected:
    ~KeptSceneTest() override { CurrentState.SetProgramFolder(""); }
    qltest::TempProfile profile;
};

TEST_F(KeptSceneTest, TheCopyGoesIntoTheProgramFolderOrElseBesideTheProfileNeverIntoTheOwnFile) {
    AddTriangle("work", 0);
    const std::string besideProfile = profile.path().substr(0, profile.path().rfind('/')) + "/autosave.qlm";
    const std::vector<KeptCase> cases = {
        {.what = "a writable program folder", .programFolder = "", .own = "mine.qlm", .expected = "program"},
        {.what = "a program folder that takes no file",
         .programFolder = "/proc/no/such/folder",
         .own = "mine.qlm",
         .expected = "profile"},
        {.what = "the own file is the program folder's copy",
         .programFolder = "",
         .own = "autosave.qlm",
         .expected = "profile"},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(QString::fromStdString(File("autosave.qlm")));
        QFile::remove(QString::fromStdString(besideProfile));
        {
            QFile own(QString::fromStdString(File(c.own)));
            ASSERT_TRUE(own.open(QIODevice::WriteOnly));
            own.write("the user's own bytes");
        }
        const std::string folder = c.programFolder.empty() ? dir.path().toStdString() : c.programFolder;
        CurrentState.SetProgramFolder(folder.c_str());
        doc.SetPathName(File(c.own));
        doc.SetModifiedFlag(true);

        std::string error;
        const auto kept = qlm::KeepUnsavedScene(doc, profile.profile(), error);
        ASSERT_TRUE(kept.has_value()) << error;
        EXPECT_EQ(*kept, c.expected == "program" ? File("autosave.qlm") : besideProfile);
        QFile own(QString::fromStdString(File(c.own)));
        ASSERT_TRUE(own.open(QIODevice::ReadOnly));
        EXPECT_EQ(own.readAll(), QByteArray("the user's own bytes"));
        EXPECT_TRUE(QFile::exists(QString::fromStdString(*kept)));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.PathName(), File(c.own));
        EXPECT_EQ(qlm::TakeKeptSceneNotice(profile.profile()), qlm::KeptSceneNoticeText(*kept));
        EXPECT_FALSE(qlm::TakeKeptSceneNotice(profile.profile()).has_value());
    }
}

TEST_F(KeptSceneTest, ACopyGoneSinceGivesNoNotice) {
    const std::string gone = File("autosave.qlm");
    qlm::RecordKeptScene(profile.profile(), gone);
    EXPECT_FALSE(qlm::TakeKeptSceneNotice(profile.profile()).has_value());
}

}  // namespace
