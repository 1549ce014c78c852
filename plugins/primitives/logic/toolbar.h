// The toolbar "Geometry": eight buttons (Cube, Sphere, Cylinder, Cone,
// Torus, Tube, Capsule, Patched Box); those the settings' mask shows among
// the first six carry their tool's handler set and the creation cursor,
// the others are hidden.
#pragma once
#include "common/tool_exports.h"
#include "sdk/plugin.h"

// The buttons in their order: the export prefix each button's handler set is
// bound by, its text and the handlers exported (see common/tool_exports.h).
// Capsule and Patched Box have no tools.
// clang-format off
#define PRIMITIVES_TOOLS(ROW, NS)                                                                                      \
    ROW(NS, Cube, "Cube", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                               \
        PreMode(CubePreMode), OnLButtonDown(CubeOnLButtonDown), OnMouseMove(CubeOnMouseMove),                          \
        OnRButtonDown(CubePreMode))                                                                                    \
    ROW(NS, Sphere, "Sphere", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                           \
        PreMode(SpherePreMode), OnLButtonDown(SphereOnLButtonDown), OnMouseMove(RoundOnMouseMove),                     \
        OnRButtonDown(CubePreMode))                                                                                    \
    ROW(NS, Cylinder, "Cylinder", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                       \
        PreMode(CylinderPreMode), OnLButtonDown(CylinderOnLButtonDown), OnMouseMove(RoundOnMouseMove),                 \
        OnRButtonDown(CubePreMode))                                                                                    \
    ROW(NS, Cone, "Cone", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                               \
        PreMode(ConePreMode), OnLButtonDown(ConeOnLButtonDown), OnMouseMove(RoundOnMouseMove),                         \
        OnRButtonDown(CubePreMode))                                                                                    \
    ROW(NS, Torus, "Torus", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                             \
        PreMode(TorusPreMode), OnLButtonDown(TorusOnLButtonDown), OnMouseMove(TorusOnMouseMove),                       \
        OnRButtonDown(CancelWithRedraw))                                                                               \
    ROW(NS, Tube, "Tube", nullptr, nullptr, toolcommon::tProcHelp{}, {},                                               \
        PreMode(TubePreMode), OnLButtonDown(TubeOnLButtonDown), OnMouseMove(TubeOnMouseMove),                          \
        OnRButtonDown(CancelWithRedraw))                                                                               \
    ROW(NS, Capsule, "Capsule", nullptr, nullptr, toolcommon::tProcHelp{}, {}, )                                       \
    ROW(NS, PatchedBox, "PatchedBox", nullptr, nullptr, toolcommon::tProcHelp{}, {}, )
// clang-format on

namespace primitives {

inline constexpr const char* kToolbarTitle = "Geometry";
inline constexpr int kToolButtons = 8;
// Only these have tools.
inline constexpr DWORD kToolMask = 0x3F;
inline constexpr int CUR_CREATE = 102;

// The tools' export prefixes by button; NULL past the last.
const char* ToolName(int index);
// The tooltips, one line per button.
const char* ToolComment();

// Records the module's cursor (GetProcsAmount).
void RecordModule();

// OnLoadToolBar, with the mask and count of the settings.
DWORD LoadToolBar(DWORD index, QToolBar** out, QWidget* frame, QLModule module);

}  // namespace primitives
