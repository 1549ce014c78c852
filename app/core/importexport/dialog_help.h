// The help of the Import and Export dialogs.
#pragma once
#include "core/importexport/import_export.h"
#include "platform/prompt.h"

namespace qlm {

// Gives the dialog the pop-up help of kImportExportPopups in the host's help
// file (the program's when the host names none); `helpButton` for the
// Export dialog's Help button.
void AddImportExportHelp(platform::FileDialogRequest& request, const tImportExportHost& host, bool helpButton);

}  // namespace qlm
