// What the "Objects" bar does to the scene, without its widgets: the list's
// entries, the visibility its highlights stand for, the four scene buttons
// and the pop-up menu's commands on one object.  Every change is recorded
// for undo where the bar records and announced with SR_UPDATE through the
// parameter block's request function.
#pragma once
#include <string>
#include <vector>
#include "sdk/procparams.h"

class tObjectSet;

namespace scenelist {

enum : int {
    IDC_HIDE_ALL = 2003,
    IDC_SHOW_ALL = 2004,
    IDC_SELECT_ALL = 2005,
    IDC_DESELECT = 2006,
    IDC_LIST = 2770,
    ID_HIDDEN = 2771,
    ID_ENABLED = 2774,
    ID_DELETE = 2775,
    ID_PROPERTIES = 2776,
    ID_SELECTED = 2777,
    ID_VERTEX_PROPERTIES = 2780,
    ID_FACES_UNHIDE = 2781,
    ID_FACE_PROPERTIES = 2782,
    ID_FACES_SELECT = 2783,
    ID_FACES_DESELECT = 2784,
    ID_VERTICES_SELECT = 2785,
    ID_VERTICES_DESELECT = 2786,
    ID_COPY = 2787,
    ID_RENAME = 2788,
    ID_VERTICES_UNHIDE = 2789,
    ID_MOVE_UP = 2790,
    ID_MOVE_DOWN = 2791,
};

inline constexpr const char* kDuplicateError = "Duplicate Error. It's recommended to save and exit.";

// The object index of each list entry: every object but the UV-mapper
// object, in object order.
std::vector<int> ListedObjects(const tObjectSet& set);

// The status text of the entry under the mouse.
std::string HoverText(const char* objectName);

// The list's highlights changed: an entry not highlighted hides its object,
// a highlighted one shows it, each with one undo step.  Returns 1 when
// anything changed (SR_UPDATE with PR_VISIBILITY_CHANGED was posted).
int ApplyHighlights(tProcParams* params, const std::vector<bool>& highlighted);

// One of the four buttons (2003-2006).
void SceneButton(tProcParams* params, int id);

// The pop-up menu's items as they are shown for an object.
struct tMenuState {
    bool hidden = false;
    bool enabled = false;
    bool selected = false;
    bool canMoveUp = false;
    bool canMoveDown = false;
    bool properties = false;  // only at the object level
};
tMenuState MenuStateFor(const tObjectSet& set, int objectIndex);

// A menu command on an object (an index outside the set does nothing).
void ObjectCommand(tProcParams* params, int id, int objectIndex);

}  // namespace scenelist
