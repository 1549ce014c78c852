#include "picker/logic/procedures.h"

#include <cstring>

#include "common/help_box.h"
#include "sdk/plugin.h"

namespace picker {

namespace {

constexpr const char* kRegionHint =
    "Right-Click and drag to select. Hold CTRL to deselect and/or SHIFT for andvanced select";

struct tProc {
    const char* name;
    const char* comment;
};
const tProc kProcs[kProcCount] = {
    {"Single", "Right-Click to select or deselect single object, vertex or face"},
    {"Quadr", kRegionHint},
    {"Circle", kRegionHint},
    {"Separated", "Right-Click on vertex or face to select all nearest vertices or faces. Hold CTRL to deselect"},
    {"All", "Right-Click to select all objects, faces or vertices"},
    {"None", "Right-Click to deselect all objects, faces or vertices"},
    {"Invert", "Right-Click to invert selection"},
    {"By Material", "Click the button to select faces by material"},
    {"UV Mapped", "Right-Click to select UV-mapped faces. Hold CTRL to deselect"},
};

const tHelpText kHelp[] = {
    {"Single", "Single selection tool:",
     "   This tool selects or deselect active object, vertex or face. This tool works with\n right mouse button."},
    {"Quadr", "Quadr selection tool:",
     "   This tool selects or deselect objects, vertices or faces. Right-click and drag the\n mouse, holding the "
     "right mouse button down. When releasing the right-button, you can\n press CTRL key to perform deselection, "
     "or SHIFT key for extended selection of objects."},
    {"Circle", "Circle selection tool:",
     "   Works the same way as the Quadr selection tool, but the area of selection is circle."},
    {"Separated", "Separated selection tool:",
     "   This tool selects groups of vertices or faces that are separated from other vertices\n or faces. Mostly "
     "used when the object was cut to subobjects and then fused to one object.\n Otherwise the whole object "
     "selected is the most common result.\n\t Works with right mouse button."},
    {"All", "All tool:",
     "   This tool selects all objects, vertices or faces. To deslect all objects you should use the None "
     "tool.\n\t Works with right mouse button."},
    {"None", "None tool:", "   This tool deselects all objects, vertices or faces.\n\t Works with right mouse button."},
    {"Invert", "Invert tool:", "   This tool inverts selection.\n\t Works with right mouse button."},
    {"ByMaterial", "By Material tool:",
     "   This tool selects faces by specified material. To apply this tool\nswitch desired object(s) to faces level "
     "and click on the button.\n   To perform deselection by material, follow the steps:\n- Invert selection "
     "(with Select\\Invert tool)\n- Perfrom selection by material\n- Invert selection again."},
    {"UVMapped", "UV-Mapped select tool:",
     "   This tool selects faces that has any mapping assigned.\nIt can only be applied on faces level. To perform "
     "deselection\nhold CTRL key when right-clicking on the object."},
};

struct tProcCursors {
    const char* proc;
    int plain, shift, ctrl;
};
const tProcCursors kCursorsOf[] = {
    {"Single", 106, 105, 104},    {"Quadr", 101, 102, 103}, {"Circle", 101, 102, 103},
    {"Separated", 106, 105, 104}, {"All", 106, 105, 104},   {"None", 106, 105, 104},
    {"Invert", 106, 105, 104},    {"UVMapped", 106, 105, 104},
};

}  // namespace

const char* ProcName(DWORD i) { return i < static_cast<DWORD>(kProcCount) ? kProcs[i].name : nullptr; }
const char* ProcComment(DWORD i) { return i < static_cast<DWORD>(kProcCount) ? kProcs[i].comment : nullptr; }
const char* ProcFolder(DWORD) { return "Select..."; }
DWORD ButtonPressType(DWORD i) { return i == static_cast<DWORD>(kByMaterial) ? 2 : BP_MODE; }

const tHelpText* FindHelpText(const char* proc) { return toolcommon::FindHelpText(kHelp, proc); }

DWORD ShowHelp(const char* proc) {
    return toolcommon::ShowHelpText(FindHelpText(proc));
}

DWORD FillProcCursors(const char* proc, qlmProcsSet* set) {
    if (!set || !proc || !toolcommon::ToolModuleRecorded()) return 0;
    for (const tProcCursors& c : kCursorsOf) {
        if (std::strcmp(c.proc, proc) != 0) continue;
        const toolcommon::tModifierCursors k = toolcommon::LoadModifierCursors(c.plain, c.shift, c.ctrl);
        set->cursorIdle = set->cursorRight = k.plain;
        set->cursorIdleShift = set->cursorRightShift = k.shift;
        set->cursorIdleCtrl = set->cursorRightCtrl = k.ctrl;
        return 0;
    }
    return 0;
}

}  // namespace picker
