// File > New leaves nothing of the old scene on the screen: the status text
// the Objects bar wrote for one of its objects and the object the Zedezu bar
// named are gone.
#include <gtest/gtest.h>

#include <string>

#include "dravel/object.h"
#include "e2e/support/clicks.h"
#include "e2e/support/scene_files.h"
#include "e2e/support/session.h"

namespace {

using e2e::FrameDump;
using e2e::ShowDock;

constexpr const char* kName = "Bonnet";

bool Names(const FrameDump& d, const std::string& title, const std::string& text) {
    const e2e::DumpBar* dock = d.Dock(title);
    if (!dock) return false;
    for (const std::string& label : dock->labels)
        if (label.find(text) != std::string::npos) return true;
    return false;
}

TEST(NewScene, ClearsTheStatusTextAndTheObjectNamesOfTheOldScene) {
    e2e::Session s({.screen = {1600, 1000}});
    const std::string path = s.Folder() + "/car.qlm";
    tObject bonnet(kName, 3, 1);
    bonnet.vertices.items[1].position = {1, 0, 0};
    bonnet.vertices.items[2].position = {0, 1, 0};
    bonnet.faces.items[0].MakeFace(0, 1, 2);
    e2e::WriteSceneObjects(path, {&bonnet});
    ASSERT_TRUE(s.Start({path})) << s.Report();

    // The pointer on the Objects bar's row of the object: the status text names it.
    FrameDump d = ShowDock(s, "Objects");
    const e2e::DumpControl* list = nullptr;
    for (const e2e::DumpControl& c : d.controls)
        if (c.owner == "Objects" && c.className.find("List") != std::string::npos) list = &c;
    ASSERT_TRUE(list) << s.Report();
    s.MoveMouse(list->rect.x + 30, list->rect.y + 12);
    s.MoveMouse(list->rect.x + 32, list->rect.y + 10);
    d = s.WaitForDump(
        [](const FrameDump& f) { return !f.panes.empty() && f.panes.front().text.find(kName) != std::string::npos; });
    ASSERT_NE(d.panes.front().text.find(kName), std::string::npos) << s.Report();
    ShowDock(s, "Zedezu VHX Bar");

    ASSERT_TRUE(s.PickMenu("File", {"New"})) << s.Report();
    s.WaitForDump([](const FrameDump& f) { return f.window.title.find("Untitled") == 0; });
    const FrameDump settled = s.WaitForSettled();
    EXPECT_EQ(settled.panes.front().text.find(kName), std::string::npos) << settled.panes.front().text;
    EXPECT_FALSE(Names(settled, "Zedezu VHX Bar", kName)) << "the Zedezu bar still names " << kName;
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace
