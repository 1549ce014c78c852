#include "shapeforge/logic/procedures.h"

#include <cstring>

#include "common/help_box.h"
#include "sdk/plugin.h"

namespace shapeforge {

namespace {

struct tProcEntry {
    const char* name;
    const char* comment;
};

constexpr tProcEntry kProcs[kProcCount] = {
    {"Fill Spline", "Click on closed spline to fill it with faces"},
    {"Ruled", "Click on one and another direction splines"},
    {"Tabulated", "Click on source (cross-section) spline and then on direction (path) spline"},
    {"Revolution", "Click on source spline and then click in the view to specify the point of rotation"},
    {"EdgeDefined", "Click consiquentally on four consiquently connected splines to build a surfaces on them"},
    {"Flat", "Click and drag to draw a rect of planar surface"},
    {"Copy", "Click and drag to make an object duplicate"},
    {"Detach", "Click and Detach to detach faces or selected group of faces. Hold SHIFT to left detachements in the object also"},
    {"UniteSelect", "Click to unite selected objects or vertices. Hold CTRL for moving vertices into single point without uniting"},
    {"Split", "Apply this tool to (selected) object(s) to split it (them) by material to multiple sub-objects"},
    {"Merge", "Click this button to pick a material that will be used to merge into an object"},
    {"Extract", "Apply this tool to (selected) object(s) to extract faces with desired material into a separete object"},
    {"Single", "Click on exist (or not) vertices to create a face on them. Hold CTRL and click to finish."},
    {"Strip", "Click on exist (or not) vertices consiquentally to create a strip of face on them. Hold CTRL and click to finish."},
    {"Fan", "Click on exist (or not) vertices consiquentally to create a fan of face on them. Hold CTRL and click to finish."},
};

constexpr tHelpText kHelp[] = {
    {"FillSpline", "Fill Spline tool:",
     "   This tool fills the closed spline with faces, producing an object.\n   To perform this operation you should:\n\t- switch to splines level\n\t- activate the spline and click on it.\n   The specifid spline must be closed and must not have self-crossings."},
    {"Ruled", "Ruled surfaces tool:",
     "   This tool creates a surface, connecting vertices of opposide splines.\n   To perform this operation you should:\n\t- switch to splines level\n\t- click on first splne.\n\t- click on second splne.\n   The specifid splines can have any number of vertices. They might be closed or not.\nThis tool depends on orientation of the spline, since fisrst vertices of splines\nwill be connected, then second (if any) and so on. So, pay attention where the\nfirst vertices of splines are."},
    {"Tabulated", "Tabulated surfaces tool:",
     "   This tool creates a surface, by moving source (cross section) spline along the destination (path) spline. Resulting tabulates surface is similar to well-known loft surfaces.\n   To perform this operation you should:\n\t- switch to splines level\n\t- click on the first spline (source spline).\n\t- click on the second spline (path).\n   The source spline will be moved along the destination spline, rotating to\nbe perpendicular.\n   You can hold CTRL key down to create surface without \"rotation\" - just movinf\nof source spline along the path."},
    {"Revolution", "Surfaces of revolution tool:",
     "   This tool creates a surface, rotating a spline around the desired point.\n   To perform this operation you should:\n\t- switch to splines level\n\t- click on a spline (source spline).\n\t- click in a view to point where the center of rotation is.\n   The rotation is performed in the view where you have clicked for point of\nrotation. This tool rotates the source spline around the center of rotation in\nclockwise direction.\n   This tool asks two questions: \"Cap Start?\" and \"Cap End?\". Capping means that\nbordering vertices, produced by first and last vertices of source spline will\nbe filled with faces. So, answering No to these questions will give the default\nsurface, while answering Yes to both questions will produce the closed volume."},
    {"EdgeDefined", "Edge-defined surfaces tool:",
     "   This tool creates a surface, that has predefined borders. The borders are defined as\nfour sequentally connected splines. The opposide splines must have the same amount of\nvertices in it. To create this surface, follow the steps:\n\t- switch to splines level\n\t- click one by one these four splines going counter clock wise direction\n   The border-splines can be non-planar. So, you can define 3D borders and this tool\nwill generate 3D surface. Can be used to create hood, roof, glasses etc."},
    {"Flat", "Flat surface tool:",
     "   This tool creates planar surface. The surface is actually, the pathced grid.\nTo create the flat surface you should:\n\t- switch to objects level\n\t- click and drag the mouse, drawing the rectangle of new surface.\n\t- type proper number for \"Horizontal steps\" and \"Vertical steps\" in dialog\nbox that will appear after you release the button."},
    {"Copy", "Copy tool:",
     "   Creates a copy of an object.\nTo perform this operation you should:\n\t- switch to objects level\n\t- activate an object (or select group of objects)\n\t- click (click and drag mouse).\n   After releasing the mouse button you will get a dialog box where the name should\nbe typed."},
    {"Detach", "Detach tool:",
     "   Detach tool extracts one face (or group of faces) form an object (or selected group\nof objects int new object.   To perform this operation you should:\n\t- switch desired object(s) to faces level\n\t- activate a face (or select group of faces)\n\t- click (click and drag mouse).\n   After releasing the mouse button you will get a dialog box where the name should\nbe typed.\n   The detaching can also work as copying the faces from object into new object (when\ndetach tool leaves the original objects unchanged). This is achieved by pressing and\nholding down the SHIFT key when clicking."},
    {"UniteSelect", "Unite selection tool:",
     "   Unite Selection tool performs welding of selected objects into one object.\nAlso used to weld vertices in one object.\n   To perform uniting you should:\n\t- switch to objects level (for fusing objects) or to vertices level (to weld vertices)\n\t- select desired objects (vertices)\n\t- click ones\n   If you are fusing objects, then the dialog box will appear where the name should\nbe typed.\n\tBy holding CTRL key down, the tool WILL NOT unite vertices, but it will\nmove vertices to one point.\n\tBy holding SHIFT key down, you can specify the destination point by activating\nany vertex. So the tool will not arithmetically calculate the result point, using \nthe active (at the moment of applyment of the tool) vertex' location."},
    {"Single", "Add Single Face tool:",
     "   Single is the tool that adds a single face to an object.\n   To add a face you should:\n\t- choose this tool and switch desired object to vertices level\n\t- make three clicks that stands for the vertice of the new face\n   When clicking, the following rule is applied: if the vertex is activated, thes\nvertex will be used; when no vertice is activated, the new vertex is created where\nyou have clicked.\n   So, make sure that you have activated the proper vertex before clicking."},
    {"Strip", "Add Strip of faces tool:",
     "   Strip is the tool that adds the sequence of faces to an object.\n   To add several faces you should:\n\t- choose this tool and switch desired object to vertices level\n\t- make three clicks that stands for the vertice of the first face\n\t- make next click to add sequental face or hold down CTRL key to stop creating\n   The rule of using the vertices is the same as in \"Single\" tool."},
    {"Fan", "Add Fan of faces tool:",
     "   Fan is the tool that adds the sequence of faces to an object.\n   To add several faces you should:\n\t- choose this tool and switch desired object to vertices level\n\t- make three clicks that stands for the vertice of the first face\n\t- make next click to add sequental face or hold down CTRL key to stop creating\n   The rule of using the vertices is the same as in \"Single\" tool."},
};

struct tProcCursor {
    const char* proc;
    int group;
    bool finishOnCtrl;
};

constexpr tProcCursor kCursors[] = {
    {"FillSpline", kCursorPick, false}, {"Ruled", kCursorPick, false},   {"Tabulated", kCursorPick, false},
    {"Revolution", kCursorPick, false}, {"EdgeDefined", kCursorPick, false}, {"Flat", kCursorCreate, false},
    {"Copy", kCursorPick, false},       {"Detach", kCursorPick, false},  {"UniteSelect", kCursorPick, false},
    {"Split", kCursorPick, false},      {"Single", kCursorCreate, true}, {"Strip", kCursorCreate, true},
    {"Fan", kCursorCreate, true},
};

}  // namespace

const char* ProcName(DWORD i) { return i < static_cast<DWORD>(kProcCount) ? kProcs[i].name : nullptr; }

const char* ProcComment(DWORD i) { return i < static_cast<DWORD>(kProcCount) ? kProcs[i].comment : nullptr; }

const char* ProcFolder(DWORD i) {
    if (i < 6) return "Create...\\Surfaces...";
    if (i < 9) return "Create...\\Objects...";
    if (i < 12) return "Create...\\Objects...\\By Material...";
    return "Create...\\Faces...";
}

// Merge is a push button: it acts when pressed and stays up.
DWORD ProcButtonType(DWORD i) { return i == 10 ? 2 : BP_MODE; }

const tHelpText* FindHelpText(const char* proc) { return toolcommon::FindHelpText(kHelp, proc); }

DWORD ShowProcHelp(const char* proc) {
    return toolcommon::ShowHelpText(FindHelpText(proc));
}

DWORD FillProcCursors(const char* proc, qlmProcsSet* set) {
    if (!set || !proc || !toolcommon::ToolModuleRecorded()) return 0;
    for (const tProcCursor& c : kCursors) {
        if (std::strcmp(c.proc, proc) != 0) continue;
        const QLCursor cursor = toolcommon::LoadToolCursor(c.group);
        set->cursorIdle = set->cursorIdleShift = set->cursorIdleCtrl = cursor;
        set->cursorLeft = set->cursorLeftShift = set->cursorLeftCtrl = cursor;
        if (c.finishOnCtrl) set->cursorIdleCtrl = toolcommon::LoadToolCursor(kCursorFinish);
        break;
    }
    return 0;
}

}  // namespace shapeforge
