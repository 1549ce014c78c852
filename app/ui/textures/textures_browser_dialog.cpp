/*
 * Shows the textures browser's widgets and passes the user's actions to logic_, which holds the
 * selection, the display flags and the preview geometry. Each action changes the logic first, then
 * the dialog redraws from it: FillList for the names, ShowInfo for the details and DrawPreview for
 * the picture. Signals are blocked whenever the widgets are filled from the logic, so those
 * updates do not come back as user actions. The functions at the end gather the program's data for
 * the dialog and run it.
 */
#include "ui/textures/textures_browser_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/plugins/plugin_manager.h"
#include "fennick/direct3d.h"
#include "platform/help.h"
#include "platform/prompt.h"
#include "sdk/plugin.h"
#include "ui/dialogs/dialog_units.h"
#include "ui/textures/texture_preview.h"

using qlm::CServiceDialog;

namespace {

// The preview area of the dialog, in pixels of the standard font.
constexpr int kPreviewWidth = 196;
constexpr int kPreviewHeight = 212;

}  // namespace

CTexturesBrowserDlg::CTexturesBrowserDlg(const tDialogContext& context, const tTexturesBrowserSetup& setup)
    : CServiceDialog(context, IDD_TEXTURES_BROWSER, kTexturesBrowserBranch, kTexturesBrowserPopups),
      logic_([&] {
          tTexturesBrowserSetup s = setup;
          s.owner = this;
          return s;
      }()),
      helpFile_(context.helpFile) {
    setWindowTitle(QString::fromLatin1(kTexturesBrowserTitle));
    auto* grid = new QGridLayout(this);
    previewLabel_ = new QLabel(this);
    SetId(previewLabel_, IDC_TEXTURE_PREVIEW);
    const QSize previewSize = ScaleDialogSize(QSize(kPreviewWidth, kPreviewHeight), DialogFontScale(font()));
    previewLabel_->setFixedSize(previewSize);
    // The preview spans all eight rows of column 0. The lists share column 1, and the check boxes
    // and buttons take rows 0 to 7 of column 2.
    grid->addWidget(previewLabel_, 0, 0, 8, 1);

    auto label = [this](const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        SetId(l, IDC_STATIC_TEXT);
        return l;
    };
    grid->addWidget(label("Loaded Textures:"), 0, 1);
    textureList_ = new QListWidget(this);
    SetId(textureList_, IDC_TEXTURE_LIST);
    grid->addWidget(textureList_, 1, 1, 3, 1);
    grid->addWidget(label("Texture Info:"), 4, 1);
    infoList_ = new QListWidget(this);
    SetId(infoList_, IDC_TEXTURE_INFO);
    grid->addWidget(infoList_, 5, 1, 3, 1);

    auto check = [this, grid](int id, const char* text, int row) {
        auto* box = new QCheckBox(QString::fromLatin1(text), this);
        SetId(box, id);
        grid->addWidget(box, row, 2);
        return box;
    };
    actualSize_ = check(IDC_ORIGINAL_DIMENSION, "Original dimension", 0);
    showTexture_ = check(IDC_SHOW_TEXTURE, "Show Texture", 1);
    showAlpha_ = check(IDC_SHOW_ALPHA, "Show Alpha", 2);
    auto button = [this, grid](int id, const char* text, int row) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        SetId(b, id);
        // Dialog buttons are auto-default otherwise, and Enter would then press whichever one has
        // the focus; this way it goes to OK.
        b->setAutoDefault(false);
        grid->addWidget(b, row, 2);
        return b;
    };
    QPushButton* add = button(IDC_ADD_TEXTURE, "Add...", 3);
    QPushButton* remove = button(IDC_DELETE_TEXTURE, "Delete", 4);
    QPushButton* replace = button(IDC_REPLACE_TEXTURE, "Replace texture...", 5);
    QPushButton* help = button(IDC_TEXTURE_HELP, "Help", 6);
    QPushButton* ok = button(IDOK, "OK", 7);
    ok->setDefault(true);
    connect(add, &QPushButton::clicked, this, &CTexturesBrowserDlg::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CTexturesBrowserDlg::OnDelete);
    connect(replace, &QPushButton::clicked, this, &CTexturesBrowserDlg::OnReplace);
    connect(help, &QPushButton::clicked, this, &CTexturesBrowserDlg::OnHelpButton);
    connect(ok, &QPushButton::clicked, this, &CTexturesBrowserDlg::OnOK);
    connect(textureList_, &QListWidget::currentRowChanged, this, &CTexturesBrowserDlg::SelectionChanged);
    for (QCheckBox* box : {actualSize_, showTexture_, showAlpha_})
        connect(box, &QCheckBox::toggled, this, &CTexturesBrowserDlg::CheckChanged);

    // The caller's caption is set after the translation so that it replaces the translated
    // standard title.
    Translate();
    if (setup.caption) setWindowTitle(ToQString(setup.caption));
    // The logic works in the label's own coordinates and scaled size, so the picture made in
    // DrawPreview fits the label.
    logic_.SetPreviewRect(RECT{0, 0, previewSize.width(), previewSize.height()});
    logic_.Init();
    FillList();
    ShowInfo();
    {
        // Without the blockers, checking the first box would run CheckChanged, which copies all
        // three boxes into the logic. The flags for the other two would be overwritten with their
        // unchecked state before they were read here.
        const QSignalBlocker b1(actualSize_), b2(showTexture_), b3(showAlpha_);
        actualSize_->setChecked(logic_.actualSize);
        showTexture_->setChecked(logic_.showTexture);
        showAlpha_->setChecked(logic_.showAlpha);
    }
    DrawPreview();
}

// Clearing and refilling moves the current row, which would call SelectionChanged and change the
// logic's selection halfway through. As the signal is blocked, callers must refresh the info lines
// and the preview themselves.
void CTexturesBrowserDlg::FillList() {
    const QSignalBlocker block(textureList_);
    textureList_->clear();
    for (const std::string& name : logic_.Names()) textureList_->addItem(ToQString(name));
    // The row comes from the logic, which may have moved its selection after an add, replace or
    // delete.
    textureList_->setCurrentRow(logic_.ListSelection());
}

void CTexturesBrowserDlg::SelectionChanged(int row) {
    // The logic must take the new row first, as both refreshes below read its current texture.
    logic_.Select(row);
    ShowInfo();
    DrawPreview();
}

void CTexturesBrowserDlg::ShowInfo() {
    infoList_->clear();
    for (const std::string& line : logic_.Info()) infoList_->addItem(ToQString(line));
}

void CTexturesBrowserDlg::DrawPreview() {
    const RECT area = logic_.PreviewRect();
    const tTextureImage* image = nullptr;
    // With no current texture or no texture set the image stays null, and the preview shows the
    // plain background.
    if (auto* set = logic_.Current() >= 0 ? logic_.TextureSet() : nullptr) image = set->GetImage(logic_.Current());
    preview_ = TexturePreviewImage(image, area.right - area.left, area.bottom - area.top, logic_.PreviewMode(),
                                   logic_.Placement(), kTexturePreviewBackground);
    previewLabel_->setPixmap(QPixmap::fromImage(preview_));
}

// All three flags are copied whichever box was toggled. They affect the picture alone, so the
// lists are left as they are.
void CTexturesBrowserDlg::CheckChanged() {
    logic_.actualSize = actualSize_->isChecked();
    logic_.showTexture = showTexture_->isChecked();
    logic_.showAlpha = showAlpha_->isChecked();
    DrawPreview();
}

void CTexturesBrowserDlg::OnAdd() {
    // A false result leaves the lists and the preview untouched. After a success the list is
    // rebuilt before the info and the preview, as in OnReplace.
    if (!logic_.OnAdd()) return;
    FillList();
    ShowInfo();
    DrawPreview();
}

void CTexturesBrowserDlg::OnReplace() {
    if (!logic_.OnReplace()) return;
    FillList();
    ShowInfo();
    DrawPreview();
}

void CTexturesBrowserDlg::OnDelete() {
    // Delete reports no result, so the widgets are refreshed every time, even if nothing was
    // removed.
    logic_.OnDelete();
    FillList();
    ShowInfo();
    DrawPreview();
}

void CTexturesBrowserDlg::OnOK() {
    // The logic finishes its work while the dialog is still running; done then ends exec with
    // IDOK.
    logic_.OnOK();
    done(IDOK);
}

void CTexturesBrowserDlg::OnHelpButton() { platform::showHelpTopic(this, helpFile_, kTexturesBrowserTopic); }

tTexturesBrowserSetup ProgramTexturesBrowserSetup(CDirect3D* engine, CPluginManager* plugins) {
    tTexturesBrowserSetup setup;
    setup.engine = engine;
    // The setup points into the engine's own materials, so the engine must outlive any dialog
    // using it. Without an engine these two members keep their defaults.
    if (engine) {
        setup.textureSet = &engine->materials.textures;
        setup.materials = &engine->materials;
    }
    std::vector<std::string> extensions;
    if (plugins)
        for (int i = 0; i < plugins->Count(); ++i) {
            const sPlugin* p = plugins->Plugin(i);
            // An extension string is taken only from a plug-in that both declares texture support
            // and supplies one. Without a manager the list is empty, and the filter is still
            // built.
            if (p && (p->supports & SUP_TEXTURES) && p->textureExtensions)
                extensions.emplace_back(p->textureExtensions);
        }
    setup.fileFilter = TextureFileFilter(extensions);
    return setup;
}

// The dialog lives on this function's stack and the callback refers to it, so the callback must
// not be kept beyond this call. The result is whatever the prompt service returns, normally the
// code from exec.
int RunTexturesBrowser(const tDialogContext& context, const tTexturesBrowserSetup& setup) {
    CTexturesBrowserDlg dialog(context, setup);
    return platform::runDialog(TEXTURES_BROWSER_DIALOG, &dialog, [&dialog] { return dialog.exec(); });
}
