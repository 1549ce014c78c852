#include "ui/frame/placeholder_view.h"

#include <cstring>

CPlaceholderView::CPlaceholderView(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumSize(80, 60);
}

QString CPlaceholderView::Caption() const {
    return QString::fromLatin1(descriptor_.caption, static_cast<int>(strnlen(descriptor_.caption, sizeof descriptor_.caption)));
}

void CPlaceholderView::SetDescriptor(const qlmViewDescriptor& descriptor) {
    descriptor_ = descriptor;
    setText(Caption());
}
