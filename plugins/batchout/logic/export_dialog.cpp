/*
 * Lets the user pick an export format, objects and a target folder, turns the controls into one
 * job and names the files that failed. Building the dialog preloads the export filters, and
 * destroying it releases them, so the export has to run while the dialog object still exists,
 * although its window is already closed by then. A change of format rebuilds the object list and
 * the mask, and the job is read back from those controls, not from a separate model.
 */
#include "batchout/logic/export_dialog.h"
#include "batchout/logic/name_mask.h"

#include <unistd.h>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdlib>
#include "dravel_ui/control_ids.h"
#include "dravel_ui/dialog_units.h"
#include "dravel_ui/path_dlg.h"
#include "dravel_ui/place_control.h"
#include "platform/prompt.h"

namespace batchout {

namespace {

// Each row keeps its object's index under this role, because the rows are sorted by name and a row
// number says nothing about the place in the object set.
constexpr int kEntryRole = Qt::UserRole + 1;

// With a null buffer and size 0 getcwd allocates the result, which has to be freed here. When it
// fails the folder is empty, and RunExport then stays in the folder it is in.
std::string CurrentFolder() {
    char* cwd = getcwd(nullptr, 0);
    std::string out = cwd ? cwd : "";
    std::free(cwd);
    return out;
}

}  // namespace

CExportDialog::CExportDialog(tProcParams* params, QWidget* parent)
    : CPluginDialog(parent, 101, kDialogName, kDialogBranch), params_(params) {
    setWindowTitle("Multiple files export:");
    setFixedSize(DialogUnits(147, 252));
    // In dialog units: the hint four lines high, the mask's label as wide
    // as its text; the object list takes what is left of its group.
    PlaceControl<QGroupBox>(this, 0, 4, 4, 139, 86)->setTitle("Select destination file format:");
    PlaceControl<QLabel>(this, 0, 10, 16, 30, 10)->setText("Format:");
    format_ = PlaceControl<QComboBox>(this, IDC_FORMAT, 42, 14, 96, 80);
    hint_ = PlaceControl<QLabel>(this, IDC_HINT, 10, 30, 128, 36);
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    hint_->setWordWrap(true);
    PlaceControl<QLabel>(this, 0, 10, 72, 72, 10)->setText("Object's name mask:");
    mask_ = PlaceControl<QLineEdit>(this, IDC_MASK, 84, 70, 54, 12);
    // setText cuts to this length too, so a filter's default mask is shortened like typed text.
    mask_->setMaxLength(static_cast<int>(kMaskLimit));
    PlaceControl<QGroupBox>(this, 0, 4, 94, 139, 110)->setTitle("Objects (nodes) for exporting:");
    objects_ = PlaceControl<QListWidget>(this, IDC_OBJECTS, 10, 106, 128, 76);
    objects_->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* all = PlaceButton(this, IDC_SELECT_ALL, "Select &all shown", 10, 186, 62);
    auto* clear = PlaceButton(this, IDC_CLEAR, "Clear selection", 76, 186, 62);
    PlaceControl<QLabel>(this, 0, 6, 212, 20, 10)->setText("Path:");
    path_ = PlaceControl<QLineEdit>(this, IDC_PATH, 26, 210, 98, 12);
    // The path is for display: the job takes folder_, and SetFolder keeps the two the same.
    path_->setEnabled(false);
    auto* browse = PlaceButton(this, IDC_BROWSE, "...", 126, 209, 16);
    auto* ok = PlaceButton(this, IDOK, "Go Export!", 4, 232, 44);
    auto* cancel = PlaceButton(this, IDCANCEL, "Cancel", 52, 232, 44);
    PlaceButton(this, 9, "Help", 100, 232, 43)->setEnabled(false);
    ok->setDefault(true);
    connect(all, &QPushButton::clicked, this, &CExportDialog::SelectAllShown);
    connect(clear, &QPushButton::clicked, this, &CExportDialog::ClearSelection);
    connect(browse, &QPushButton::clicked, this, &CExportDialog::Browse);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    SetFolder(CurrentFolder());
    plugins_ = GetPluginArray(params_ ? params_->systemRequest : nullptr);
    formats_ = CollectExportFormats(plugins_);
    for (size_t i = 0; i < formats_.size(); ++i)
        format_->addItem(QString::fromStdString(formats_[i].title), QVariant(static_cast<int>(i)));
    // Connected after the combo is filled, because the first addItem already makes row 0 current
    // and would run FormatChanged in the middle of filling. setCurrentIndex(0) then changes
    // nothing and sends no signal, so FormatChanged is called by hand as well.
    connect(format_, &QComboBox::currentIndexChanged, this, &CExportDialog::FormatChanged);
    format_->setCurrentIndex(formats_.empty() ? -1 : 0);
    FormatChanged(format_->currentIndex());
    Translate(params_ ? params_->systemRequest : nullptr);
}

CExportDialog::~CExportDialog() { ReleaseExportPlugins(plugins_); }

void CExportDialog::SetFolder(const std::string& folder) {
    folder_ = folder;
    path_->setText(QString::fromStdString(folder));
}

void CExportDialog::FormatChanged(int index) {
    objects_->clear();
    // An index of -1, as with no formats at all, leaves f null: no description, "N/A" as the mask,
    // and both the mask and the list disabled.
    const tExportFormat* f = (index >= 0 && size_t(index) < formats_.size()) ? &formats_[size_t(index)] : nullptr;
    hint_->setText(f && f->hint ? QString::fromStdString(*f->hint) : kNoDescription);
    const bool grouped = f && (f->flags & ME_GROUP_BY_MASK);
    mask_->setText(grouped ? QString::fromStdString(f->mask.value_or("")) : "N/A");
    mask_->setEnabled(grouped);
    const bool listed = f && (f->flags & (ME_USE_SELECTION | ME_PER_ROOT));
    objects_->setEnabled(listed);
    if (!listed) return;
    // params_ needs no check here: formats are collected through its systemRequest, so having a
    // format implies that params_ is set.
    for (const tListEntry& e : ListObjects(f->flags, params_->objectSet, params_->systemRequest)) {
        // Passing objects_ puts the item into the list at once, which setSelected below needs: an
        // item outside a list ignores it.
        auto* item = new QListWidgetItem(QString::fromStdString(e.name), objects_);
        item->setData(kEntryRole, e.objectIndex);
        item->setSelected(e.chosen);
    }
}

void CExportDialog::SelectAllShown() { objects_->selectAll(); }
void CExportDialog::ClearSelection() { objects_->clearSelection(); }

void CExportDialog::Browse() {
    CPathDlg dialog(this, "Select target folder", folder_.c_str());
    if (dialog.DoModal() == IDOK) SetFolder(dialog.GetPath());
}

tExportJob CExportDialog::Job() const {
    tExportJob job;
    const int index = format_->currentIndex();
    // Without a format the job keeps its null plugin, by which GoExport knows that there is
    // nothing to run.
    if (index < 0 || size_t(index) >= formats_.size()) return job;
    job.format = formats_[size_t(index)];
    job.plugin = plugins_.At(job.format.pluginIndex);
    job.folder = folder_;
    // Holds "N/A" for a format without grouping; RunExport reads the mask only with
    // ME_GROUP_BY_MASK.
    job.mask = mask_->text().toStdString();
    for (int i = 0; i < objects_->count(); ++i) {
        const QListWidgetItem* item = objects_->item(i);
        job.entries.push_back({item->text().toStdString(), item->data(kEntryRole).toInt(), item->isSelected()});
    }
    return job;
}

tExportReport CExportDialog::GoExport() {
    const tExportJob job = Job();
    if (!job.plugin) return {};
    return RunExport(params_, job);
}

// The result is 0 whether the export ran, was cancelled or had failures; those in the report reach
// the user through the box.
DWORD RunExportCommand(tProcParams* params) {
    if (!params || !params->objectSet) return 0;
    CExportDialog dialog(params, qobject_cast<QWidget*>(platform::mainWindow()));
    if (dialog.DoModal() != IDOK) return 0;
    const tExportReport report = dialog.GoExport();
    if (!report.failed.empty()) {
        std::string text = "These files could not be written:";
        for (const std::string& f : report.failed) text += "\n" + f;
        platform::messageBox(&dialog, text.c_str(), "Multiple files export:", MB_OK | MB_ICONEXCLAMATION);
    }
    return 0;
}

}  // namespace batchout
