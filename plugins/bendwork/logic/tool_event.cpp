/*
 * Holds the rules that the drag tools share: which axis an edit mode and view give, which events
 * are refused, and which objects and vertices take part. At object level the tools work through
 * vertex states, so MarkToolVertices sets these first, and tSavedMarks can put the user's states
 * back while an undo block is written.
 */
#include "bendwork/logic/tool_event.h"

#include <utility>

#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel/view.h"

namespace bendwork {

float Coord(const tPOINT& p, int axis) { return axis == 1 ? p.x : axis == 2 ? p.y : p.z; }

void SetCoord(tPOINT& p, int axis, float value) {
    if (axis == 1)
        p.x = value;
    else if (axis == 2)
        p.y = value;
    else
        p.z = value;
}

int ViewFamily(int viewMode) {
    if (IsFrontal(viewMode)) return 0;
    if (IsTop(viewMode)) return 1;
    if (IsSide(viewMode)) return 2;
    return 3;
}

namespace {

// Rows EM_LOCAL_X .. EM_VIEW_PLANE, columns frontal, top, side, other.
constexpr int kLengthAxes[7][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {1, 1, 3, 0},
                                   {2, 3, 2, 0}, {3, 2, 1, 0}, {2, 3, 3, 0}};
// Rows 0 and 1 are those of kLengthAxes exchanged, and so are rows 3 and 4; rows 2, 5 and 6 are
// equal in both tables.
constexpr int kBendAxes[7][4] = {{2, 2, 2, 2}, {1, 1, 1, 1}, {3, 3, 3, 3}, {2, 3, 2, 0},
                                 {1, 1, 3, 0}, {3, 2, 1, 0}, {2, 3, 3, 0}};

// The edit mode is itself the row index, so the table order must follow the enum values. A mode
// outside the range gives 0, on which PerspectivePress keeps the axis already in scratch[0].
int FromTable(const int (&table)[7][4], int editMode, int viewMode) {
    if (editMode < EM_LOCAL_X || editMode > EM_VIEW_PLANE) return 0;
    return table[editMode][ViewFamily(viewMode)];
}

}  // namespace

int LengthAxis(int editMode, int viewMode) { return FromTable(kLengthAxes, editMode, viewMode); }
int BendAxis(int editMode, int viewMode) { return FromTable(kBendAxes, editMode, viewMode); }

bool Refused(const tToolEvent& ev) {
    if (!ev.ok) return true;
    if (ev.level == LV_FACES || ev.level == LV_EDGES || ev.level == LV_SPLINES || ev.level == LV_SPLINE_VERTICES)
        return true;
    return ev.viewMode == VM_USER;
}

bool QualifyingObject(const tObject& o, bool selectedMode) {
    if (o.Hidden() || o.Disabled()) return false;
    return o.Marked() || (selectedMode && o.Selected());
}

// Looks at neither the hidden nor the disabled state, unlike the object test; a caller that needs
// them tests them itself, as PerspectiveDrag does.
bool QualifyingVertex(const tNormalVertex& v, bool selectedMode) {
    return v.Marked() || (selectedMode && v.Selected());
}

void MarkToolVertices(tObjectSet* set, int viewMode) {
    if (!set) return;
    const bool selectedMode = CurrentState.IsSelectedMode() != 0;
    for (int i = 0; i < set->count; ++i) {
        tObject& o = set->objects[i];
        const bool candidate = (selectedMode ? o.Selected() : o.Marked()) && !o.Disabled() && !o.Hidden();
        // Both sides must agree: the UV mapper view takes mapper objects only, and the other views
        // take only the rest.
        const bool fits = (viewMode == VM_UVMAPPER) == (o.IsMapperObject() != 0);
        if (!candidate || !fits)
            o.UnMarkUpAllVertices(1, 1);
        else if (selectedMode)
            o.MarkUpAllVertices(0, 1);
        else
            o.MarkUpAllVertices(1, 0);
    }
}

tSavedMarks::tSavedMarks(tObjectSet* set, int viewMode, bool mark) {
    if (!set || !mark) return;
    set_ = set;
    for (int i = 0; i < set->count; ++i) {
        const tVertexTable& t = set->objects[i].vertices;
        for (int k = 0; k < t.count; ++k) flags_.push_back(t.items[k].flags);
    }
    MarkToolVertices(set, viewMode);
}

// Exchanges the words rather than copying them, so a second call undoes the first. It walks the
// vertices in the order the constructor saved them, so the tables must not be reordered in
// between; vertices beyond the saved count are left alone.
void tSavedMarks::Swap() {
    if (!set_) return;
    size_t n = 0;
    for (int i = 0; i < set_->count; ++i) {
        tVertexTable& t = set_->objects[i].vertices;
        for (int k = 0; k < t.count && n < flags_.size(); ++k, ++n) std::swap(t.items[k].flags, flags_[n]);
    }
}

void tSavedMarks::Backup(sBackupType type, const char* name, tProcParams* params) {
    Swap();
    ::Backup(type, name, 0, params);
    Swap();
}

// Assigns the flags, so requests already waiting in requireFlags are replaced, not added to.
void RequireRefresh(tObject& o) { o.requireFlags = RQ_UPDATE | RQ_REFRESH; }

}  // namespace bendwork
