#include "curvework/logic/procedures.h"

#include <cstring>

namespace curvework {

namespace {

struct tProcEntry {
    const char* name;
    const char* comment;
};

constexpr tProcEntry kProcs[kProcCount] = {
    {"Point", "Click to create a spline, consisting of a single point"},
    {"Line", "Create a single-line spline"},
    {"Linestrip", "Create a multy-line spline"},
    {"NGon", "Creates an N-Gone closed spline"},
    {"Insert", "Click on any splines' edge to insert a vertex"},
    {"Open", "Click on any splines' edge to open it"},
    {"Connect", "Click on the splies' start or end point to connect it with other point"},
};

constexpr tHelpText kHelp[kProcCount] = {
    {"Point", "Point spline tool:", "   This tool creates a spline that consist from single point."},
    {"Line", "Line spline tool:",
     "   This tool creates a spline that consist of two points. Click for a first point and then for a second "
     "point. Right-click to discard creation of a line."},
    {"Linestrip", "Linestrip spline tool:",
     "   This tool creates a spline that consist of any amount of points; the points aresequental and makes a "
     "poly-line. You can click on the first vertex pf this pline to make it closed. You can also click on any "
     "first or last vertex of any other spline to make these splines connected with the common point.\n   "
     "Finnaly, you can right-click to stop creation of a spline."},
    {"NGon", "N-Gon spline tool:",
     "   This tool creates an N-gon spline. Click and drag the mouse, drawing a bounding circle\n of the N-Gon. "
     "Then, in a dialog box, type the number of the vertices in N-Gon. It can vary \nfrom 2 upto any value. For "
     "the instance, N-Gon with 4 points is a rectangle, but with 32 \n points it looks like a circle."},
    {"Insert", "Insert tool:",
     "   This tool inserts a vertex to a spline's edge. To stop insertion mode you should right-click."},
    {"Open", "Open tool:",
     "   Click on spline's edge to delete this edge. The spline might be divied into two independ  splines as a "
     "result."},
    {"Connect", "Connect tool:",
     "   This tool connects tow vertices of any splines with an edge. These vertices can be first or last "
     "vertices in a spline. Also, connecting vertices of different spline makes one spline from these tow "
     "splines."},
};

}  // namespace

const char* ProcName(DWORD i) { return i < static_cast<DWORD>(kProcCount) ? kProcs[i].name : nullptr; }

const char* ProcComment(DWORD i) { return i < static_cast<DWORD>(kProcCount) ? kProcs[i].comment : nullptr; }

const char* ProcFolder(DWORD i) { return i < 4 ? "Create...\\Spline..." : "Modify...\\Spline..."; }

const tHelpText* FindHelpText(const char* proc) { return toolcommon::FindHelpText(kHelp, proc); }

}  // namespace curvework
