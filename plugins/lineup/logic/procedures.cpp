/*
 * Builds the procedure table of the plugin from the LINEUP_PROCS list. The help texts come first
 * because the rows refer to them by name; the same list also yields the proc:: indices, which
 * keeps an index and its row in step.
 */
#include "lineup/logic/procedures.h"

namespace lineup {

namespace {

constexpr toolcommon::tProcHelp kAxisHelp = {
    "Axis align tool",
    "   This tool aligns vertices to the same axis value, so you can lineup\nvertices to have same X, Y, or Z value. "
    "Tool can be applied to [selected]\nvertices or edges in all editing views."};

constexpr toolcommon::tProcHelp kLineHelp = {
    "Line tool",
    "   Line align tool allows you to align exiten vertices to a line.\nPick to vertices to specify an align-line, "
    "then hold down a CTRL\nkey and click on a vertex (or use SEL mode) to align vertices. You\ncan use X/Y/Z axis "
    "mode to limit align axis."};

constexpr toolcommon::tProcHelp kPlaneHelp = {
    "Plane tool",
    "   This tool aligns vertices to a plane. Pick three vertices in an\nobject to specify a plane. Then hold CTRL key "
    "down and click on a\nvertex to align it to the plane. You can use SEL mode or X/Y/Z modes\nto limit align "
    "axis."};

constexpr toolcommon::tProcHelp kViewHelp = {
    "View align tool",
    "   This tool aligns vertices to a plane of view. Can be applied to\nvertices or edges in all editing views."};

constexpr toolcommon::tToolProc kRows[] = {LINEUP_PROCS(QL_TOOL_ROW, lineup)};
// Rows and indices come from two expansions of one list, and this stops the build if their counts
// ever differ.
static_assert(sizeof kRows / sizeof kRows[0] == proc::kCount);

}  // namespace

// constinit guarantees that the table is set up without code running at load time, so it is ready
// for a call that comes before other initialisers.
constinit const toolcommon::tToolTable kProcTable = {kRows,         proc::kCount, proc::kCount,
                                                     LINEUP_FOLDER, nullptr,      toolcommon::tHelpBox::kShownAlways};

}  // namespace lineup
