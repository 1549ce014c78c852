#include "reshaper/logic/procedures.h"

#include <cstring>

namespace reshaper {

namespace {

struct tProcEntry {
    const char* name;
    const char* comment;
};

constexpr tProcEntry kProcs[kProcCount] = {
    {"Move", "Click and drag to Move"},
    {"Rotate", "Click and drag to Rotate"},
    {"Scale", "Click and drag to Scale. Hold SHIFT for 3D scale"},
    {"Mirror", "Click to Mirror"},
    {"Break", "Click to Break Vertices, Faces or Edges. Hold SHIFT key down to break Edges or Faces exactly in the middle."},
    {"Reorient", "Click to Reorient. Hold CTRL to flip normals. Can reorient edges as well."},
    {"Delete", "Click to Delete."},
    {"Normalize", "Click on vertex to normalize its normal"},
    {"Rotation", "Click and drag mouse up or down to rotate normal"},
    {"Scaleing", "Click and drag mouse up or down to scale normal"},
    {"Flip", "Click on vertex to flip its normal. Hold CTRL for non-3D flipping"},
    {"Calculate", "Click on vertex to calculate its normal. Hold CTRL for extended calculation"},
    {"Projection", "Projects normal outfrom the axis center. Hold CTRL for parallel and SHIFT for 3D projection"},
    {"By Gismo", "Projects normal using normals of specifyed Gismo object."},
    {"Assign UV", "Click on face in the view to locate the face on the map, like it is in the view %). Hold SHIFT for FACE-MAP mode"},
    {"Reset UV", "Click on face to reset mapping"},
    {"Flip UV", "Click on face to flip mapping"},
    {"Rotate UV", "Click on face to rotate mapping"},
};

constexpr tHelpText kHelp[] = {
    {"Move", "Move tool:",
     "   This tool moves objects, vertices, edges or any selecetd group of them. It can\nbe used to move splines ans spline vertices.\n   To move anything you need switch to according level, then click and drag the\nelement to move.\n   When moving splines or spline vertices, after releasing the right mouse button\nyou might be asked \"Unite nearest verices&\". It means that there are one or several\nspline vertices near current vertex and all these vertices can be united to one.\n   Moving also depends on modify axis (X - horizontal move only, Y - vertical, XY - \ndefault, Z - depth (toward the viewer and outfrom the viewer)."},
    {"Rotate", "Rotate tool:",
     "   This tool rotates objects, vertices, edges or any selecetd group of them. It can\nbe used to rotate splines ans spline vertices.\n   To rotate anything you need switch to according level, then click and drag the\nmouse around the axis center. The rotation occures around the axis center, so it's\nrecomended to place the axis center properly before rotating anything.\n   By holding the CTRL hey down when pressing the left mouse button, you activate\na dialog box, where you can type the angle (in degrees) of rotation.\n   Default rotation in plane of view is achieved by switching XY modification axis.\nIn another axis modes (X,Y,Z) rotation performs around the specified axis.\n"},
    {"Scale", "Scale tool:",
     "   This tool scales objects, vertices, edges or any selecetd group of them. It can\nbe used to scale splines ans spline vertices.\n   To scale anything you need switch to according level, then click and drag the\nmouse up or down. The scale tool is seriously depend on location of axis center and\non modify axis (X,Y,XY or Z). To perform 3D scale, hod down SHIFT key while dragging.\n   By holding the CTRL hey down when pressing the left mouse button, you activate\na dialog box, where you can type the percentage of 3D-scaling.\n"},
    {"Mirror", "Mirror tool:",
     "   This tool can mirror objects, vertices, edges or any selecetd group of them. It can\nbe used to mirror splines ans spline vertices.\n   To mirror anything you need switch to according level, then choose proper modify axis,\nthen click on an element. After mirroring an object it might be neccessary to change it's\nvisible side with Reorient tool."},
    {"Reorient", "Reorient tool:",
     "   This tool changes the visible side of the face (or all the faces in the object). It's\nalso used to reorient edges, when the inner edge in a quad is reoriented.\n   When applying this tool to an object, you can hold the CTRL key down to\nflip normals."},
    {"Break", "Break tool:",
     "   This tool can be applied to vertices, edges and faces if loowing way:\n\tOn vertices level it breaks a vertex to several vertices, that each new vertex\nbelongs to a face that used the vertex bofore breaking.\n\tOn Edges level this tool inserts a vertex into an edge, where you have clicked.\nOn this level it can be applied to a single face, so the Selected mode is unsupported\n\tOn Faces level this tool inserts a vertex into the specified face.\n   This tool is mostly used to tune the meshes and increase detalisation."},
    {"Delete", "Delete tool:",
     "   Deletes vertices, edges, faces, objects splines and spline vertices.\r\n   Hold CTRL key down to disable auto-objects clean up (removing of invalid faces and unused vertices)"},
    {"Normalize", "Normalize tool:",
     "   This tool sets length for normals to default length in one unit. It can be applied to\na vertex, edge, object or to any selection of these elements."},
    {"Flip", "Flip tool:",
     "   This tool Flips normals. It's similar to Mirror tool, but it's applied to a normals.\nBy default this tool changes direction of normals to opposide. You can hold down CTRL\nkey to perform non-3D flip: when the CTRL key is pressed the flip depends on modify axis."},
    {"Calculate", "Calculate tool:",
     "   This tool calculates default normals for a vertex, edge, object or to any selection\nof these elements. There is also a feature of \"Automatical normals recalcualtion\" in\nQuillon. You can enable it in \"Options.../Normals...\" menu branch.\n   The extended calculation gives a better smooth normals adjustion."},
    {"Projection", "Projection tool:",
     "   This tool \"projects\" normals outfrom the axis center. It can be applied to a vertex,\nedge, object or to any selection of these elements. The direction depends on modify axis.\n   To perform 3D projection you should hold down SHIFT key when clicking.\n   To make a parallel projection you should hold down CTRL key when clicking.\n"},
    {"Rotation", "Rotation tool:",
     "   This tool rotates the normal. It can be applied to a vertex, edge, object or to any\nselection of these elements.\n   Rotation is very similar to \"Rotate\" tool, but it's applied to the normals. The normals\nare rotated around the according vertex, so this tool doesn't depend on axis center."},
    {"Scaleing", "Scaleing tool:",
     "   This tool rescales the normals length. It can be applied to a vertex, edge, object or to any\nselection of these elements.\n   Scaleing is very similar to \"Scale\" tool, but it's applied to the normals. This tool\ndepends on modify axis. To scale horizontally, move the mouse horizontally and to scale\nvetically - move it vertically."},
    {"ByGismo", "By Gismo tool:",
     "   The powerfull normals projection tool. This tool is similar to \"Prjection\" tool, but\nit doesn't uses an axis center for projection. Instead it requires an so-called \"Gismo object\"\nfor projection. It uses vertices of this object as a center of projection. So, the Gismo\nshould be very detailed smooth object.\n   To pick the Gismo, hold down CTRL key and click on it. The gismo will be disabled.\nThen click on an object to recalculate it's normals according to selected Gismo. You can\nalso use SHIFT key for 3D projection."},
    {"AssignUV", "Assugn UV tool:",
     "   This generates a \"Mapping Object\" for the face (or selected faces). It's recommended\nto assing same material to these faces, before applying this tool. Otherwise, the white\nuntextured square in UVMapper view is the most coomon result.\n   After applying this tool it's recommended to switch to Objects level. Another useful\ntip is to delete Mapping object each time you have done adjusting mapping for the group\nof faces."},
    {"ResetUV", "Reset UV tool:",
     "   This tool resets UV mapping for the face or seleced group of faces. If there was a\n\"Mapping object\" in UVMapper at this time - this object is deleted."},
    {"FlipUV", "Flip UV tool:",
     "   Flips Mapping to the face (or to each face in selected group)."},
    {"RotateUV", "Rotate UV tool:",
     "   Rotates Mapping to the face (or to each face in selected group).\n   To apply this tool, choose the faces and click."},
};

constexpr tProcCursors kCursors[] = {
    {"Move", 109, 0, 0},
    {"Rotate", 110, 0, 107},
    {"Rotation", 110, 0, 107},
    {"Scale", 106, 0, 107},
    {"ByGismo", 108, 102, 101},
    {"Projection", 108, 102, 0},
    {"Mirror", 108, 0, 0},
    {"Break", 108, 0, 0},
    {"Reorient", 108, 0, 0},
    {"Delete", 108, 0, 0},
    {"Normalize", 108, 0, 0},
    {"Scaleing", 108, 0, 0},
    {"Flip", 108, 0, 0},
    {"Calculate", 108, 0, 0},
    {"AssignUV", 108, 0, 0},
    {"ResetUV", 108, 0, 0},
    {"FlipUV", 108, 0, 0},
    {"RotateUV", 108, 0, 0},
};

}  // namespace

const char* ProcName(DWORD i) { return i < static_cast<DWORD>(kProcsAvailable) ? kProcs[i].name : nullptr; }

const char* ProcComment(DWORD i) { return i < static_cast<DWORD>(kProcsAvailable) ? kProcs[i].comment : nullptr; }

const char* ProcFolder(DWORD i) {
    if (i < 7) return "Modify...";
    if (i < 14) return "Surface...\\Normals...";
    return "Surface...\\Mapping...";
}

const tHelpText* FindHelpText(const char* proc) { return toolcommon::FindHelpText(kHelp, proc); }

const tProcCursors* FindProcCursors(const char* proc) {
    if (!proc) return nullptr;
    for (const tProcCursors& c : kCursors)
        if (std::strcmp(c.proc, proc) == 0) return &c;
    return nullptr;
}

DWORD FillProcCursors(const char* proc, qlmProcsSet* set) {
    const tProcCursors* c = FindProcCursors(proc);
    if (!set || !c || !toolcommon::ToolModuleRecorded()) return 0;
    const toolcommon::tModifierCursors k = toolcommon::LoadModifierCursors(c->plain, c->shift, c->ctrl);
    set->cursorIdle = set->cursorLeft = k.plain;
    set->cursorIdleShift = set->cursorLeftShift = k.shift;
    set->cursorIdleCtrl = set->cursorLeftCtrl = k.ctrl;
    return 0;
}

}  // namespace reshaper
