// A session ended by SIGTERM (a logout, a service's stop) ends as File > Exit
// does without its questions: the bar the user floated is floating at the
// next start, the unsaved scene is in the auto-save copy ("autosave.qlm" in
// the program folder) and not in its own file, and the next start says where
// the copy is.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/support/clicks.h"
#include "e2e/support/scene_files.h"
#include "e2e/support/session.h"

namespace {

constexpr const char* kFloated = "C3D Faces Settings";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A label holds `text` as the user reads it: the zero-width spaces a box
// puts into a long path to let it wrap are not read.
bool HasLabelWith(const e2e::DumpTop& top, const std::string& text) {
    return std::any_of(top.labels.begin(), top.labels.end(), [&](std::string label) {
        for (size_t at = label.find("\u200B"); at != std::string::npos; at = label.find("\u200B", at))
            label.erase(at, 3);
        return label.find(text) != std::string::npos;
    });
}

// The program folder's copy goes when the test ends, however it ends.
struct CopyGone {
    std::string path;
    ~CopyGone() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

TEST(SessionEnd, SigtermKeepsTheLayoutAndTheUnsavedSceneAndTheNextStartSaysWhere) {
    e2e::Session s({.screen = {1280, 1024}, .windowManager = true});
    const CopyGone copy{std::string(QUILLON_BIN_DIR) + "/autosave.qlm"};
    std::filesystem::remove(copy.path);
    const std::string own = s.Folder() + "/car.qlm";
    ASSERT_NO_FATAL_FAILURE(e2e::WriteSceneObjects(own, {}));
    const std::string ownBytes = ReadBytes(own);

    ASSERT_TRUE(s.Start({own})) << s.Report();
    s.WaitForSettled();
    e2e::FrameDump d = e2e::FloatDock(s, kFloated);
    ASSERT_TRUE(d.Dock(kFloated) && d.Dock(kFloated)->floating) << s.Report();
    s.Focus(s.MainWindow());
    s.Key("ctrl+shift+z");  // the self-test object: a change not saved
    d = s.WaitForDump([](const e2e::FrameDump& f) { return f.window.modified; });
    ASSERT_TRUE(d.window.modified) << s.Report();

    EXPECT_EQ(s.Stop(SIGTERM), 128 + SIGTERM) << s.Report();
    EXPECT_EQ(ReadBytes(own), ownBytes) << "the scene's own file was written";
    ASSERT_TRUE(std::filesystem::exists(copy.path)) << s.Report();
    {
        const auto kept = e2e::ReadScene(copy.path);
        ASSERT_EQ(kept->objects.count, 1);
        EXPECT_STREQ(kept->objects.objects[0].name, "Quillon SelfTest");
    }
    ASSERT_TRUE(std::filesystem::exists(s.ProfilePath())) << s.Report();

    ASSERT_TRUE(s.Start()) << s.Report();
    d = s.WaitForDump([&](const e2e::FrameDump& f) {
        const e2e::DumpTop* box = f.Top("Quillon");
        return box && HasLabelWith(*box, "\"" + copy.path + "\"");
    });
    const e2e::DumpTop* box = d.Top("Quillon");
    ASSERT_TRUE(box && HasLabelWith(*box, "\"" + copy.path + "\"")) << s.Report();
    EXPECT_TRUE(HasLabelWith(*box, "The last session ended before its scene was saved.")) << d.text;
    s.Key("Return");
    d = s.WaitForDump([](const e2e::FrameDump& f) { return !f.Top("Quillon") && f.Dock(kFloated); });
    ASSERT_TRUE(d.Dock(kFloated)) << s.Report();
    EXPECT_TRUE(d.Dock(kFloated)->floating) << "the bar floated before SIGTERM docked again";
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace
