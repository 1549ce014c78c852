/*
 * Builds the .geo export dialog in code and runs the whole export from its Export button. The
 * constructor creates the controls and fills in the defaults; a click leads through OnExport to
 * Export, which takes a snapshot of the controls with Options, picks the objects, builds the model
 * in memory and then replaces the file. Each step can end the export early, and the file on disk
 * is not touched before the last one. The scene, engine, path and owner window come from the call
 * arguments kept in args_.
 */
#include "midtown/export_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dravel/atomic_file.h"
#include "dravel_ui/control_ids.h"
#include "filtercommon/message.h"
#include "midtown/geo_writer.h"
#include "platform/prompt.h"

namespace midtown {
namespace {

// The parent widget owns the new box, so the dialog keeps plain pointers and deletes nothing. An
// ampersand in the text marks the shortcut letter.
QCheckBox* AddCheck(QWidget* parent, QLayout* layout, int id, const char* text, bool checked = false) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    SetControlId(box, id);
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
}

// A check box that enables its edit field while it is checked.
QLineEdit* AddSwitchedEdit(QWidget* parent, QLayout* layout, QCheckBox* check, int id, const char* text) {
    auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
    SetControlId(edit, id);
    // The toggled signal comes only when the state changes, so the starting state has to be copied
    // by hand; otherwise a field beside an unchecked box would start enabled.
    edit->setEnabled(check->isChecked());
    QObject::connect(check, &QCheckBox::toggled, edit, &QWidget::setEnabled);
    layout->addWidget(edit);
    return edit;
}

// A scoped wait cursor.
struct WaitCursor {
    WaitCursor() { platform::beginWaitCursor(); }
    ~WaitCursor() { platform::endWaitCursor(); }
};

}  // namespace

// The controls are made before Translate is called, and the members that Options reads are all set
// here.
CGeoExportDlg::CGeoExportDlg(const filterkit::Call& args)
    : CPluginDialog(args.frame, IDD_GEO_EXPORT, GEO_EXPORT_DIALOG, GEO_EXPORT_BRANCH), args_(args) {
    setWindowTitle(QStringLiteral("Export GEO settings"));
    auto* layout = new QVBoxLayout(this);
    auto* geometry = new QGroupBox(QStringLiteral("Geometry Export settings:"), this);
    auto* g = new QVBoxLayout(geometry);
    dashboard_ = AddCheck(geometry, g, IDC_DASHBOARD, "Export as &Dashboard");
    traffic_ = AddCheck(geometry, g, IDC_TRAFFIC, "Export as &Ambient traffic");
    trailer_ = AddCheck(geometry, g, IDC_TRAILER, "Export as &Trailer");
    cop_ = AddCheck(geometry, g, IDC_COP, "Export as &Cop");
    track_ = AddCheck(geometry, g, IDC_TRACK, "Export as T&rack");
    rebuild_ = AddCheck(geometry, g, IDC_REBUILD, "Rebuild objects &Hierarchy");
    layout->addWidget(geometry);

    auto* textures = new QGroupBox(QStringLiteral("Materials and textures:"), this);
    auto* t = new QVBoxLayout(textures);
    forcePath_ = AddCheck(textures, t, IDC_FORCE_PATH, "Force Path");
    path_ = AddSwitchedEdit(textures, t, forcePath_, IDC_PATH, "");
    forceMatte_ = AddCheck(textures, t, IDC_FORCE_MATTE, "Force texture for Matte faces");
    matte_ = AddSwitchedEdit(textures, t, forceMatte_, IDC_MATTE, "");
    forceExtension_ = AddCheck(textures, t, IDC_FORCE_EXTENSION, "Force texture extension");
    extension_ = AddSwitchedEdit(textures, t, forceExtension_, IDC_EXTENSION, "");
    extension_->setMaxLength(3);
    layout->addWidget(textures);

    auto* custom = new QGroupBox(QStringLiteral("Custom parameters:"), this);
    auto* c = new QVBoxLayout(custom);
    comma_ = AddCheck(custom, c, IDC_COMMA, "Comma (,) instead dot (.) in values");
    layout->addWidget(custom);

    auto* buttons = new QHBoxLayout;
    auto* exportButton = new QPushButton(QStringLiteral("Export"), this);
    SetControlId(exportButton, IDOK);
    exportButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, IDCANCEL);
    buttons->addWidget(exportButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(exportButton, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    // The defaults are set after Translate, so whatever it does to the controls cannot replace
    // them.
    Translate(args_.request);
    rebuild_->setChecked(true);
    path_->setText(QString::fromUtf8(GEO_DEFAULT_TEXTURE_FOLDER));
    extension_->setText(QStringLiteral("TIF"));
    matte_->setText(QStringLiteral("color.bmp"));
}

// The three texts are copied even while their boxes are unchecked and their fields disabled; the
// force flags beside them tell whether a text counts.
ExportOptions CGeoExportDlg::Options() const {
    ExportOptions o;
    o.mode.dashboard = dashboard_->isChecked();
    o.mode.traffic = traffic_->isChecked();
    o.mode.trailer = trailer_->isChecked();
    o.mode.cop = cop_->isChecked();
    o.mode.track = track_->isChecked();
    o.mode.rebuild = rebuild_->isChecked();
    o.forcePath = forcePath_->isChecked();
    o.folder = path_->text().toStdString();
    o.forceMatte = forceMatte_->isChecked();
    o.matte = matte_->text().toStdString();
    o.forceExtension = forceExtension_->isChecked();
    o.extension = extension_->text().toStdString();
    (void)comma_->isChecked();  // read; numbers are always written with a dot
    return o;
}

// A refused or failed export closes the dialog too, so another try means opening it again.
// ExportThroughTheDialog ignores the result and returns true in both cases.
void CGeoExportDlg::OnExport() { done(Export() ? IDOK : IDCANCEL); }

bool CGeoExportDlg::Export() {
    // Without a scene or an engine the export ends with no message.
    if (!args_.objects || !args_.engine) return false;
    // The cursor is restored on every return below, and it stays in force while a message box is
    // open.
    WaitCursor wait;
    const ExportOptions options = Options();
    const ExportSelection selection = PickObjects(*args_.objects, options.mode);
    // An empty text means there is nothing to ask about; the question is put only for a text that
    // is not empty, and every answer but Yes ends the export.
    const std::string missing = MissingText(selection, options.mode);
    if (!missing.empty() &&
        platform::messageBox(args_.frame, missing.c_str(), "Exporting...", MB_ICONQUESTION | MB_YESNO) != IDYES)
        return false;
    geo::GeoFile file;
    std::string error;
    // The model is built completely in memory first, so a failure here leaves an existing file as
    // it was.
    if (!BuildGeoFile(*args_.objects, *args_.engine, selection, options, file, error)) {
        filterkit::ShowFilterMessage(args_.frame, "Can not write the file", error.c_str(), MB_ICONEXCLAMATION);
        return false;
    }
    // The old file stays whole until the new one is completely on disk.
    geo::GeoBytes bytes;
    geo::WriteGeoBytes(file, args_.path, bytes);
    if (!WriteFileAtomically(args_.path, std::span<const uint8_t>(bytes.data(), bytes.size()), error)) {
        filterkit::ShowFilterMessage(args_.frame, "Error rewriting file", "Invalid Attributes or file already open",
                                     MB_ICONQUESTION);
        return false;
    }
    return true;
}

}  // namespace midtown
