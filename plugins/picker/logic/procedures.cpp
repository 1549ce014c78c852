/*
 * Builds the picker's constant procedure table by expanding PICKER_PROCS once into rows. The same
 * macro produces the proc indices, so a row's place in the macro is its index in both, and moving
 * a row moves the two together. The help texts stand before the rows because the macro refers to
 * them by name.
 */
#include "picker/logic/procedures.h"

namespace picker {

namespace {

constexpr toolcommon::tProcHelp kSingleHelp = {
    "Single selection tool:",
    "   This tool selects or deselect active object, vertex or face. This tool works with\n right mouse button."};

// The modifiers count at the release, since the row runs QuadrRelease on OnRButtonUp. Adjacent
// literals join into one string, so only the \n escapes break the text.
constexpr toolcommon::tProcHelp kQuadrHelp = {
    "Quadr selection tool:",
    "   This tool selects or deselect objects, vertices or faces. Right-click and drag the\n mouse, holding the "
    "right mouse button down. When releasing the right-button, you can\n press CTRL key to perform deselection, "
    "or SHIFT key for extended selection of objects."};

constexpr toolcommon::tProcHelp kCircleHelp = {
    "Circle selection tool:",
    "   Works the same way as the Quadr selection tool, but the area of selection is circle."};

constexpr toolcommon::tProcHelp kSeparatedHelp = {
    "Separated selection tool:",
    "   This tool selects groups of vertices or faces that are separated from other vertices\n or faces. Mostly "
    "used when the object was cut to subobjects and then fused to one object.\n Otherwise the whole object "
    "selected is the most common result.\n\t Works with right mouse button."};

constexpr toolcommon::tProcHelp kAllHelp = {
    "All tool:",
    "   This tool selects all objects, vertices or faces. To deslect all objects you should use the None "
    "tool.\n\t Works with right mouse button."};

constexpr toolcommon::tProcHelp kNoneHelp = {
    "None tool:", "   This tool deselects all objects, vertices or faces.\n\t Works with right mouse button."};

constexpr toolcommon::tProcHelp kInvertHelp = {"Invert tool:",
                                               "   This tool inverts selection.\n\t Works with right mouse button."};

// The three steps work because the middle one only adds faces. With 1 and 2 of four faces selected
// and the material on 2, inverting gives 3 and 4, selecting gives 2, 3 and 4, and inverting again
// leaves 1.
constexpr toolcommon::tProcHelp kByMaterialHelp = {
    "By Material tool:",
    "   This tool selects faces by specified material. To apply this tool\nswitch desired object(s) to faces level "
    "and click on the button.\n   To perform deselection by material, follow the steps:\n- Invert selection "
    "(with Select\\Invert tool)\n- Perfrom selection by material\n- Invert selection again."};

constexpr toolcommon::tProcHelp kUVMappedHelp = {
    "UV-Mapped select tool:",
    "   This tool selects faces that has any mapping assigned.\nIt can only be applied on faces level. To perform "
    "deselection\nhold CTRL key when right-clicking on the object."};

constexpr toolcommon::tToolProc kRows[] = {PICKER_PROCS(QL_TOOL_ROW, picker)};
// Stops the build if the row expansion and the index expansion ever disagree on the number of
// procedures.
static_assert(sizeof kRows / sizeof kRows[0] == proc::kCount);

}  // namespace

constinit const toolcommon::tToolTable kProcTable = {kRows, proc::kCount, proc::kCount, PICKER_FOLDER, &kCursorSet};

// An index past the table falls through to BP_MODE as well.
DWORD ButtonPressType(DWORD i) { return i == static_cast<DWORD>(proc::ByMaterial) ? 2 : BP_MODE; }

}  // namespace picker
