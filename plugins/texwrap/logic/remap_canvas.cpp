/*
 * Draws the remapper's canvas in two layers and turns mouse events into redraws. Init has to come
 * first: it sizes both images and lays out the items, and drawing and painting do nothing before
 * it. The engine's texture goes into background_, DrawItems puts rectangles and names over a copy
 * of it in work_, and paintEvent just shows that. Mouse handlers pass pixel positions to view_,
 * whose answer tells Redraw how much to redo, so dragging an item does not render the texture
 * again.
 */
#include "texwrap/logic/remap_canvas.h"

#include <QApplication>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <cstring>

#include "fennick/dc.h"
#include "fennick/direct3d.h"

namespace texwrap {

namespace {

// The three bytes are equal, so the order of the colour channels does not matter; it matches the
// grey of the image fills.
constexpr DWORD kGray = 0x808080;
constexpr int kTextureMode = 4;
constexpr int kNameInset = 10;
constexpr int kCornerHalf = 3;

RECT ToRect(const tPixelRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

tFontDesc CanvasFont() {
    tFontDesc font{};
    const QFont menu = QApplication::font("QMenu");
    const std::string family = menu.family().toStdString();
    // QFontInfo gives a pixel size even for a font set in points, where QFont itself would report
    // -1.
    const int height = QFontInfo(menu).pixelSize();
    if (!family.empty() && height > 0) {
        // The copy stops one short of the zeroed array, so a long family name is cut but still
        // ends in a null.
        std::strncpy(font.face, family.c_str(), sizeof font.face - 1);
        font.height = height;
        font.weight = menu.weight() >= QFont::Bold ? 700 : 400;
        return font;
    }
    std::strncpy(font.face, "Arial Narrow", sizeof font.face - 1);
    font.height = 13;
    font.weight = 100;
    return font;
}

CRemapCanvas::CRemapCanvas(QWidget* parent) : QWidget(parent) {}

void CRemapCanvas::Init(tProcParams* params) {
    params_ = params;
    const int w = width(), h = height();
    // At least one pixel each way, because a QImage without size is null and cannot be painted on.
    // The size is taken here alone: a later resize changes neither the images nor the view until
    // Init runs again.
    work_ = QImage(w > 0 ? w : 1, h > 0 ? h : 1, QImage::Format_RGB32);
    background_ = work_;
    work_.fill(QColor(0x80, 0x80, 0x80));
    background_.fill(QColor(0x80, 0x80, 0x80));
    font_ = CanvasFont();
    const int count = params && params->engine ? params->engine->materials.count() : 0;
    view_.Init(count, w, h);
    Redraw(REDRAW_ALL);
}

void CRemapCanvas::SetTargetMaterial(int material) {
    targetMaterial_ = material;
    Redraw(REDRAW_ALL);
}

void CRemapCanvas::ZoomBy(float factor) {
    view_.Zoom(factor);
    Redraw(REDRAW_ALL);
}

void CRemapCanvas::SetScrollMode(bool on) { view_.SetScrollMode(on); }

void CRemapCanvas::DrawBackground() {
    if (!view_.Initialised()) return;
    // Filled before the engine is looked up, so without an engine the canvas shows plain grey.
    background_.fill(QColor(0x80, 0x80, 0x80));
    CDirect3D* engine = params_ ? params_->engine : nullptr;
    if (!engine) return;
    const tMaterialRecord* record = engine->materials.Get(targetMaterial_);
    const int texture = record ? record->textureIndex[TS_PRIMARY] : -1;
    // The render state belongs to the engine, so its background colour is changed for this one
    // draw and then put back.
    const DWORD saved = engine->renderState.background;
    engine->renderState.background = kGray;
    const RECT client{0, 0, view_.width, view_.height};
    const RECT target = ToRect(view_.TextureRect());
    engine->DrawTexturedRect(&client, 1, kTextureMode, -1, texture, &target);
    engine->renderState.background = saved;
    CDC dc(&background_);
    engine->ShowFrame(&dc, view_.width, view_.height);
}

// Items and materials share their index. The result is never null, so it can go straight to
// TextOut.
const char* CRemapCanvas::MaterialName(size_t index) const {
    const CDirect3D* engine = params_ ? params_->engine : nullptr;
    const char* name = engine ? engine->materials.GetMaterialName(static_cast<int>(index)) : nullptr;
    return name ? name : "";
}

void CRemapCanvas::DrawItems() {
    if (!view_.Initialised()) return;
    // Starting from a fresh copy wipes the rectangles of the previous drawing.
    work_ = background_.copy();
    for (size_t i = 0; i < view_.items.size(); ++i)
        if (view_.items[i].visible) DrawItem(view_.items[i], MaterialName(i));
    update();
}

void CRemapCanvas::DrawItem(const RemapItem& item, const char* name) {
    CDC dc(&work_);
    dc.SelectFont(font_);
    if (item.selected)
        dc.SelectPen(Global.pens[PEN_RUBBER_BAND]);
    else
        dc.SetPen(0);
    dc.SelectNullBrush();
    // This mode stores NOT (pen OR pixel). With the pen 0 of an unselected item it inverts the
    // picture below, black to white and white to black, so the outline shows on dark and light
    // textures.
    dc.SetROP2(R2_NOTMERGEPEN);
    const tPixelRect r = view_.ItemRect(item);
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
    dc.SetROP2(R2_COPYPEN);
    // The corner handles come after the return to R2_COPYPEN, so they keep their plain white
    // outline and black filling.
    if (item.selected) {
        dc.SetPen(0xFFFFFF);
        dc.SetBrush(0x000000);
        const int corners[4][2] = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
        for (const auto& a : corners)
            dc.Rectangle(a[0] - kCornerHalf, a[1] - kCornerHalf, a[0] + kCornerHalf, a[1] + kCornerHalf);
    }
    const RECT clip = ToRect(r);
    // Keeps a long name from running out of its rectangle.
    dc.SetClipRect(&clip);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0x000000);
    dc.TextOut(r.left + kNameInset, r.top + kNameInset, name);
    dc.SetClipRect(nullptr);
}

void CRemapCanvas::Redraw(tRedraw what) {
    if (what == REDRAW_ALL) DrawBackground();
    if (what != REDRAW_NONE) DrawItems();
}

void CRemapCanvas::paintEvent(QPaintEvent*) {
    if (!view_.Initialised()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, work_);
}

void CRemapCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton)
        Redraw(view_.RightDown(p.x(), p.y()));
    else if (event->button() == Qt::LeftButton)
        Redraw(view_.LeftDown(p.x(), p.y()));
}

void CRemapCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Redraw(view_.LeftUp());
}

void CRemapCanvas::mouseMoveEvent(QMouseEvent* event) {
    // A move event has no button of its own, so the held buttons are tested; moving with just the
    // right button down drags nothing.
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint p = event->position().toPoint();
    Redraw(view_.DragTo(p.x(), p.y()));
}

}  // namespace texwrap
