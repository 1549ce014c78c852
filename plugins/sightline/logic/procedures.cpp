/*
 * Turns the SIGHTLINE_PROCS list into the constant tool table and tells for each index where the
 * procedure belongs and how its button behaves. The table and the proc indices come from the same
 * list, so an index always names its own row.
 */
#include "sightline/logic/procedures.h"

#include "sdk/eventlists.h"

namespace sightline {

namespace {

// The rows name these help texts, so they must be declared above kRows. Tools without a text pass
// an empty tProcHelp.
constexpr toolcommon::tProcHelp kDisableHelp = {"Disable tool:",
                                                "   This tool disables object/vertex/face from modifications."};

constexpr toolcommon::tProcHelp kEnableHelp = {
    "Enable tool:",
    "   This tool enables active or selected vertices/faces for modifications.\n If you are on objects level, it "
    "will show a dialog box with disabled objects,\n so you can select objects there for enabling.\n   It enables "
    "faces and vertices too. To enable all faces or vertices at a time,\nhold CTRL key down and click."};

constexpr toolcommon::tProcHelp kHideHelp = {
    "Hide tool:",
    "   This tool hides object//vertex//face. It's recommedned to hide unneccessary elements, since it's "
    "accelerates Quillon. Note, that verices or faces can be unhidden all together, but not by groups."};

constexpr toolcommon::tProcHelp kUnHideHelp = {
    "UnHide tool:",
    "   This tool unhides ALL vertices/faces. If you are on objects level, it will show a dialog box with hidden "
    "objects,\n so you can select objects there for unhidding"};

constexpr toolcommon::tProcHelp kPlaceAxisHelp = {
    "Place Axis tool:",
    "   This tool places an axis center where desired. The location of axis center influents on different "
    "modifications. As an example: the axis center is a center of rotation for Rotate tool."};

constexpr toolcommon::tProcHelp kResetAxisHelp = {
    "Reset Axis tool:",
    "   By pressing this button you forces Quillon to resent gloabl axis center to reset to it's default position "
    "in the beginning of coordinates."};

constexpr toolcommon::tToolProc kRows[] = {SIGHTLINE_PROCS(QL_TOOL_ROW, sightline)};
// Fails the build if a row expands to anything but one table entry.
static_assert(sizeof kRows / sizeof kRows[0] == proc::kCount);

// The one cursor resource: the pointer.
constexpr toolcommon::tToolCursorResource kCursors[] = {{101, 0, 0, toolcommon::DrawPointer}};
constexpr toolcommon::tToolCursorSet kCursorSet = {kCursors, 1};

}  // namespace

// Built at compile time, so it does not depend on the order of static initialisation. The extern
// declaration in the header gives this const external linkage.
constinit const toolcommon::tToolTable kProcTable = {kRows, proc::kCount, proc::kCount, nullptr, &kCursorSet};

// The index is unsigned, so a negative number passed in becomes large and gives 0. The three
// resident procedures return event masks; a newly added one needs its own case or it counts as a
// tool-box tool.
DWORD ProcPlaceType(DWORD i) {
    if (i >= static_cast<DWORD>(proc::kCount)) return 0;
    switch (static_cast<int>(i)) {
        case proc::LocalAxisStandardDrawing: return HM_WIRE_RENDER;
        case proc::InternalTextures: return HM_DEVICE_CHANGED;
        case proc::CleanUpRenderEffects: return HM_NEW_DOCUMENT | HM_LOAD_DOCUMENT | HM_CLOSE;
        default: return PT_TOOLBOX;
    }
}

// There is no range check: an index past the table gives BP_MODE.
DWORD ProcPressType(DWORD i) { return i == static_cast<DWORD>(proc::ResetAxis) ? 2 : BP_MODE; }

}  // namespace sightline
