// How a label's or a button's text fits the control showing it: the width
// and height the text needs at the control's font, beside the room the
// control's style gives it (a button's contents, the area right of a check
// box's indicator, a label's contents).
#pragma once
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace qlm {

struct TextFit {
    QString text;  // as shown: without mnemonic marks
    int needWidth = 0;
    int roomWidth = 0;
    int needHeight = 0;
    int roomHeight = 0;
    QRect area{};  // where the text is drawn, in the control's pixels; empty: the whole control
    bool Fits() const { return needWidth <= roomWidth && needHeight <= roomHeight; }
};

// Nothing for a control that shows no text of its own (an empty text, an
// image, a tool button showing only its icon).
std::optional<TextFit> TextFitOf(const QWidget& control);

}  // namespace qlm
