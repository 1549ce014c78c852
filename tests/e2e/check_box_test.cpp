// Check boxes and radio buttons as a user clicks them, in the Material
// Editor: e2e::ClickControl clicks a box on its indicator, and the frame
// dump reads its checked state back by the box's control id.  The "Primary"
// map box is ticked and cleared again; the "Cube" body button, which its
// grid column stretches far past its text (a click on its middle would hit
// empty room and change nothing), is chosen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "e2e/support/clicks.h"
#include "e2e/support/session.h"

namespace {

using e2e::FrameDump;

constexpr const char* kEditor = "Material Editor";
constexpr int kPrimaryMap = 1090;  // the "Primary" map check box
constexpr int kSphere = 1197;      // the "Sphere" body radio button
constexpr int kCube = 1199;        // the "Cube" body radio button

const e2e::DumpControl* PrimaryBox(const FrameDump& d) { return d.Control(kEditor, kPrimaryMap); }
const e2e::DumpControl* CubeButton(const FrameDump& d) { return d.Control(kEditor, kCube); }

// The width the control's text needs, from its text record; 0 when none.
int TextWidth(const FrameDump& d, const e2e::DumpControl& c) {
    for (const e2e::DumpText& t : d.texts)
        if (t.owner == c.owner && t.className == c.className && t.text == c.text) return t.needWidth;
    return 0;
}

std::optional<FrameDump> OpenEditor(e2e::Session& s) {
    if (!s.PickMenu("View", {"Material Editor..."})) return std::nullopt;
    const unsigned long editor = s.WaitForWindow("^Material Editor$");
    if (!editor) return std::nullopt;
    s.Focus(editor);
    s.WaitForDump([](const FrameDump& f) { return PrimaryBox(f) != nullptr; });
    return s.WaitForSettled();
}

// The dump once the control with `id` shows `checked`, or the last one seen.
FrameDump WaitForChecked(e2e::Session& s, int id, int checked) {
    return s.WaitForDump([&](const FrameDump& f) {
        const e2e::DumpControl* c = f.Control(kEditor, id);
        return c && c->checked == checked;
    });
}

TEST(CheckBox, ClickControlTicksACheckBoxAndTheDumpReadsItsStateBack) {
    e2e::Session s{e2e::SessionOptions{{1600, 1000}}};
    ASSERT_TRUE(s.Start()) << s.Report();
    s.WaitForSettled();
    const std::optional<FrameDump> d = OpenEditor(s);
    ASSERT_TRUE(d) << s.Report();
    const e2e::DumpControl* box = PrimaryBox(*d);
    ASSERT_TRUE(box) << s.Report();
    EXPECT_EQ(box->className, "QCheckBox");
    EXPECT_EQ(box->text, "Primary");
    EXPECT_TRUE(box->checkable);
    ASSERT_TRUE(box->exposed) << s.Report();
    // The click goes to the indicator, inside the box and at its start.
    ASSERT_FALSE(box->hit.Empty()) << s.Report();
    EXPECT_TRUE(box->rect.Contains(box->hit)) << e2e::ToString(box->hit) << " in " << e2e::ToString(box->rect);
    EXPECT_LT(box->hit.w, box->rect.w / 2) << e2e::ToString(box->hit) << " in " << e2e::ToString(box->rect);
    const int before = box->checked;
    ASSERT_TRUE(before == 0 || before == 1) << before;

    ASSERT_TRUE(e2e::ClickControl(s, kEditor, kPrimaryMap));
    const FrameDump ticked = WaitForChecked(s, kPrimaryMap, 1 - before);
    ASSERT_TRUE(PrimaryBox(ticked)) << s.Report();
    EXPECT_EQ(PrimaryBox(ticked)->checked, 1 - before) << s.Report();

    // By its text as well, and back as it was.
    ASSERT_TRUE(e2e::ClickControl(s, "Primary"));
    const FrameDump back = WaitForChecked(s, kPrimaryMap, before);
    ASSERT_TRUE(PrimaryBox(back)) << s.Report();
    EXPECT_EQ(PrimaryBox(back)->checked, before) << s.Report();

    // A button stretched past twice its indicator and text: its middle is
    // empty room.
    const e2e::DumpControl* cube = CubeButton(back);
    ASSERT_TRUE(cube) << s.Report();
    EXPECT_EQ(cube->className, "QRadioButton");
    ASSERT_TRUE(cube->checkable && cube->exposed) << s.Report();
    ASSERT_EQ(cube->checked, 0) << "the editor starts with the sphere\n" << s.Report();
    const int textWidth = TextWidth(back, *cube);
    ASSERT_GT(textWidth, 0) << s.Report();
    ASSERT_GT(cube->rect.w, 2 * (cube->hit.w + textWidth)) << e2e::ToString(cube->rect) << s.Report();
    ASSERT_TRUE(e2e::ClickControl(s, kEditor, kCube));
    const FrameDump chosen = WaitForChecked(s, kCube, 1);
    ASSERT_TRUE(CubeButton(chosen)) << s.Report();
    EXPECT_EQ(CubeButton(chosen)->checked, 1) << s.Report();
    ASSERT_TRUE(chosen.Control(kEditor, kSphere)) << s.Report();
    EXPECT_EQ(chosen.Control(kEditor, kSphere)->checked, 0) << "the sphere button is still chosen\n" << s.Report();

    const e2e::DumpControl* cancel = chosen.Control(kEditor, "Cancel");
    ASSERT_TRUE(cancel) << s.Report();
    s.Click(cancel->ClickPoint().x, cancel->ClickPoint().y);
    ASSERT_TRUE(s.WaitForNoWindow("^Material Editor$")) << s.Report();
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace
