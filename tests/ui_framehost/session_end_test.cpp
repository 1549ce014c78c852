// A session that ends without the user (SIGTERM, SIGHUP) ends as File > Exit
// does without its questions: the profile is written, an unsaved scene is
// kept as the auto-save copy ("autosave.qlm" in the program folder) and never
// in its own file, and the next start says where the copy is.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>
#include <vector>

#include "core/document/builtin_content.h"
#include "core/document/document.h"
#include "core/startup/kept_scene.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "framehost_app.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/view_layout.h"

namespace {

QByteArray ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SessionEnd, AnUnsavedSceneIsKeptAsTheAutoSaveCopyAndTheNextStartSaysWhere) {
    CurrentState.options = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED | OPT_COMPRESS;
    framehosttest::ProgramRun run;
    ASSERT_TRUE(run.folder.writeFile("scenes/car.qlm", "the user's own bytes"));
    ASSERT_TRUE(run.Start());
    CQlmDoc* doc = run.host.Document();
    ASSERT_NE(doc, nullptr);
    const std::string own = run.folder.file("scenes/car.qlm");
    doc->SetPathName(own);
    tObject* object = MakeSelfTestObject();
    doc->Scene().Objects()->AddObject(object);
    delete object;
    doc->SetModifiedFlag(true);

    const size_t shown = run.prompts.messages().size();  // the start-up's own (no filters here)
    run.host.Frame()->EndSession();
    // No question was asked, the user's file is as it was, the copy holds the scene.
    EXPECT_EQ(run.prompts.messages().size(), shown);
    EXPECT_EQ(ReadAll(own), QByteArray("the user's own bytes"));
    EXPECT_EQ(doc->PathName(), own);
    const std::string copy = run.folder.file("autosave.qlm");
    ASSERT_TRUE(QFile::exists(QString::fromStdString(copy)));
    // The copy is the scene's file as Save writes it.
    std::string error;
    ASSERT_TRUE(doc->SaveCopy(run.folder.file("scenes/check.qlm"), error)) << error;
    EXPECT_EQ(ReadAll(copy), ReadAll(run.folder.file("scenes/check.qlm")));
    EXPECT_GT(ReadAll(copy).size(), 0);
    // The profile is written as at Exit.
    std::vector<BYTE> layout;
    EXPECT_TRUE(run.profile.profile().GetProfileBinary(kViewsSection, kLayoutEntry, layout));
    EXPECT_EQ(layout.size(), kViewLayoutBytes);
    run.Stop();

    // The profile holds the copy's place for the next start, which says it once.
    EXPECT_EQ(qlm::TakeKeptSceneNotice(run.profile.profile()), qlm::KeptSceneNoticeText(copy));
    EXPECT_FALSE(qlm::TakeKeptSceneNotice(run.profile.profile()).has_value());
    framehosttest::ProgramRun next;
    qlm::RecordKeptScene(next.profile.profile(), copy);
    ASSERT_TRUE(next.Start());
    ASSERT_EQ(next.prompts.messages().size(), shown + 1);
    const std::string notice = next.prompts.messages().back().text;
    EXPECT_EQ(notice, qlm::KeptSceneNoticeText(copy));
    EXPECT_NE(notice.find("\"" + copy + "\""), std::string::npos);
    next.Stop();
    EXPECT_FALSE(qlm::TakeKeptSceneNotice(next.profile.profile()).has_value());
}

TEST(SessionEnd, AnUnchangedSceneLeavesNoCopyAndNoNotice) {
    CurrentState.options = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED | OPT_COMPRESS;
    framehosttest::ProgramRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_FALSE(run.host.Document()->IsModified());
    run.host.Frame()->EndSession();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(run.folder.file("autosave.qlm"))));
    run.Stop();
    EXPECT_FALSE(qlm::TakeKeptSceneNotice(run.profile.profile()).has_value());
}

}  // namespace
