// tState: the editor state, and its one instance CurrentState.
#pragma once
#include "sdk/levels.h"
#include "sdk/procparams.h"
#include "sdk/procsset.h"

constexpr int STATE_FOLDER_SIZE = 4096;
constexpr int STATE_MESSAGE_SIZE = 512;

class QL_API tState {
public:
    int toolLevel = LV_OBJECTS;  // level the active tool works on
    int innerRadius = 10;        // extended mode radii, pixels
    int outerRadius = 40;
    int radiusLimit = 300;                       // upper bound of outerRadius
    int undoDepth = 32;                          // undo levels kept; <= 0: no recording
    char programFolder[STATE_FOLDER_SIZE] = {};  // ends with a separator
    DWORD options = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED | OPT_COMPRESS;
    DWORD viewFlags = 0;          // flags of the view of the last mouse event
    qlmProcsSet toolSet = {};     // handler set for normal input
    qlmProcsSet altToolSet = {};  // handler set while IsAlternateMode()
    tProcParams params = {};      // the shared parameter block

    tState();
    tState(const tState&) = delete;
    tState& operator=(const tState&) = delete;

    int GetLevel() const { return level_; }
    void SetLevel(int level) { level_ = level; }
    int IsLevel(int level) const { return level_ == level; }
    int GetEditMode() const { return editMode_; }
    void SetEditMode(int mode) { editMode_ = mode; }
    int IsEditMode(int mode) const { return editMode_ == mode; }
    int GetState() const { return state_; }
    void SetState(int state) { state_ = state; }
    int IsState(int state) const { return state_ == state; }

    DWORD GetMode() const { return mode_; }
    void SetMode(DWORD mode) { mode_ = mode; }
    // 1 when any of the bits is set.
    int IsMode(DWORD bits) const { return (mode_ & bits) != 0; }
    void SwitchMode(DWORD bits) { mode_ ^= bits; }
    int IsSelectedMode() const { return IsMode(MODE_SELECTED); }
    int IsMultyMode() const { return IsMode(MODE_MULTY); }
    int IsExtendedMode() const { return IsMode(MODE_EXTENDED); }

    // Pick radius in pixels.
    int GetMultyRadius() const { return multyRadius_; }
    void SetMultyRadius(int r) { multyRadius_ = r > 0 ? r : 1; }

    // Status text (bounded copy).
    void SetMessage(const char* text);
    const char* GetMessageA() const { return message_; }

    // Bounded copy; a separator is appended when missing.
    void SetProgramFolder(const char* folder);

    // The Alt state of the input; set by the views from the modifier keys.
    void SetAlternateMode(int on) { alternate_ = on ? 1 : 0; }
    int GetAlternateMode() const { return alternate_; }

    // Empties params apart from the fields that live for the whole run
    // (size, engine, systemRequest, hostResources, app).
    void ResetParams();

private:
    int level_ = LV_OBJECTS;
    int editMode_ = EM_VIEW_PLANE;
    int state_ = ST_IDLE;
    DWORD mode_ = MODE_NORMALS_AUTO;
    int multyRadius_ = 5;
    int alternate_ = 0;
    char message_[STATE_MESSAGE_SIZE] = {};
};

extern QL_API tState CurrentState;

// 1 while the Alt handler set is in force.
QL_API int IsAlternateMode();
