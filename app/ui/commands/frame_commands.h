// The editing-state commands of the main window as plain functions: the
// edit-mode buttons with Tab cycling, the axis-set switches, the level
// buttons with their selection conversion, and the states of the level and
// edit-mode buttons.  The frame calls these and then refreshes its widgets.
#pragma once
#include "sdk/types.h"

class CScene;
class tState;

// Command ids of the frame commands.
constexpr int ID_CUSTOM_TOOL_FIRST = 40;
constexpr int ID_CUSTOM_TOOL_LAST = 49;
constexpr int ID_EDITMODE_LOCAL_X = 4300;
constexpr int ID_EDITMODE_LOCAL_Y = 4301;
constexpr int ID_EDITMODE_LOCAL_Z = 4302;
constexpr int ID_EDITMODE_HORIZONTAL = 4303;
constexpr int ID_EDITMODE_VERTICAL = 4304;
constexpr int ID_EDITMODE_DEPTH = 4306;
constexpr int ID_SELECTED_MODE = 4307;
constexpr int ID_NEXT_EDIT_MODE = 4308;
constexpr int ID_PREV_EDIT_MODE = 4309;
constexpr int ID_MULTY_MODE = 4328;
constexpr int ID_LEVEL_SPLINES = 4338;
constexpr int ID_LEVEL_VERTICES = 4339;
constexpr int ID_LEVEL_EDGES = 4340;
constexpr int ID_LEVEL_FACES = 4341;
constexpr int ID_LEVEL_OBJECTS = 4342;
constexpr int ID_EXTENDED_MODE = 4347;
constexpr int ID_TEXTURES_BROWSER = 4405;
constexpr int ID_MATERIAL_EDITOR = 4406;
constexpr int ID_ATTRIBUTES = 4419;
constexpr int ID_DATA_BROWSER = 4420;
constexpr int ID_UPDATE_LEVEL_BUTTONS = 4470;
constexpr int ID_FULL_SCREEN = 4511;
constexpr int ID_ALWAYS_ACTIVE = 4515;
constexpr int ID_SETTINGS = 4516;
constexpr int ID_VIEW_AXES = 4526;
constexpr int ID_LOCAL_AXES = 4527;

// ---- edit modes ----

// The mode after edit-mode command `id` (a button, Tab, Shift+Tab or an
// axis-set switch) in `mode`.  `changed` is false where the command leaves
// the mode as it is without result flags (the horizontal or vertical button
// pressed again while its axis alone is active); `known` is false for ids
// that are no edit-mode command.
struct tEditModeStep {
    int mode = 0;
    bool changed = true;
    bool known = true;
};
tEditModeStep EditModeStep(int id, int mode);
int NextEditMode(int mode);
int PrevEditMode(int mode);

// Whether edit-mode button `id` shows checked in `mode`.
bool IsEditModeButtonChecked(int id, int mode);
// Whether button `id` belongs to the visible set: the view-axis set
// (4303, 4304, 4306, 4527) or the local-axis set (4300-4302, 4526).
bool IsEditModeButtonShown(int id, bool localAxes);

// Runs edit-mode command `id` on the state; the result flags go through the
// scene (PR_EDITMODE_CHANGED refreshes the buttons).  False for ids that are
// no edit-mode command.
bool RunEditModeCommand(CScene& scene, tState& state, int id);

// ---- levels ----

enum class tSelectionConversion { kNone, kToVertices, kToFaces, kUnmarkObjects };

// Level command `id` from the tool level and the current level.
struct tLevelStep {
    int toolLevel = 0;
    int level = 0;
    tSelectionConversion conversion = tSelectionConversion::kNone;
    DWORD updateWord = 0;  // for CScene::UpdateScene
    bool known = true;
};
tLevelStep LevelStep(int id, int toolLevel, int level);

// The level buttons for a tool level: the spline box (4338) checked or not,
// and the button of the vertices/edges/faces/objects group to check (0: the
// group stays as it is).
struct tLevelButtons {
    bool splines = false;
    int groupButton = 0;
};
tLevelButtons LevelButtons(int toolLevel);

// Runs level command `id`: converts the selection, sets the levels, applies
// PR_LEVEL_CHANGED and updates the scene.  False for other ids.
bool RunLevelCommand(CScene& scene, tState& state, int id);
