#include "lineup/logic/procedures.h"

#include <cstring>

#include "platform/prompt.h"

namespace lineup {

namespace {

struct tProcEntry {
    const char* name;
    const char* comment;
    const char* caption;
    const char* help;
};

constexpr tProcEntry kProcs[kProcCount] = {
    {"Axis", "Aligns vertices to same value on desired axis. H,V,D,X,Y and Z are supported.", "Axis align tool",
     "   This tool aligns vertices to the same axis value, so you can lineup\nvertices to have same X, Y, or Z value. "
     "Tool can be applied to [selected]\nvertices or edges in all editing views."},
    {"Line", "Aligns vertices to a specified line. Line is based on vertices. Hold CTRL and click to apply.",
     "Line tool",
     "   Line align tool allows you to align exiten vertices to a line.\nPick to vertices to specify an align-line, "
     "then hold down a CTRL\nkey and click on a vertex (or use SEL mode) to align vertices. You\ncan use X/Y/Z axis "
     "mode to limit align axis."},
    {"Plane", "Aligns vertices to a specified plane. Plane is based on vertices. Hold CTRL and click to apply.",
     "Plane tool",
     "   This tool aligns vertices to a plane. Pick three vertices in an\nobject to specify a plane. Then hold CTRL key "
     "down and click on a\nvertex to align it to the plane. You can use SEL mode or X/Y/Z modes\nto limit align "
     "axis."},
    {"View", "Aligns vertices to the plane of view.", "View align tool",
     "   This tool aligns vertices to a plane of view. Can be applied to\nvertices or edges in all editing views."},
};

}  // namespace

const char* ProcName(DWORD i) { return i < static_cast<DWORD>(kProcCount) ? kProcs[i].name : nullptr; }

const char* ProcComment(DWORD i) { return i < static_cast<DWORD>(kProcCount) ? kProcs[i].comment : nullptr; }

const char* ProcFolder(DWORD) { return "Modify...\\Align..."; }

DWORD ShowHelp(const char* proc) {
    if (!proc) return 0;
    for (const tProcEntry& e : kProcs)
        if (std::strcmp(e.name, proc) == 0) platform::messageBox(platform::mainWindow(), e.help, e.caption, MB_OK | MB_ICONINFORMATION);
    return 0;
}

}  // namespace lineup
