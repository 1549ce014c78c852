/*
 * Creates a dialog button box without icons and adds the icons later on request. The first
 * function puts a temporary style on the box while its buttons are made, then removes it; the
 * second asks the box's real style for each button's icon.
 */
#include "ui/settings/button_icons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProxyStyle>

namespace {

// The application's style, except that dialog buttons show no icons.
class NoButtonIconsStyle : public QProxyStyle {
public:
    // Building from the style's name gives the proxy a base instance of its own. Handing it the
    // application's style object would make the proxy its owner and destroy it along with this
    // short-lived object.
    NoButtonIconsStyle() : QProxyStyle(QApplication::style()->name()) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle::StandardPixmap ButtonPixmap(QDialogButtonBox::StandardButton which) {
    switch (which) {
        case QDialogButtonBox::Ok: return QStyle::SP_DialogOkButton;
        case QDialogButtonBox::Save: return QStyle::SP_DialogSaveButton;
        case QDialogButtonBox::Open: return QStyle::SP_DialogOpenButton;
        case QDialogButtonBox::Cancel: return QStyle::SP_DialogCancelButton;
        case QDialogButtonBox::Close: return QStyle::SP_DialogCloseButton;
        case QDialogButtonBox::Apply: return QStyle::SP_DialogApplyButton;
        case QDialogButtonBox::Reset: return QStyle::SP_DialogResetButton;
        case QDialogButtonBox::Help: return QStyle::SP_DialogHelpButton;
        case QDialogButtonBox::Discard: return QStyle::SP_DialogDiscardButton;
        case QDialogButtonBox::Yes: return QStyle::SP_DialogYesButton;
        case QDialogButtonBox::No: return QStyle::SP_DialogNoButton;
        // SP_CustomBase stands for "no icon"; SetStandardButtonIcons leaves such buttons as they
        // are.
        default: return QStyle::SP_CustomBase;
    }
}

}  // namespace

namespace qlm {

QDialogButtonBox* NewButtonBoxWithoutIcons(QDialogButtonBox::StandardButtons which, QWidget* parent) {
    auto* box = new QDialogButtonBox(parent);
    // The style must be set before the buttons are made, because the box asks for the icon hint
    // while creating them. It lives on the stack and setStyle takes no ownership, so nothing may
    // still refer to it on return.
    NoButtonIconsStyle style;
    box->setStyle(&style);
    box->setStandardButtons(which);
    // Back to the application's style, the box's and each button's own.
    box->setStyle(nullptr);
    // The box passes its own style on to the buttons it creates, so resetting the box alone would
    // leave them pointing at the destroyed local.
    for (QAbstractButton* button : box->buttons()) button->setStyle(nullptr);
    return box;
}

void SetStandardButtonIcons(QDialogButtonBox* box) {
    QStyle* style = box->style();
    if (!style->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, box)) return;
    for (QAbstractButton* button : box->buttons()) {
        const QStyle::StandardPixmap pixmap = ButtonPixmap(box->standardButton(button));
        if (pixmap != QStyle::SP_CustomBase) button->setIcon(style->standardIcon(pixmap, nullptr, box));
    }
}

}  // namespace qlm
