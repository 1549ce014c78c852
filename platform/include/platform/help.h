// Help: topics of a help file and context pop-up texts, shown by the backend.
#pragma once
#include <string>
#include "sdk/types.h"

class QObject;

namespace platform {

// Controls with an id below this get context pop-ups.
constexpr int kFirstNoHelpControlId = 0x7001;

// The control ids of the common file dialog, which its pop-up texts use.
constexpr int kFileOkId = 1;              // IDOK: Open or Save
constexpr int kFileCancelId = 2;          // IDCANCEL
constexpr int kHelpButtonId = 0x040E;     // pshHelp
constexpr int kFileListId = 0x0460;       // lst1: the folder's files
constexpr int kFileTypeListId = 0x0470;   // cmb1: "Files of type"
constexpr int kFolderListId = 0x0471;     // cmb2: "Look in"
constexpr int kFileNameEditId = 0x0480;   // edt1: "File name"
constexpr int kFileTypeLabelId = 0x0441;  // stc2
constexpr int kFileNameLabelId = 0x0442;  // stc3
constexpr int kFolderLabelId = 0x0443;    // stc4

// Opens `helpFile` at `topic` (e.g. "::/html/working/dialogs/hotkeys.htm").
QL_API void showHelpTopic(QObject* owner, const std::string& helpFile, const std::string& topic);
// The same for a combined "file::/topic" path (no "::" -> the file's default topic).
QL_API void showHelpPath(QObject* owner, const std::string& fileAndTopic);
// The pop-up text of control `helpId` from the pop-up file `popupTopic`
// ("::/popups/attribdlg.txt") of the help file, shown at a screen point.
QL_API void showContextHelp(QObject* owner, const std::string& helpFile, const std::string& popupTopic, int helpId,
                            POINT at);

// Splits "file::/topic" at the first "::" into file and "::/topic".
QL_API void splitHelpPath(const std::string& fileAndTopic, std::string& file, std::string& topic);
// Help paths use either separator; this gives the '/' form for the file system.
QL_API std::string helpFileSystemPath(const std::string& path);

// Caption of the box that says a help file cannot be opened.
inline constexpr const char* kHelpUnavailableCaption = "Quillon Help";
// What the user is told when `helpFile` cannot be opened (no name given, or
// no such file); empty when the file is there.
QL_API std::string helpUnavailableText(const std::string& helpFile);

// The pop-up text for `helpId`, read from a plain-text pop-up file beside the
// help file: "<folder of helpFile>/<topic without '::/'>", made of blocks
// ".topic <id>" followed by the text lines. Empty when there is none.
QL_API std::string helpPopupText(const std::string& helpFile, const std::string& popupTopic, int helpId);

}  // namespace platform
