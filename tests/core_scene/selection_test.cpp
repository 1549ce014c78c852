// Selection conversion between levels and the object set's hover test.
#include <gtest/gtest.h>

#include "core/scene/scene.h"
#include "core/scene/scene_hover.h"
#include "dravel/state.h"
#include "support/view_driver.h"
#include "trace.h"

namespace {

// Places unit squares in a default Front view, where one unit is 100 pixels. A square at the
// origin covers pixels 100 to 200 both ways, so the mouse positions in the tests can be worked out
// by hand.
class SelectionTest : public SceneTest {
protected:
    tObject& Obj(int i) { return scene.Objects()->objects[i]; }
    void AddSquare(const char* name, float cx = 0, float cy = 0) {
        tObject o = MakeSquare(name, cx, cy);
        scene.Objects()->AddObject(&o);
    }
    // Passes the fixture's own view, so a test changes the view or its flags first and then
    // hovers. The result is 1 when a mark changed and 0 when all stayed as it was.
    DWORD Hover(int level, int x, int y, int multi = 0, int radius = 5, int selectedMode = 0) {
        return HoverTestObjects(*scene.Objects(), level, {x, y}, view, multi, radius, selectedMode);
    }
    qlmViewDescriptor view = qltest::FrontView();
};

TEST_F(SelectionTest, FacesTakeTheStatesTheirThreeCornersShare) {
    AddSquare("a");
    AddSquare("b", 3, 0);
    tObject& a = Obj(0);
    a.Mark();
    // Face 0 uses corners 0, 2 and 1, and face 1 uses 0, 3 and 2. Selecting 0, 1 and 2 covers all
    // of face 0 but misses corner 3 of face 1; hiding 0, 2 and 3 covers all of face 1 but misses
    // corner 1 of face 0.
    for (int v : {0, 1, 2}) a.vertices.items[v].Select();
    for (int v : {0, 2, 3}) a.vertices.items[v].Hide();
    a.vertices.items[1].Disable();
    // The face starts out disabled, so the conversion must also clear an old state that the
    // corners do not support.
    a.faces.items[0].Disable();
    Obj(1).vertices.SelectAll();

    scene.ConvertSelectionToFaces();
    EXPECT_TRUE(a.faces.items[0].Selected());
    EXPECT_FALSE(a.faces.items[0].Hidden());
    EXPECT_FALSE(a.faces.items[0].Disabled()) << "one disabled corner is not enough";
    EXPECT_FALSE(a.faces.items[1].Selected());
    EXPECT_TRUE(a.faces.items[1].Hidden());
    EXPECT_EQ(a.vertices.CountHasFlag(0, 1, 1, 1), 0);
    EXPECT_EQ(Obj(1).vertices.CountHasFlag(0, 1, 0, 0), 4) << "objects that are not marked stay";
    EXPECT_EQ(Obj(1).faces.CountHasFlag(0, 1, 0, 0), 0);
}

TEST_F(SelectionTest, VerticesTakeTheStatesOfTheirFaces) {
    AddSquare("a");
    tObject& a = Obj(0);
    a.Mark();
    // Vertex 3 belongs only to face 1, which is not selected, so this selection has to be gone
    // afterwards.
    a.vertices.items[3].Select();
    a.faces.items[0].Select();
    a.faces.items[1].Hide();
    a.faces.AddFace(0, 1, 99);  // a corner out of range is skipped
    a.faces.items[2].Disable();

    scene.ConvertSelectionToVertices();
    for (int v : {0, 1, 2}) EXPECT_TRUE(a.vertices.items[v].Selected()) << v;
    EXPECT_FALSE(a.vertices.items[3].Selected());
    // Here one face is enough, unlike the other direction where all three corners must agree.
    // Vertices 0 and 2 are shared by both faces and end up selected and hidden at once.
    for (int v : {0, 2, 3}) EXPECT_TRUE(a.vertices.items[v].Hidden()) << v;
    EXPECT_FALSE(a.vertices.items[1].Hidden());
    EXPECT_EQ(a.vertices.CountHasFlag(0, 0, 1, 0), 0);
    EXPECT_EQ(a.faces.CountHasFlag(0, 1, 1, 1), 0);
}

TEST_F(SelectionTest, HoverMarksTheObjectUnderTheMouse) {
    AddSquare("a");
    AddSquare("b", 2, 0);
    EXPECT_EQ(Hover(LV_OBJECTS, 150, 150), 1u);
    EXPECT_TRUE(Obj(0).Marked());
    EXPECT_FALSE(Obj(1).Marked());
    EXPECT_EQ(Hover(LV_OBJECTS, 150, 150), 0u) << "nothing changed";
    // The corner (1.5, 0.5) of b lies at pixel (300, 100). The mouse is 3 pixels off each way,
    // about 4.2 in all, so it is outside the square but inside the radius of 5.
    EXPECT_EQ(Hover(LV_OBJECTS, 297, 103), 1u) << "a vertex of b lies within the radius";
    EXPECT_FALSE(Obj(0).Marked());
    EXPECT_TRUE(Obj(1).Marked());
    // Nothing lies under the mouse, and the result is still 1, because taking away b's mark is a
    // change too.
    EXPECT_EQ(Hover(LV_OBJECTS, 390, 20), 1u);
    EXPECT_EQ(scene.Objects()->objects[1].Marked(), 0);

    // Overlapping objects: the nearest, or all in multi mode.
    AddSquare("c", 0.2f, 0);
    // Square a covers x 100 to 200 and c covers 120 to 220, so x 160 lies in both.
    Hover(LV_OBJECTS, 160, 150);
    EXPECT_TRUE(Obj(0).Marked());
    EXPECT_FALSE(Obj(2).Marked());
    Hover(LV_OBJECTS, 160, 150, 1);
    EXPECT_TRUE(Obj(0).Marked() && Obj(2).Marked());

    // Hidden objects and the mapper object in other views take no part.
    Obj(0).Hide();
    Obj(2).SetName(UV_MAPPER_NAME);
    // The multi-mode hover above left this object marked, so the mark is removed first; a mark
    // found afterwards could then only come from the next hover.
    Obj(2).UnMark();
    Hover(LV_OBJECTS, 160, 150, 1);
    EXPECT_FALSE(Obj(2).Marked());
    view = qltest::UVView();
    EXPECT_EQ(Hover(LV_OBJECTS, -1000, -1000), 0u);
}

TEST_F(SelectionTest, HoverMarksVerticesEdgesAndFacesOfTheMarkedObject) {
    AddSquare("a");
    // Both squares lie in the same place, so only a's mark can decide whose parts are tested.
    AddSquare("b", 0, 0);
    tObject& a = Obj(0);
    a.Mark();

    // Vertex (0.5, 0.5) lies at pixel (200, 100).
    EXPECT_EQ(Hover(LV_VERTICES, 202, 103), 1u);
    EXPECT_TRUE(a.vertices.items[2].Marked());
    EXPECT_EQ(a.vertices.CountHasFlag(1, 0, 0, 0), 1);
    EXPECT_EQ(Obj(1).vertices.CountHasFlag(1, 0, 0, 0), 0) << "only in the marked object";
    a.vertices.items[2].Hide();
    // The first hover marked this vertex. Clearing it by hand leaves no mark to take away, so a
    // result of 0 really means that the hidden vertex was passed over.
    a.vertices.items[2].UnMark();
    EXPECT_EQ(Hover(LV_VERTICES, 202, 103), 0u) << "hidden vertices take no part";

    // The bottom edge (vertices 0 and 1) at pixel y 200.
    Hover(LV_EDGES, 150, 198);
    // An edge hover shows in the marks of the edge's two end vertices.
    EXPECT_TRUE(a.vertices.items[0].Marked() && a.vertices.items[1].Marked());
    EXPECT_FALSE(a.vertices.items[3].Marked());

    // Face 0 holds the lower right half.
    Hover(LV_FACES, 185, 185);
    EXPECT_TRUE(a.faces.items[0].Marked());
    EXPECT_FALSE(a.faces.items[1].Marked());
    a.faces.items[0].Reorient();    // now it faces away
    view.flags &= ~VF_SEE_THROUGH;  // (views start see-through)
    Hover(LV_FACES, 185, 185);
    EXPECT_FALSE(a.faces.items[0].Marked());
    view.flags |= VF_SEE_THROUGH;
    Hover(LV_FACES, 185, 185);
    EXPECT_TRUE(a.faces.items[0].Marked()) << "see-through views take back faces";
}

}  // namespace
