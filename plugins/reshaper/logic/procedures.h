// The reshaper's procedure table: one row per procedure, in the order the
// host is offered them, with its name, tool-box folder, hint, help, cursors
// and the handlers it exports (see common/tool_exports.h).
//
// Cursor resources (cursors.cpp): 101 pick, 102 pointer with a cube (Shift),
// 106 scale, 107 typed value (Ctrl), 108 tool click, 109 move, 110 rotate.
#pragma once
#include "common/tool_exports.h"
#include "sdk/version.h"

// Folder of the first seven rows, Move to Delete. Each row gives its identifier, shown name,
// folder, hint, help constant, cursors and then a tail of entries whose length varies. Move,
// Rotate and Scale are drags: Press starts one, with ReleaseLastDrag run ahead of the level gate,
// OnMouseMoveLBD carries it on and OnLButtonUp ends it, so those three entries belong together.
// Mirror, Break, Reorient and Delete do their work on the press through Edit. A new row also needs
// its help constant in procedures.cpp and its handlers declared before the table is built there.
#define RESHAPER_MODIFY "Modify..."
// Folder of the seven normals rows, Normalize to By Gismo. The doubled backslash is one character
// in the string and separates the outer folder from the inner one; the outer part must be spelled
// as in RESHAPER_MAPPING for both to share it. Rotation and Scaleing are drags gated by
// kNormalDragLevels, and Rotation enters through the same RotateStart as Rotate. The others act on
// the press under kNormalsLevels. By Gismo narrows that further with ByGismoReady, and uses Press
// instead of Edit because its prelude has to speak before the gate refuses the click.
#define RESHAPER_NORMALS "Surface...\\Normals..."
// Folder of the last four rows, Assign UV to Rotate UV, and also the folder kProcTable passes on
// for indices past the last row. Changing this string therefore moves both. The rows differ in
// their gates: Assign UV and Reset UV work on faces outside the UV Mapper view and have
// MappingStart as their PreMode, while Flip UV and Rotate UV take faces or objects, in that view
// too, and have no PreMode. In the gates, commas such as the one in AtLevels(LV_FACES, LV_OBJECTS)
// do not split the macro's arguments, because they stand inside parentheses.
#define RESHAPER_MAPPING "Surface...\\Mapping..."

// clang-format off
#define RESHAPER_PROCS(ROW, NS)                                                                                        \
    ROW(NS, Move, "Move", RESHAPER_MODIFY, "Click and drag to Move", kMoveHelp,                                        \
        toolcommon::LeftCursors(109),                                                                                  \
        Press(OnLButtonDown, ReleaseLastDrag, MovePress, toolcommon::AllLevelsBut(LV_FACES), kMoveUndo),               \
        OnMouseMoveLBD(MoveDrag), OnLButtonUp(MoveButtonUp), PostMode(MoveLeave),                                      \
        Cursors, Help)                                                                                                 \
    ROW(NS, Rotate, "Rotate", RESHAPER_MODIFY, "Click and drag to Rotate", kRotateHelp,                                \
        toolcommon::LeftCursors(110, 0, 107),                                                                          \
        PreMode(RotateStart),                                                                                          \
        Press(OnLButtonDown, ReleaseLastDrag, RotatePress, toolcommon::AllLevelsBut(LV_FACES), kRotateUndo),          \
        OnMouseMoveLBD(RotateDrag),                                                                                    \
        OnLButtonUp(RotateButtonUp), Cursors, Help)                                                                    \
    ROW(NS, Scale, "Scale", RESHAPER_MODIFY, "Click and drag to Scale. Hold SHIFT for 3D scale", kScaleHelp,           \
        toolcommon::LeftCursors(106, 0, 107),                                                                          \
        PreMode(ScaleStart), Press(OnLButtonDown, ReleaseLastDrag, ScalePress, toolcommon::kAllLevels, kScaleUndo),    \
        OnMouseMoveLBD(ScaleDrag),                                                                                     \
        OnLButtonUp(ScaleButtonUp), Cursors, Help)                                                                     \
    ROW(NS, Mirror, "Mirror", RESHAPER_MODIFY, "Click to Mirror", kMirrorHelp,                                         \
        toolcommon::LeftCursors(108),                                                                                  \
        Edit(OnLButtonDown, MirrorClick, toolcommon::AllLevelsBut(LV_FACES), kMirrorUndo), Cursors, Help)              \
    ROW(NS, Break, "Break", RESHAPER_MODIFY,                                                                           \
        "Click to Break Vertices, Faces or Edges. Hold SHIFT key down to break Edges or Faces exactly in the middle.", \
        kBreakHelp, toolcommon::LeftCursors(108),                                                                      \
        PreMode(BreakStart),                                                                                           \
        Edit(OnLButtonDown, BreakClick,                                                                                \
             toolcommon::AllLevelsBut(LV_OBJECTS, LV_SPLINES, LV_SPLINE_VERTICES).OutsideUvMapper(), kBreakUndo),      \
        Cursors, Help)                                                                                                 \
    ROW(NS, Reorient, "Reorient", RESHAPER_MODIFY,                                                                     \
        "Click to Reorient. Hold CTRL to flip normals. Can reorient edges as well.", kReorientHelp,                    \
        toolcommon::LeftCursors(108),                                                                                  \
        Edit(OnLButtonDown, ReorientClick, toolcommon::AllLevelsBut(LV_VERTICES).OutsideUvMapper(), kReorientUndo),    \
        Cursors, Help)                                                                                                 \
    ROW(NS, Delete, "Delete", RESHAPER_MODIFY, "Click to Delete.", kDeleteHelp,                                        \
        toolcommon::LeftCursors(108),                                                                                  \
        Edit(OnLButtonDown, DeleteClick, toolcommon::kAllLevels, kDeleteUndo), Cursors, Help)                          \
    ROW(NS, Normalize, "Normalize", RESHAPER_NORMALS, "Click on vertex to normalize its normal", kNormalizeHelp,       \
        toolcommon::LeftCursors(108),                                                                                  \
        Edit(OnLButtonDown, NormalizeClick, kNormalsLevels, kNormalizeUndo), Cursors, Help)                            \
    ROW(NS, Rotation, "Rotation", RESHAPER_NORMALS, "Click and drag mouse up or down to rotate normal",                \
        kRotationHelp, toolcommon::LeftCursors(110, 0, 107),                                                           \
        PreMode(RotateStart), Press(OnLButtonDown, ReleaseLastDrag, RotationPress, kNormalDragLevels, kRotationUndo),  \
        OnMouseMoveLBD(RotationDrag),                                                                                  \
        OnLButtonUp(RotationButtonUp), Cursors, Help)                                                                  \
    ROW(NS, Scaleing, "Scaleing", RESHAPER_NORMALS, "Click and drag mouse up or down to scale normal",                 \
        kScaleingHelp, toolcommon::LeftCursors(108),                                                                   \
        Press(OnLButtonDown, ReleaseLastDrag, ScaleingPress, kNormalDragLevels, kScaleingUndo),                        \
        OnMouseMoveLBD(ScaleingDrag), OnLButtonUp(ScaleingButtonUp),                                                   \
        Cursors, Help)                                                                                                 \
    ROW(NS, Flip, "Flip", RESHAPER_NORMALS, "Click on vertex to flip its normal. Hold CTRL for non-3D flipping",       \
        kFlipHelp, toolcommon::LeftCursors(108),                                                                       \
        Edit(OnLButtonDown, FlipClick, kNormalsLevels, kFlipUndo), Cursors, Help)                                      \
    ROW(NS, Calculate, "Calculate", RESHAPER_NORMALS,                                                                  \
        "Click on vertex to calculate its normal. Hold CTRL for extended calculation", kCalculateHelp,                 \
        toolcommon::LeftCursors(108),                                                                                  \
        Edit(OnLButtonDown, CalculateClick, kNormalsLevels, kCalculateUndo), Cursors, Help)                            \
    ROW(NS, Projection, "Projection", RESHAPER_NORMALS,                                                                \
        "Projects normal outfrom the axis center. Hold CTRL for parallel and SHIFT for 3D projection",                 \
        kProjectionHelp, toolcommon::LeftCursors(108, 102),                                                            \
        PreMode(ProjectionStart),                                                                                      \
        Edit(OnLButtonDown, ProjectionClick, kNormalsLevels, kProjectionUndo),                                         \
        Cursors, Help)                                                                                                 \
    ROW(NS, ByGismo, "By Gismo", RESHAPER_NORMALS, "Projects normal using normals of specifyed Gismo object.",         \
        kByGismoHelp, toolcommon::LeftCursors(108, 102, 101),                                                          \
        PreMode(ByGismoStart), PostMode(ByGismoLeave),                                                                 \
        Press(OnLButtonDown, ByGismoPrelude, ByGismoClick, kByGismoLevels, kByGismoUndo),                              \
        Cursors, Help)                                                                                                 \
    ROW(NS, AssignUV, "Assign UV", RESHAPER_MAPPING,                                                                   \
        "Click on face in the view to locate the face on the map, like it is in the view %). Hold SHIFT for FACE-MAP mode", \
        kAssignUVHelp, toolcommon::LeftCursors(108),                                                                   \
        PreMode(MappingStart),                                                                                         \
        Edit(OnLButtonDown, AssignUVClick, toolcommon::AtLevels(LV_FACES).OutsideUvMapper(), kAssignUVUndo),           \
        Cursors, Help)                                                                                                 \
    ROW(NS, ResetUV, "Reset UV", RESHAPER_MAPPING, "Click on face to reset mapping", kResetUVHelp,                     \
        toolcommon::LeftCursors(108),                                                                                  \
        PreMode(MappingStart),                                                                                         \
        Edit(OnLButtonDown, ResetUVClick, toolcommon::AtLevels(LV_FACES).OutsideUvMapper(), kResetUVUndo),             \
        Cursors, Help)                                                                                                 \
    ROW(NS, FlipUV, "Flip UV", RESHAPER_MAPPING, "Click on face to flip mapping", kFlipUVHelp,                         \
        toolcommon::LeftCursors(108),                                                                                  \
        Edit(OnLButtonDown, FlipUVClick, toolcommon::AtLevels(LV_FACES, LV_OBJECTS), kFlipUVUndo), Cursors, Help)      \
    ROW(NS, RotateUV, "Rotate UV", RESHAPER_MAPPING, "Click on face to rotate mapping", kRotateUVHelp,                 \
        toolcommon::LeftCursors(108),                                                                                  \
        Edit(OnLButtonDown, RotateUVClick, toolcommon::AtLevels(LV_FACES, LV_OBJECTS), kRotateUVUndo), Cursors, Help)
// clang-format on

namespace reshaper {
// Holds QL_VERSION and nothing else, so no bit here depends on the row list: adding or removing a
// procedure leaves it as it is, while building against headers with another QL_VERSION changes it.
// Being constexpr, it must be a compile-time constant, and each source file that includes this
// header gets its own copy with the same value.
constexpr DWORD kCapabilities = QL_VERSION;

// The index of each procedure in the table: reshaper::proc::Move, ...
namespace proc {
// The enumerators count up from 0 in row order: Move is 0, Delete 6, Normalize 7, By Gismo 13,
// Assign UV 14 and Rotate UV 17, which leaves kCount at 18. A row put in the middle shifts all
// those after it, so code should use the names and not keep bare numbers. QL_TOOL_INDEX has to
// supply the comma after each name, as none stands before kCount. It must also drop the help and
// handler arguments, because the help constants are not declared yet when this line is compiled.
enum : int { RESHAPER_PROCS(QL_TOOL_INDEX, reshaper) kCount };
}

// All rows are offered; past them the folder stays the mapping one.
extern const toolcommon::tToolTable kProcTable;
// The cursor resources, drawn in code (cursors.cpp).
extern const toolcommon::tToolCursorSet kCursorSet;

}  // namespace reshaper
