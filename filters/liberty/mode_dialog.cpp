/*
 * Asks the user for one of two game modes with a dialog of two buttons and hands the choice back
 * as a stream mode. A click stores its button's value in the dialog and closes it with IDOK;
 * AskExportMode then turns that value into the enum, and leaves the caller's mode alone on any
 * other result.
 */
#include "liberty/mode_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

#include "dravel_ui/plugin_dialog.h"

namespace liberty {
namespace {

constexpr int kGta3 = 1, kViceCity = 2;

class CExportModeDlg : public CPluginDialog {
public:
    explicit CExportModeDlg(QWidget* parent)
        : CPluginDialog(parent, IDD_EXPORT_MODE, EXPORT_MODE_DIALOG, EXPORT_MODE_BRANCH) {
        setWindowTitle(QStringLiteral("Export mode:"));
        auto* layout = new QHBoxLayout(this);
        AddButton(layout, QStringLiteral("GTA3"), IDC_MODE_GTA3, kGta3)->setDefault(true);
        AddButton(layout, QStringLiteral("Vice City"), IDC_MODE_VICE_CITY, kViceCity);
    }
    int mode = kGta3;

private:
    QPushButton* AddButton(QHBoxLayout* layout, const QString& text, int id, int value) {
        auto* button = new QPushButton(text, this);
        SetId(button, id);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, value] {
            mode = value;
            done(IDOK);
        });
        return button;
    }
};

}  // namespace

bool AskExportMode(QWidget* parent, tSystemRequest request, rwstream::Mode& mode) {
    // Widgets need a QApplication; a bare core application, or none, fails this cast.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    CExportModeDlg dialog(parent);
    dialog.Translate(request);
    if (dialog.DoModal() != IDOK) return false;
    mode = dialog.mode == kViceCity ? rwstream::Mode::ViceCity : rwstream::Mode::Gta3;
    return true;
}

}  // namespace liberty
