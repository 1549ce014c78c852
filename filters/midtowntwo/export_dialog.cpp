/*
 * Builds the export options dialog in code and keeps its controls consistent while the user edits
 * them. The constructor creates and connects the controls, then sets the starting state through
 * the same handlers that clicks use. Changes to the paintjob list end in Refresh, and OnExport
 * copies the suffixes into the public fields before it closes the dialog, so the caller reads them
 * after DoModal has returned IDOK.
 */
#include "midtowntwo/export_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dravel_ui/control_ids.h"

namespace midtowntwo {
namespace {

// Returns the control with its own type, so that creating, numbering and placing it fit in one
// assignment.
template <class T>
T* Add(T* control, QLayout* layout, int id) {
    SetControlId(control, id);
    layout->addWidget(control);
    return control;
}

}  // namespace

CPkgExportDlg::CPkgExportDlg(QWidget* parent, tSystemRequest request)
    : CPluginDialog(parent, IDD_PKG_EXPORT, PKG_EXPORT_DIALOG, PKG_EXPORT_BRANCH) {
    setWindowTitle(QStringLiteral("Exporting properties"));
    auto* layout = new QVBoxLayout(this);
    auto* types = new QGroupBox(QStringLiteral("Type of exporting:"), this);
    auto* t = new QVBoxLayout(types);
    standard_ = Add(new QRadioButton(QStringLiteral("&Standard vehicle"), types), t, IDC_STANDARD);
    dashboard_ = Add(new QRadioButton(QStringLiteral("&Dashboard"), types), t, IDC_DASHBOARD);
    trailer_ = Add(new QRadioButton(QStringLiteral("&Trailer"), types), t, IDC_TRAILER);
    // With auto-exclusion Qt would not let the checked button be unchecked from code. OnType sets
    // all three instead, which also restores a button that a second click has switched off.
    for (QRadioButton* b : {standard_, dashboard_, trailer_}) b->setAutoExclusive(false);
    layout->addWidget(types);

    auto* textures = new QGroupBox(QStringLiteral("Textures:"), this);
    auto* x = new QVBoxLayout(textures);
    paintjobs_ = Add(new QCheckBox(QStringLiteral("&Multiple colors (paintjobs)"), textures), x, IDC_PAINTJOBS);
    x->addWidget(new QLabel(QStringLiteral("Replace suffix:"), textures));
    replace_ = Add(new QLineEdit(QStringLiteral("_white"), textures), x, IDC_REPLACE);
    x->addWidget(new QLabel(QStringLiteral("...with suffix:"), textures));
    with_ = Add(new QLineEdit(QStringLiteral("_blue"), textures), x, IDC_WITH);
    add_ = Add(new QPushButton(QStringLiteral("&Add to List"), textures), x, IDC_ADD);
    remove_ = Add(new QPushButton(QStringLiteral("&Remove"), textures), x, IDC_REMOVE);
    list_ = Add(new QListWidget(textures), x, IDC_SUFFIXES);
    list_->addItem(QStringLiteral("_blue"));
    layout->addWidget(textures);

    auto* buttons = new QHBoxLayout;
    auto* exportButton = new QPushButton(QStringLiteral("&Export"), this);
    SetControlId(exportButton, IDOK);
    exportButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, IDCANCEL);
    buttons->addWidget(exportButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // clicked() is not emitted by setChecked(), so OnType can set the buttons without calling
    // itself again.
    connect(standard_, &QRadioButton::clicked, this, [this] { OnType(VehicleType::Standard); });
    connect(dashboard_, &QRadioButton::clicked, this, [this] { OnType(VehicleType::Dashboard); });
    connect(trailer_, &QRadioButton::clicked, this, [this] { OnType(VehicleType::Trailer); });
    connect(paintjobs_, &QCheckBox::clicked, this, [this] { OnPaintjobs(); });
    connect(add_, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove_, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this] { Refresh(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    Translate(request);
    OnType(VehicleType::Standard);
    paintjobs_->setChecked(false);
    // Called by hand because setChecked() above does not emit clicked().
    OnPaintjobs();
}

void CPkgExportDlg::OnType(VehicleType chosen) {
    type = chosen;
    standard_->setChecked(chosen == VehicleType::Standard);
    dashboard_->setChecked(chosen == VehicleType::Dashboard);
    trailer_->setChecked(chosen == VehicleType::Trailer);
}

void CPkgExportDlg::OnPaintjobs() {
    const bool on = paintjobs_->isChecked();
    // This enables Remove even for an empty list; Refresh must follow to correct that.
    for (QWidget* w : std::initializer_list<QWidget*>{replace_, with_, add_, remove_, list_}) w->setEnabled(on);
    Refresh();
}

void CPkgExportDlg::OnAdd() {
    const QString text = with_->text();
    // A full list or an exact duplicate adds nothing; "_Blue" and "_blue" count as different.
    if (list_->count() < MAX_PAINTJOBS && list_->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        list_->addItem(text);
    Refresh();
}

void CPkgExportDlg::OnRemove() {
    // takeItem() hands over ownership, hence the delete; with no current row it gives null, and
    // deleting that does nothing.
    delete list_->takeItem(list_->currentRow());
    Refresh();
}

void CPkgExportDlg::Refresh() {
    remove_->setEnabled(paintjobs_->isChecked() && list_->count() > 0);
    if (list_->count() > 0 && list_->currentRow() < 0) {
        list_->setCurrentRow(0);  // comes back here through the selection change
        return;
    }
    // The field follows the selection, also after OnAdd: with "_blue" selected, adding "_red"
    // lists it and puts "_blue" back in the field.
    if (QListWidgetItem* item = list_->currentItem()) with_->setText(item->text());
}

void CPkgExportDlg::OnExport() {
    // An unticked box leaves the result empty even though the list still holds its entries.
    paintjobs.clear();
    if (paintjobs_->isChecked())
        for (int i = 0; i < list_->count(); ++i) paintjobs.push_back(list_->item(i)->text().toStdString());
    replaceSuffix = replace_->text().toStdString();
    // Comes last because it ends the dialog, and the caller then reads the fields.
    done(IDOK);
}

}  // namespace midtowntwo
