// A scene named on the command line is read during start-up, while the scene
// controller is still busy; when start-up ends its objects must be ready to
// draw in the views.  When a plug-in's request cleared the busy flag before,
// the open builds the blocks itself, and the end of start-up builds them
// again only when what they depend on changed since.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/document/builtin_content.h"
#include "core/document/document.h"
#include "core/startup/quillon_app.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "fennick/blocks.h"
#include "fennick/direct3d.h"
#include "framehost_app.h"
#include "sdk/levels.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "ui/frame/main_frame_host.h"

namespace {

std::string WriteSelfTestScene(const qltest::TempProgramFolder& folder) {
    CDirect3D engine;
    CQlmDoc doc;
    doc.SetEngine(&engine);
    if (!doc.OnNewDocument()) return {};
    std::unique_ptr<tObject> letter(MakeSelfTestObject());
    doc.Scene().Objects()->AddObject(letter.get());
    const std::string path = folder.file("letter.qlm");
    std::string error;
    return doc.SaveCopy(path, error) ? path : std::string();
}

TEST(StartupFileTest, SceneOpenedAtStartUpIsBuiltForTheViews) {
    framehosttest::ProgramRun run;
    const std::string scene = WriteSelfTestScene(run.folder);
    ASSERT_FALSE(scene.empty());
    ASSERT_TRUE(run.Start({scene}));
    ASSERT_NE(run.host.Document(), nullptr);
    tObjectSet* objects = run.host.Document()->Scene().Objects();
    ASSERT_EQ(objects->count, 1);
    EXPECT_NE(objects->objects[0].wireBlocks, nullptr);
    EXPECT_NE(objects->objects[0].renderBlocks, nullptr);
    run.Stop();
}

// The host of a start-up whose scene is not busy when the file is opened, as
// after a plug-in's request at load; it marks the blocks the open built, and
// may change the editing level before start-up ends.
class RequestedHost : public qlm::CMainFrameHost {
public:
    RequestedHost(platform::Profile& profile, int levelAfterOpen)
        : CMainFrameHost(profile), levelAfterOpen_(levelAfterOpen) {}
    void OpenDocumentFile(const std::string& path) override {
        Document()->Scene().ClearBusy();
        CMainFrameHost::OpenDocumentFile(path);
        tObjectSet* objects = Document()->Scene().Objects();
        if (objects->count > 0 && objects->objects[0].renderBlockCount > 0)
            objects->objects[0].renderBlocks[0].reserved[0] = kMark;
        if (levelAfterOpen_ != LV_NONE) CurrentState.SetLevel(levelAfterOpen_);
    }
    static constexpr DWORD kMark = 0x5EED;

private:
    int levelAfterOpen_;
};

TEST(StartupFileTest, BlocksBuiltByTheOpenAreBuiltAgainOnlyWhenTheirSettingsChanged) {
    const struct {
        int levelAfterOpen;
        bool keptFromTheOpen;
    } cases[] = {{LV_NONE, true}, {LV_FACES, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelAfterOpen);
        framehosttest::AppFirst app;
        qltest::TempProfile profile;
        qltest::TempProgramFolder folder;
        qltest::ScriptedPrompts prompts;
        prompts.allowUnusedAnswers();
        RequestedHost host(profile.profile(), c.levelAfterOpen);
        CQuillonApp program(host, profile.profile(), folder.path());
        const std::string scene = WriteSelfTestScene(folder);
        ASSERT_FALSE(scene.empty());
        ASSERT_TRUE(program.InitInstance({scene}));
        const tObjectSet* objects = host.Document()->Scene().Objects();
        ASSERT_EQ(objects->count, 1);
        const tObject& o = objects->objects[0];
        ASSERT_GT(o.renderBlockCount, 0);
        EXPECT_NE(o.wireBlocks, nullptr);
        EXPECT_EQ(o.renderBlocks[0].reserved[0] == RequestedHost::kMark, c.keptFromTheOpen);
        host.DestroyFrame();
        program.ExitInstance();
        CurrentState.SetLevel(LV_OBJECTS);
    }
}

}  // namespace
