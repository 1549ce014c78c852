/*
 * Fills in a file dialog's help fields, turning to the running application's help file only when
 * the host names none.
 */
#include "core/importexport/dialog_help.h"

#include "core/startup/quillon_app.h"

void qlm::AddImportExportHelp(platform::FileDialogRequest& request, const tImportExportHost& host, bool helpButton) {
    request.helpFile = host.helpFile;
    if (request.helpFile.empty())
        if (const CQuillonApp* app = CQuillonApp::Instance()) request.helpFile = app->HelpFilePath();
    request.helpTopic = kImportExportPopups;
    request.helpButton = helpButton;
}
