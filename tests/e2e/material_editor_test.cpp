// The Material Editor's colour and preview as the screen shows them: the
// "Color:" swatch has the colour the sliders give the material, and the
// preview's body fills its box after the 3D view was zoomed far out (the
// preview starts from the engine's camera).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "e2e/support/scene_files.h"
#include "e2e/support/session.h"

namespace {

using e2e::FrameDump;
using e2e::Rect;
using e2e::ToString;

constexpr const char* kEditor = "Material Editor";
// The control ids of the editor's red, green and blue sliders and of its
// preview, as the dump names them.
constexpr const char* kRed = "1100";
constexpr const char* kGreen = "1101";
constexpr const char* kBlue = "1102";
constexpr const char* kPreview = "59649";

const e2e::DumpControl* EditorControl(const FrameDump& d, const std::string& className, const std::string& text) {
    for (const e2e::DumpControl& c : d.controls)
        if (c.owner == kEditor && c.className == className && c.text == text && c.exposed) return &c;
    return nullptr;
}

// Opens the editor from the View menu and gives it the keyboard; the dump
// that shows its preview.
std::optional<FrameDump> OpenEditor(e2e::Session& s) {
    if (!s.PickMenu("View", {"Material Editor..."})) return std::nullopt;
    const unsigned long editor = s.WaitForWindow("^Material Editor$");
    if (!editor) return std::nullopt;
    s.Focus(editor);
    s.WaitForDump([](const FrameDump& f) {
        for (const e2e::DumpControl& c : f.controls)
            if (c.owner == kEditor && c.text == kPreview) return true;
        return false;
    });
    return s.WaitForSettled();
}

// Cancel, and the editor is gone.
bool CloseEditor(e2e::Session& s) {
    const FrameDump d = s.FreshDump();
    const e2e::DumpControl* cancel = EditorControl(d, "QPushButton", "Cancel");
    if (!cancel) return false;
    s.Click(cancel->rect.Centre().x, cancel->rect.Centre().y);
    return s.WaitForNoWindow("^Material Editor$");
}

bool Close(const e2e::Rgb& c, int r, int g, int b, int tolerance) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

TEST(MaterialEditor, TheColorSwatchShowsTheMaterialsColour) {
    e2e::Session s{e2e::SessionOptions{{1600, 1000}}};
    ASSERT_TRUE(s.Start()) << s.Report();
    s.WaitForSettled();
    std::optional<FrameDump> d = OpenEditor(s);
    ASSERT_TRUE(d) << s.Report();
    // Red and green to their minimum, blue to its maximum, from the keyboard.
    for (const auto& [id, key] : {std::pair{kRed, "Home"}, {kGreen, "Home"}, {kBlue, "End"}}) {
        const e2e::DumpControl* slider = EditorControl(*d, "QSlider", id);
        ASSERT_TRUE(slider) << id << "\n" << s.Report();
        s.Click(slider->rect.Centre().x, slider->rect.Centre().y);
        s.Key(key);
    }
    d = s.WaitForSettled();
    const e2e::DumpControl* swatch = EditorControl(*d, "QPushButton", "");
    ASSERT_TRUE(swatch) << s.Report();
    const std::optional<e2e::ScreenImage> image = s.Screenshot();
    ASSERT_TRUE(image);
    // The middle of the button's face, away from its frame.
    const Rect face{swatch->rect.x + swatch->rect.w / 4, swatch->rect.y + swatch->rect.h / 3, swatch->rect.w / 2,
                    swatch->rect.h / 3};
    for (int y = face.y; y < face.Bottom(); ++y)
        for (int x = face.x; x < face.Right(); ++x) {
            const e2e::Rgb c = image->At(x, y);
            ASSERT_TRUE(Close(c, 0, 0, 255, 3)) << "swatch pixel " << x << "," << y << " is (" << int(c.r) << ", "
                                                << int(c.g) << ", " << int(c.b) << "), not pure blue";
        }
    ASSERT_TRUE(CloseEditor(s)) << s.Report();
    ASSERT_TRUE(s.Quit()) << s.Report();
}

TEST(MaterialEditor, ThePreviewFillsItsBoxAfterThe3DViewWasZoomedOut) {
    e2e::Session s{e2e::SessionOptions{{1600, 1000}}};
    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump start = s.WaitForSettled();
    const Rect view3d = e2e::ViewRect(start, 3);
    ASSERT_FALSE(view3d.Empty()) << s.Report();
    // Twenty-five notches of the wheel away from the scene.
    const e2e::Point at = view3d.Centre();
    s.MoveMouse(at.x + 3, at.y + 3);
    s.MoveMouse(at.x, at.y);
    for (int notch = 0; notch < 25; ++notch) s.Click(at.x, at.y, 5);
    s.WaitForSettled();

    const std::optional<FrameDump> d = OpenEditor(s);
    ASSERT_TRUE(d) << s.Report();
    const e2e::DumpControl* preview = nullptr;
    for (const e2e::DumpControl& c : d->controls)
        if (c.owner == kEditor && c.text == kPreview) preview = &c;
    ASSERT_TRUE(preview) << s.Report();
    const std::optional<e2e::ScreenImage> image = s.Screenshot();
    ASSERT_TRUE(image);
    // The body is what differs from the background at the box's corner.
    const Rect box = preview->rect;
    const e2e::Rgb background = image->At(box.x + 6, box.Bottom() - 6);
    int x0 = box.Right(), x1 = box.x - 1, y0 = box.Bottom(), y1 = box.y - 1;
    // Inside the view's frame, below its caption strip.
    for (int y = box.y + 16; y < box.Bottom() - 3; ++y)
        for (int x = box.x + 3; x < box.Right() - 3; ++x)
            if (!Close(image->At(x, y), background.r, background.g, background.b, 12)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    ASSERT_LE(x0, x1) << "nothing drawn in the preview " << ToString(box);
    EXPECT_GE(x1 - x0 + 1, box.w * 3 / 4) << "the body spans x " << x0 << ".." << x1 << " of " << ToString(box);
    EXPECT_GE(y1 - y0 + 1, box.h * 5 / 8) << "the body spans y " << y0 << ".." << y1 << " of " << ToString(box);
    ASSERT_TRUE(CloseEditor(s)) << s.Report();
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace
