#include "sightline/logic/procedures.h"

#include <cstring>

#include "sdk/eventlists.h"
#include "sdk/plugin.h"

namespace sightline {

namespace {

struct ProcEntry {
    const char* name;
    DWORD place;
    const char* folder;
    DWORD press;
    const char* comment;
};

constexpr const char* kDisplay = "Display...";
constexpr const char* kLocalAxis = "Display...\\Local Axis...";

constexpr ProcEntry kProcs[kProcCount] = {
    {"Disable", PT_TOOLBOX, kDisplay, 1, "Click to Disable object, vertex or face from modifications"},
    {"Enable", PT_TOOLBOX, kDisplay, 1,
     "Click to Enable object, vertex or face for modifications. Hold CTRL to enable All vertices or faces"},
    {"Hide", PT_TOOLBOX, kDisplay, 1, "Click to Hide object, vertex or face"},
    {"UnHide", PT_TOOLBOX, kDisplay, 1, "Click to UnHide object, all vertices or all faces"},
    {"Place Axis", PT_TOOLBOX, kDisplay, 1, "Click in the view to place axis center"},
    {"Reset Axis", PT_TOOLBOX, kDisplay, 2, "Click this button to reset global axis"},
    {"Center Axis", PT_TOOLBOX, kDisplay, 1, "Centers local axis of the object."},
    {"Copy", PT_TOOLBOX, kLocalAxis, 1,
     "Click on source object and then on the destination object. Local axis will be copied."},
    {"Move", PT_TOOLBOX, kLocalAxis, 1,
     "Moves local axis of the object. Click on object and drag the mouse to move axis."},
    {"Rotate", PT_TOOLBOX, kLocalAxis, 1,
     "Rotates local axis of the object. Click on object and drag the mouse to rotate axis."},
    {"Flip", PT_TOOLBOX, kLocalAxis, 1, "Flips local axes direction. Can be applied in X, Y or Z mode only."},
    {"Reset", PT_TOOLBOX, kLocalAxis, 1, "Reset axis position and orientation."},
    {"LocalAxisStandardDrawing", HM_WIRE_RENDER, nullptr, 1, nullptr},
    {"InternalTextures", HM_DEVICE_CHANGED, nullptr, 1, nullptr},
    {"CleanUpRenderEffects", HM_NEW_DOCUMENT | HM_LOAD_DOCUMENT | HM_CLOSE, nullptr, 1, nullptr},
};

constexpr HelpText kHelp[] = {
    {"Disable", "Disable tool:", "   This tool disables object/vertex/face from modifications."},
    {"Enable", "Enable tool:",
     "   This tool enables active or selected vertices/faces for modifications.\n If you are on objects level, it "
     "will show a dialog box with disabled objects,\n so you can select objects there for enabling.\n   It enables "
     "faces and vertices too. To enable all faces or vertices at a time,\nhold CTRL key down and click."},
    {"Hide", "Hide tool:",
     "   This tool hides object//vertex//face. It's recommedned to hide unneccessary elements, since it's "
     "accelerates Quillon. Note, that verices or faces can be unhidden all together, but not by groups."},
    {"UnHide", "UnHide tool:",
     "   This tool unhides ALL vertices/faces. If you are on objects level, it will show a dialog box with hidden "
     "objects,\n so you can select objects there for unhidding"},
    {"PlaceAxis", "Place Axis tool:",
     "   This tool places an axis center where desired. The location of axis center influents on different "
     "modifications. As an example: the axis center is a center of rotation for Rotate tool."},
    {"ResetAxis", "Reset Axis tool:",
     "   By pressing this button you forces Quillon to resent gloabl axis center to reset to it's default position "
     "in the beginning of coordinates."},
};

const ProcEntry* Entry(DWORD i) { return i < static_cast<DWORD>(kProcCount) ? &kProcs[i] : nullptr; }

}  // namespace

const char* ProcName(DWORD i) { return Entry(i) ? Entry(i)->name : nullptr; }
const char* ProcComment(DWORD i) { return Entry(i) ? Entry(i)->comment : nullptr; }
const char* ProcFolder(DWORD i) { return Entry(i) ? Entry(i)->folder : nullptr; }
DWORD ProcPlaceType(DWORD i) { return Entry(i) ? Entry(i)->place : 0; }
DWORD ProcPressType(DWORD i) { return Entry(i) ? Entry(i)->press : BP_MODE; }

const HelpText* FindHelpText(const char* proc) {
    if (!proc) return nullptr;
    for (const HelpText& h : kHelp)
        if (std::strcmp(h.proc, proc) == 0) return &h;
    return nullptr;
}

}  // namespace sightline
