/*
 * Holds the reshaper's help texts and builds its procedure table from them. RESHAPER_PROCS, the
 * row list in the header, is expanded here with QL_TOOL_ROW into kRows, and each row finds its
 * help by the constant's name, so the texts must be declared above that expansion. The header
 * expands the same list into the proc:: indices, which keeps row and index in the same order, and
 * a static_assert compares the two counts. kProcTable ties the rows, the counts, the fallback
 * folder and the cursor set together for use outside this file.
 */
#include "reshaper/logic/procedures.h"

namespace reshaper {

namespace {

// The first string is the title, the second the body. Adjacent literals are joined into one
// string, so the ends of the source lines mean nothing and the breaks in the text come from its \n
// marks.
constexpr toolcommon::tProcHelp kMoveHelp = {
    "Move tool:",
    "   This tool moves objects, vertices, edges or any selecetd group of them. It can\nbe used to move splines ans "
    "spline vertices.\n   To move anything you need switch to according level, then click and drag the\nelement to "
    "move.\n   When moving splines or spline vertices, after releasing the right mouse button\nyou might be asked "
    "\"Unite nearest verices&\". It means that there are one or several\nspline vertices near current vertex and all "
    "these vertices can be united to one.\n   Moving also depends on modify axis (X - horizontal move only, Y - "
    "vertical, XY - \ndefault, Z - depth (toward the viewer and outfrom the viewer)."};

// The typed angle goes with cursor 107 in the Rotate row, the Ctrl place of LeftCursors; the Shift
// place before it is left at 0.
constexpr toolcommon::tProcHelp kRotateHelp = {
    "Rotate tool:",
    "   This tool rotates objects, vertices, edges or any selecetd group of them. It can\nbe used to rotate splines "
    "ans spline vertices.\n   To rotate anything you need switch to according level, then click and drag the\nmouse "
    "around the axis center. The rotation occures around the axis center, so it's\nrecomended to place the axis center "
    "properly before rotating anything.\n   By holding the CTRL hey down when pressing the left mouse button, you "
    "activate\na dialog box, where you can type the angle (in degrees) of rotation.\n   Default rotation in plane of "
    "view is achieved by switching XY modification axis.\nIn another axis modes (X,Y,Z) rotation performs around the "
    "specified axis.\n"};

// The Scale row takes kAllLevels, so a press at face level passes its gate too, unlike the Move,
// Rotate and Mirror rows.
constexpr toolcommon::tProcHelp kScaleHelp = {
    "Scale tool:",
    "   This tool scales objects, vertices, edges or any selecetd group of them. It can\nbe used to scale splines ans "
    "spline vertices.\n   To scale anything you need switch to according level, then click and drag the\nmouse up or "
    "down. The scale tool is seriously depend on location of axis center and\non modify axis (X,Y,XY or Z). To perform "
    "3D scale, hod down SHIFT key while dragging.\n   By holding the CTRL hey down when pressing the left mouse "
    "button, you activate\na dialog box, where you can type the percentage of 3D-scaling.\n"};

// Mirror has a single Edit entry and no drag handlers: the whole change happens on the button
// press.
constexpr toolcommon::tProcHelp kMirrorHelp = {
    "Mirror tool:",
    "   This tool can mirror objects, vertices, edges or any selecetd group of them. It can\nbe used to mirror splines "
    "ans spline vertices.\n   To mirror anything you need switch to according level, then choose proper modify "
    "axis,\nthen click on an element. After mirroring an object it might be neccessary to change it's\nvisible side "
    "with Reorient tool."};

constexpr toolcommon::tProcHelp kReorientHelp = {
    "Reorient tool:",
    "   This tool changes the visible side of the face (or all the faces in the object). It's\nalso used to reorient "
    "edges, when the inner edge in a quad is reoriented.\n   When applying this tool to an object, you can hold the "
    "CTRL key down to\nflip normals."};

// The row shuts out objects, splines and spline vertices, so the text goes through vertices, edges
// and faces in turn.
constexpr toolcommon::tProcHelp kBreakHelp = {
    "Break tool:",
    "   This tool can be applied to vertices, edges and faces if loowing way:\n\tOn vertices level it breaks a vertex "
    "to several vertices, that each new vertex\nbelongs to a face that used the vertex bofore breaking.\n\tOn Edges "
    "level this tool inserts a vertex into an edge, where you have clicked.\nOn this level it can be applied to a "
    "single face, so the Selected mode is unsupported\n\tOn Faces level this tool inserts a vertex into the specified "
    "face.\n   This tool is mostly used to tune the meshes and increase detalisation."};

// Matches a row that takes kAllLevels without OutsideUvMapper, so the list of elements here is the
// long one.
constexpr toolcommon::tProcHelp kDeleteHelp = {
    "Delete tool:",
    "   Deletes vertices, edges, faces, objects splines and spline vertices.\r\n   Hold CTRL key down to disable "
    "auto-objects clean up (removing of invalid faces and unused vertices)"};

// The row's kNormalsLevels refuses faces and splines, which is why the text speaks of vertices,
// edges and objects.
constexpr toolcommon::tProcHelp kNormalizeHelp = {
    "Normalize tool:",
    "   This tool sets length for normals to default length in one unit. It can be applied to\na vertex, edge, object "
    "or to any selection of these elements."};

constexpr toolcommon::tProcHelp kFlipHelp = {
    "Flip tool:",
    "   This tool Flips normals. It's similar to Mirror tool, but it's applied to a normals.\nBy default this tool "
    "changes direction of normals to opposide. You can hold down CTRL\nkey to perform non-3D flip: when the CTRL key "
    "is pressed the flip depends on modify axis."};

constexpr toolcommon::tProcHelp kCalculateHelp = {
    "Calculate tool:",
    "   This tool calculates default normals for a vertex, edge, object or to any selection\nof these elements. There "
    "is also a feature of \"Automatical normals recalcualtion\" in\nQuillon. You can enable it in "
    "\"Options.../Normals...\" menu branch.\n   The extended calculation gives a better smooth normals adjustion."};

// A parallel projection gives the chosen normals one common direction, the mean offset of their
// vertices from the axis; the plain one works out a direction for each vertex.
constexpr toolcommon::tProcHelp kProjectionHelp = {
    "Projection tool:",
    "   This tool \"projects\" normals outfrom the axis center. It can be applied to a vertex,\nedge, object or to any "
    "selection of these elements. The direction depends on modify axis.\n   To perform 3D projection you should hold "
    "down SHIFT key when clicking.\n   To make a parallel projection you should hold down CTRL key when clicking.\n"};

// Rotation and Scaleing stand before Flip in the row list but after Projection here. The order of
// these constants is free, since rows refer to them by name.
constexpr toolcommon::tProcHelp kRotationHelp = {
    "Rotation tool:",
    "   This tool rotates the normal. It can be applied to a vertex, edge, object or to any\nselection of these "
    "elements.\n   Rotation is very similar to \"Rotate\" tool, but it's applied to the normals. The normals\nare "
    "rotated around the according vertex, so this tool doesn't depend on axis center."};

constexpr toolcommon::tProcHelp kScaleingHelp = {
    "Scaleing tool:",
    "   This tool rescales the normals length. It can be applied to a vertex, edge, object or to any\nselection of "
    "these elements.\n   Scaleing is very similar to \"Scale\" tool, but it's applied to the normals. This "
    "tool\ndepends on modify axis. To scale horizontally, move the mouse horizontally and to scale\nvetically - move "
    "it vertically."};

// The pick has to come first: a plain click with no gismo chosen gets a message from
// ByGismoPrelude and is then refused through ByGismoReady. The Ctrl pick shows cursor 101.
constexpr toolcommon::tProcHelp kByGismoHelp = {
    "By Gismo tool:",
    "   The powerfull normals projection tool. This tool is similar to \"Prjection\" tool, but\nit doesn't uses an "
    "axis center for projection. Instead it requires an so-called \"Gismo object\"\nfor projection. It uses vertices "
    "of this object as a center of projection. So, the Gismo\nshould be very detailed smooth object.\n   To pick the "
    "Gismo, hold down CTRL key and click on it. The gismo will be disabled.\nThen click on an object to recalculate "
    "it's normals according to selected Gismo. You can\nalso use SHIFT key for 3D projection."};

// Assign UV and Reset UV take the face level alone, outside the UV Mapper view, and both enter
// through MappingStart.
constexpr toolcommon::tProcHelp kAssignUVHelp = {
    "Assugn UV tool:",
    "   This generates a \"Mapping Object\" for the face (or selected faces). It's recommended\nto assing same "
    "material to these faces, before applying this tool. Otherwise, the white\nuntextured square in UVMapper view is "
    "the most coomon result.\n   After applying this tool it's recommended to switch to Objects level. Another "
    "useful\ntip is to delete Mapping object each time you have done adjusting mapping for the group\nof faces."};

constexpr toolcommon::tProcHelp kResetUVHelp = {
    "Reset UV tool:",
    "   This tool resets UV mapping for the face or seleced group of faces. If there was a\n\"Mapping object\" in "
    "UVMapper at this time - this object is deleted."};

// Flip UV and Rotate UV accept objects as well as faces and, without OutsideUvMapper in their
// rows, are not barred from the UV Mapper view.
constexpr toolcommon::tProcHelp kFlipUVHelp = {"Flip UV tool:",
                                               "   Flips Mapping to the face (or to each face in selected group)."};

constexpr toolcommon::tProcHelp kRotateUVHelp = {"Rotate UV tool:",
                                                 "   Rotates Mapping to the face (or to each face in selected "
                                                 "group).\n   To apply this tool, choose the faces and click."};

// A row that names a help constant or handler not declared by this point fails to compile here.
constexpr toolcommon::tToolProc kRows[] = {RESHAPER_PROCS(QL_TOOL_ROW, reshaper)};
// With the present list both sides are 18. If they differed, an index from proc:: could name
// another row or run past the end of the array.
static_assert(sizeof kRows / sizeof kRows[0] == proc::kCount);

}  // namespace

// constinit makes the compiler reject a table that needs code to run at start-up, so it can be
// read before other files' dynamic initialisers have run. The address of kCursorSet is a constant
// even though that object is defined elsewhere. Both counts are kCount because every row is
// offered.
constinit const toolcommon::tToolTable kProcTable = {kRows, proc::kCount, proc::kCount, RESHAPER_MAPPING, &kCursorSet};

}  // namespace reshaper
