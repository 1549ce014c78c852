/*
 * Builds the table through which the curvework procedures are offered to the host. The row macro
 * of procedures.h is expanded here into an array of rows, and one table object wraps that array
 * with its counts, fallback folder and cursors. Rows refer to the help texts by name, so each text
 * has to be declared above the array.
 */
#include "curvework/logic/procedures.h"

namespace curvework {

namespace {

constexpr toolcommon::tProcHelp kPointHelp = {"Point spline tool:",
                                              "   This tool creates a spline that consist from single point."};

constexpr toolcommon::tProcHelp kLineHelp = {
    "Line spline tool:",
    "   This tool creates a spline that consist of two points. Click for a first point and then for a second "
    "point. Right-click to discard creation of a line."};

constexpr toolcommon::tProcHelp kLinestripHelp = {
    "Linestrip spline tool:",
    "   This tool creates a spline that consist of any amount of points; the points aresequental and makes a "
    "poly-line. You can click on the first vertex pf this pline to make it closed. You can also click on any "
    "first or last vertex of any other spline to make these splines connected with the common point.\n   "
    "Finnaly, you can right-click to stop creation of a spline."};

constexpr toolcommon::tProcHelp kNGonHelp = {
    "N-Gon spline tool:",
    "   This tool creates an N-gon spline. Click and drag the mouse, drawing a bounding circle\n of the N-Gon. "
    "Then, in a dialog box, type the number of the vertices in N-Gon. It can vary \nfrom 2 upto any value. For "
    "the instance, N-Gon with 4 points is a rectangle, but with 32 \n points it looks like a circle."};

constexpr toolcommon::tProcHelp kInsertHelp = {
    "Insert tool:", "   This tool inserts a vertex to a spline's edge. To stop insertion mode you should right-click."};

constexpr toolcommon::tProcHelp kOpenHelp = {
    "Open tool:",
    "   Click on spline's edge to delete this edge. The spline might be divied into two independ  splines as a "
    "result."};

constexpr toolcommon::tProcHelp kConnectHelp = {
    "Connect tool:",
    "   This tool connects tow vertices of any splines with an edge. These vertices can be first or last "
    "vertices in a spline. Also, connecting vertices of different spline makes one spline from these tow "
    "splines."};

// The proc enum expands the same macro, so a row's position equals its index: Point is row 0,
// Connect row 6.
constexpr toolcommon::tToolProc kRows[] = {CURVEWORK_PROCS(QL_TOOL_ROW, curvework)};
// Stops the build if array and enum ever differ in length, as kProcTable passes kCount as the
// array's size.
static_assert(sizeof kRows / sizeof kRows[0] == proc::kCount);

}  // namespace

// With constinit the table is filled in at compile time, so other static initialisers can read it
// in any order.
constinit const toolcommon::tToolTable kProcTable = {kRows, proc::kCount, proc::kCount, CURVEWORK_MODIFY, &kCursorSet};

}  // namespace curvework
