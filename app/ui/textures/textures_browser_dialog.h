// CTexturesBrowserDlg: the "Textures browser" dialog over
// CTexturesBrowserLogic, with its preview drawn from the texture's image.
#pragma once
#include <QImage>

#include "ui/dialogs/service_dialog.h"
#include "ui/textures/textures_browser_logic.h"

class CPluginManager;
class QCheckBox;
class QLabel;
class QListWidget;

// The name the dialog runs under in the prompt service.
constexpr const char* TEXTURES_BROWSER_DIALOG = "IDD_TEXTURES_BROWSER";

class CTexturesBrowserDlg : public qlm::CServiceDialog {
    Q_OBJECT
public:
    CTexturesBrowserDlg(const tDialogContext& context, const tTexturesBrowserSetup& setup);

    qlm::CTexturesBrowserLogic& Logic() { return logic_; }
    // The picture the preview shows now.
    const QImage& Preview() const { return preview_; }

    void OnAdd();
    void OnReplace();
    void OnDelete();
    void OnOK();
    void OnHelpButton();

private:
    void FillList();
    // The list's selection change: the logic's, then the info lines and the preview.
    void SelectionChanged(int row);
    void ShowInfo();
    void DrawPreview();
    void CheckChanged();

    qlm::CTexturesBrowserLogic logic_;
    std::string helpFile_;
    QLabel* previewLabel_;
    QListWidget* textureList_;
    QListWidget* infoList_;
    QCheckBox* actualSize_;
    QCheckBox* showTexture_;
    QCheckBox* showAlpha_;
    QImage preview_;
};

// What the browser works on in the running program: the engine's texture
// set and materials, and a file filter with the texture loaders of the
// plug-in manager's records.
tTexturesBrowserSetup ProgramTexturesBrowserSetup(CDirect3D* engine, CPluginManager* plugins);

// Runs the dialog through the prompt service; its end code.
int RunTexturesBrowser(const tDialogContext& context, const tTexturesBrowserSetup& setup);
