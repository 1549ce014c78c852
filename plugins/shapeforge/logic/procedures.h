// The shapeforge procedure table: one row per procedure, in the order the
// host is offered them, with its name, tool-box folder, hint, help, cursors
// and the handlers it exports (see common/tool_exports.h).
#pragma once
#include "common/tool_exports.h"
#include "sdk/version.h"

// The folder of the first six rows, FillSpline to Flat. The doubled backslash is one character in
// the string and separates a folder from the one inside it. The first five rows work on splines
// and take their input as separate clicks through a single OnLButtonDown handler. Flat differs: it
// draws a rectangle, so it needs press, drag and release handlers, and it enters through
// ObjectsPreMode instead of SplinesPreMode.
#define SHAPEFORGE_SURFACES "Create...\\Surfaces..."
// Copy and Detach depend on the order of their handlers: the press makes the objects and notes
// them in the set's scratch words, the shared ObjectDrag moves just those, and the release asks
// for the name. Detach accepts its press at face level and then switches to the objects level
// itself, since ObjectDrag does nothing at face level and the release asks for a name only at the
// objects level. This is why only the press is tied to a level through Edit.
#define SHAPEFORGE_OBJECTS "Create...\\Objects..."
// Lies one level below the objects folder, so the leading part has to stay equal to
// SHAPEFORGE_OBJECTS or the tools land in a separate branch. Rows here show how the optional items
// pair up: Split gives cursors and lists Cursors, while Merge and Extract give {} and leave it
// out; none of the three has a help text, so none lists Help. Their clicks are plain handlers, so
// the rows carry no level set or undo description for them.
#define SHAPEFORGE_BY_MATERIAL "Create...\\Objects...\\By Material..."
// Used twice: by the last three rows and as the fallback folder of kProcTable, so a rename here
// reaches both. Single, Strip and Fan differ in their click handler and share the rest. They
// follow OnMouseMove, not the drag event the other tools use, because their points come from
// separate clicks and the mouse travels between them with the button up. They are also the only
// rows with a PostMode handler, FaceToolLeave, the counterpart of FaceToolStart.
#define SHAPEFORGE_FACES "Create...\\Faces..."

// clang-format off
#define SHAPEFORGE_PROCS(ROW, NS)                                                                                      \
    ROW(NS, FillSpline, "Fill Spline", SHAPEFORGE_SURFACES, "Click on closed spline to fill it with faces",            \
        kFillSplineHelp, toolcommon::LeftCursors(kCursorPick),                                                         \
        OnLButtonDown(FillSplineClick), PreMode(SplinesPreMode), Cursors, Help)                                        \
    ROW(NS, Ruled, "Ruled", SHAPEFORGE_SURFACES, "Click on one and another direction splines",                         \
        kRuledHelp, toolcommon::LeftCursors(kCursorPick),                                                              \
        OnLButtonDown(RuledClick), PreMode(SplinesPreMode), Cursors, Help)                                             \
    ROW(NS, Tabulated, "Tabulated", SHAPEFORGE_SURFACES,                                                               \
        "Click on source (cross-section) spline and then on direction (path) spline",                                  \
        kTabulatedHelp, toolcommon::LeftCursors(kCursorPick),                                                          \
        OnLButtonDown(TabulatedClick), PreMode(SplinesPreMode), Cursors, Help)                                         \
    ROW(NS, Revolution, "Revolution", SHAPEFORGE_SURFACES,                                                             \
        "Click on source spline and then click in the view to specify the point of rotation",                          \
        kRevolutionHelp, toolcommon::LeftCursors(kCursorPick),                                                         \
        OnLButtonDown(RevolutionClick), PreMode(SplinesPreMode), Cursors, Help)                                        \
    ROW(NS, EdgeDefined, "EdgeDefined", SHAPEFORGE_SURFACES,                                                           \
        "Click consiquentally on four consiquently connected splines to build a surfaces on them",                     \
        kEdgeDefinedHelp, toolcommon::LeftCursors(kCursorPick),                                                        \
        OnLButtonDown(EdgeDefinedClick), PreMode(SplinesPreMode), Cursors, Help)                                       \
    ROW(NS, Flat, "Flat", SHAPEFORGE_SURFACES, "Click and drag to draw a rect of planar surface",                      \
        kFlatHelp, toolcommon::LeftCursors(kCursorCreate),                                                             \
        OnLButtonDown(FlatButtonDown), OnMouseMoveLBD(FlatDrag),                                                       \
        Edit(OnLButtonUp, FlatRelease, kFlatLevels, kFlatUndo),                                                        \
        PreMode(ObjectsPreMode), Cursors, Help)                                                                        \
    ROW(NS, Copy, "Copy", SHAPEFORGE_OBJECTS, "Click and drag to make an object duplicate",                            \
        kCopyHelp, toolcommon::LeftCursors(kCursorPick),                                                               \
        PreMode(CopyStart), Edit(OnLButtonDown, CopyButtonDown, toolcommon::AtLevels(LV_OBJECTS), kCopyUndo),          \
        OnMouseMoveLBD(ObjectDrag), OnLButtonUp(CopyButtonUp), Cursors, Help)                                          \
    ROW(NS, Detach, "Detach", SHAPEFORGE_OBJECTS,                                                                      \
        "Click and Detach to detach faces or selected group of faces. Hold SHIFT to left detachements in the object also", \
        kDetachHelp, toolcommon::LeftCursors(kCursorPick),                                                             \
        PreMode(DetachStart), Edit(OnLButtonDown, DetachButtonDown, toolcommon::AtLevels(LV_FACES), kDetachUndo),      \
        OnMouseMoveLBD(ObjectDrag), OnLButtonUp(DetachButtonUp), Cursors, Help)                                        \
    ROW(NS, UniteSelect, "UniteSelect", SHAPEFORGE_OBJECTS,                                                            \
        "Click to unite selected objects or vertices. Hold CTRL for moving vertices into single point without uniting", \
        kUniteSelectHelp, toolcommon::LeftCursors(kCursorPick),                                                        \
        Edit(OnLButtonDown, UniteSelectClick,                                                                          \
             toolcommon::AllLevelsBut(LV_FACES, LV_EDGES, LV_SPLINES, LV_SPLINE_VERTICES).OutsideUvMapper(),           \
             kUniteSelectUndo),                                                                                        \
        Cursors, Help)                                                                                                 \
    ROW(NS, Split, "Split", SHAPEFORGE_BY_MATERIAL,                                                                    \
        "Apply this tool to (selected) object(s) to split it (them) by material to multiple sub-objects",              \
        toolcommon::tProcHelp{}, toolcommon::LeftCursors(kCursorPick),                                                 \
        OnLButtonDown(SplitClick), PreMode(ObjectsPreMode), Cursors)                                                   \
    ROW(NS, Merge, "Merge", SHAPEFORGE_BY_MATERIAL,                                                                    \
        "Click this button to pick a material that will be used to merge into an object",                              \
        toolcommon::tProcHelp{}, {},                                                                                   \
        PreMode(MergeStart))                                                                                           \
    ROW(NS, Extract, "Extract", SHAPEFORGE_BY_MATERIAL,                                                                \
        "Apply this tool to (selected) object(s) to extract faces with desired material into a separete object",       \
        toolcommon::tProcHelp{}, {},                                                                                   \
        OnLButtonDown(ExtractClick), PreMode(ObjectsPreMode))                                                          \
    ROW(NS, Single, "Single", SHAPEFORGE_FACES,                                                                        \
        "Click on exist (or not) vertices to create a face on them. Hold CTRL and click to finish.",                   \
        kSingleHelp, toolcommon::LeftCursorsFinishOnCtrl(kCursorCreate, kCursorFinish),                                \
        OnLButtonDown(SingleClick), OnMouseMove(FaceToolMove), PreMode(FaceToolStart), PostMode(FaceToolLeave),        \
        Cursors, Help)                                                                                                 \
    ROW(NS, Strip, "Strip", SHAPEFORGE_FACES,                                                                          \
        "Click on exist (or not) vertices consiquentally to create a strip of face on them. Hold CTRL and click to finish.", \
        kStripHelp, toolcommon::LeftCursorsFinishOnCtrl(kCursorCreate, kCursorFinish),                                 \
        OnLButtonDown(StripClick), OnMouseMove(FaceToolMove), PreMode(FaceToolStart), PostMode(FaceToolLeave),         \
        Cursors, Help)                                                                                                 \
    ROW(NS, Fan, "Fan", SHAPEFORGE_FACES,                                                                              \
        "Click on exist (or not) vertices consiquentally to create a fan of face on them. Hold CTRL and click to finish.", \
        kFanHelp, toolcommon::LeftCursorsFinishOnCtrl(kCursorCreate, kCursorFinish),                                   \
        OnLButtonDown(FanClick), OnMouseMove(FaceToolMove), PreMode(FaceToolStart), PostMode(FaceToolLeave),           \
        Cursors, Help)
// clang-format on

namespace shapeforge {

// Taken from sdk/version.h, so the value follows the SDK headers the plugin is built with and
// needs no edit here.
constexpr DWORD kCapabilities = QL_VERSION;

// Cursor resources (cursors.cpp): picking (104), creating (105), the
// finishing Ctrl click (106).
constexpr int kCursorPick = 104;
// Flat uses it as its only cursor, and the three face tools as the one shown until CTRL asks for
// the finishing cursor. These constants may stand below the row list that names them, because a
// macro body is plain text until it is expanded; they only have to be declared before kRows.
constexpr int kCursorCreate = 105;
// Passed only as the second argument of LeftCursorsFinishOnCtrl, in the rows of Single, Strip and
// Fan, whose hints tell the user to hold CTRL and click to finish. The number has to agree with
// the resource in cursors.cpp, so change both together.
constexpr int kCursorFinish = 106;

// The index of each procedure in the table: shapeforge::proc::FillSpline, ...
namespace proc {
// No comma stands before kCount, so each row's expansion has to bring its own. Counting starts at
// 0: FillSpline is 0, Copy 6, Merge 10, Fan 14, which makes kCount 15. A row put in the middle
// shifts the indices after it, and the table moves along because it comes from the same list. The
// enum is unscoped so that its values convert to int by themselves, and the namespace around it
// keeps short names such as Copy or Split out of shapeforge.
enum : int { SHAPEFORGE_PROCS(QL_TOOL_INDEX, shapeforge) kCount };
}

// All rows are offered; past them the folder stays the faces one.
extern const toolcommon::tToolTable kProcTable;
// The cursor resources, drawn in code (cursors.cpp).
extern const toolcommon::tToolCursorSet kCursorSet;

// Merge is a push button (2): it acts when pressed and stays up.
DWORD ProcButtonType(DWORD i);

}  // namespace shapeforge
