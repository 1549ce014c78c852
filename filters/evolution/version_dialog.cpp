/*
 * Lets the user pick one of two dialects in a small modal dialog. AskSmfVersion owns the answer
 * and lends it to the dialog by reference; a button press overwrites it, so the result of DoModal
 * is not needed.
 */
#include "evolution/version_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "dravel_ui/control_ids.h"
#include "dravel_ui/dialog_units.h"
#include "dravel_ui/plugin_dialog.h"

namespace evolution {
namespace {

class CSmfVersionDlg : public CPluginDialog {
public:
    CSmfVersionDlg(QWidget* parent, tSystemRequest request, smf::Dialect& version)
        : CPluginDialog(parent, IDD_SMF_VERSION, SMF_VERSION_DIALOG, SMF_VERSION_BRANCH), version_(version) {
        setWindowTitle(QStringLiteral("Choose version:"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(DialogUnitsX(1), DialogUnitsY(1), DialogUnitsX(1), DialogUnitsY(1));
        layout->setSpacing(DialogUnitsX(1));
        AddButton(layout, IDC_EVO1, "EVO1", smf::kEvo1);
        AddButton(layout, IDC_EVO2, "EVO2", smf::kEvo2);
        // Two buttons of 36 units, the gap between them and the two side margins fill the width:
        // 36 + 36 + 1 + 2 = 75.
        resize(DialogUnits(75, 15));
        Translate(request);
    }

private:
    void AddButton(QHBoxLayout* layout, int id, const char* text, smf::Dialect value) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        SetControlId(button, id);
        button->setFixedSize(DialogUnits(36, 12));
        layout->addWidget(button);
        // `value` is captured by copy because the parameter is gone by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, value] {
            version_ = value;
            done(IDOK);
        });
    }

    // The caller's variable; it must outlive the dialog.
    smf::Dialect& version_;
};

}  // namespace

smf::Dialect AskSmfVersion(QWidget* parent, tSystemRequest request) {
    smf::Dialect version = smf::kEvo1;
    CSmfVersionDlg dialog(parent, request, version);
    dialog.DoModal();
    return version;
}

}  // namespace evolution
