// The bars' templates are laid out in dialog units: a unit follows the
// application's font (a quarter of its average letter width across, an
// eighth of its height down), never smaller than the standard font's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>

#include "dravel_ui/dialog_units.h"
#include "ui_bars/qt_app.h"

namespace {

// The application's font for one test.
class AppFont {
public:
    explicit AppFont(const QFont& font) : saved_(QApplication::font()) { QApplication::setFont(font); }
    ~AppFont() { QApplication::setFont(saved_); }

private:
    QFont saved_;
};

double AverageLetterWidth(const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
}

TEST(DialogUnits, FollowTheApplicationsFontAndNeverShrinkBelowTheStandardFont) {
    uitest::EnsureBarsApp();
    QFont large = QApplication::font();
    large.setPixelSize(30);
    {
        const AppFont use(large);
        // 4 x 8 units are one average letter across and one line down.
        const QSize letter = DialogUnits(4, 8);
        EXPECT_NEAR(letter.width(), AverageLetterWidth(large), 1.0);
        EXPECT_EQ(letter.height(), QFontMetrics(large).height());
        // Controls that meet in units meet in pixels.
        const QRect left = DialogRect(3, 5, 7, 9), right = DialogRect(10, 14, 5, 2);
        EXPECT_EQ(left.right() + 1, right.left());
        EXPECT_EQ(left.bottom() + 1, right.top());
    }
    QFont tiny = QApplication::font();
    tiny.setPixelSize(4);
    const AppFont use(tiny);
    EXPECT_EQ(DialogUnits(4, 8), QSize(6, 13));
    EXPECT_EQ(DialogRect(2, 8, 10, 16), QRect(3, 13, 15, 26));
    EXPECT_EQ(DialogUnits(74, 262), StandardDialogUnits(74, 262));
}

}  // namespace
