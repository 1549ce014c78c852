// The editor state.
#include "dravel/state.h"

#include <cstdio>
#include <cstring>

tState CurrentState;

tState::tState() { params.size = sizeof(tProcParams); }

void tState::SetMessage(const char* text) { std::snprintf(message_, sizeof(message_), "%s", text ? text : ""); }

// Leaves the folder ready for a file name to be appended: "data" (n = 4) becomes "data/". An
// existing slash or backslash is not doubled, an empty folder stays empty, and a path that fills
// the buffer gets no separator.
void tState::SetProgramFolder(const char* folder) {
    std::snprintf(programFolder, sizeof(programFolder), "%s", folder ? folder : "");
    size_t n = std::strlen(programFolder);
    if (n > 0 && programFolder[n - 1] != '/' && programFolder[n - 1] != '\\' && n + 1 < sizeof(programFolder)) {
        programFolder[n] = '/';
        programFolder[n + 1] = '\0';
    }
}

// Clears the parameters but carries over engine, systemRequest, hostResources and app from a copy
// taken before the wipe.
void tState::ResetParams() {
    tProcParams keep = params;
    params = {};
    params.size = sizeof(tProcParams);
    params.engine = keep.engine;
    params.systemRequest = keep.systemRequest;
    params.hostResources = keep.hostResources;
    params.app = keep.app;
}

int IsAlternateMode() { return CurrentState.GetAlternateMode(); }
