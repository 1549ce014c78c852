/*
 * Turns the row list of procedures.h into a constant table of tools and answers which kind of
 * button a row gets. The help texts stand first because the rows refer to them by name, so they
 * must be declared before the list is expanded. The same list also makes the indices in proc,
 * which ties a row's place in the array to its enumerator. kProcTable then joins the array with
 * its counts, a fallback folder and the cursor set. It is all constant data: nothing is built at
 * load time and no state is kept between calls.
 */
#include "shapeforge/logic/procedures.h"

namespace shapeforge {

namespace {

// The first string is the title, the second the body, written as adjacent literals that join into
// one. A space at a break belongs inside the quotes, or two words run together.
constexpr toolcommon::tProcHelp kFillSplineHelp = {
    "Fill Spline tool:",
    "   This tool fills the closed spline with faces, producing an object.\n   To perform this operation you "
    "should:\n\t- switch to splines level\n\t- activate the spline and click on it.\n   The specifid spline must be "
    "closed and must not have self-crossings."};

// Both clicks reach the same handler, RuledClick, so the order given here is all that tells the
// first spline from the second.
constexpr toolcommon::tProcHelp kRuledHelp = {
    "Ruled surfaces tool:",
    "   This tool creates a surface, connecting vertices of opposide splines.\n   To perform this operation you "
    "should:\n\t- switch to splines level\n\t- click on first splne.\n\t- click on second splne.\n   The specifid "
    "splines can have any number of vertices. They might be closed or not.\nThis tool depends on orientation of the "
    "spline, since fisrst vertices of splines\nwill be connected, then second (if any) and so on. So, pay attention "
    "where the\nfirst vertices of splines are."};

// The CTRL variant is described only here; the row's hint does not mention it.
constexpr toolcommon::tProcHelp kTabulatedHelp = {
    "Tabulated surfaces tool:",
    "   This tool creates a surface, by moving source (cross section) spline along the destination (path) spline. "
    "Resulting tabulates surface is similar to well-known loft surfaces.\n   To perform this operation you "
    "should:\n\t- switch to splines level\n\t- click on the first spline (source spline).\n\t- click on the second "
    "spline (path).\n   The source spline will be moved along the destination spline, rotating to\nbe perpendicular.\n "
    "  You can hold CTRL key down to create surface without \"rotation\" - just movinf\nof source spline along the "
    "path."};

constexpr toolcommon::tProcHelp kRevolutionHelp = {
    "Surfaces of revolution tool:",
    "   This tool creates a surface, rotating a spline around the desired point.\n   To perform this operation you "
    "should:\n\t- switch to splines level\n\t- click on a spline (source spline).\n\t- click in a view to point where "
    "the center of rotation is.\n   The rotation is performed in the view where you have clicked for point "
    "of\nrotation. This tool rotates the source spline around the center of rotation in\nclockwise direction.\n   This "
    "tool asks two questions: \"Cap Start?\" and \"Cap End?\". Capping means that\nbordering vertices, produced by "
    "first and last vertices of source spline will\nbe filled with faces. So, answering No to these questions will "
    "give the default\nsurface, while answering Yes to both questions will produce the closed volume."};

constexpr toolcommon::tProcHelp kEdgeDefinedHelp = {
    "Edge-defined surfaces tool:",
    "   This tool creates a surface, that has predefined borders. The borders are defined as\nfour sequentally "
    "connected splines. The opposide splines must have the same amount of\nvertices in it. To create this surface, "
    "follow the steps:\n\t- switch to splines level\n\t- click one by one these four splines going counter clock wise "
    "direction\n   The border-splines can be non-planar. So, you can define 3D borders and this tool\nwill generate 3D "
    "surface. Can be used to create hood, roof, glasses etc."};

// Only the release of this tool goes through Edit with an undo description; the press and the drag
// are plain handlers.
constexpr toolcommon::tProcHelp kFlatHelp = {
    "Flat surface tool:",
    "   This tool creates planar surface. The surface is actually, the pathced grid.\nTo create the flat surface you "
    "should:\n\t- switch to objects level\n\t- click and drag the mouse, drawing the rectangle of new surface.\n\t- "
    "type proper number for \"Horizontal steps\" and \"Vertical steps\" in dialog\nbox that will appear after you "
    "release the button."};

// The name typed goes to the last copy only. With 5 objects and 2 copies made, objects 5 and 6
// follow the drag and object 6 gets the name. Cancel takes back the whole press while there is an
// undo step to perform.
constexpr toolcommon::tProcHelp kCopyHelp = {
    "Copy tool:",
    "   Creates a copy of an object.\nTo perform this operation you should:\n\t- switch to objects level\n\t- activate "
    "an object (or select group of objects)\n\t- click (click and drag mouse).\n   After releasing the mouse button "
    "you will get a dialog box where the name should\nbe typed."};

// SHIFT is read at the press, where it turns the last argument of Detach from 1 to 0; letting it
// go during the drag changes nothing.
constexpr toolcommon::tProcHelp kDetachHelp = {
    "Detach tool:",
    "   Detach tool extracts one face (or group of faces) form an object (or selected group\nof objects int new "
    "object.   To perform this operation you should:\n\t- switch desired object(s) to faces level\n\t- activate a face "
    "(or select group of faces)\n\t- click (click and drag mouse).\n   After releasing the mouse button you will get a "
    "dialog box where the name should\nbe typed.\n   The detaching can also work as copying the faces from object into "
    "new object (when\ndetach tool leaves the original objects unchanged). This is achieved by pressing and\nholding "
    "down the SHIFT key when clicking."};

// CTRL moves the selected vertices to their average (x of 0 and 4 gives 2) and skips the weld.
// SHIFT takes the position of the last marked vertex and welds. With both held SHIFT picks the
// point and CTRL still stops the weld. At object level neither key is read.
constexpr toolcommon::tProcHelp kUniteSelectHelp = {
    "Unite selection tool:",
    "   Unite Selection tool performs welding of selected objects into one object.\nAlso used to weld vertices in one "
    "object.\n   To perform uniting you should:\n\t- switch to objects level (for fusing objects) or to vertices level "
    "(to weld vertices)\n\t- select desired objects (vertices)\n\t- click ones\n   If you are fusing objects, then the "
    "dialog box will appear where the name should\nbe typed.\n\tBy holding CTRL key down, the tool WILL NOT unite "
    "vertices, but it will\nmove vertices to one point.\n\tBy holding SHIFT key down, you can specify the destination "
    "point by activating\nany vertex. So the tool will not arithmetically calculate the result point, using \nthe "
    "active (at the moment of applyment of the tool) vertex' location."};

// The Strip and Fan texts refer to the vertex rule given here by the name "Single", so a change to
// the rule or the name concerns them too.
constexpr toolcommon::tProcHelp kSingleHelp = {
    "Add Single Face tool:",
    "   Single is the tool that adds a single face to an object.\n   To add a face you should:\n\t- choose this tool "
    "and switch desired object to vertices level\n\t- make three clicks that stands for the vertice of the new face\n  "
    " When clicking, the following rule is applied: if the vertex is activated, thes\nvertex will be used; when no "
    "vertice is activated, the new vertex is created where\nyou have clicked.\n   So, make sure that you have "
    "activated the proper vertex before clicking."};

constexpr toolcommon::tProcHelp kStripHelp = {
    "Add Strip of faces tool:",
    "   Strip is the tool that adds the sequence of faces to an object.\n   To add several faces you should:\n\t- "
    "choose this tool and switch desired object to vertices level\n\t- make three clicks that stands for the vertice "
    "of the first face\n\t- make next click to add sequental face or hold down CTRL key to stop creating\n   The rule "
    "of using the vertices is the same as in \"Single\" tool."};

constexpr toolcommon::tProcHelp kFanHelp = {
    "Add Fan of faces tool:",
    "   Fan is the tool that adds the sequence of faces to an object.\n   To add several faces you should:\n\t- choose "
    "this tool and switch desired object to vertices level\n\t- make three clicks that stands for the vertice of the "
    "first face\n\t- make next click to add sequental face or hold down CTRL key to stop creating\n   The rule of "
    "using the vertices is the same as in \"Single\" tool."};

// Handler, help and cursor names in the list are looked up here, inside the namespace, not where
// the macro is defined. Split, Merge and Extract pass an empty help record, which is why they have
// no text above.
constexpr toolcommon::tToolProc kRows[] = {SHAPEFORGE_PROCS(QL_TOOL_ROW, shapeforge)};
// Compares numbers only: a row that yields an element but no enumerator, or the reverse, stops the
// build. The matching order comes from both using one list.
static_assert(sizeof kRows / sizeof kRows[0] == proc::kCount);

}  // namespace

// constinit refuses any initializer that would have to run at startup, so the table is ready
// before other static objects are constructed. Only the address of kCursorSet is taken, so its own
// initialization order does not matter. The extern declaration in the header gives this const
// object external linkage.
constinit const toolcommon::tToolTable kProcTable = {kRows, proc::kCount, proc::kCount, SHAPEFORGE_FACES, &kCursorSet};

// The index is not range checked: 10 (Merge) gives 2, while 11, or a value past the last row,
// gives BP_MODE. Merge's row has a PreMode handler and no mouse handler, so it has no click in a
// view to wait for.
DWORD ProcButtonType(DWORD i) { return i == static_cast<DWORD>(proc::Merge) ? 2 : BP_MODE; }

}  // namespace shapeforge
