// The spline overlay and the rubber shapes the views and the tools share.
#include <gtest/gtest.h>

#include <QImage>

#include "dravel/global.h"
#include "dravel/splines.h"
#include "dravel/view.h"
#include "fennick/dc.h"
#include "fennick/splinedraw.h"

namespace {

QRgb Rgb(DWORD colourRef) { return qRgb(colourRef & 0xFF, (colourRef >> 8) & 0xFF, (colourRef >> 16) & 0xFF); }

class SplineDraw : public ::testing::Test {
protected:
    SplineDraw() : image(200, 200, QImage::Format_RGB32) {
        image.fill(Qt::black);
        InitViewDescriptor(&view, VM_FRONT, "Front");
        view.scale = 100;
        view.offset[0] = view.offset[1] = -1;  // pixel (100, 100) is the origin
    }
    bool Inked(int x0, int y0, int x1, int y1) const {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (image.pixel(x, y) != qRgb(0, 0, 0)) return true;
        return false;
    }
    QImage image;
    qlmViewDescriptor view = {};
    tSplines splines;
};

TEST_F(SplineDraw, EdgesIncludeTheClosingOneAndLeaveHiddenSplinesOut) {
    tVertReference* square = splines.CreateNewSpline();
    for (tPOINT p : {tPOINT{-0.5f, 0.5f, 0}, tPOINT{0.5f, 0.5f, 0}, tPOINT{0.5f, -0.5f, 0}, tPOINT{-0.5f, -0.5f, 0}})
        square->AddVertex(p);
    tVertReference* hidden = splines.CreateNewSpline();
    hidden->AddVertex({-0.8f, 0.8f, 0});
    hidden->AddVertex({0.8f, 0.8f, 0});
    hidden->Hide();
    {
        CDC dc(&image);
        DrawSplines(dc, splines, view, 0);
    }
    EXPECT_FALSE(Inked(40, 70, 60, 130));  // open: no closing edge at x = 50
    square->closed = 1;
    {
        CDC dc(&image);
        DrawSplines(dc, splines, view, 0);
    }
    EXPECT_EQ(image.pixel(50, 100), Rgb(Global.pens[PEN_SPLINE].colour));
    EXPECT_EQ(image.pixel(100, 50), Rgb(Global.pens[PEN_SPLINE].colour));
    EXPECT_FALSE(Inked(30, 15, 170, 25));  // the hidden spline at y = 20
}

TEST_F(SplineDraw, VertexMarksTakeTheVertexStateColour) {
    tVertReference* s = splines.CreateNewSpline();
    s->AddVertex({-0.5f, 0, 0});
    s->AddVertex({0.5f, 0, 0})->Mark();
    {
        CDC dc(&image);
        DrawSplines(dc, splines, view, 1);
    }
    EXPECT_EQ(image.pixel(50, 100), Rgb(Global.pens[PEN_SPLINE_VERTEX].colour));
    EXPECT_EQ(image.pixel(152, 102), Rgb(Global.pens[PEN_SPLINE_MARKED].colour));
    EXPECT_EQ(image.pixel(100, 100), qRgb(0, 0, 0));  // marks only, no edges
}

TEST_F(SplineDraw, RubberShapesUseTheRubberBandPenWithoutFilling) {
    {
        CDC dc(&image);
        DrawRubberLine(dc, {10, 10}, {190, 10});
        DrawRubberEllipse(dc, {100, 120}, -40, 30);  // the half-axes' signs do not matter
    }
    EXPECT_TRUE(Inked(90, 10, 110, 10));
    EXPECT_TRUE(Inked(137, 117, 142, 123));  // right end at x = 140
    EXPECT_TRUE(Inked(97, 87, 103, 92));     // top at y = 90
    EXPECT_FALSE(Inked(80, 105, 120, 135));  // hollow
}

TEST_F(SplineDraw, RubberRectangleIsAHollowOutlineAndTheDefaultPenComesBack) {
    {
        CDC dc(&image);
        DrawRubberRectangle(dc, 40, 50, 160, 150);
        // With the default pen and no brush nothing more is drawn.
        dc.Rectangle(20, 20, 30, 30);
    }
    EXPECT_TRUE(Inked(90, 50, 110, 50));     // top edge
    EXPECT_TRUE(Inked(159, 90, 159, 110));   // right edge, inside the right bound
    EXPECT_TRUE(Inked(90, 149, 110, 149));   // bottom edge
    EXPECT_FALSE(Inked(45, 55, 155, 145));   // hollow
    EXPECT_FALSE(Inked(161, 50, 199, 150));  // nothing beyond
}

}  // namespace
