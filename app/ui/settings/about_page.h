// The About page (dialog 100), page 0 of the global settings sheet: the
// program's picture, the product name, version, release date, a contact
// line and the web address, and the plug-in manager's counters, written
// afresh each time the page is shown.
#pragma once
#include <QWidget>
#include <array>
#include <functional>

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

class CAboutPage : public QWidget {
public:
    explicit CAboutPage(QWidget* parent = nullptr);

    // The plug-in manager whose counters the page shows (default: the
    // application's); NULL shows zeros.
    std::function<CPluginManager*()> plugins;
    CLanguageTable* language = nullptr;

    // Writes the counters; also runs when the page is shown.
    void Fill();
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
