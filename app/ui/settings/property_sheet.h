// The program's two settings sheets: a modal dialog of tabbed pages with OK
// and Cancel.  "Quillon Global Settings" starts with the About page and takes
// the pages plug-ins append; "Attributes and custom properties" holds the
// Attributes, Misc. and Rendering pages.  A page is any widget; its window
// title names its tab.  Pages that are CPropertyPages are told when they are
// first shown in a run and how the run ended.
#pragma once
#include <QDialog>
#include <set>
#include <string>

#include "ui/pages/page_sources.h"

class QDialogButtonBox;
class QPushButton;
class QTabWidget;
namespace platform {
class Profile;
}

constexpr const char* kGlobalSettingsCaption = "Quillon Global Settings";
constexpr const char* kAttributesSheetCaption = "Attributes and custom properties";
constexpr const char* GLOBAL_SETTINGS_DIALOG = "IDD_GLOBAL_SETTINGS";
constexpr const char* ATTRIBUTES_SHEET_DIALOG = "IDD_ATTRIBUTES_SHEET";
constexpr int IDHELP_BUTTON = 9;
// A page's help topic ("::/html/..."), as a property of the page; the
// sheet's Help button opens it and is disabled on pages without one.
constexpr const char* kPageHelpTopicProperty = "helpTopic";
std::string PageHelpTopic(const QWidget* page);

namespace qlm {

class CSettingsPage;

class CPropertySheet : public QDialog {
    Q_OBJECT
public:
    // `name` is the dialog's name for the prompt service.
    CPropertySheet(const char* caption, const char* name, QWidget* parent);
    ~CPropertySheet() override;

    // Takes the page (the sheet owns it from now on); its index, -1 for NULL.
    int AppendPage(QWidget* page);
    int PageCount() const;
    QWidget* Page(int index) const;
    // Makes page `index` current (nothing outside the pages).
    void SetActivePage(int index);
    int ActivePage() const;
    // Runs the sheet modally; IDOK or IDCANCEL.
    int DoModal();
    // Ends the run with IDOK or IDCANCEL; a page's set-up may call it before
    // the sheet shows, and the run then ends at once.
    void EndSheet(int code);
    // Showing the sheet gives its buttons their icons first.
    void setVisible(bool visible) override;

private:
    void DecorateButtons();
    // OnInitDialog for a page first shown in this run.
    void InitPage(int index);
    void OnHelp();

    const char* name_;
    QTabWidget* tabs_;
    QDialogButtonBox* buttons_ = nullptr;
    QPushButton* help_ = nullptr;
    bool decorated_ = false;
    bool running_ = false;
    bool executing_ = false;
    int pendingEnd_ = 0;
    std::set<QWidget*> shown_;
};

}  // namespace qlm

// A page that has no controls yet: its dialog id as object name and a title.
QWidget* MakePlaceholderPage(int dialogId, const char* title);

class CGlobalSettingsSheet : public qlm::CPropertySheet {
    Q_OBJECT
public:
    // With the About page (dialog 100, CAboutPage).  `profile` is the one
    // the program's own pages read their options from and keep them in
    // (NULL: none).
    explicit CGlobalSettingsSheet(QWidget* parent, platform::Profile* profile = nullptr);
    // Appends one of the program's own pages, handing it the profile; its
    // index, -1 for NULL.  Plug-ins' pages come through AppendPage.
    int AppendSettingsPage(qlm::CSettingsPage* page);

private:
    platform::Profile* profile_;
};

class CAttributesSheet : public qlm::CPropertySheet {
    Q_OBJECT
public:
    // With the Attributes (160), Misc. (182) and Rendering (209) pages.
    explicit CAttributesSheet(QWidget* parent);
    // What the three pages work on, asked for at each page's set-up.
    void SetSources(const tPageSourcesFn& sources);
};
