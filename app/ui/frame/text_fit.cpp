/*
 * Measures whether a control's text fits, by comparing the size the text needs with the rectangle
 * available for it. TextFitOf picks the measuring function from the control's Qt class, and an
 * empty text or another class gives no result. Buttons and group boxes ask the widget's style for
 * their room, so the answer depends on the style in use as well as on the font.
 */
#include "ui/frame/text_fit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace qlm {
namespace {

// "&&" shows one '&'; a single '&' marks the next letter.
QString WithoutMnemonics(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the mark and takes the next character as it is: "Save && E&xit" becomes "Save &
        // Exit". A lone '&' at the very end has nothing to mark and is kept.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// The text's extent at the widget's font; several lines stack.
QSize TextSize(const QWidget& w, const QString& text) { return w.fontMetrics().size(Qt::TextExpandTabs, text); }

// The 4 pixels are added as spacing between icon and text.
int IconWidth(const QAbstractButton& b) { return b.icon().isNull() ? 0 : b.iconSize().width() + 4; }

TextFit FitIn(const QString& shown, QSize need, const QRect& room) {
    return {shown, need.width(), room.width(), need.height(), room.height()};
}

std::optional<TextFit> LabelFit(const QLabel& label) {
    if (label.text().isEmpty()) return std::nullopt;
    QString shown = label.text();
    if (label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()))) {
        // Rich text is reduced to its plain characters so that tags do not count towards the size;
        // it is then measured in the label's own font.
        QTextDocument doc;
        doc.setHtml(label.text());
        shown = doc.toPlainText();
    }
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    if (label.wordWrap()) {
        // A wrapped text needs the height its lines take at the label's width.
        const QRect lines = label.fontMetrics().boundingRect(room, Qt::TextWordWrap | Qt::TextExpandTabs, shown);
        // The width is capped at the room's, so a wrapped label can fail to fit only by its
        // height, even when one long word is wider than the label.
        return FitIn(shown, QSize(std::min(lines.width(), room.width()), lines.height()), room);
    }
    return FitIn(shown, TextSize(label, shown), room);
}

std::optional<TextFit> ButtonFit(const QAbstractButton& button, QStyle::SubElement contents) {
    if (button.text().isEmpty()) return std::nullopt;
    QStyleOptionButton option;
    // Copies the widget's state, rectangle and font metrics into the option; the text and icon are
    // not part of that and are set separately.
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    const QString shown = WithoutMnemonics(button.text());
    QSize need = TextSize(button, shown);
    // Only the width grows by the icon; the needed height stays that of the text.
    need.rwidth() += IconWidth(button);
    return FitIn(shown, need, room);
}

std::optional<TextFit> ToolButtonFit(const QToolButton& button) {
    // A button set to show only its icon still counts as showing text when it has no icon.
    const bool textShown = button.toolButtonStyle() != Qt::ToolButtonIconOnly || button.icon().isNull();
    if (button.text().isEmpty() || !textShown) return std::nullopt;
    // A tool button's own size hint is its text (and icon) with the style's margins.
    const QSize need = button.sizeHint();
    // The size hint includes margins, so it is compared with the whole button and not with an
    // inner rectangle.
    return TextFit{WithoutMnemonics(button.text()), need.width(), button.width(), need.height(), button.height()};
}

// A group box's title sits on its frame's top edge, from the style's
// indent to the box's right edge.
std::optional<TextFit> GroupBoxFit(const QGroupBox& box) {
    if (box.title().isEmpty()) return std::nullopt;
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    const QString shown = WithoutMnemonics(box.title());
    // The style's label rectangle gives the left edge and the height, while the right edge comes
    // from the box. In a box 200 wide, right() is 199, so a label starting at 10 has room from 10
    // to 198, which is 189 pixels.
    const QRect room(label.topLeft(), QPoint(box.rect().right() - 1, label.bottom()));
    const QSize need = TextSize(box, shown);
    TextFit fit = FitIn(shown, need, room);
    // The line the title takes, centred in the label's room as the style draws it.
    fit.area = QRect(room.x(), room.y() + (room.height() - need.height()) / 2, std::min(need.width(), room.width()),
                     need.height());
    return fit;
}

}  // namespace

std::optional<TextFit> TextFitOf(const QWidget& control) {
    if (auto* label = qobject_cast<const QLabel*>(&control)) return LabelFit(*label);
    if (auto* tool = qobject_cast<const QToolButton*>(&control)) return ToolButtonFit(*tool);
    // None of the classes tested here derives from another, so the order of the tests does not
    // affect the result.
    if (auto* push = qobject_cast<const QPushButton*>(&control)) return ButtonFit(*push, QStyle::SE_PushButtonContents);
    if (auto* box = qobject_cast<const QCheckBox*>(&control)) return ButtonFit(*box, QStyle::SE_CheckBoxContents);
    if (auto* group = qobject_cast<const QGroupBox*>(&control)) return GroupBoxFit(*group);
    if (auto* radio = qobject_cast<const QRadioButton*>(&control))
        return ButtonFit(*radio, QStyle::SE_RadioButtonContents);
    return std::nullopt;
}

}  // namespace qlm
