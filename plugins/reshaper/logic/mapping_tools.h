// The texture-mapping tools: Assign UV makes the UV-mapper object from the
// chosen faces as the view shows them, Reset UV resets their mapping and
// removes the mapper object, Flip UV and Rotate UV permute the texture
// coordinates of the corners of each chosen face.
#pragma once
#include "common/tool_edit.h"
#include "reshaper/logic/context.h"

namespace reshaper {

// Assign UV and Reset UV share it: the tool works on faces.
DWORD MappingStart(tProcParams* params);
// The clicks' rows: Assign UV and Reset UV at face level outside the UV
// Mapper view, Flip UV and Rotate UV at face and object level; each records
// its step (while undo is on) for every click it accepts.
constexpr toolcommon::tEditUndo kAssignUVUndo = {.name = "Assigning UV", .type = BT_UV, .flag = 1, .withDepth = true};
constexpr toolcommon::tEditUndo kResetUVUndo = {.name = "Resetting UV", .type = BT_UV, .flag = 1, .withDepth = true};
constexpr toolcommon::tEditUndo kFlipUVUndo = {.name = "Flip UV", .type = BT_UV, .flag = 1, .withDepth = true};
constexpr toolcommon::tEditUndo kRotateUVUndo = {.name = "Rotate UV", .type = BT_UV, .flag = 1, .withDepth = true};
toolcommon::tEditResult AssignUVClick(const tToolEvent& ev);
toolcommon::tEditResult ResetUVClick(const tToolEvent& ev);
toolcommon::tEditResult FlipUVClick(const tToolEvent& ev);
toolcommon::tEditResult RotateUVClick(const tToolEvent& ev);

// Corner permutations of the (u, v) pairs; the corners themselves stay.
// Flip swaps corners 0 and 1; Rotate moves each pair down one corner (new 0
// = old 1, new 1 = old 2, new 2 = old 0).
void FlipFaceUV(tFace& face);
void RotateFaceUV(tFace& face);

// The mapper object of the User view, built by the tool itself: the taken
// faces laid out in the unit square as the view shows them, mirrored left to
// right, the aspect ratio kept.
void BuildUserViewMapper(tProcParams* params);

// The rounded mean of a material sum over n faces (a half rounds down); only
// for n > 0.
int MeanMaterial(long long sum, int n);

// True when every face k of the mapper uses its own three vertices 3k .. 3k+2
// and they name one source face (misc values 0: object, 1: face) that
// exists in `set` and is not itself a mapper object's.
bool MapperLinksValid(const tObjectSet& set, const tObject& mapper);
// Takes the mapper's vertex positions into the texture coordinates of the
// faces it names (hidden and disabled faces keep theirs) and adds a copy of
// it to the set.  A mapper whose links name missing objects or faces is
// refused with a message and nothing changes; returns false then.
bool ApplyMapper(tObjectSet& set, const tObject& mapper);

}  // namespace reshaper
