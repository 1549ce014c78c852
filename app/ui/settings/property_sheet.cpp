/*
 * Runs a tabbed dialog modally and tells its pages how the run went. DoModal sets up the current
 * page, the tab-change handler sets up others as the user reaches them, and shown_ records which
 * pages were set up. When the run ends, those pages alone get OnOK or OnReset. running_,
 * executing_ and pendingEnd_ let a page end the run even from its own set-up, before the event
 * loop has started. The two derived sheets fill this frame with their pages.
 */
#include "ui/settings/property_sheet.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/startup/quillon_app.h"
#include "dravel_ui/property_page.h"
#include "platform/help.h"
#include "platform/prompt.h"
#include "sdk/requests.h"
#include "ui/pages/attributes_page.h"
#include "ui/pages/misc_flags_page.h"
#include "ui/pages/rendering_page.h"
#include "ui/settings/about_page.h"
#include "ui/settings/button_icons.h"

using qlm::CPropertySheet;

CPropertySheet::CPropertySheet(const char* caption, const char* name, QWidget* parent)
    : QDialog(parent), name_(name), tabs_(new QTabWidget(this)) {
    setWindowTitle(QString::fromLatin1(caption));
    setObjectName(QString::fromLatin1(name));
    // The sheets are made at start-up; their buttons' icons wait for the
    // first show.
    buttons_ = NewButtonBoxWithoutIcons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, [this] { done(IDOK); });
    connect(buttons_, &QDialogButtonBox::rejected, this, [this] { done(IDCANCEL); });
    help_ = buttons_->button(QDialogButtonBox::Help);
    help_->setObjectName(QString::number(IDHELP_BUTTON));
    help_->setEnabled(false);
    connect(help_, &QPushButton::clicked, this, &CPropertySheet::OnHelp);
    // Help follows the page now in front. Page set-up is tied to running_, so adding or switching
    // tabs between runs initialises nothing.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        help_->setEnabled(!PageHelpTopic(tabs_->widget(index)).empty());
        if (running_) InitPage(index);
    });
    // Every tab shows its whole title: the sheet is as wide as its tabs.
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons_);
}

CPropertySheet::~CPropertySheet() = default;

int CPropertySheet::AppendPage(QWidget* page) {
    if (!page) return -1;
    const int index = tabs_->addTab(page, page->windowTitle());
    // The first page added becomes the current tab, so the Help button has to match it at once.
    if (index == tabs_->currentIndex()) help_->setEnabled(!PageHelpTopic(page).empty());
    return index;
}

std::string PageHelpTopic(const QWidget* page) {
    return page ? page->property(kPageHelpTopicProperty).toString().toStdString() : std::string();
}

void CPropertySheet::OnHelp() {
    const std::string topic = PageHelpTopic(tabs_->currentWidget());
    if (topic.empty()) return;
    CQuillonApp* app = CQuillonApp::Instance();
    platform::showHelpTopic(this, app ? app->HelpFilePath() : std::string(), topic);
}

int CPropertySheet::PageCount() const { return tabs_->count(); }

QWidget* CPropertySheet::Page(int index) const { return tabs_->widget(index); }

void CPropertySheet::SetActivePage(int index) {
    if (index >= 0 && index < tabs_->count()) tabs_->setCurrentIndex(index);
}

int CPropertySheet::ActivePage() const { return tabs_->currentIndex(); }

// The insert both tests and marks: a page already in shown_ is skipped, so going back to a tab
// does not reload it over the user's edits. Marking comes before OnInitDialog, so a tab change
// made from within that call cannot set the same page up twice. Plain widgets are recorded too but
// get no call.
void CPropertySheet::InitPage(int index) {
    QWidget* page = tabs_->widget(index);
    if (!page || !shown_.insert(page).second) return;
    if (auto* p = qobject_cast<CPropertyPage*>(page)) p->OnInitDialog();
}

void CPropertySheet::setVisible(bool visible) {
    if (visible) DecorateButtons();
    QDialog::setVisible(visible);
}

void CPropertySheet::DecorateButtons() {
    if (decorated_) return;
    // Both DoModal and setVisible come here; the flag makes the icons load once in the sheet's
    // life.
    decorated_ = true;
    SetStandardButtonIcons(buttons_);
}

int CPropertySheet::DoModal() {
    // Pages appended since the last run count for the size, and so do the
    // buttons' icons.
    DecorateButtons();
    adjustSize();
    shown_.clear();
    // Set before the first InitPage, so that EndSheet and tab changes made by that page's set-up
    // already take effect.
    running_ = true;
    pendingEnd_ = 0;
    InitPage(tabs_->currentIndex());
    // If the first page's set-up called EndSheet, its code is used and the dialog never opens.
    // Zero means that no end was asked for. executing_ is true just around exec, which is how
    // EndSheet knows whether there is a loop to leave.
    const int ran = pendingEnd_ ? pendingEnd_ : platform::runDialog(name_, this, [this] {
        executing_ = true;
        const int code = exec();
        executing_ = false;
        return code;
    });
    running_ = false;
    pendingEnd_ = 0;
    // Closing the window by its frame ends with 0: that is a Cancel.
    const int result = ran == IDOK ? IDOK : IDCANCEL;
    // Pages the user never reached hold no loaded state, so they are told nothing; storing from
    // them could overwrite options with values they never read.
    for (int i = 0; i < tabs_->count(); ++i) {
        auto* page = qobject_cast<CPropertyPage*>(tabs_->widget(i));
        if (!page || !shown_.count(page)) continue;
        if (result == IDOK)
            page->OnOK();
        else
            page->OnReset();
    }
    shown_.clear();
    return result;
}

// Outside a run this does nothing. While exec runs it closes the dialog; before that, the code is
// kept for DoModal to pick up after the page's set-up returns.
void CPropertySheet::EndSheet(int code) {
    if (!running_) return;
    if (executing_)
        done(code);
    else
        pendingEnd_ = code;
}

// The page is made without a parent, so the caller owns it until it is appended to a sheet. The
// window title becomes the tab's text.
QWidget* MakePlaceholderPage(int dialogId, const char* title) {
    auto* page = new QWidget;
    page->setObjectName(QString::number(dialogId));
    page->setWindowTitle(QString::fromLatin1(title));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QString::fromLatin1(title), page));
    return page;
}

CGlobalSettingsSheet::CGlobalSettingsSheet(QWidget* parent, platform::Profile* profile)
    : CPropertySheet(kGlobalSettingsCaption, GLOBAL_SETTINGS_DIALOG, parent), profile_(profile) {
    AppendSettingsPage(new CAboutPage);
}

int CGlobalSettingsSheet::AppendSettingsPage(qlm::CSettingsPage* page) {
    // The profile goes in before the page is appended, so it is there by the page's first set-up.
    // A null page falls through to AppendPage, which returns -1.
    if (page) page->SetProfile(profile_);
    return AppendPage(page);
}

CAttributesSheet::CAttributesSheet(QWidget* parent)
    : CPropertySheet(kAttributesSheetCaption, ATTRIBUTES_SHEET_DIALOG, parent) {
    AppendPage(new CAttributesPage);
    AppendPage(new CMiscFlagsPage);
    AppendPage(new CRenderingPage);
}

// The indices follow the order in which the constructor appends the pages; changing that order
// makes the casts fail, and the pages then silently keep their old sources.
void CAttributesSheet::SetSources(const tPageSourcesFn& sources) {
    if (auto* p = dynamic_cast<CAttributesPage*>(Page(0))) p->sources = sources;
    if (auto* p = dynamic_cast<CMiscFlagsPage*>(Page(1))) p->sources = sources;
    if (auto* p = dynamic_cast<CRenderingPage*>(Page(2))) p->sources = sources;
}
