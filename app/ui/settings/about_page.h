// The About page (dialog 100), page 0 of the global settings sheet: the
// program's picture, the product name, version, release date, a contact
// line and the web address, and the plug-in manager's counters, written
// afresh at the page's set-up and each time it is shown.  It has no
// options of its own: the sheet's OK and Cancel keep and drop nothing.
#pragma once
#include <array>
#include <functional>

#include "ui/settings/settings_page.h"

class CLanguageTable;
class CPluginManager;
class QLabel;

constexpr int ABOUT_PAGE_DIALOG = 100;
constexpr int kAboutCounterCount = 11;

namespace qlm {

// The page's static texts under the picture, in their order: the product
// name, what it is, "Version " and the release, "Release date: " and the
// date, "Contact: " and who, the web address.
constexpr int kAboutTextCount = 6;
std::array<QString, kAboutTextCount> AboutTexts();

}  // namespace qlm

// The counter captions, in the page's order.
extern const char* const kAboutCounterCaptions[kAboutCounterCount];

// The counters' values as the page shows them, in caption order.
std::array<int, kAboutCounterCount> AboutCounters(const CPluginManager& plugins);

class CAboutPage : public qlm::CSettingsPage {
    Q_OBJECT
public:
    explicit CAboutPage(QWidget* parent = nullptr);

    // The plug-in manager whose counters the page shows (default: the
    // application's); NULL shows zeros.
    std::function<CPluginManager*()> plugins;
    CLanguageTable* language = nullptr;

    // Writes the counters; also runs when the page is shown.
    void Fill();
    // The set-up in each run of the sheet: Fill.
    void OnInitDialog() override;
    QString CounterText(int index) const;
    // The picture (bitmap 167).
    QLabel* Picture() const { return picture_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* picture_ = nullptr;
    std::array<QLabel*, kAboutCounterCount> values_{};
    bool translated_ = false;
};
