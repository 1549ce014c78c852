// The Import and Export commands: scene data in and out through the format
// filters (plug-ins with SUP_IMPORT / SUP_EXPORT).
//
// The main frame keeps one tImportExportHost (its window, and the folder of
// the last import, which is also where the Export dialog starts) and runs
// the commands from its File menu:
//
//   "Import...\tCtrl-I" (ID_FILE_IMPORT, 4411):
//       if (CQuillonApp* app = CQuillonApp::Instance(); app && app->PluginManager() && document_)
//           RunImportCommand(*document_, *app->PluginManager(), importExport_);
//   "Export...\tCtrl-E" (ID_FILE_EXPORT, 4412):
//       if (CQuillonApp* app = CQuillonApp::Instance(); app && app->PluginManager() && document_)
//           RunExportCommand(*document_, *app->PluginManager(), importExport_);
//
// with the member `tImportExportHost importExport_;` whose `window` is set to
// `this` once (e.g. in the constructor); `hostResources` may stay NULL (the
// scene's parameter block's handle is used then).  Both commands redraw and
// update the scene through the document's frame themselves; the frame has
// nothing else to do afterwards.
//
// Import: the open dialog lists "All supported formats" (every import
// filter's extensions) and then each filter's own types, and allows several
// files.  A chosen type names its filter; with "All supported formats" the
// filter is the one whose extension list holds the extension of every chosen
// file as a whole entry (none for one file: the dialog opens again; several,
// or none for several files: a message, then the dialog again).  The filter's Import runs once per file, in the
// dialog's order, while it answers 1.  The whole batch is one "Import" undo
// block, kept whenever anything was imported - also when a later file ends
// the batch.  Cancel changes nothing: no undo block, the busy flag as before.
//
// Export: the save dialog lists the export filters' types; the chosen type's
// filter writes the scene into the chosen file with its extension fixed
// (FixExportPath).  An existing file of exactly that path is backed up first
// (CreateFileBackup); when that fails nothing is written.
//
// Around every Import and Export call the file's folder is the current
// folder; the previous one is back afterwards.
#pragma once
#include <string>
#include "sdk/types.h"

class CPluginManager;
class CQlmDoc;
class QWidget;

constexpr int ID_FILE_IMPORT = 4411;
constexpr int ID_FILE_EXPORT = 4412;

// Texts of the Import command.
constexpr const char* kImportAmbiguousText =
    "The file extension is either supported by several different filters, or you have selected multiple files.\n"
    "Please specify the desired filter type (in drop-list).";
constexpr const char* kImportAmbiguousCaption = "Can't select proper filter";

// What the frame hands the commands; it keeps the value between commands.
struct tImportExportHost {
    QWidget* window = nullptr;         // parent of the filters' dialogs (argument 2)
    QLModule hostResources = nullptr;  // the program's resources (argument 7); NULL: the scene's
    // The folder of the last import, without a trailing separator; the
    // dialogs start there ("" for the current folder).
    std::string lastFolder;
    // The help file whose pop-up texts the dialogs show on F1 (and the
    // Export dialog's Help button): "" for the program's own.
    std::string helpFile;
};

namespace qlm {
// The dialogs' pop-up file in the help file.
constexpr const char* kImportExportPopups = "::/popups/impexpdlg.txt";
}  // namespace qlm

struct tImportResult {
    bool accepted = false;  // a file was chosen (false: cancelled, or no import filter)
    int record = -1;        // the plug-in record of the chosen filter, -1 for none
    int calls = 0;          // Import calls made
    int imported = 0;       // calls that answered 1
    bool undoKept = false;  // the "Import" block stays on the undo stack
};

struct tExportResult {
    bool accepted = false;  // a file was chosen (false: cancelled, or no export filter)
    int record = -1;        // the plug-in record of the chosen filter, -1 for none
    std::string path;       // the file backed up and written ("" when none)
    bool called = false;    // Export was called
};

tImportResult RunImportCommand(CQlmDoc& doc, CPluginManager& plugins, tImportExportHost& host);
tExportResult RunExportCommand(CQlmDoc& doc, CPluginManager& plugins, tImportExportHost& host);
