/*
 * Turns the stored view descriptor into the label's text and into scene coordinates, deriving the
 * text again from the descriptor and the enabled flag on each redraw.
 */
#include "ui/frame/placeholder_view.h"

#include <cstring>

CPlaceholderView::CPlaceholderView(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumSize(80, 60);
}

QString CPlaceholderView::Caption() const {
    // The length is bounded by the field, so a caption that fills it without a terminating zero is
    // not read past its end.
    return QString::fromLatin1(descriptor_.caption, static_cast<int>(strnlen(descriptor_.caption, sizeof descriptor_.caption)));
}

void CPlaceholderView::SetDescriptor(const qlmViewDescriptor& descriptor) {
    descriptor_ = descriptor;
    setText(Caption());
}

void CPlaceholderView::Redraw() {
    ++redraws_;
    setText(enabled ? Caption() : QString("<Disabled>"));
    update();
}

void CPlaceholderView::Disable() {
    enabled = active = input = false;
    Redraw();
}

tPOINT2D CPlaceholderView::GetViewCentre() const {
    const float scale = descriptor_.scale;
    // With width 101, scale 2 and offset 10, x is 50 / 2 + 10 = 35; SetViewCentre inverts it.
    return {static_cast<float>(width() / 2) / scale + descriptor_.offset[0],
            static_cast<float>(height() / 2) / scale + descriptor_.offset[1]};
}

void CPlaceholderView::SetViewCentre(float x, float y) {
    const float scale = descriptor_.scale;
    descriptor_.offset[0] = x - static_cast<float>(width() / 2) / scale;
    descriptor_.offset[1] = y - static_cast<float>(height() / 2) / scale;
}
