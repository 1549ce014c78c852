/*
 * Builds the About page and refreshes its plug-in counters. The constructor lays out the picture,
 * the fixed texts and one caption and value label per counter, all values starting at "0". Fill
 * then rewrites those value labels from the plug-in manager's current counts; both the page's
 * set-up and its show event call it, so figures that changed between two showings are picked up.
 * The captions, the array from AboutCounters and the value labels share one index, so their orders
 * must stay the same.
 */
#include "ui/settings/about_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/plugins/plugin_manager.h"
#include "core/startup/quillon_app.h"
#include "ui/dialogs/qt_translation.h"
#include "ui/product_picture.h"

const char* const kAboutCounterCaptions[kAboutCounterCount] = {
    "Found plug-ins:", "Valid plug-ins:", "Tools support:", "Texture loaders:", "Filters:",       "Files support:",
    "In main menu:",   "In popup-menu:",  "Toolbars:",      "Floatbars:",       "System Request:"};

// The first figure is a sum, the others are read straight from the manager: with 5 plug-ins
// accepted and 2 rejected, the page shows 7 found and 5 valid. A new entry needs a caption at the
// same position and a larger kAboutCounterCount.
std::array<int, kAboutCounterCount> AboutCounters(const CPluginManager& plugins) {
    const tPluginCounters& c = plugins.counts;
    return {c.accepted + c.rejected,
            c.accepted,
            c.tools,
            c.textureLoaders,
            c.filters,
            c.chunks,
            c.mainMenuProcs,
            c.popupProcs,
            c.toolbars,
            c.floatBarIds,
            static_cast<int>(plugins.RequestMap().Count())};
}

std::array<QString, qlm::kAboutTextCount> qlm::AboutTexts() {
    return {QStringLiteral("Quillon"), QStringLiteral("Polygon modeler for racing-game 3D models"),
            // The release as a person reads it (major.minor); the version word
            // GetQLVersion() is the plug-ins' compatibility gate, not a release.
            QStringLiteral("Version " QUILLON_RELEASE), QStringLiteral("Release date: " QUILLON_RELEASE_DATE),
            QStringLiteral("Contact: " QUILLON_CONTACT), QStringLiteral(QUILLON_WEB_ADDRESS)};
}

namespace {

// Static texts without an id of their own: the translation goes by text.
QLabel* StaticText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName("65535");
    return label;
}

}  // namespace

CAboutPage::CAboutPage(QWidget* parent) : qlm::CSettingsPage(ABOUT_PAGE_DIALOG, "About", "Quillon\\About") {
    if (parent) setParent(parent);
    // The manager is looked up when Fill runs, not here, so the page can be built before the
    // application has one. A caller may replace this function.
    plugins = [] {
        CQuillonApp* app = CQuillonApp::Instance();
        return app ? app->PluginManager() : nullptr;
    };
    auto* layout = new QVBoxLayout(this);
    picture_ = new QLabel(this);
    picture_->setObjectName("65535");
    picture_->setPixmap(qlm::ProductPicture(devicePixelRatioF()));
    layout->addWidget(picture_);
    const std::array<QString, qlm::kAboutTextCount> texts = qlm::AboutTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        QLabel* label = StaticText(texts[i], this);
        if (i == 0) {
            QFont big = label->font();
            big.setPointSize(big.pointSize() * 2);
            big.setBold(true);
            label->setFont(big);
        }
        layout->addWidget(label);
    }
    auto* grid = new QGridLayout;
    for (int i = 0; i < kAboutCounterCount; ++i) {
        grid->addWidget(StaticText(QString::fromLatin1(kAboutCounterCaptions[i]), this), i, 0);
        values_[static_cast<size_t>(i)] = new QLabel("0", this);
        grid->addWidget(values_[static_cast<size_t>(i)], i, 1);
    }
    layout->addLayout(grid);
    layout->addStretch(1);
}

void CAboutPage::Fill() {
    // The page is translated once, at the first Fill that finds a language table; until then each
    // Fill tries again.
    if (!translated_ && language) {
        TranslateWidget(language, this, "Quillon\\About");
        translated_ = true;
    }
    CPluginManager* manager = plugins ? plugins() : nullptr;
    // Value-initialised to zeros, which is what the labels show when there is no manager.
    std::array<int, kAboutCounterCount> counts{};
    if (manager) counts = AboutCounters(*manager);
    for (size_t i = 0; i < counts.size(); ++i) values_[i]->setText(QString::number(counts[i]));
}

void CAboutPage::OnInitDialog() {
    qlm::CSettingsPage::OnInitDialog();
    Fill();
}

// An index outside 0 to kAboutCounterCount - 1 gives a null string instead of reading past the
// labels.
QString CAboutPage::CounterText(int index) const {
    return index >= 0 && index < kAboutCounterCount ? values_[static_cast<size_t>(index)]->text() : QString();
}

void CAboutPage::showEvent(QShowEvent* event) {
    Fill();
    QWidget::showEvent(event);
}
