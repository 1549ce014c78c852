/*
 * Turns highlights, button ids and menu ids into changes of the scene's object set. For
 * highlights, buttons and the menu's flag commands the order is fixed: check the parameter block,
 * record the undo step at the level it belongs to, change the objects, then announce the result
 * through the host's request function. The step must come before the change, because undo goes
 * back to what was there when it was recorded. Dialogs go through the same request function. The
 * editor's level lives in CurrentState, shared with the rest of the program, so it is put back
 * after a recording but stays switched after a properties command.
 */
#include "scenelist/logic/objects_model.h"

#include <cstdio>
#include <cstring>
#include <string>
#include "common/floatbar.h"
#include "dravel/names.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "platform/prompt.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace scenelist {

namespace {

constexpr DWORD kLevelChanged = 0x80C40;

uintptr_t W(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Pointers travel as plain integers here, so whatever W() wraps must stay alive until the call
// returns. Without a request function the answer is 0, which is also what a host may return.
uintptr_t Post(tProcParams* p, DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    return p->systemRequest ? p->systemRequest(code, a2, a3, a4, a5) : 0;
}

void Update(tProcParams* p, DWORD result) { toolcommon::Announce(p, result); }

// An undo step recorded with the editor at `level` for the time of the
// recording.
void BackupAt(tProcParams* p, int level, const char* text) {
    // The level is switched directly rather than with SetLevels, so toolLevel keeps its value and
    // no level change is announced for this short detour.
    const int old = CurrentState.GetLevel();
    CurrentState.SetLevel(level);
    Backup(BT_FLAGS, text, 0, p);
    CurrentState.SetLevel(old);
}

// The gate for the functions that change the scene. The helpers they call dereference objectSet
// without a check of their own, so a new entry point has to pass here first.
bool Usable(const tProcParams* p) { return p && p->objectSet && p->systemRequest; }

// The nearest object above (step -1) or below (+1) that is not the UV-mapper
// object, or -1.
int Neighbour(const tObjectSet& set, int i, int step) {
    // With the mapper at index 1, going up from 2 skips 1 and returns 0; going up from 0 starts at
    // -1, so the loop never runs and the answer is -1.
    for (int k = i + step; k >= 0 && k < set.count; k += step)
        if (!set.objects[k].IsMapperObject()) return k;
    return -1;
}

void SetLevels(tProcParams* p, int level) {
    // Compared before the level is set, as afterwards both would be equal. toolLevel is written
    // even when the level stays, but only a real change is announced.
    const bool changed = CurrentState.GetLevel() != level;
    CurrentState.SetLevel(level);
    CurrentState.toolLevel = level;
    if (changed) Update(p, kLevelChanged);
}

// The name dialog with `name` proposed (in/out, 64 bytes).  Asked against a
// set of stand-ins bearing the other objects' names, so the object's own
// name is free and the scene is never touched while the dialog runs.
int AskName(tProcParams* p, int except, char (&name)[64]) {
    tObjectSet names;
    const tObjectSet& set = *p->objectSet;
    for (int i = 0; i < set.count; ++i) {
        if (i == except) continue;
        tObject standIn(set.objects[i].name);
        names.AddObject(&standIn);
    }
    return static_cast<int>(Post(p, SR_NAME_OBJECT, W(except >= 0 ? &names : p->objectSet), W(name), 0, 0));
}

void Rename(tProcParams* p, int i) {
    tObject& o = p->objectSet->objects[i];
    char name[64] = {};
    CopyName(name, sizeof(name), o.name);
    if (AskName(p, i, name) == IDOK) {
        // The dialog writes into the buffer through a bare address, so the last byte is forced to
        // zero before the text is used as a string.
        name[sizeof(name) - 1] = 0;
        p->objectSet->objects[i].SetName(name);
    }
    Update(p, 0x803);
}

void Copy(tProcParams* p, int i) {
    tObjectSet& set = *p->objectSet;
    char name[64] = {};
    CopyName(name, sizeof(name), set.objects[i].name);
    if (AskName(p, -1, name) == IDCANCEL) return;
    name[sizeof(name) - 1] = 0;
    // Recorded only after the dialog, so that Cancel leaves no undo step behind.
    if (CurrentState.undoDepth > 0) Backup(BT_CREATE, "Duplicate", 0, p);
    // CopyObjects is not given the index, so the mark has to sit on this object alone. The copy is
    // then expected at the end of the set, where it gets its name.
    set.UnMarkAll();
    set.objects[i].Mark();
    set.objects[i].UnHide();
    if (set.CopyObjects(1, 0, 0, 0, 0) > 0)
        set.objects[set.count - 1].SetName(name);
    else
        platform::appMessageBox(kDuplicateError, MB_OK);
    Update(p, PR_REDRAW);
}

void Delete(tProcParams* p, int i) {
    tObjectSet& set = *p->objectSet;
    const std::string text = std::string("Are you sure you want to delete object: ") + set.objects[i].name + "?";
    // Asked before anything is recorded or marked: any answer but Yes leaves both the scene and
    // the undo stack as they were.
    if (platform::messageBox(platform::mainWindow(), text.c_str(), "Delete object", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    if (CurrentState.undoDepth > 0) Backup(BT_OBJECTS, "Delete object", 0, p);
    set.UnMarkAll();
    set.objects[i].Mark();
    set.objects[i].UnHide();
    set.DeleteObjects(1, 0, 0, 0);
    Update(p, PR_REDRAW);
}

// Swaps object i with its neighbour and points the UV-mapper's faces and
// vertices of either at the other.
void Move(tProcParams* p, int i, int step) {
    tObjectSet& set = *p->objectSet;
    const int j = Neighbour(set, i, step);
    // Left before the backup, so a move at either end of the set records no step that changes
    // nothing.
    if (j < 0) return;
    Backup(BT_OBJECTS, "Objects Re-order", 0, p);
    // A three-way swap through an empty object: each TakeAway moves the contents into a place
    // already emptied by the one before. The mapper is skipped by Neighbour, so it keeps its
    // index.
    tObject temporary;
    temporary.TakeAway(&set.objects[i]);
    set.objects[i].TakeAway(&set.objects[j]);
    set.objects[j].TakeAway(&temporary);
    const int mapper = set.FindMapperObject();
    if (mapper >= 0) {
        // One pass with else-if, so a value changed from i to j is not changed back. For i = 2 and
        // j = 0, a 2 becomes 0, a 0 becomes 2, and other values stay.
        auto swap = [i, j](tAbstract& e) {
            const DWORD v = e.GetMiscFlag(0);
            if (v == DWORD(i))
                e.SetMiscFlag(0, DWORD(j));
            else if (v == DWORD(j))
                e.SetMiscFlag(0, DWORD(i));
        };
        tObject& m = set.objects[mapper];
        for (int k = 0; k < m.faces.count; ++k) swap(m.faces.items[k]);
        for (int k = 0; k < m.vertices.count; ++k) swap(m.vertices.items[k]);
    }
    Update(p, PR_REDRAW);
}

// The level is switched before the dialog opens and stays there after it closes.
void Attributes(tProcParams* p, int level) {
    SetLevels(p, level);
    Post(p, SR_ATTRIBUTES_DIALOG, W(p->objectSet), 0, 0, 0);
}

}  // namespace

std::vector<int> ListedObjects(const tObjectSet& set) {
    // The position in this vector is the list row. For body, mapper, wheel it is {0, 2}, so row 1
    // means object 2; callers must map rows through it and not use them as object indices.
    std::vector<int> out;
    for (int i = 0; i < set.count; ++i)
        if (!set.objects[i].IsMapperObject()) out.push_back(i);
    return out;
}

std::string HoverText(const char* objectName) {
    return std::string("Object: ") + (objectName ? objectName : "") + ". Right-click to display pop-up menu.";
}

int ApplyHighlights(tProcParams* p, const std::vector<bool>& highlighted) {
    if (!Usable(p)) return 0;
    const std::vector<int> listed = ListedObjects(*p->objectSet);
    int changed = 0;
    // Bounded by both sizes, so a list that is out of step with the scene cannot index past either
    // one. Objects whose state already matches get no undo step.
    for (size_t k = 0; k < listed.size() && k < highlighted.size(); ++k) {
        tObject& o = p->objectSet->objects[listed[k]];
        if (!highlighted[k] && !o.Hidden()) {
            BackupAt(p, LV_OBJECTS, "Hide object");
            p->objectSet->objects[listed[k]].Hide();
            changed = 1;
        } else if (highlighted[k] && o.Hidden()) {
            BackupAt(p, LV_OBJECTS, "Unhide object");
            p->objectSet->objects[listed[k]].UnHide();
            changed = 1;
        }
    }
    // One announcement covers all the changed objects, however many undo steps were recorded.
    if (changed) Update(p, PR_VISIBILITY_CHANGED);
    return changed;
}

void SceneButton(tProcParams* p, int id) {
    if (!Usable(p)) return;
    tObjectSet& set = *p->objectSet;
    switch (id) {
        case IDC_HIDE_ALL:
            BackupAt(p, LV_OBJECTS, "Hide all objects");
            set.HideAll();
            break;
        case IDC_SHOW_ALL:
            BackupAt(p, LV_OBJECTS, "Show all objects");
            set.UnHideAll();
            break;
        case IDC_SELECT_ALL:
            BackupAt(p, LV_OBJECTS, "Select all objects");
            set.SelectAll();
            break;
        case IDC_DESELECT:
            BackupAt(p, LV_OBJECTS, "Deselect all objects");
            set.UnSelectAll();
            break;
        // An unknown id leaves here, before the announcement.
        default: return;
    }
    const bool visibility = id == IDC_HIDE_ALL || id == IDC_SHOW_ALL;
    Update(p, PR_REDRAW | (visibility ? PR_VISIBILITY_CHANGED : PR_SELECTION_CHANGED));
}

tMenuState MenuStateFor(const tObjectSet& set, int i) {
    tMenuState s;
    // An index outside the set gives the defaults, with everything unticked and disabled.
    if (i < 0 || i >= set.count) return s;
    const tObject& o = set.objects[i];
    s.hidden = o.Hidden();
    s.enabled = !o.Disabled();
    s.selected = o.Selected();
    // The same search that Move uses, so an item is enabled just when the move has a partner to
    // swap with.
    s.canMoveUp = Neighbour(set, i, -1) >= 0;
    s.canMoveDown = Neighbour(set, i, +1) >= 0;
    s.properties = CurrentState.IsLevel(LV_OBJECTS);
    return s;
}

void ObjectCommand(tProcParams* p, int id, int i) {
    if (!Usable(p) || i < 0 || i >= p->objectSet->count) return;
    tObjectSet& set = *p->objectSet;
    // Backups copy the set, so the object is looked up again after each.
    auto object = [&]() -> tObject& { return set.objects[i]; };
    // This reference is only good for reading the state before the backup; the changes below go
    // through object().
    const tObject& o = object();
    switch (id) {
        case ID_HIDDEN: {
            const bool hidden = o.Hidden();
            BackupAt(p, LV_OBJECTS, hidden ? "Show object" : "Hide object");
            hidden ? object().UnHide() : object().Hide();
            return Update(p, PR_VISIBILITY_CHANGED);
        }
        case ID_ENABLED: {
            const bool disabled = o.Disabled();
            BackupAt(p, LV_OBJECTS, disabled ? "Enable object" : "Disable object");
            disabled ? object().Enable() : object().Disable();
            return Update(p, PR_REDRAW);
        }
        case ID_SELECTED: {
            const bool selected = o.Selected();
            BackupAt(p, LV_OBJECTS, selected ? "Deselect object" : "Select object");
            selected ? object().UnSelect() : object().Select();
            return Update(p, PR_SELECTION_CHANGED);
        }
        case ID_VERTICES_UNHIDE:
            BackupAt(p, LV_VERTICES, "Unhide vertices");
            object().vertices.UnHideAll();
            // Unhiding asks for a rebuild of the object, while the selection commands below ask
            // only for an update.
            object().requireFlags |= RQ_REBUILD;
            return Update(p, PR_VISIBILITY_CHANGED);
        case ID_VERTICES_SELECT:
        case ID_VERTICES_DESELECT:
            BackupAt(p, LV_VERTICES, id == ID_VERTICES_SELECT ? "Select vertices" : "Deselect vertices");
            id == ID_VERTICES_SELECT ? object().vertices.SelectAll() : object().vertices.UnSelectAll();
            object().requireFlags |= RQ_UPDATE;
            return Update(p, PR_SELECTION_CHANGED);
        case ID_FACES_UNHIDE:
            BackupAt(p, LV_FACES, "Unhide faces");
            object().faces.UnHideAll();
            object().requireFlags |= RQ_REBUILD;
            return Update(p, PR_VISIBILITY_CHANGED);
        case ID_FACES_SELECT:
        case ID_FACES_DESELECT:
            BackupAt(p, LV_FACES, id == ID_FACES_SELECT ? "Select faces" : "Deselect faces");
            id == ID_FACES_SELECT ? object().faces.SelectAll() : object().faces.UnSelectAll();
            object().requireFlags |= RQ_UPDATE;
            return Update(p, PR_SELECTION_CHANGED);
        case ID_VERTEX_PROPERTIES: return Attributes(p, LV_VERTICES);
        case ID_FACE_PROPERTIES: return Attributes(p, LV_FACES);
        case ID_PROPERTIES:
            // The object is made the only selected one for the dialog's duration. The selection
            // that was there before is not brought back.
            SetLevels(p, LV_OBJECTS);
            set.UnSelectAll();
            object().Select();
            object().UnHide();
            Post(p, SR_ATTRIBUTES_DIALOG, W(p->objectSet), 0, 0, 0);
            // The set may have shrunk while the dialog ran, so the index is checked again before
            // use.
            if (i < set.count) object().UnSelect();
            return;
        case ID_RENAME: return Rename(p, i);
        case ID_COPY: return Copy(p, i);
        case ID_DELETE: return Delete(p, i);
        case ID_MOVE_UP: return Move(p, i, -1);
        case ID_MOVE_DOWN: return Move(p, i, +1);
        default: return;
    }
}

}  // namespace scenelist
