/*
 * Edit-mode and level commands run in two stages: a pure function works out a step from the id and
 * the current values, and a Run function applies it to the state and passes the result flags to
 * the scene. EditModeStep feeds RunEditModeCommand, and LevelStep feeds RunLevelCommand. The
 * button functions read only their arguments, so the frame can ask them again after a command. An
 * id outside a family comes back with known false and changes nothing.
 */
#include "ui/commands/frame_commands.h"

#include "core/scene/scene.h"
#include "dravel/state.h"
#include "sdk/levels.h"
#include "sdk/results.h"

// Two closed rings: local X, Y, Z, and horizontal, vertical, view plane, depth. Tab therefore
// stays within the current axis set; a mode in neither ring comes back as it is.
int NextEditMode(int mode) {
    switch (mode) {
        case EM_LOCAL_X: return EM_LOCAL_Y;
        case EM_LOCAL_Y: return EM_LOCAL_Z;
        case EM_LOCAL_Z: return EM_LOCAL_X;
        case EM_HORIZONTAL: return EM_VERTICAL;
        case EM_VERTICAL: return EM_VIEW_PLANE;
        case EM_VIEW_PLANE: return EM_DEPTH;
        case EM_DEPTH: return EM_HORIZONTAL;
        default: return mode;
    }
}

// Walks both rings backwards and has to stay the exact inverse of NextEditMode: from depth it
// gives the view plane, whose successor is depth.
int PrevEditMode(int mode) {
    switch (mode) {
        case EM_LOCAL_X: return EM_LOCAL_Z;
        case EM_LOCAL_Z: return EM_LOCAL_Y;
        case EM_LOCAL_Y: return EM_LOCAL_X;
        case EM_HORIZONTAL: return EM_DEPTH;
        case EM_DEPTH: return EM_VIEW_PLANE;
        case EM_VIEW_PLANE: return EM_VERTICAL;
        case EM_VERTICAL: return EM_HORIZONTAL;
        default: return mode;
    }
}

tEditModeStep EditModeStep(int id, int mode) {
    switch (id) {
        case ID_EDITMODE_LOCAL_X: return {EM_LOCAL_X};
        case ID_EDITMODE_LOCAL_Y: return {EM_LOCAL_Y};
        case ID_EDITMODE_LOCAL_Z: return {EM_LOCAL_Z};
        // Horizontal and vertical act like two toggles, with the view plane meaning that both are
        // on. Pressing horizontal in the view plane switches it off and leaves vertical, pressing
        // it in vertical turns both on, and the last active axis cannot be switched off.
        case ID_EDITMODE_HORIZONTAL:
            if (mode == EM_HORIZONTAL) return {mode, false};
            if (mode == EM_DEPTH) return {EM_HORIZONTAL};
            if (mode == EM_VIEW_PLANE) return {EM_VERTICAL};
            return {EM_VIEW_PLANE};
        case ID_EDITMODE_VERTICAL:
            if (mode == EM_VERTICAL) return {mode, false};
            if (mode == EM_DEPTH) return {EM_VERTICAL};
            if (mode == EM_VIEW_PLANE) return {EM_HORIZONTAL};
            return {EM_VIEW_PLANE};
        case ID_EDITMODE_DEPTH: return {EM_DEPTH};
        case ID_VIEW_AXES: return {EM_VIEW_PLANE};
        case ID_LOCAL_AXES: {
            // 3 -> 0, 4 -> 1, 5 -> 2, and the view plane (6) -> local Z.
            const int local = mode - 3;
            return {local == 3 ? EM_LOCAL_Z : local};
        }
        case ID_NEXT_EDIT_MODE: return {NextEditMode(mode)};
        case ID_PREV_EDIT_MODE: return {PrevEditMode(mode)};
        default: return {mode, false, false};
    }
}

bool IsEditModeButtonChecked(int id, int mode) {
    switch (id) {
        case ID_EDITMODE_LOCAL_X: return mode == EM_LOCAL_X;
        case ID_EDITMODE_LOCAL_Y: return mode == EM_LOCAL_Y;
        case ID_EDITMODE_LOCAL_Z: return mode == EM_LOCAL_Z;
        // The view plane lights both axis buttons, matching the toggle rules in EditModeStep.
        case ID_EDITMODE_HORIZONTAL: return mode == EM_HORIZONTAL || mode == EM_VIEW_PLANE;
        case ID_EDITMODE_VERTICAL: return mode == EM_VERTICAL || mode == EM_VIEW_PLANE;
        case ID_EDITMODE_DEPTH: return mode == EM_DEPTH;
        default: return false;
    }
}

bool IsEditModeButtonShown(int id, bool localAxes) {
    switch (id) {
        case ID_EDITMODE_LOCAL_X:
        case ID_EDITMODE_LOCAL_Y:
        case ID_EDITMODE_LOCAL_Z:
        case ID_VIEW_AXES: return localAxes;
        case ID_EDITMODE_HORIZONTAL:
        case ID_EDITMODE_VERTICAL:
        case ID_EDITMODE_DEPTH:
        case ID_LOCAL_AXES: return !localAxes;
        default: return true;
    }
}

bool RunEditModeCommand(CScene& scene, tState& state, int id) {
    const tEditModeStep step = EditModeStep(id, state.GetEditMode());
    if (!step.known) return false;
    if (!step.changed) return true;
    // The mode goes in first, since the flags trigger a button refresh that has to find the new
    // mode.
    state.SetEditMode(step.mode);
    scene.ApplyResultFlags(PR_EDITMODE_CHANGED);
    return true;
}

tLevelStep LevelStep(int id, int toolLevel, int level) {
    using C = tSelectionConversion;
    // The vertex, edge and face buttons only choose the tool level while the
    // objects level is current.
    const auto keepObjects = [level](int wanted) { return level == LV_OBJECTS ? level : wanted; };
    switch (id) {
        case ID_LEVEL_VERTICES:
            if (toolLevel == LV_SPLINES) return {LV_SPLINE_VERTICES, LV_SPLINE_VERTICES, C::kNone, PR_REBUILD};
            // The conversion follows the current level, not the tool level: going from faces to
            // vertices converts the selection, while at the objects level only the tool level
            // becomes LV_VERTICES and nothing is converted.
            return {LV_VERTICES, keepObjects(LV_VERTICES), level == LV_FACES ? C::kToVertices : C::kNone, PR_REBUILD};
        case ID_LEVEL_EDGES:
            return {LV_EDGES, keepObjects(LV_EDGES), level == LV_FACES ? C::kToVertices : C::kNone, PR_REBUILD};
        case ID_LEVEL_FACES:
            return {LV_FACES, keepObjects(LV_FACES),
                    (level == LV_VERTICES || level == LV_EDGES) ? C::kToFaces : C::kNone, PR_REBUILD};
        case ID_LEVEL_OBJECTS: {
            const bool meshLevel = toolLevel == LV_VERTICES || toolLevel == LV_EDGES || toolLevel == LV_FACES;
            // Unmarking depends on the tool level, so it also happens when the current level is
            // already LV_OBJECTS but a mesh tool was chosen.
            return {LV_OBJECTS, LV_OBJECTS, meshLevel ? C::kUnmarkObjects : C::kNone, 1};
        }
        case ID_LEVEL_SPLINES:
            // The spline box swaps tool levels: vertices for spline vertices and back, edges,
            // faces or objects for splines, and splines for objects.
            switch (toolLevel) {
                case LV_VERTICES: return {LV_SPLINE_VERTICES, LV_SPLINE_VERTICES, C::kNone, 1};
                case LV_EDGES:
                case LV_FACES:
                case LV_OBJECTS: return {LV_SPLINES, LV_SPLINES, C::kNone, 1};
                case LV_SPLINES: return {LV_OBJECTS, LV_OBJECTS, C::kNone, 1};
                case LV_SPLINE_VERTICES: return {LV_VERTICES, level, C::kNone, 1};
                default: return {toolLevel, level, C::kNone, 1};
            }
        default: return {toolLevel, level, C::kNone, 0, false};
    }
}

tLevelButtons LevelButtons(int toolLevel) {
    tLevelButtons buttons;
    switch (toolLevel) {
        // With a spline tool level the group shows the level the spline box would return to:
        // objects for splines, vertices for spline vertices.
        case LV_SPLINES: return {true, ID_LEVEL_OBJECTS};
        case LV_SPLINE_VERTICES: return {true, ID_LEVEL_VERTICES};
        case LV_VERTICES: buttons.groupButton = ID_LEVEL_VERTICES; break;
        case LV_EDGES: buttons.groupButton = ID_LEVEL_EDGES; break;
        case LV_FACES: buttons.groupButton = ID_LEVEL_FACES; break;
        case LV_OBJECTS: buttons.groupButton = ID_LEVEL_OBJECTS; break;
        default: break;
    }
    return buttons;
}

bool RunLevelCommand(CScene& scene, tState& state, int id) {
    const tLevelStep step = LevelStep(id, state.toolLevel, state.GetLevel());
    if (!step.known) return false;
    // The step was worked out from the old levels, and the selection is converted before the state
    // takes the new ones.
    switch (step.conversion) {
        case tSelectionConversion::kToVertices: scene.ConvertSelectionToVertices(); break;
        case tSelectionConversion::kToFaces: scene.ConvertSelectionToFaces(); break;
        case tSelectionConversion::kUnmarkObjects:
            if (scene.Objects()) scene.Objects()->UnMarkAll();
            break;
        case tSelectionConversion::kNone: break;
    }
    state.toolLevel = step.toolLevel;
    state.SetLevel(step.level);
    scene.ApplyResultFlags(PR_LEVEL_CHANGED);
    scene.UpdateScene(step.updateWord);
    return true;
}
