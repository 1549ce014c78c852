/*
 * Asks the platform's folder chooser for a path, offering the current one as the start. The stored
 * path changes only when a non-empty answer is accepted, so IDCANCEL leaves the earlier folder in
 * place.
 */
#include "dravel_ui/path_dlg.h"

#include "platform/prompt.h"
#include "sdk/requests.h"

CPathDlg::CPathDlg(QObject* owner, const char* caption, const char* folder)
    : owner_(owner), caption_(caption ? caption : ""), path_(folder ? folder : "") {}

int CPathDlg::DoModal() {
    platform::FolderDialogRequest request;
    request.owner = owner_;
    request.title = caption_;
    request.folder = path_;
    platform::FolderDialogResult chosen = platform::chooseFolder(request);
    if (!chosen.accepted || chosen.path.empty()) return IDCANCEL;
    path_ = std::move(chosen.path);
    while (path_.size() > 1 && (path_.back() == '/' || path_.back() == '\\')) path_.pop_back();
    return IDOK;
}
