// texwrap.qlp as the program runs it: probed by the plug-in manager, placed
// by the procedure loader as "Remapper..." under "&Tools\&UV Mapping", run
// from its menu record on the scene's parameter block with the faces chosen
// through a view, the dialog answered by script; undo gives the scene back.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <string>
#include <vector>

#include "core/loader/proc_loader.h"
#include "core_loader/loader_fakes.h"
#include "dravel/state.h"
#include "sdk/plugin.h"
#include "sdk/results.h"
#include "texwrap_fixture.h"

using qlm::CMenuProcTable;
using qlm::CProcedureLoader;

namespace {

using twtest::Export;

void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, int x, int y) {
    QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(TexwrapExports, ProbingAndTheProcedure) {
    EXPECT_EQ(Export<tIndexWordProc>("Capabilities")(0), 0x106E107Au);
    EXPECT_EQ(Export<tIndexWordProc>("Supports")(0), SUP_TOOLS);
    EXPECT_EQ(Export<tIndexWordProc>("DynamicLoading")(0), 0u);
    EXPECT_EQ(Export<tIndexWordProc>("GetProcsAmount")(0), 1u);
    EXPECT_EQ(Export<tIndexWordProc>("PlaceType")(0), PT_MAINMENU);
    EXPECT_EQ(Export<tIndexWordProc>("MenuItemType")(0), MI_COMMAND);
    EXPECT_STREQ(Export<tIndexTextProc>("GetMenuFolder")(0), "&Tools\\&UV Mapping");
    EXPECT_STREQ(Export<tIndexTextProc>("GetProcName")(0), "Remapper...");
    EXPECT_EQ(Export<tProcedure>("RemapperOnLoad")(nullptr), PR_MENU_ENABLED);
    EXPECT_NE(Export<tProcedure>("RemapperActivate"), nullptr);
}

class TexwrapHostTest : public twtest::TexwrapTest {
protected:
    void SetUp() override {
        ASSERT_EQ(plugins_.ProbePlugin(std::string(QUILLON_BIN_DIR) + "/Plugins/", "texwrap.qlp"), 1);
        services_.plugins = &plugins_;
        services_.menus = &menus_;
        services_.mainMenu = &mainMenu_;
        services_.popupMenu = &popup_;
        services_.toolbox = &toolbox_;
        services_.scene = &scene;
        CProcedureLoader loader{services_, toolBars_, floatBars_, mainProcs_, popupProcs_};
        loader.LoadPluginProcs();
    }

    CPluginManager plugins_;
    qltest::FakeMenuHost menus_;
    qltest::FakeMenu mainMenu_;
    qltest::FakeMenu popup_;
    qltest::FakeToolbox toolbox_;
    tFrameServices services_;
    CToolBarSet toolBars_{services_};
    CFloatBarSet floatBars_{services_};
    CMenuProcTable mainProcs_{MAINMENU_COMMAND_FIRST};
    CMenuProcTable popupProcs_{POPUPMENU_COMMAND_FIRST};
};

TEST_F(TexwrapHostTest, TheLoaderPlacesOneEnabledMenuCommand) {
    EXPECT_EQ(toolbox_.buttons.size(), 0u);
    ASSERT_EQ(mainMenu_.items.size(), 1u);
    EXPECT_EQ(mainMenu_.items[0].text, "&Tools");
    ASSERT_TRUE(mainMenu_.items[0].sub);
    const qltest::FakeMenu& tools = *mainMenu_.items[0].sub;
    ASSERT_FALSE(tools.items.empty());
    EXPECT_EQ(tools.items[0].text, "&UV Mapping");
    ASSERT_TRUE(tools.items[0].sub);
    const std::vector<qltest::FakeMenu::Item>& uv = tools.items[0].sub->items;
    ASSERT_EQ(uv.size(), 1u);
    EXPECT_EQ(uv[0].text, "Remapper...");
    EXPECT_EQ(uv[0].id, MAINMENU_COMMAND_FIRST);
    EXPECT_TRUE(uv[0].enabled);
    tMenuProc* proc = mainProcs_.Find(MAINMENU_COMMAND_FIRST);
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(proc->name, "Remapper");
    EXPECT_EQ(proc->itemType, MI_COMMAND);
    EXPECT_NE(proc->onLoad, nullptr);
    EXPECT_NE(proc->activate, nullptr);
}

// Three source materials into one target: two faces of a mesh chosen in the
// Front view at the faces level, one of each source material in a second
// mesh at the objects level; their UVs land in the rectangles as moved on
// the canvas, their material becomes the target, and undo restores the bytes.
TEST_F(TexwrapHostTest, ThreeSourceMaterialsIntoOneTarget) {
    twtest::AddMaterials(engine, {"default", "door", "hood", "roof", "atlas"});
    // Front view: a triangle per material, around pixels (150, 100), (250, 100), (200, 200).
    qltest::ViewDriver front(scene, qltest::FrontView());
    const int car = AddMesh("car",
                            {front.PointAt(130, 80), front.PointAt(170, 80), front.PointAt(150, 120),
                             front.PointAt(230, 80), front.PointAt(270, 80), front.PointAt(250, 120),
                             front.PointAt(180, 180), front.PointAt(220, 180), front.PointAt(200, 220)},
                            {1, 2, 3});
    const int spare = AddMesh("spare", {{5, 5, 0}, {6, 5, 0}, {5, 6, 0}}, {1});
    for (int f = 0; f < 3; ++f) Obj(car).faces.items[f].Select();
    Obj(car).faces.items[1].u[2] = 0.25f;  // a corner not at a square's corner
    // The view marks the object under the cursor; then the faces level.
    SetLevel(LV_OBJECTS);
    front.Hover(150, 95);
    SetLevel(LV_FACES);
    ASSERT_TRUE(Obj(car).Marked());
    ASSERT_FALSE(Obj(spare).Marked());
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);

    // 5 materials: a grid of 2 x 3.  On the canvas, material 1's rectangle
    // (0.5, 0, 0.5, 1/3) is moved left by a quarter; then "atlas" becomes the
    // target and "Remap" is pressed.
    std::vector<bool> listedAtStart;
    prompts.answerDialog({"IDD_UV_REMAPPER", IDOK, [&](QObject* dialog) {
                              auto* canvas = dialog->findChild<QWidget*>("128");
                              auto* combo = dialog->findChild<QWidget*>("30003");
                              if (!canvas || !combo) return IDCANCEL;
                              const int zoom = 256;
                              // Texture point (0.75, 0.2) of the centred square.
                              const int x0 = canvas->width() / 2 + zoom / 4, y0 = canvas->height() / 2 - zoom * 3 / 10;
                              Mouse(canvas, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, x0, y0);
                              Mouse(canvas, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, x0, y0);
                              Mouse(canvas, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, x0, y0);
                              Mouse(canvas, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, x0 - zoom / 8, y0);
                              Mouse(canvas, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, x0 - zoom / 4, y0);
                              Mouse(canvas, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, x0 - zoom / 4,
                                    y0);
                              combo->setProperty("currentIndex", 4);
                              dialog->findChild<QPushButton*>("1")->click();
                              return IDOK;
                          }});
    tMenuProc* proc = mainProcs_.Find(MAINMENU_COMMAND_FIRST);
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(proc->activate(&scene.Params()), PR_REDRAW);
    ASSERT_EQ(prompts.backend().dialogs().size(), 1u);
    EXPECT_TRUE(prompts.texts().empty());

    const float third = 1.0f / 3.0f;
    struct tRect {
        float x, y, w, h;
    } rects[] = {{0.25f, 0, 0.5f, third}, {0, third, 0.5f, third}, {0.5f, third, 0.5f, third}};
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        const tFace& face = Obj(car).faces.items[f];
        EXPECT_EQ(face.materialIndex, 4);
        const float u[3] = {0, 1, f == 1 ? 0.25f : 1}, v[3] = {0, 0, 1};
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(face.u[c], rects[f].x + rects[f].w * u[c], 1e-6);
            EXPECT_NEAR(face.v[c], rects[f].y + rects[f].h * v[c], 1e-6);
        }
    }
    EXPECT_EQ(Obj(spare).faces.items[0].materialIndex, 1);  // not chosen
    ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "UV Remapper");
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(TexwrapHostTest, CancelLeavesTheSceneAndRecordsNoUndo) {
    twtest::AddMaterials(engine, {"default", "door"});
    const int o = AddMesh("car", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {1});
    Obj(o).Select();
    SetLevel(LV_OBJECTS);
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    prompts.answerDialog({"IDD_UV_REMAPPER", IDCANCEL, nullptr});
    EXPECT_EQ(mainProcs_.Find(MAINMENU_COMMAND_FIRST)->activate(&scene.Params()), PR_REDRAW);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
}

}  // namespace
