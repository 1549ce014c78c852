// A scene of very many small objects (a city layout, a car of thousands of
// parts) opens with the main window up within the session's normal wait for
// a start, and the program answers and quits as usual.  Filling the Objects
// bar entry by entry made the window wait for time growing with the square
// of the object count: minutes for a scene of this size.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "e2e/support/scene_files.h"
#include "e2e/support/session.h"

namespace {

constexpr int kObjects = 50000;

TEST(ManyObjects, ASceneOfFiftyThousandObjectsOpensWithTheWindowUp) {
    e2e::Session s;
    const std::string path = s.Folder() + "/city.qlm";
    {
        std::vector<std::unique_ptr<tObject>> parts;
        std::vector<tObject*> objects;
        for (int i = 0; i < kObjects; ++i) {
            parts.push_back(std::make_unique<tObject>(("Block" + std::to_string(i)).c_str()));
            objects.push_back(parts.back().get());
        }
        e2e::WriteSceneObjects(path, objects);
    }
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(s.Start({path})) << s.Report();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("main window of a scene of %d objects up after %.1f s\n", kObjects, seconds);
    EXPECT_EQ(s.WindowTitle(s.MainWindow()), "city.qlm - Quillon") << s.Report();
    const e2e::FrameDump d = s.FreshDump();
    ASSERT_TRUE(d.valid) << s.Report();
    EXPECT_NE(d.Dock("Objects"), nullptr) << s.Report();
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace
