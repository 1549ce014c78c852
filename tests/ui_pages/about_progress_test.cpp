// The About page and the start-up progress window: the program's picture on
// both, and the About page's static texts (the product name, version,
// release date, a contact line and the web address).
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <cstdlib>

#include "support/qt_app.h"
#include "ui/product_picture.h"
#include "ui/progress_window.h"
#include "ui/settings/about_page.h"

namespace {

// A picture of many colours, not a blank or a single-colour fill.
::testing::AssertionResult IsAPicture(const QPixmap& pixmap) {
    if (pixmap.isNull()) return ::testing::AssertionFailure() << "no picture";
    const QImage image = pixmap.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    if (colours.size() < 16) return ::testing::AssertionFailure() << colours.size() << " colours";
    return ::testing::AssertionSuccess();
}

std::vector<QString> LabelTexts(const QWidget& w) {
    std::vector<QString> texts;
    for (const QLabel* l : w.findChildren<QLabel*>()) texts.push_back(l->text());
    return texts;
}

const QLabel* PictureOf(const QWidget& w) {
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (!l->pixmap().isNull()) return l;
    return nullptr;
}

TEST(AboutPage, ShowsThePictureAndTheReleaseDateContactAndWebAddress) {
    qltest::EnsureQtApp();
    CAboutPage page;
    const QLabel* picture = PictureOf(page);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture, page.Picture());
    EXPECT_TRUE(IsAPicture(picture->pixmap()));
    EXPECT_EQ(picture->pixmap().deviceIndependentSize().toSize(), qlm::kProductPictureSize);

    const std::array<QString, qlm::kAboutTextCount> texts = qlm::AboutTexts();
    EXPECT_EQ(texts[0], "Quillon");
    EXPECT_TRUE(texts[2].startsWith("Version "));
    EXPECT_TRUE(texts[3].startsWith("Release date: ") && texts[3].size() > 14) << texts[3].toStdString();
    EXPECT_TRUE(texts[4].startsWith("Contact: ") && texts[4].size() > 9) << texts[4].toStdString();
    EXPECT_TRUE(texts[5].contains('.') && !texts[5].contains(' ')) << texts[5].toStdString();
    // Each under the picture, in that order, before the counters.
    const std::vector<QString> shown = LabelTexts(page);
    ASSERT_GE(shown.size(), size_t(1 + qlm::kAboutTextCount));
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(shown[1 + i], texts[i]) << i;
    if (const char* dump = std::getenv("ABOUT_DUMP")) page.grab().save(dump);
}

TEST(ProgressWindow, ShowsThePictureAboveItsLabels) {
    qltest::EnsureQtApp();
    qlm::CProgressWindow progress;
    const QDialog& window = progress.Window();
    EXPECT_EQ(window.objectName(), "183");
    const QLabel* picture = PictureOf(window);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(IsAPicture(picture->pixmap()));
    const QLabel* directory = window.findChild<QLabel*>("1144");
    ASSERT_NE(directory, nullptr);
    EXPECT_LT(picture->mapTo(&window, QPoint(0, 0)).y(), directory->mapTo(&window, QPoint(0, 0)).y());
}

}  // namespace
