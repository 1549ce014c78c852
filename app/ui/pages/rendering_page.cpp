/*
 * Shows CRenderingLogic in combo boxes and hosts the descriptors' settings windows in one frame.
 * OnInitDialog runs the logic's Setup, fills the lists and creates the windows; after that a
 * user's choice goes to the logic first, and ShowChoice then brings the widgets in line with the
 * result. The filling_ flag and signal blockers keep the page's own updates from coming back as
 * choices. OK and Cancel both release the settings windows.
 */
#include "ui/pages/rendering_page.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "dravel/state.h"
#include "sdk/levels.h"
#include "ui/dialogs/qt_translation.h"
#include "ui/dialogs/service_dialog.h"

using qlm::CRenderingLogic;

namespace {

void DestroySettingsWindow(QWidget* window) { delete window; }

}  // namespace

CRenderingPage::CRenderingPage() : CPropertyPage(IDD_RENDERING_PAGE, "Rendering") {
    auto* layout = new QGridLayout(this);
    propertyLabel_ = new QLabel(QStringLiteral("Property:"), this);
    propertyLabel_->setObjectName(QString::number(IDC_RENDER_PROPERTY_LABEL));
    layout->addWidget(propertyLabel_, 0, 0);
    property_ = new QComboBox(this);
    property_->setObjectName(QString::number(IDC_RENDER_PROPERTY));
    layout->addWidget(property_, 0, 1);
    methodLabel_ = new QLabel(QStringLiteral("Use Method:"), this);
    methodLabel_->setObjectName(QString::number(IDC_RENDER_METHOD_LABEL));
    layout->addWidget(methodLabel_, 1, 0);
    // The six method lists lie in the same grid cell; ShowChoice makes at most one of them
    // visible.
    for (int p = 0; p < kRenderPropertyCount; ++p) {
        auto* list = new QComboBox(this);
        list->setObjectName(QString::number(kRenderMethodIds[size_t(p)]));
        layout->addWidget(list, 1, 1);
        methods_[size_t(p)] = list;
        connect(list, &QComboBox::currentIndexChanged, this, [this, p](int index) { MethodChanged(p, index); });
    }
    frame_ = new QFrame(this);
    frame_->setObjectName(QString::number(IDC_RENDER_SETTINGS_FRAME));
    frameLayout_ = new QVBoxLayout(frame_);
    frameLayout_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_, 2, 0, 1, 2);
    layout->setRowStretch(2, 1);
    connect(property_, &QComboBox::currentIndexChanged, this, &CRenderingPage::PropertyChanged);
}

void CRenderingPage::OnInitDialog() {
    const tPageSources s = sources ? sources() : tPageSources{};
    // Clearing a combo box or adding its first item changes the current index and emits the
    // signal, which would otherwise reach the logic as a user's choice and alter objects.
    filling_ = true;
    logic_.Setup(s.objects, s.level, (s.mode & MODE_PROGRAMMING) != 0, s.plugins);
    property_->clear();
    for (auto* list : methods_) list->clear();
    for (const tRenderingItem& item : logic_.Properties()) property_->addItem(ToQString(item.text));
    filling_ = false;
    if (logic_.Inert()) {
        property_->setCurrentIndex(0);
        for (auto* list : methods_) list->hide();
        methodLabel_->hide();
        return;
    }
    // Needs the descriptors that Setup listed, and must come before ShowChoice, which shows or
    // hides the windows made here.
    CreateSettingsWindows(s.language);
    filling_ = true;
    if (logic_.Expert()) {
        for (int p = 0; p < kRenderPropertyCount; ++p)
            for (const tRenderingItem& item : logic_.Methods(p)) methods_[size_t(p)]->addItem(ToQString(item.text));
        methodLabel_->show();
        propertyLabel_->setText(QStringLiteral("Property:"));
    } else {
        for (auto* list : methods_) list->hide();
        methodLabel_->hide();
        propertyLabel_->setText(QString::fromLatin1(kRenderModelLabel));
    }
    filling_ = false;
    TranslateWidget(s.language, this, kRenderingBranch);
    ShowChoice();
}

void CRenderingPage::CreateSettingsWindows(CLanguageTable* language) {
    for (qlmDescriptorBase* d : logic_.Descriptors()) {
        // A descriptor that still has a window keeps it; one without a creator simply has no
        // settings to show.
        if (!d || d->settings || !d->createSettings) continue;
        // The parent travels in the file slot, the identity in intArg.
        tProcParams params = CurrentState.params;
        // params is a local copy, so these changes do not reach CurrentState.
        params.file = reinterpret_cast<CFile*>(frame_);
        params.intArg = static_cast<int>(CRenderingLogic::Identity(*d));
        params.pluginInstance = d->module;
        QWidget* window = d->createSettings(&params);
        if (!window) continue;
        // Puts the window under the frame whatever parent the creator gave it. It stays hidden
        // until ShowChoice finds its descriptor to be the chosen one.
        window->setParent(frame_);
        window->hide();
        frameLayout_->addWidget(window);
        d->settings = window;
        // Stored beside the window so that the descriptor carries the matching way to delete it.
        d->destroySettings = &DestroySettingsWindow;
        TranslateWidget(language, window, std::string(kRenderingBranch) + "\\" + (d->name ? d->name : ""));
    }
}

void CRenderingPage::ShowChoice() {
    // Without the blocker setCurrentIndex would emit the signal, and PropertyChanged would apply
    // the choice to the objects again.
    const QSignalBlocker block(property_);
    property_->setCurrentIndex(logic_.PropertySelection());
    if (logic_.Expert()) {
        const int shown = logic_.PropertySelection();
        for (int p = 0; p < kRenderPropertyCount; ++p) {
            QComboBox* list = methods_[size_t(p)];
            const QSignalBlocker blockList(list);
            list->setVisible(p == shown);
            // A selection of -1 leaves the list blank, as for a property whose objects use
            // different methods.
            list->setCurrentIndex(logic_.MethodSelection(p));
            list->setEnabled(logic_.MethodEnabled(p));
        }
    }
    // With no settings shown this is null, equals no listed descriptor, and so hides every window.
    const qlmDescriptorBase* wanted = logic_.ShownSettings();
    for (qlmDescriptorBase* d : logic_.Descriptors())
        if (d && d->settings) d->settings->setVisible(d == wanted);
}

void CRenderingPage::PropertyChanged(int index) {
    if (filling_ || logic_.Inert()) return;
    logic_.ChooseProperty(index);
    // Needed after each choice because the logic may also have selected a method, disabled a list
    // or changed the settings to show.
    ShowChoice();
}

void CRenderingPage::MethodChanged(int property, int index) {
    if (filling_ || logic_.Inert()) return;
    logic_.ChooseMethod(property, index);
    ShowChoice();
}

// The objects were changed as each choice was made, so nothing is left to apply here.
void CRenderingPage::OnOK() { logic_.ReleaseDialogs(); }

void CRenderingPage::OnReset() { logic_.ReleaseDialogs(); }
