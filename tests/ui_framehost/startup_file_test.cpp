// A scene named on the command line is read during start-up, while the scene
// controller is still busy; when start-up ends its objects must be ready to
// draw in the views.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/document/builtin_content.h"
#include "core/document/document.h"
#include "core/startup/quillon_app.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "framehost_app.h"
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

}  // namespace
