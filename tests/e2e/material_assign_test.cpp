// A material assigned through the Material Editor and taken back with Undo.
// The program starts on a scene of one object and two materials, the
// object is selected on the Objects bar, the second material is picked in
// the editor's list and "Assign to selection" pressed; the saved file gives
// every face that material.  Ctrl+Z and a second save give them the first
// one back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/scenefile/scene_file.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "e2e/support/session.h"
#include "fennick/d3d.h"
#include "fennick/direct3d.h"
#include "platform/prompt.h"
#include "platform/scripted.h"

namespace {

using e2e::FrameDump;

struct SceneData {
    tObjectSet objects;
    tSplines splines;
    tUnDataSet data;
    CDirect3D engine;
    tSceneTargets Targets() { return {&objects, &splines, &data, &engine}; }
};

tSceneFileContext Context() {
    tSceneFileContext c;
    c.params.size = sizeof(tProcParams);
    return c;
}

void AddMaterial(CDirect3D& engine, float r, float g, float b, const char* name) {
    engine.CreateMaterial(r, g, b, 1, 0.5f, 50, "", "", "", "", name, 0x40, D3DTOP_MODULATE, D3DTOP_DISABLE, D3DTOP_ADD,
                          D3DTOP_DISABLE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0, 0x80, D3DCMP_ALWAYS, 0, 0, 1);
}

// A square of two triangles in the z = 0 plane, its faces of material 0,
// with the default material and "Red" in the scene.
void WriteScene(const std::string& path) {
    platform::ScriptedBackend quiet;
    platform::BackendScope scope(&quiet);
    SceneData s;
    AddMaterial(s.engine, 1, 1, 1, "<default material>");
    AddMaterial(s.engine, 1, 0, 0, "Red");
    tObject o("Plate", 4, 2);
    o.SetFlag(AF_PRESET_EDITABLE);
    const tPOINT corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    for (int k = 0; k < 4; ++k) o.vertices.items[k].MakeVertex(corners[k], {0, 0, 1});
    o.faces.items[0].MakeFace(0, 2, 1);  // facing +z, as its normals say
    o.faces.items[1].MakeFace(0, 3, 2);
    o.DoWhatRequire(RQ_REBUILD);
    s.objects.AddObject(&o);
    const tSceneFileResult r = WriteSceneFile(path, s.Targets(), Context());
    ASSERT_TRUE(r.ok) << r.error;
}

// The names of the materials of the saved object's faces, space-separated.
std::string FaceMaterials(const std::string& path) {
    platform::ScriptedBackend quiet;
    platform::BackendScope scope(&quiet);
    SceneData s;
    const tSceneFileResult r = ReadSceneFile(path, s.Targets(), Context());
    if (!r.ok) return "unreadable: " + r.error;
    if (s.objects.count != 1) return "objects: " + std::to_string(s.objects.count);
    std::string out;
    const tObject& o = s.objects.objects[0];
    for (int f = 0; f < o.faces.count; ++f) {
        const tMaterialRecord* m = s.engine.materials.Get(o.faces.items[f].materialIndex);
        if (!out.empty()) out += ' ';
        out += m ? std::string(m->name, strnlen(m->name, sizeof(m->name))) : "?";
    }
    return out;
}

const e2e::DumpControl* FindControl(const FrameDump& d, const std::string& owner, const std::string& className,
                                    const std::string& text) {
    for (const e2e::DumpControl& c : d.controls)
        if (c.owner == owner && c.className == className && c.text == text && c.exposed) return &c;
    return nullptr;
}

TEST(MaterialAssign, AssignedThroughTheEditorSavedThenUndone) {
    e2e::Session s{e2e::SessionOptions{{1600, 1000}}};
    const std::string scene = s.Folder() + "/scene.qlm";
    WriteScene(scene);
    ASSERT_EQ(FaceMaterials(scene), "<default material> <default material>");

    ASSERT_TRUE(s.Start({scene})) << s.Report();
    FrameDump d = s.WaitForSettled();
    // Select... > All, then a right click in the Front view selects the object.
    for (const std::string row : {"Select...", "All"}) {
        d = s.WaitForDump([&](const FrameDump& f) { return f.ToolboxItem(row) != nullptr; });
        const e2e::DumpItem* item = d.ToolboxItem(row);
        ASSERT_TRUE(item) << s.Report();
        s.MoveMouse(item->rect.Centre().x - 2, item->rect.Centre().y);
        s.Click(item->rect.Centre().x, item->rect.Centre().y);
    }
    e2e::Rect front;
    for (const e2e::DumpView& v : d.views)
        if (v.pane == 0) front = v.rect;
    ASSERT_FALSE(front.Empty()) << s.Report();
    const e2e::Point at = front.Centre();
    s.MoveMouse(at.x + 3, at.y + 3);
    s.MoveMouse(at.x, at.y);
    s.Click(at.x, at.y, 3);
    s.WaitForSettled();

    ASSERT_TRUE(s.PickMenu("View", {"Material Editor..."})) << s.Report();
    const unsigned long editor = s.WaitForWindow("^Material Editor$");
    ASSERT_TRUE(editor) << s.Report();
    d = s.WaitForDump([](const FrameDump& f) {
        return FindControl(f, "Material Editor", "QComboBox", "<default material>") != nullptr;
    });
    const e2e::DumpControl* list = FindControl(d, "Material Editor", "QComboBox", "<default material>");
    ASSERT_TRUE(list) << s.Report();
    // "Red" picked from the material list's popup.
    s.Click(list->rect.Centre().x, list->rect.Centre().y);
    e2e::Pause(500);
    s.Key("Down");
    s.Key("Return");
    d = s.WaitForDump(
        [](const FrameDump& f) { return FindControl(f, "Material Editor", "QComboBox", "Red") != nullptr; });
    ASSERT_TRUE(FindControl(d, "Material Editor", "QComboBox", "Red")) << s.Report();
    const e2e::DumpControl* assign = FindControl(d, "Material Editor", "QPushButton", "Assign to selection");
    ASSERT_TRUE(assign) << s.Report();
    s.Click(assign->rect.Centre().x, assign->rect.Centre().y);
    e2e::Pause(300);
    const e2e::DumpControl* ok = FindControl(d, "Material Editor", "QPushButton", "OK");
    ASSERT_TRUE(ok) << s.Report();
    s.Click(ok->rect.Centre().x, ok->rect.Centre().y);
    ASSERT_TRUE(s.WaitForNoWindow("^Material Editor$")) << s.Report();

    d = s.WaitForDump([](const FrameDump& f) { return f.window.modified; });
    ASSERT_TRUE(d.window.modified) << s.Report();
    s.Focus(s.MainWindow());
    s.Key("ctrl+s");
    d = s.WaitForDump([](const FrameDump& f) { return f.valid && !f.window.modified; });
    ASSERT_FALSE(d.window.modified) << s.Report();
    EXPECT_EQ(FaceMaterials(scene), "Red Red");

    s.Key("ctrl+z");
    d = s.WaitForDump([](const FrameDump& f) { return f.window.modified; });
    ASSERT_TRUE(d.window.modified) << s.Report();
    s.Key("ctrl+s");
    d = s.WaitForDump([](const FrameDump& f) { return f.valid && !f.window.modified; });
    ASSERT_FALSE(d.window.modified) << s.Report();
    ASSERT_TRUE(s.Quit()) << s.Report();
    EXPECT_EQ(FaceMaterials(scene), "<default material> <default material>");
}

}  // namespace
