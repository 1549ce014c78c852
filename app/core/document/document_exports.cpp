#include "core/document/document_exports.h"

#include <cstring>
#include "core/document/document.h"
#include "core/document/document_commands.h"
#include "dravel/paths.h"
#include "dravel/state.h"

std::string AutoSavePath() { return JoinPath(CurrentState.programFolder, kAutoSaveFileName); }

QL_EXPORT DWORD Saver(DWORD /*unused*/) {
    CQlmDoc* doc = CurrentDocument();
    const char* path = CurrentState.GetMessageA();
    if (!doc || !path || !*path) return 0;
    std::string error;  // the export answers only whether it saved
    return doc->SaveCopy(path, error) ? 1 : 0;
}

QL_EXPORT DWORD AutoSave(DWORD unused) {
    const std::string path = AutoSavePath();
    // A cut path would name another file.
    if (path.size() >= STATE_MESSAGE_SIZE) return 0;
    CurrentState.SetMessage(path.c_str());
    return Saver(unused);
}
