// Single, All, None, Invert, UV Mapped, By Material and Separated.
#include "dravel/state.h"
#include "picker/logic/flood.h"
#include "picker/logic/results.h"
#include "picker/logic/tools.h"
#include "platform/prompt.h"
#include "sdk/levels.h"
#include "sdk/requests.h"

namespace picker {

namespace {

// The levels besides LV_OBJECTS that All, None and Invert act on. EachQualifyingTable sends
// whatever is not LV_FACES to the vertex table, so without this check an edge or spline level
// would change vertices.
bool ElementLevel(int level) { return level == LV_FACES || level == LV_VERTICES; }

// An object the whole-table tools act on: marked, or selected in selected mode.
bool Qualifies(const tObject& o, bool selectedMode) { return o.Marked() || (selectedMode && o.Selected()); }

// Applies f to the face table (faces) or vertex table of each qualifying object.
template <class F>
void EachQualifyingTable(tObjectSet& set, int level, bool selectedMode, F f) {
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!Qualifies(o, selectedMode)) continue;
        if (level == LV_FACES) {
            f(o.faces);
        } else {
            f(o.vertices);
        }
    }
}

// One non-zero coordinate is enough: u = {0, 0, 0.5} with v all zero counts as mapped, while a
// face whose three corners all lie at (0, 0) does not.
bool HasMapping(const tFace& f) {
    for (int c = 0; c < 3; ++c)
        if (f.u[c] != 0.0f || f.v[c] != 0.0f) return true;
    return false;
}

bool Usable(const tAbstract& e) { return !e.Hidden() && !e.Disabled(); }

}  // namespace

DWORD ToggleMarked(tObjectSet& set, int level) {
    if (level == LV_OBJECTS) {
        // The last four arguments are the 0, 1, 0, 0 that InvertAt passes to ToAllChangeFlag, so
        // this is the same flip, limited to the elements the leading arguments pick.
        set.ToHasFlagChangeFlag(1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0);
        return kSelectionChangedObjects;
    }
    // Edges are accepted here, unlike in All, None and Invert, and share the vertex branch below;
    // further levels leave the set untouched.
    if (level != LV_FACES && level != LV_VERTICES && level != LV_EDGES) return 0;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (level == LV_FACES) {
            o.faces.ToHasFlagChangeFlag(1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0);
        } else {
            o.vertices.ToHasFlagChangeFlag(1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0);
        }
        // Assigned, not OR-ed: it replaces the bits the object held, and each object gets it, even
        // one in which nothing flipped.
        o.requireFlags = RQ_UPDATE;
    }
    return kSelectionChanged;
}

DWORD SelectAllAt(tObjectSet& set, int level, bool selectedMode) {
    if (level == LV_OBJECTS) {
        set.SelectAll();
        return kSelectionChangedObjects;
    }
    if (!ElementLevel(level)) return 0;
    EachQualifyingTable(set, level, selectedMode, [](auto& table) { table.SelectAll(); });
    return kSelectionRebuilt;
}

DWORD DeselectAllAt(tObjectSet& set, int level, bool selectedMode) {
    if (level == LV_OBJECTS) {
        set.UnSelectAll();
        // The object level reports a rebuild here, where All and Invert report
        // kSelectionChangedObjects.
        return kSelectionRebuilt;
    }
    if (!ElementLevel(level)) return 0;
    EachQualifyingTable(set, level, selectedMode, [](auto& table) { table.UnSelectAll(); });
    return kSelectionRebuilt;
}

DWORD InvertAt(tObjectSet& set, int level, bool selectedMode) {
    if (level == LV_OBJECTS) {
        set.ToAllChangeFlag(0, 1, 0, 0);
        return kSelectionChangedObjects;
    }
    if (!ElementLevel(level)) return 0;
    EachQualifyingTable(set, level, selectedMode, [](auto& table) { table.ToAllChangeFlag(0, 1, 0, 0); });
    for (int i = 0; i < set.count; ++i) set.objects[i].requireFlags = RQ_UPDATE;
    return kSelectionChanged;
}

// Takes no level and no selected mode: face selection changes at whatever level is active, in
// marked objects only. Faces without mapping keep their state in both directions, so a plain click
// adds to the selection and Ctrl takes away from it.
DWORD SelectMapped(tObjectSet& set, bool deselect) {
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!o.Marked() || !o.AllowGenericEdit()) continue;
        for (int k = 0; k < o.faces.count; ++k) {
            tFace& f = o.faces.items[k];
            if (!HasMapping(f)) continue;
            if (deselect) {
                f.UnSelect();
            } else {
                f.Select();
            }
        }
        o.requireFlags |= RQ_UPDATE;
    }
    return kSelectionRebuilt;
}

// Only adds to the selection: picking material 2 and then 5 leaves the faces of both selected.
// Hidden or disabled objects and faces are passed over, a test SelectMapped does not make itself.
DWORD SelectMaterial(tObjectSet& set, int material) {
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!Usable(o) || !o.Marked()) continue;
        for (int k = 0; k < o.faces.count; ++k) {
            tFace& f = o.faces.items[k];
            if (Usable(f) && f.materialIndex == material) f.Select();
        }
        o.requireFlags |= RQ_REBUILD;
    }
    return kSelectionRedrawn;
}

// ---- handlers ----

toolcommon::tEditResult SingleClick(const toolcommon::tToolEvent& ev) { return {ToggleMarked(*ev.set, ev.level)}; }

toolcommon::tEditResult AllClick(const toolcommon::tToolEvent& ev) {
    return {SelectAllAt(*ev.set, ev.level, ev.selectedMode)};
}

toolcommon::tEditResult NoneClick(const toolcommon::tToolEvent& ev) {
    return {DeselectAllAt(*ev.set, ev.level, ev.selectedMode)};
}

toolcommon::tEditResult InvertClick(const toolcommon::tToolEvent& ev) {
    return {InvertAt(*ev.set, ev.level, ev.selectedMode)};
}

toolcommon::tEditResult UVMappedClick(const toolcommon::tToolEvent& ev) { return {SelectMapped(*ev.set, ev.Ctrl())}; }

void TellFacesOnly(const toolcommon::tToolEvent& ev) {
    if (ev.level == LV_FACES) return;
    platform::messageBox(platform::mainWindow(), "You can apply this tool on faces level only.", "Can not select",
                         MB_OK | MB_ICONINFORMATION);
}

toolcommon::tEditResult ByMaterialPick(const toolcommon::tToolEvent& ev) {
    tProcParams* p = ev.params;
    if (!p->systemRequest) return {0};
    int material = 0;
    const char* prompt = "The faces assigned to desired material will be selected.\nPick desired material.";
    // Pointers travel as integers because the request takes uintptr_t arguments; the address of
    // material is how the chosen index comes back.
    const uintptr_t answer = p->systemRequest(SR_PICK_MATERIAL, 0, reinterpret_cast<uintptr_t>(prompt),
                                              reinterpret_cast<uintptr_t>(&material),
                                              reinterpret_cast<uintptr_t>("Select by this material"));
    // Only an answer of 1 counts as a pick; otherwise material may still be its initial 0, and
    // selecting by it would take the faces of index 0.
    if (answer != 1) return {0};
    return {SelectMaterial(*ev.set, material)};
}

toolcommon::tEditResult SeparatedClick(const toolcommon::tToolEvent& ev) {
    // Checked before the loop because the else branch would flood vertices at any other level.
    if (ev.level != LV_FACES && ev.level != LV_VERTICES) return {0};
    for (int i = 0; i < ev.set->count; ++i) {
        tObject& o = ev.set->objects[i];
        if (ev.level == LV_FACES) {
            FloodFaces(o, ev.Ctrl(), ev.selectedMode);
        } else {
            FloodVertices(o, ev.Ctrl(), ev.selectedMode);
        }
    }
    return {kSelectionRebuilt};
}

}  // namespace picker
