// A scene of very many small objects (a city layout, a car of thousands of
// parts) opens with the main window up within the session's normal wait for
// a start, and the program answers and quits as usual.  Filling the Objects
// bar entry by entry made the window wait for time growing with the square
// of the object count: minutes for a scene of this size.  The bar lists
// every object, and a click on an entry acts on the object clicked: its
// highlight goes and that object alone is hidden in the saved scene.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "e2e/support/clicks.h"
#include "e2e/support/scene_files.h"
#include "e2e/support/session.h"

namespace {

using e2e::FrameDump;

constexpr int kObjects = 50000;
constexpr const char* kBar = "Objects";
// An entry below the first few, so that a click landing one entry off shows.
constexpr int kClicked = 3;

std::string BlockName(int i) { return "Block" + std::to_string(i); }

bool Unhighlighted(const FrameDump& d, const std::string& name) {
    const e2e::DumpEntry* entry = d.Entry(kBar, name);
    return entry && !entry->highlighted;
}

TEST(ManyObjects, ASceneOfFiftyThousandObjectsOpensWithTheWindowUp) {
    e2e::Session s;
    const std::string path = s.Folder() + "/city.qlm";
    {
        std::vector<std::unique_ptr<tObject>> parts;
        std::vector<tObject*> objects;
        for (int i = 0; i < kObjects; ++i) {
            parts.push_back(std::make_unique<tObject>(BlockName(i).c_str()));
            objects.push_back(parts.back().get());
        }
        e2e::WriteSceneObjects(path, objects);
    }
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(s.Start({path})) << s.Report();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("main window of a scene of %d objects up after %.1f s\n", kObjects, seconds);
    EXPECT_EQ(s.WindowTitle(s.MainWindow()), "city.qlm - Quillon") << s.Report();
    const FrameDump d = s.FreshDump();
    ASSERT_TRUE(d.valid) << s.Report();
    EXPECT_NE(d.Dock(kBar), nullptr) << s.Report();

    const FrameDump shown = e2e::ShowDock(s, kBar);
    const e2e::DumpList* list = shown.List(kBar);
    ASSERT_TRUE(list) << s.Report();
    EXPECT_EQ(list->entries, kObjects);
    const std::string name = BlockName(kClicked);
    const e2e::DumpEntry* entry = shown.Entry(kBar, name);
    ASSERT_TRUE(entry) << s.Report();
    EXPECT_TRUE(entry->highlighted) << "a shown object's entry is highlighted";
    EXPECT_TRUE(list->rect.Contains(entry->rect.Centre()));
    s.MoveMouse(entry->rect.Centre().x + 2, entry->rect.Centre().y);
    s.Click(entry->rect.Centre().x, entry->rect.Centre().y);
    const FrameDump clicked =
        s.WaitForDump([&](const FrameDump& f) { return Unhighlighted(f, name) && f.window.modified; });
    ASSERT_TRUE(Unhighlighted(clicked, name)) << s.Report();
    ASSERT_TRUE(clicked.window.modified) << s.Report();

    s.Focus(s.MainWindow());
    s.Key("ctrl+s");
    const FrameDump saved =
        s.WaitForDump([](const FrameDump& f) { return !f.window.modified; }, std::chrono::seconds(60));
    ASSERT_FALSE(saved.window.modified) << s.Report();
    ASSERT_TRUE(s.Quit()) << s.Report();

    const std::unique_ptr<e2e::SceneData> scene = e2e::ReadScene(path);
    ASSERT_EQ(scene->objects.count, kObjects);
    std::vector<std::string> hidden;
    for (int i = 0; i < scene->objects.count; ++i)
        if (scene->objects.objects[i].Hidden()) hidden.push_back(scene->objects.objects[i].name);
    EXPECT_EQ(hidden, std::vector<std::string>{name});
}

}  // namespace
