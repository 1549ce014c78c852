/*
 * Runs a .geo import from an options dialog, wholly inside the Import button's click handler: the
 * file is read, its facets' names are matched with its tables, and the objects are added to those
 * of the caller. While the reader runs, Counters receives its reports and passes them to the
 * dialog's labels, handling window events now and then so that they get painted. Every check that
 * can refuse the file comes before the objects are added, so a refusal leaves the scene as it was.
 * A file that broke off early is still imported as far as it was read, with a message telling why.
 */
#include "midtown/import_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdint>
#include <vector>

#include "dravel_ui/control_ids.h"
#include "filtercommon/message.h"
#include "filtercommon/readfile.h"
#include "midtown/geo_reader.h"
#include "midtown/scene_adapter.h"
#include "platform/prompt.h"

namespace midtown {
namespace {

constexpr int kFinalPauseMs = 1000;

// Counter order: vertices, elements, materials, textures, groups.
int CounterOf(geo::Block kind) {
    switch (kind) {
        case geo::Block::Vertex: return 0;
        case geo::Block::Facet: return 1;
        case geo::Block::Material: return 2;
        case geo::Block::Texture: return 3;
        case geo::Block::Group: return 4;
    }
    return 0;
}

// Shows the header's counts and the blocks read so far.
class Counters : public geo::ReadObserver {
public:
    explicit Counters(CGeoImportDlg& dialog) : dialog_(dialog) {}
    void HeaderRead(const geo::GeoHeader& h) override {
        // Must stay in the order of CounterOf, because the same index picks a row's counter, its
        // total and its control ids.
        const int totals[5] = {h.vertices, h.elements, h.materials, h.textures, h.groups};
        for (int k = 0; k < 5; ++k) dialog_.SetTotal(k, totals[k]);
        Show();
    }
    // The counts go to the labels when they are shown (every 50 ms while the
    // dialog is in sight) and once the reading ends.
    void BlockRead(geo::Block kind, size_t count) override {
        // The reader reports the number of blocks read so far, so the value replaces the old one
        // and is not added to it.
        counts_[CounterOf(kind)] = count;
        if (dialog_.isVisible() && clock_.elapsed() > 50) {
            // The labels are set before Show, whose event handling is what gets them painted.
            Finish();
            Show();
        }
    }
    // Sets only the labels whose number changed since the last time. The zeros in shown_ match the
    // "0" the labels are created with, so a kind that never occurs is not touched.
    void Finish() {
        for (int k = 0; k < 5; ++k)
            if (counts_[k] != shown_[k]) dialog_.SetCounter(k, shown_[k] = counts_[k]);
    }

private:
    void Show() {
        if (!dialog_.isVisible()) return;
        // The reading blocks the event loop, so pending events are handled here. User input is
        // held back: a click on Import or Cancel must not start a second import or close the
        // dialog in the middle of this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        clock_.restart();
    }
    CGeoImportDlg& dialog_;
    QElapsedTimer clock_;
    size_t counts_[5] = {0, 0, 0, 0, 0};
    size_t shown_[5] = {0, 0, 0, 0, 0};
};

QCheckBox* AddCheck(QWidget* parent, QLayout* layout, int id, const char* text, bool checked) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    SetControlId(box, id);
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
}

}  // namespace

CGeoImportDlg::CGeoImportDlg(const filterkit::Call& args)
    : CPluginDialog(args.frame, IDD_GEO_IMPORT, GEO_IMPORT_DIALOG, GEO_IMPORT_BRANCH), args_(args) {
    setWindowTitle(QStringLiteral("Import GEO settings"));
    auto* layout = new QVBoxLayout(this);
    auto* options = new QGroupBox(QStringLiteral("GEO Import parameters:"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    ignorePath_ = AddCheck(options, optionsLayout, IDC_IGNORE_PATH, "Ignore textures path", true);
    ignoreFlags_ = AddCheck(options, optionsLayout, IDC_IGNORE_FLAGS, "Ignore textures flags", true);
    ignoreUserprops_ =
        AddCheck(options, optionsLayout, IDC_IGNORE_USERPROPS, "Ignore \"userprops\" facet keyword", false);
    ignoreHierarchy_ =
        AddCheck(options, optionsLayout, IDC_IGNORE_HIERARCHY, "Ignore hierarchy info (recommended)", true);
    layout->addWidget(options);

    auto* info = new QGroupBox(QStringLiteral("Input GEO information:"), this);
    auto* grid = new QGridLayout(info);
    const char* captions[5] = {
        "Vertices imported:", "Elements imported:", "Materials imported:", "Textures imported:", "Groups imported:"};
    for (int k = 0; k < 5; ++k) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions[k]), info), k, 0);
        counters_[k] = new QLabel(QStringLiteral("0"), info);
        SetControlId(counters_[k], IDC_COUNTERS[k]);
        grid->addWidget(counters_[k], k, 1);
        // Stays a bare "of" until the header has been read and SetTotal adds the number.
        totals_[k] = new QLabel(QStringLiteral("of"), info);
        SetControlId(totals_[k], IDC_TOTALS[k]);
        grid->addWidget(totals_[k], k, 2);
    }
    layout->addWidget(info);

    auto* buttons = new QHBoxLayout;
    auto* import = new QPushButton(QStringLiteral("Import"), this);
    SetControlId(import, IDOK);
    import->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, IDCANCEL);
    buttons->addWidget(import);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(import, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    Translate(args_.request);
}

void CGeoImportDlg::SetCounter(int kind, size_t value) { counters_[kind]->setText(QString::number(value)); }

void CGeoImportDlg::SetTotal(int kind, int total) {
    totals_[kind]->setText(QStringLiteral("of ") + QString::number(total));
}

// Ends the dialog in either case, so after a refused file the user has to open it again to retry.
void CGeoImportDlg::OnImport() { done(Import() ? IDOK : IDCANCEL); }

bool CGeoImportDlg::Import() {
    // Message boxes belong to the caller's frame or, without one, to the main window. This can
    // still be null when neither exists.
    QWidget* owner = args_.frame ? args_.frame : qobject_cast<QWidget*>(platform::mainWindow());
    ImportOptions options;
    options.dropPaths = ignorePath_->isChecked();
    options.skipHierarchy = ignoreHierarchy_->isChecked();
    (void)ignoreFlags_->isChecked();  // read; the texture flags change nothing on import
    if (!options.dropPaths) {
        // Without a window the question below cannot be asked, and the import ends rather than
        // choosing an answer itself.
        if (!owner) return false;
        const int answer = platform::messageBox(
            owner,
            "The path to texture might be too long than can crash the program.\nIt is strongly recommended to ignore "
            "pathes on load\nDo you still want to load full path to textures?",
            "Import warning:", MB_ICONQUESTION | MB_YESNOCANCEL);
        if (answer == IDCANCEL) return false;
        // Only Yes keeps the full paths. No goes on with the paths dropped, as if the box had been
        // checked, and Cancel has already ended the import.
        options.dropPaths = answer != IDYES;
    }
    filterkit::FileBytes bytes;
    if (!ReadWholeFile(args_.path, bytes)) {
        filterkit::ShowFilterMessage(owner, "Can not open the file", "Invalid file attributes", MB_ICONHAND);
        return false;
    }
    Counters counters(*this);
    geo::ReadResult read = geo::ReadGeoFile(bytes, &counters);
    // Brings the labels up to the last counts, which may have come within 50 ms of the previous
    // update. It stands before the test of read.ok, so a refused file shows how far it got too.
    counters.Finish();
    if (!read.ok) {
        filterkit::ShowFilterMessage(owner, read.what.c_str(), read.error.c_str(), MB_ICONEXCLAMATION);
        return false;
    }
    // A reading that stopped early imports what was read before the stop,
    // and the one box says why it stopped and what was left out.
    const bool stopped = read.kind == geo::ReadEnd::stopped;
    // Builds the lower text of the box: the reason for the stop, then the outcome, then on request
    // one line for each thing left out.
    auto tellStop = [&](const std::string& outcome, bool leftOut) {
        std::string why = read.error + "\n" + outcome;
        if (leftOut)
            for (const std::string& note : read.notes) why += "\n" + note;
        filterkit::ShowFilterMessage(owner, read.what.c_str(), why.c_str(), MB_ICONEXCLAMATION);
    };
    Correlation correlation;
    size_t badFacet = 0;
    // Done for the whole file before anything is added, so one facet with an unknown material or
    // texture name refuses the import instead of leaving half of it in the scene.
    if (!Correlate(read.file, correlation, badFacet)) {
        const std::string why = "Invalid material or texture name found in face #" + std::to_string(badFacet);
        filterkit::ShowFilterMessage(owner, "Can not build textures/materials correlation table.", why.c_str(),
                                     MB_ICONEXCLAMATION);
        return false;
    }
    if (!args_.objects || !args_.engine) return false;
    // Asked only for a stopped file, where the stop may have come before the first usable group;
    // the message then says so instead of reporting an import of nothing. The options are passed
    // along because they decide which groups count.
    if (stopped && CountImportedGroups(read.file, options) == 0) {
        tellStop("Nothing before it can be imported", false);
        return false;
    }
    // The one step that is given the caller's objects and engine; from here on the import counts
    // as done and returns true.
    AddImportedScene(read.file, correlation, options, *args_.objects, *args_.engine);
    if (stopped) {
        const std::string imported = "What was read before it is imported";
        // The heading "; left out:" is added only when notes follow it.
        tellStop(read.notes.empty() ? imported : imported + "; left out:", true);
    }
    // The final counters stay in sight for a moment.
    if (isVisible()) {
        QElapsedTimer pause;
        // Events are handled during the wait so that the window keeps being painted. User input
        // stays held back for this second as well.
        pause.start();
        while (pause.elapsed() < kFinalPauseMs) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    }
    return true;
}

}  // namespace midtown
