// Started again and again on one profile, each time right after its last run
// ended, as a desktop and these tests start it: on an X server that resets
// when its last client leaves (as xvfb-run starts one), without a scene, on
// a scene and on a damaged scene, after File > Exit, a window manager's
// close, SIGTERM and SIGKILL, while the display is looked at over and over.
// Every start shows the main window.
#include <gtest/gtest.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/document/builtin_content.h"
#include "dravel/object.h"
#include "e2e/support/scene_files.h"
#include "e2e/support/session.h"

namespace {

constexpr int kRounds = 24;  // every scene after every way of ending, twice
constexpr size_t kCutBytes = 40;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// A scene of three objects, as a user saves one.
void WriteThreeObjects(const std::string& path) {
    std::vector<std::unique_ptr<tObject>> objects;
    for (int i = 0; i < 3; ++i) {
        objects.emplace_back(MakeSelfTestObject());
        objects.back()->SetName(("Letter " + std::to_string(i)).c_str());
    }
    std::vector<tObject*> list;
    for (const auto& o : objects) list.push_back(o.get());
    e2e::WriteSceneObjects(path, list);
}

// Looks at the display over and over, each look a connection of its own, as
// a panel, a pager or these tests' own tools do.  On a server that resets,
// each look that leaves last resets it, and a program connecting then is
// hung up on.
class tDisplayLooks {
public:
    explicit tDisplayLooks(const std::string& display)
        : thread_([this, display] {
              while (!stop_) {
                  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
                  if (!xcb_connection_has_error(c))
                      std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
                  xcb_disconnect(c);
                  e2e::Pause(5);
              }
          }) {}
    ~tDisplayLooks() {
        stop_ = true;
        thread_.join();
    }
    tDisplayLooks(const tDisplayLooks&) = delete;
    tDisplayLooks& operator=(const tDisplayLooks&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The session's error: the first lines of its report.
std::string Error(const e2e::Session& s) {
    const std::string report = s.Report();
    return report.substr(0, report.find("\n--- program output ---"));
}

enum class tEnd { exitCommand, close, terminate, kill };

const char* Name(tEnd end) {
    switch (end) {
        case tEnd::exitCommand: return "File > Exit";
        case tEnd::close: return "the window's close";
        case tEnd::terminate: return "SIGTERM";
        case tEnd::kill: return "SIGKILL";
    }
    return "";
}

// Ends the run as `end` says; empty when it ended as it should.
std::string End(e2e::Session& s, tEnd end) {
    switch (end) {
        case tEnd::exitCommand:
            if (!s.Quit()) return "File > Exit did not end it cleanly";
            return {};
        case tEnd::close:
            if (!s.Close(s.MainWindow()) || !s.WaitForExit()) return "the window's close did not end it cleanly";
            return {};
        case tEnd::terminate:
            if (s.Stop(SIGTERM) != 128 + SIGTERM) return "SIGTERM did not end it";
            return {};
        case tEnd::kill:
            if (s.Stop(SIGKILL) != 128 + SIGKILL) return "SIGKILL did not end it";
            return {};
    }
    return {};
}

TEST(RepeatedStart, EveryStartRightAfterTheLastRunShowsTheMainWindow) {
    e2e::Session s({.screen = {1600, 1000}, .serverResets = true});
    const std::string scene = s.Folder() + "/three.qlm";
    const std::string damaged = s.Folder() + "/three-cut.qlm";
    ASSERT_NO_FATAL_FAILURE(WriteThreeObjects(scene));
    const std::string whole = ReadBytes(scene);
    ASSERT_GT(whole.size(), kCutBytes);
    WriteBytes(damaged, whole.substr(0, whole.size() - kCutBytes));
    const std::string cut = ReadBytes(damaged);

    std::ostringstream failures;
    const char* after = "nothing";
    for (int round = 0; round < kRounds; ++round) {
        const int kind = round % 3;
        const tEnd end = static_cast<tEnd>(round % 4);
        const std::string what = "start " + std::to_string(round + 1) + " (" +
                                 (kind == 0   ? "no scene"
                                  : kind == 1 ? "a scene"
                                              : "a damaged scene") +
                                 ", after " + after + ")";
        bool started = false;
        {
            std::optional<tDisplayLooks> looks;
            if (!s.DisplayName().empty()) looks.emplace(s.DisplayName());
            // The damaged scene's messages come before the main window: they
            // are answered as a user would.
            started = kind == 0 ? s.Start() : kind == 1 ? s.Start({scene}) : s.StartAnswering({damaged}, "^Quillon$");
        }
        if (!started) {
            failures << what << ": " << Error(s) << "\n";
            if (s.Running()) s.Stop(SIGKILL);
            after = "a failed start";
            continue;
        }
        const std::string ended = End(s, end);
        if (!ended.empty()) failures << what << ": " << ended << "; " << Error(s) << "\n";
        if (s.Running()) s.Stop(SIGKILL);
        after = Name(end);
    }
    EXPECT_EQ(failures.str(), "") << s.Report();
    // The profile the first start found empty is full now.
    EXPECT_TRUE(std::filesystem::exists(s.ProfilePath()));
    EXPECT_EQ(ReadBytes(damaged), cut) << "the damaged scene was changed";
    EXPECT_EQ(ReadBytes(scene), whole) << "the scene was changed";
}

}  // namespace
