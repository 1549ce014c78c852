// The whole program draws: start-up through the main frame's host with the
// OpenGL engine, the self-test object added by its accelerator, the views
// redrawn; each split view then shows the object where it projects and its
// background away from it.  The frame's picture is kept as
// "frame_screenshot.png" in the working directory.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <algorithm>
#include <cstdlib>
#include <map>

#include "core/document/document.h"
#include "core/scene/scene.h"
#include "core/startup/quillon_app.h"
#include "dravel/global.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "fennick/direct3d.h"
#include "fennick/gl_backend.h"
#include "framehost_app.h"
#include "sdk/requests.h"
#include "sdk/viewdesc.h"
#include "support/gl_app.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/main_frame_host.h"
#include "ui/view/qlm_view.h"

using qlm::CMainFrameHost;

namespace {

// Largest difference allowed in each colour channel, itself included: against black, (40, 40, 40)
// still counts as background and (41, 0, 0) does not.
constexpr int kTolerance = 40;

// 0xRRGGBB from a COLORREF (0x00BBGGRR).
QRgb FromColorRef(DWORD c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The axes cross the object's region in the flat views: their colour does
// not count as the object's.
bool IsAxisColour(QRgb c) { return Near(c, FromColorRef(Global.pens[PEN_AXIS].colour), kTolerance); }

// The area is clipped to the image because a projected object may reach past the view's edge,
// where there is no pixel to read. If nothing overlaps, the loops do not run and the count is 0.
int CountObjectPixels(const QImage& image, const QRect& area, QRgb background) {
    int n = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            n += !Near(c, background, kTolerance) && !IsAxisColour(c);
        }
    return n;
}

// Nothing is clipped here, so the area must be non-empty and lie inside the image. For the 12 x 12
// corner patch, a share above 0.9 takes at least 130 of the 144 pixels.
double BackgroundShare(const QImage& image, const QRect& area, QRgb background) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += Near(image.pixel(x, y), background, kTolerance);
    return double(n) / double(area.width() * area.height());
}

// Where the self-test object (x +-0.75, y +-1, z +-0.25) lands in a view.
QRect ObjectArea(const CQLMView& view) {
    const qlmViewDescriptor& d = view.Descriptor();
    // The 3D view is not projected; a 30 x 30 square about its centre stands in for the object.
    // With a width of 400 it covers x from 185 to 214.
    if (d.viewMode == VM_3D) {
        const int w = view.ViewWidth(), h = view.ViewHeight();
        return QRect(w / 2 - 15, h / 2 - 15, 30, 30);
    }
    // The limits start inside out, so the first projected corner replaces all four. Taking the
    // minimum and maximum over the eight corners works whichever way a view's axes point on the
    // screen.
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    for (float x : {-0.75f, 0.75f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-0.25f, 0.25f}) {
                const POINT p = ConvertToScreen(x, y, z, &d);
                left = std::min(left, int(p.x));
                right = std::max(right, int(p.x));
                top = std::min(top, int(p.y));
                bottom = std::max(bottom, int(p.y));
            }
    // A QRect made from two points includes both: left 100 and right 160 give a width of 61.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A patch inside the frame line, in the bottom corner farther from the object.
QRect CornerArea(const CQLMView& view, const QRect& object) {
    // In a 200 x 100 view the left patch covers x 4 to 15 and y 84 to 95, which leaves four pixels
    // free to the left edge and to the bottom. At equal distances the right patch is taken.
    const int w = view.ViewWidth(), h = view.ViewHeight(), size = 12, inset = 4;
    const QRect bottomLeft(inset, h - inset - size, size, size);
    const QRect bottomRight(w - inset - size, h - inset - size, size, size);
    const auto distance = [&](const QRect& r) { return (r.center() - object.center()).manhattanLength(); };
    return distance(bottomLeft) > distance(bottomRight) ? bottomLeft : bottomRight;
}

// The background comes from one of three places, and the byte order differs. The engine's colour
// and the one packed into the view flags have red in bits 16 to 23, so 0x102030 has red 0x10; read
// as a COLORREF, the same number would have red 0x30.
QRgb BackgroundOf(const CQLMView& view) {
    const qlmViewDescriptor& d = view.Descriptor();
    if (d.viewMode == VM_3D) {
        const DWORD b = d.engineState.background;
        return qRgb(int((b >> 16) & 0xFF), int((b >> 8) & 0xFF), int(b & 0xFF));
    }
    if (d.flags & VF_OWN_BACKGROUND)
        return qRgb(int((d.flags >> 16) & 0xFF), int((d.flags >> 8) & 0xFF), int(d.flags & 0xFF));
    return FromColorRef(Global.colours[COL_BACKGROUND]);
}

// Searches the actions attached to the frame itself and returns null if none has exactly this
// shortcut, so the caller checks before triggering.
QAction* AcceleratorOf(CMainFrame& frame, const char* keys) {
    const QKeySequence wanted(QString::fromLatin1(keys));
    for (QAction* a : frame.actions())
        if (a->shortcut() == wanted) return a;
    return nullptr;
}

// The redraw requests are worked off by processEvents before the panes are grabbed. Pictures are
// keyed by view type, not pane, so two panes of one type would leave fewer than four entries.
std::map<int, QImage> GrabSplitViews(CMainFrame& frame) {
    frame.RedrawViews();
    QApplication::processEvents();
    std::map<int, QImage> images;
    for (int pane = 0; pane < 4; ++pane) {
        CQLMView* view = frame.View(pane);
        images[view->ViewMode()] = view->grab().toImage();
    }
    return images;
}

// Takes one set of pictures before the object is added and one after, then judges each pane by
// both: the object's area must be nearly bare first and filled later, while a far corner stays
// background.
TEST(FrameScreenshot, EverySplitViewShowsTheSelfTestObject) {
    framehosttest::ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrameHost& host = run.host;
    CMainFrame* frame = host.Frame();
    ASSERT_NE(frame, nullptr);
    CQLMView* first = frame->View(0);
    auto* gl = first->Engine() ? dynamic_cast<tGLBackend*>(&first->Engine()->Backend()) : nullptr;
    // Without a usable OpenGL context there are no pixels to judge. The frame is closed and the
    // program stopped first, since the macro ends the test.
    if (!gl || !gl->IsReady()) {
        frame->close();
        run.Stop();
        QLTEST_END_WITHOUT_GL_CONTEXT(gl ? gl->LastError() : std::string("the view has no OpenGL backend"));
    }
    frame->show();
    QApplication::processEvents();
    std::map<int, QImage> empty = GrabSplitViews(*frame);
    ASSERT_EQ(empty.size(), 4u);
    // The loop below reads the maps with [], which would quietly make an empty image for a missing
    // view type.
    for (int mode : {VM_FRONT, VM_RIGHT, VM_TOP, VM_3D}) ASSERT_TRUE(empty.count(mode)) << "view type " << mode;

    QAction* selfTest = AcceleratorOf(*frame, "Ctrl+Shift+Z");
    ASSERT_NE(selfTest, nullptr);
    selfTest->trigger();
    ASSERT_EQ(host.Document()->Scene().Objects()->count, 1);
    const tObject& added = host.Document()->Scene().Objects()->objects[0];
    // An object without draw blocks would fail every pane below; these checks name that cause
    // first.
    ASSERT_GT(added.renderBlockCount, 0);
    ASSERT_GT(added.wireBlockCount, 0);
    std::map<int, QImage> drawn = GrabSplitViews(*frame);

    for (int pane = 0; pane < 4; ++pane) {
        const CQLMView& view = *frame->View(pane);
        SCOPED_TRACE(view.Caption().toStdString());
        const QImage& before = empty[view.ViewMode()];
        const QImage& after = drawn[view.ViewMode()];
        // The areas are computed in view coordinates and used as pixel positions, so picture and
        // view must have the same size.
        ASSERT_EQ(after.size(), QSize(view.ViewWidth(), view.ViewHeight()));
        const QRgb background = BackgroundOf(view);
        const QRect object = ObjectArea(view);
        const QRect corner = CornerArea(view, object);
        // A corner touching the object would say nothing about the background.
        ASSERT_FALSE(corner.intersects(object));
        ASSERT_TRUE(after.rect().contains(object.center()));
        // The gap between 10 and 50 leaves room for a few stray pixels before the object is added,
        // yet asks for a clear shape after it.
        EXPECT_LT(CountObjectPixels(before, object, background), 10);
        EXPECT_GT(CountObjectPixels(after, object, background), 50);
        EXPECT_GT(BackgroundShare(after, corner, background), 0.9);
    }

    const QImage picture = frame->grab().toImage();
    EXPECT_TRUE(picture.save("frame_screenshot.png"));

    // The answer has to be in place before close, where the question about saving comes up.
    run.prompts.answer(IDNO);  // the self-test object is not saved
    frame->close();
    run.Stop();
}

}  // namespace
