// The overlay device context: origin, clip, rectangles and the raster
// operations rubber bands rely on.
#include <gtest/gtest.h>

#include <QImage>

#include "app_support.h"
#include "fennick/dc.h"

namespace {

TEST(ViewDrawDC, OriginClipAndRectangles) {
    QImage image(50, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        CDC dc(&image);
        dc.SetViewportOrg(10, 5);
        // The clip is in logical units and moves with the origin, so it covers image x 10 to 29
        // and y 5 to 24.
        const RECT clip{0, 0, 20, 20};
        dc.SetClipRect(&clip);
        dc.SetPen(0x0000FF);    // red outline
        dc.SetBrush(0x00FF00);  // green inside
        dc.Rectangle(0, 0, 10, 8);
        dc.MoveTo(0, 15);
        dc.LineTo(30, 15);  // cut at logical x 20
    }
    EXPECT_EQ(image.pixel(10, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(19, 12), qRgb(255, 0, 0));  // right and bottom edges at 9 and 7
    EXPECT_EQ(image.pixel(20, 12), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(14, 8), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(29, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(30, 20), qRgb(0, 0, 0));
}

TEST(ViewDrawDC, XorRubberBandDrawnTwiceLeavesTheImage) {
    qltest::EnsureGLApp();
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 30));
    const QImage before = image.copy();
    {
        CDC dc(&image);
        dc.SetPen(0xFFFFFF);
        dc.SelectNullBrush();
        // The call returns the previous mode, which shows that a new context starts with
        // R2_COPYPEN.
        EXPECT_EQ(dc.SetROP2(R2_XORPEN), R2_COPYPEN);
        dc.Rectangle(5, 5, 30, 25);
        dc.Ellipse(2, 2, 38, 38);
    }
    // Without this check, drawing nothing at all would also pass the final comparison.
    EXPECT_NE(image, before);
    {
        // A new context starts from its defaults, so pen, brush and mode are set again. XOR with
        // white undoes itself only on the same pixels: 90 becomes 165, then 90 again.
        CDC dc(&image);
        dc.SetPen(0xFFFFFF);
        dc.SelectNullBrush();
        dc.SetROP2(R2_XORPEN);
        dc.Rectangle(5, 5, 30, 25);
        dc.Ellipse(2, 2, 38, 38);
    }
    EXPECT_EQ(image, before);
}

}  // namespace
