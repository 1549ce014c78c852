// CPathDlg: the folder picker with a caption ("Select target folder"), run
// through the prompt service (a folder dialog in the program, a scripted
// answer in tests).
#pragma once
#include <string>

#include "sdk/requests.h"
#include "sdk/types.h"

class QObject;

class QL_API CPathDlg {
public:
    // `owner` is the dialog's parent window (or null); `folder` the folder the
    // picker opens at (empty or null: the current one).
    CPathDlg(QObject* owner, const char* caption, const char* folder = nullptr);

    // IDOK when a folder was chosen, else IDCANCEL.
    int DoModal();
    // The chosen folder (absolute, no trailing separator); the start folder
    // until one was chosen.
    const std::string& GetPath() const { return path_; }
    const std::string& Caption() const { return caption_; }

private:
    QObject* owner_;
    std::string caption_;
    std::string path_;
};
