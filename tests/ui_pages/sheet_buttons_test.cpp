// The settings sheets' button row: the buttons QDialogButtonBox makes for
// OK, Cancel and Help, whose icons come when the sheet is first shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <vector>

#include "support/qt_app.h"
#include "ui/settings/button_icons.h"
#include "ui/settings/property_sheet.h"

namespace {

constexpr QDialogButtonBox::StandardButtons kSheetButtons =
    QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help;

// The application's style with icons on dialog buttons, as desktop themes
// have them (the offscreen platform has none), for the test's length.
class ButtonIconsStyle : public QProxyStyle {
public:
    ButtonIconsStyle() : QProxyStyle(QStringLiteral("fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

struct WithButtonIcons {
    QString was = QApplication::style()->name();
    WithButtonIcons() { QApplication::setStyle(new ButtonIconsStyle); }
    ~WithButtonIcons() { QApplication::setStyle(QStyleFactory::create(was)); }
};

QImage IconImage(const QAbstractButton* button) { return button->icon().pixmap(button->iconSize()).toImage(); }

// The box's buttons against those of a box Qt makes with its icons.
void ExpectSameButtons(QDialogButtonBox* box, bool withIcons) {
    QDialogButtonBox reference(kSheetButtons);
    const QList<QAbstractButton*> got = box->buttons();
    const QList<QAbstractButton*> want = reference.buttons();
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(want[i]->text().toStdString());
        EXPECT_EQ(got[i]->text(), want[i]->text());
        EXPECT_EQ(box->standardButton(got[i]), reference.standardButton(want[i]));
        EXPECT_EQ(box->buttonRole(got[i]), reference.buttonRole(want[i]));
        EXPECT_EQ(got[i]->style(), want[i]->style());
        if (withIcons) {
            EXPECT_FALSE(got[i]->icon().isNull());
            EXPECT_EQ(IconImage(got[i]), IconImage(want[i]));
            EXPECT_EQ(got[i]->sizeHint(), want[i]->sizeHint());
        } else {
            EXPECT_TRUE(got[i]->icon().isNull());
        }
    }
}

TEST(SheetButtons, IconsComeWithTheFirstShow) {
    qltest::EnsureQtApp();
    WithButtonIcons icons;
    QDialogButtonBox* box = qlm::NewButtonBoxWithoutIcons(kSheetButtons, nullptr);
    ExpectSameButtons(box, false);
    qlm::SetStandardButtonIcons(box);
    ExpectSameButtons(box, true);
    delete box;

    CGlobalSettingsSheet global(nullptr);
    CAttributesSheet attributes(nullptr);
    const std::vector<qlm::CPropertySheet*> sheets = {&global, &attributes};
    for (qlm::CPropertySheet* sheet : sheets) {
        SCOPED_TRACE(sheet->objectName().toStdString());
        auto* buttons = sheet->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        // The Help button is there, by its id, before the sheet is shown.
        EXPECT_EQ(sheet->findChild<QPushButton*>(QString::number(IDHELP_BUTTON)),
                  buttons->button(QDialogButtonBox::Help));
        ExpectSameButtons(buttons, false);
        sheet->show();
        ExpectSameButtons(buttons, true);
        sheet->hide();
    }
}

}  // namespace
