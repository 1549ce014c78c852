// The bendwork procedure table: one row per procedure, in the order the host
// is offered them (three tool-box tools, then three main-menu commands), with
// its name, folder, hint, help, cursors and the handlers it exports (see
// common/tool_exports.h).
//
// Cursor resources 18014 to 18019, drawn in code (cursors.cpp).
#pragma once
#include <string>

#include "common/tool_exports.h"
#include "sdk/version.h"

#define BENDWORK_EXTENDED "Modify...\\Extended..."
#define BENDWORK_NORMALS "Surface...\\Normals..."
#define BENDWORK_MODIFY_MESH "&Tools\\&Modify Mesh"
#define BENDWORK_ADJUST_NORMALS "&Tools\\&Adjust Normals"

// Auto Vertex Uniter's OnLoad and Activate hand over the address of its
// resident export (AutoVertexUniterPerform): they are written in exports.cpp.
// clang-format off
#define BENDWORK_PROCS(ROW, NS)                                                                                        \
    ROW(NS, Perspective, "Perspective", BENDWORK_EXTENDED, "Click and drag mouse up/down to Change Perspective Factor.", \
        kPerspectiveHelp, toolcommon::LeftCursors(18015, 18015, 18015),                                                \
        PreMode(PerspectiveStart),                                                                                     \
        Edit(OnLButtonDown, PerspectivePress, kPerspectiveLevels, kPerspectiveUndo), OnMouseMoveLBD(PerspectiveDrag),  \
        Cursors, Help)                                                                                                 \
    ROW(NS, Bend, "Bend", BENDWORK_EXTENDED,                                                                           \
        "Right-click for detailed help! Click and drag mouse up/down to Bend geometry.",                               \
        toolcommon::tProcHelp{}, toolcommon::LeftCursors(18014, 18014, 18016),                                         \
        PreMode(BendStart), OnLButtonDown(BendButtonDown), OnMouseMoveLBD(BendDrag), OnLButtonUp(BendButtonUp),        \
        Cursors, OnHelp(BendHelp))                                                                                     \
    ROW(NS, BoundGismo, "Bound Gismo", BENDWORK_NORMALS,                                                               \
        "Right-click for detailed help! Hold Ctrl and click to select a gismo; With Shift key performs 3D normals "    \
        "update.",                                                                                                     \
        toolcommon::tProcHelp{}, toolcommon::LeftCursors(18017, 18019, 18018),                                         \
        PreMode(BoundGismoStart), OnLButtonDown(BoundGismoButtonDown), Cursors, OnHelp(BoundGismoHelp))                \
    ROW(NS, AutoVertexUniter, "Auto Vertex Uniter...", BENDWORK_MODIFY_MESH,                                           \
        "Automatically unites nearest vertices, sepending on the normals angle.",                                      \
        toolcommon::tProcHelp{}, {},                                                                                   \
        Unload(UniterUnload))                                                                                          \
    ROW(NS, FacesReorder, "Faces Reorder...", BENDWORK_MODIFY_MESH,                                                    \
        "Reorders faces to avoid different effects of rendering.",                                                     \
        toolcommon::tProcHelp{}, {},                                                                                   \
        OnLoad(MenuOnLoad), Activate(FacesReorderActivate))                                                            \
    ROW(NS, NormalsTuner, "Normals Tuner...", BENDWORK_ADJUST_NORMALS, "Adjusts normlas.",                             \
        toolcommon::tProcHelp{}, {},                                                                                   \
        OnLoad(MenuOnLoad), Activate(NormalsTunerActivate))
// clang-format on

namespace bendwork {

constexpr DWORD kCapabilities = QL_VERSION;

// The index of each procedure in the table: bendwork::proc::Perspective, ...
namespace proc {
enum : int { BENDWORK_PROCS(QL_TOOL_INDEX, bendwork) kCount };
}

// All rows are offered; past them the folder stays the normals command's.
extern const toolcommon::tToolTable kProcTable;
// The cursor resources, drawn in code (cursors.cpp).
extern const toolcommon::tToolCursorSet kCursorSet;

// The tools are tool-box buttons, the commands main-menu items.
DWORD ProcPlaceType(DWORD i);

// Cursor 18017 in all six idle and left-button slots (Assign3DCustomCursors);
// nothing with a NULL set or before the module is recorded.  Returns 0.
DWORD FillGismoCursors(qlmProcsSet* set);

inline constexpr const char* kBendTopic = "::/html/Plugs/bendwork/Bend.html";
inline constexpr const char* kBoundGismoTopic = "::/html/Plugs/bendwork/BoundNorm.html";

// The program's help file ("<program folder>Help/Quillon.chm").
std::string AppHelpFile();
// The plug-in's help path for a topic: the application's help path up to
// its "quillon.chm" (found in any case, the folder kept as written; nothing
// when there is none), then "bendwork.chm" and the topic.
std::string PluginHelpPath(const std::string& appHelpFile, const char* topic);
// Opens the topic over the main window; returns 0.
DWORD ShowPluginHelp(const char* topic);
// OnHelp of Bend and Bound Gismo: their topics.
DWORD BendHelp(tProcParams* params);
DWORD BoundGismoHelp(tProcParams* params);

}  // namespace bendwork
