// Save, quit, start again, open: the user gets the same scene back.  The
// scene comes from a file the test writes with the project's scene writer;
// the program opens it from the command line, saves it under a new name
// through File > Save As..., quits, starts again on its saved profile, opens
// the saved file through File > Open... and saves it once more; both saved
// files hold the objects of the first one.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "core/scenefile/scene_file.h"
#include "dravel/objectset.h"
#include "e2e/support/session.h"
#include "fennick/direct3d.h"

namespace {

// Objects, vertices and faces as text, to compare files in one line.
std::string Describe(const std::string& path) {
    tObjectSet read;
    tSceneTargets targets;
    targets.objects = &read;
    const tSceneFileResult result = ReadSceneFile(path, targets, SceneFileContextFromState());
    if (!result.ok) return "unreadable: " + result.error;
    std::ostringstream out;
    for (int i = 0; i < read.count; ++i) {
        const tObject* o = read.GetObject(i);
        out << o->name << ':';
        for (int v = 0; v < o->vertices.count; ++v) {
            const auto& p = o->vertices.items[v].position;
            out << ' ' << p.x << ',' << p.y << ',' << p.z;
        }
        out << " |";
        for (int f = 0; f < o->faces.count; ++f) {
            const tFace& face = o->faces.items[f];
            out << ' ' << face.vertexIndex[0] << '/' << face.vertexIndex[1] << '/' << face.vertexIndex[2];
        }
        out << '\n';
    }
    return out.str();
}

void WriteStartScene(const std::string& path) {
    tObjectSet objects;
    tObject door("door", 3, 1);
    door.vertices.items[0].position = {0.5f, -1, 2};
    door.vertices.items[1].position = {1, 0, 0};
    door.vertices.items[2].position = {0, 1.25f, 0};
    door.faces.items[0].MakeFace(0, 1, 2);
    objects.AddObject(&door);
    tObject roof("roof", 4, 2);
    roof.vertices.items[0].position = {-2, 3, 1};
    roof.vertices.items[1].position = {2, 3, 1};
    roof.vertices.items[2].position = {2, 3, -1};
    roof.vertices.items[3].position = {-2, 3, -1};
    roof.faces.items[0].MakeFace(0, 1, 2);
    roof.faces.items[1].MakeFace(0, 2, 3);
    objects.AddObject(&roof);
    CDirect3D engine;  // the material the faces name
    engine.CreateMaterial({.name = "<default material>"});
    tSceneTargets targets;
    targets.objects = &objects;
    targets.engine = &engine;
    ASSERT_TRUE(WriteSceneFile(path, targets, SceneFileContextFromState()).ok);
}

// File > `item`, the path typed into the file dialog `dialogTitle`.
void ChooseFile(e2e::Session& s, const std::string& item, const std::string& dialogTitle, const std::string& path) {
    ASSERT_TRUE(s.PickMenu("File", {item})) << s.Report();
    const unsigned long dialog = s.WaitForWindow("^" + dialogTitle + "$");
    ASSERT_TRUE(dialog) << s.Report();
    s.Focus(dialog);
    s.Key("ctrl+a");
    s.Type(path);
    s.Key("Return");
    ASSERT_TRUE(s.WaitForNoWindow("^" + dialogTitle + "$")) << s.Report();
}

TEST(SaveReopen, SavedQuitStartedAgainAndOpenedTheSceneIsTheSame) {
    e2e::Session s;
    const std::string start = s.Folder() + "/start.qlm";
    const std::string saved = s.Folder() + "/saved.qlm";
    const std::string again = s.Folder() + "/again.qlm";
    WriteStartScene(start);
    const std::string scene = Describe(start);
    ASSERT_NE(scene.find("roof"), std::string::npos) << scene;

    ASSERT_TRUE(s.Start({start})) << s.Report();
    ASSERT_TRUE(s.WaitForWindow("^start.qlm - Quillon$")) << s.Report();
    s.WaitForSettled();
    ChooseFile(s, "Save As...", "Save As", saved);
    ASSERT_TRUE(s.WaitForWindow("^saved.qlm - Quillon$")) << s.Report();
    ASSERT_TRUE(s.Quit()) << s.Report();
    EXPECT_EQ(Describe(saved), scene);

    ASSERT_TRUE(s.Start()) << s.Report();
    s.WaitForSettled();
    ChooseFile(s, "Open...", "Open", saved);
    ASSERT_TRUE(s.WaitForWindow("^saved.qlm - Quillon$")) << s.Report();
    s.WaitForSettled();
    ChooseFile(s, "Save As...", "Save As", again);
    ASSERT_TRUE(s.WaitForWindow("^again.qlm - Quillon$")) << s.Report();
    ASSERT_TRUE(s.Quit()) << s.Report();
    EXPECT_EQ(Describe(again), scene);
}

}  // namespace
