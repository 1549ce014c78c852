// The Material Editor's colour and preview as the screen shows them: the
// "Color:" swatch has the colour the sliders give the material, and the
// preview starts from the camera it had when it last closed (the engine's
// the first time), whatever the 3D view did in between.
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

// The part of the preview's box, inside its frame and below its caption
// strip, that differs from the background at the box's corner.
std::optional<Rect> BodyExtent(e2e::Session& s) {
    const FrameDump d = s.WaitForSettled();
    const e2e::DumpControl* preview = nullptr;
    for (const e2e::DumpControl& c : d.controls)
        if (c.owner == kEditor && c.text == kPreview) preview = &c;
    const std::optional<e2e::ScreenImage> image = s.Screenshot();
    if (!preview || !image) return std::nullopt;
    const Rect box = preview->rect;
    const e2e::Rgb background = image->At(box.x + 6, box.Bottom() - 6);
    int x0 = box.Right(), x1 = box.x - 1, y0 = box.Bottom(), y1 = box.y - 1;
    for (int y = box.y + 16; y < box.Bottom() - 3; ++y)
        for (int x = box.x + 3; x < box.Right() - 3; ++x)
            if (!Close(image->At(x, y), background.r, background.g, background.b, 12)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x0 > x1) return Rect{box.x, box.y, 0, 0};
    return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Wheel notches over the 3D view: button 5 away from the scene, 4 towards it.
void Wheel(e2e::Session& s, const Rect& view3d, int button, int notches) {
    const e2e::Point at = view3d.Centre();
    s.MoveMouse(at.x + 3, at.y + 3);
    s.MoveMouse(at.x, at.y);
    for (int notch = 0; notch < notches; ++notch) s.Click(at.x, at.y, button);
    s.WaitForSettled();
}

TEST(MaterialEditor, ThePreviewStartsFromTheCameraItHadWhenItLastClosed) {
    e2e::Session s{e2e::SessionOptions{{1600, 1000}}};
    ASSERT_TRUE(s.Start()) << s.Report();
    const FrameDump start = s.WaitForSettled();
    const Rect view3d = e2e::ViewRect(start, 3);
    ASSERT_FALSE(view3d.Empty()) << s.Report();
    Wheel(s, view3d, 5, 25);

    // Nothing saved yet: the preview looks from the 3D view's camera, far
    // out, so the body is small in the middle of the box.
    ASSERT_TRUE(OpenEditor(s)) << s.Report();
    const std::optional<Rect> first = BodyExtent(s);
    ASSERT_TRUE(first) << s.Report();
    ASSERT_GT(first->w, 0) << "nothing drawn in the preview\n" << s.Report();
    EXPECT_LT(first->w, 80) << "the body spans " << ToString(*first);
    ASSERT_TRUE(CloseEditor(s)) << s.Report();

    // The 3D view zoomed back in changes nothing for the preview: it opens
    // with the camera it closed with.
    Wheel(s, view3d, 4, 25);
    ASSERT_TRUE(OpenEditor(s)) << s.Report();
    const std::optional<Rect> again = BodyExtent(s);
    ASSERT_TRUE(again) << s.Report();
    EXPECT_NEAR(again->w, first->w, 2) << ToString(*again) << " after " << ToString(*first);
    EXPECT_NEAR(again->h, first->h, 2) << ToString(*again) << " after " << ToString(*first);
    ASSERT_TRUE(CloseEditor(s)) << s.Report();
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace
