// What the bendwork tools read from an event, the axis choice of the view
// and edit mode, and the object-level marking step.
#pragma once
#include <vector>

#include "common/tool_event.h"
#include "dravel/objectset.h"
#include "sdk/procparams.h"
#include "sdk/undo.h"

namespace bendwork {

// Axis numbers: 1 = X, 2 = Y, 3 = Z; 0 = none.
float Coord(const tPOINT& p, int axis);  // any number but 1 and 2 reads Z
void SetCoord(tPOINT& p, int axis, float value);

// The view family of a view mode: 0 frontal, 1 top, 2 side, 3 other.
int ViewFamily(int viewMode);
// The axis a tool works along (Perspective's a, Bend's a2) and Bend's
// displaced axis a1; 0 where the mode chooses none in that view.
int LengthAxis(int editMode, int viewMode);
int BendAxis(int editMode, int viewMode);

using tToolEvent = toolcommon::tToolEvent;
inline tToolEvent ReadEvent(tProcParams* params) { return toolcommon::ReadToolEvent(params); }

// Face, edge and spline levels and the User view refuse Perspective and Bend.
bool Refused(const tToolEvent& ev);
// Neither hidden nor disabled, and marked (or selected in selected mode).
bool QualifyingObject(const tObject& o, bool selectedMode);
bool QualifyingVertex(const tNormalVertex& v, bool selectedMode);

// At object level: the vertices of every candidate object that fits the view
// become marked (selected in selected mode); every other object's vertices
// lose both states.
void MarkToolVertices(tObjectSet* set, int viewMode);

// The vertex state words of a set as they were before MarkToolVertices, so
// that an undo block can hold the scene as the user left it.
class tSavedMarks {
public:
    // Saves the words, then marks the set (nothing saved or marked when
    // `mark` is false).
    tSavedMarks(tObjectSet* set, int viewMode, bool mark);
    // Backup of the scene with the saved words in place.
    void Backup(sBackupType type, const char* name, tProcParams* params);

private:
    void Swap();
    tObjectSet* set_ = nullptr;
    std::vector<DWORD> flags_;
};

void RequireRefresh(tObject& o);

}  // namespace bendwork
