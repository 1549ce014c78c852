// The 27 resident event lists, their mask bits and the float-bar hook suffixes.
#pragma once
#include "sdk/types.h"

// Sizes kEventListMask, so a new list needs this count, its number and its table entry changed
// together. A forgotten entry at the table's end would compile and read as 0.
constexpr int EVENT_LIST_COUNT = 27;

// The bits do not follow the list numbers, so 1 << list is wrong: list 5 is EL_LBUTTONUP with mask
// 0x40, while 0x20 is HM_KEYDOWN. Go through kEventListMask instead. No mask uses bits 20-23,
// because a resident procedure's PlaceType carries its mask in the same word as PT_PLACE_BITS
// (0xF00000).
constexpr DWORD HM_LBUTTONDOWN = 0x1;
constexpr DWORD HM_RBUTTONDOWN = 0x2;
constexpr DWORD HM_MOUSEMOVE_LBD = 0x4;
constexpr DWORD HM_MOUSEMOVE_RBD = 0x8;
constexpr DWORD HM_MOUSEMOVE = 0x10;
constexpr DWORD HM_KEYDOWN = 0x20;
constexpr DWORD HM_LBUTTONUP = 0x40;
constexpr DWORD HM_RBUTTONUP = 0x80;
constexpr DWORD HM_SCENE_CHANGED = 0x100;
constexpr DWORD HM_SCENE_REBUILD = 0x200;
constexpr DWORD HM_STARTUP = 0x800;
constexpr DWORD HM_SCENE_RENDER = 0x1000;
constexpr DWORD HM_SCENE_RENDERED = 0x2000;
constexpr DWORD HM_WIRE_RENDER = 0x4000;
constexpr DWORD HM_SELECTION_CHANGED = 0x8000;
constexpr DWORD HM_MARKAGE_CHANGED = 0x10000;
constexpr DWORD HM_VISIBILITY_CHANGED = 0x20000;
constexpr DWORD HM_MISC_CHANGED = 0x40000;
constexpr DWORD HM_LEVEL_CHANGED = 0x1000000;
constexpr DWORD HM_EDITMODE_CHANGED = 0x2000000;
constexpr DWORD HM_MODE_CHANGED = 0x4000000;
constexpr DWORD HM_DEVICE_CHANGED = 0x8000000;
constexpr DWORD HM_NEW_DOCUMENT = 0x10000000;
constexpr DWORD HM_LOAD_DOCUMENT = 0x20000000;
constexpr DWORD HM_SAVE_DOCUMENT = 0x40000000;
constexpr DWORD HM_CLOSE = 0x80000000;

// List numbers.
enum qlmEventList : int {
    // These numbers index kEventListMask, whose entries must stay in this order.
    EL_LBUTTONDOWN = 0,
    EL_RBUTTONDOWN = 1,
    EL_MOUSEMOVE_LBD = 2,
    EL_MOUSEMOVE_RBD = 3,
    EL_MOUSEMOVE = 4,
    EL_LBUTTONUP = 5,
    EL_RBUTTONUP = 6,
    EL_KEYDOWN = 7,
    EL_SCENE_RENDER = 8,
    EL_SCENE_RENDERED = 9,
    EL_WIRE_RENDER = 10,
    // Rebuild comes before changed here, but the mask bits run the other way: list 11 has 0x200
    // and list 12 has 0x100.
    EL_SCENE_REBUILD = 11,
    EL_SCENE_CHANGED = 12,
    EL_SELECTION_CHANGED = 13,
    EL_MARKAGE_CHANGED = 14,
    EL_VISIBILITY_CHANGED = 15,
    EL_MISC_CHANGED = 16,
    EL_LEVEL_CHANGED = 17,
    EL_EDITMODE_CHANGED = 18,
    EL_MODE_CHANGED = 19,
    EL_DEVICE_CHANGED = 20,
    EL_NEW_DOCUMENT = 21,
    EL_LOAD_DOCUMENT = 22,
    EL_SAVE_DOCUMENT = 23,
    EL_CLOSE = 24,
    // Its mask is 0, so testing a procedure's mask bits can never select this list.
    EL_CLOSE_POST = 25,
    EL_STARTUP = 26,
};

// Mask bit of each list, by list number; list 25 has none.
constexpr DWORD kEventListMask[EVENT_LIST_COUNT] = {
    HM_LBUTTONDOWN,
    HM_RBUTTONDOWN,
    HM_MOUSEMOVE_LBD,
    HM_MOUSEMOVE_RBD,
    HM_MOUSEMOVE,
    HM_LBUTTONUP,
    HM_RBUTTONUP,
    HM_KEYDOWN,
    HM_SCENE_RENDER,
    HM_SCENE_RENDERED,
    HM_WIRE_RENDER,
    HM_SCENE_REBUILD,
    HM_SCENE_CHANGED,
    HM_SELECTION_CHANGED,
    HM_MARKAGE_CHANGED,
    HM_VISIBILITY_CHANGED,
    HM_MISC_CHANGED,
    HM_LEVEL_CHANGED,
    HM_EDITMODE_CHANGED,
    HM_MODE_CHANGED,
    HM_DEVICE_CHANGED,
    HM_NEW_DOCUMENT,
    HM_LOAD_DOCUMENT,
    HM_SAVE_DOCUMENT,
    HM_CLOSE,
    0,
    HM_STARTUP,
};

// Float-bar hook export suffixes with their mask bits, in the order the
// float-bar dispatcher calls them.
struct qlmHookName {
    // One HM_ bit per hook, which ties the entry to its event list; the position in kFloatBarHooks
    // is not a list number. Entry 2 is OnSceneLBU, while list 2 is EL_MOUSEMOVE_LBD.
    DWORD mask;
    const char* suffix;
};
// Also the length of qlmFloatBarRecord::hooks, so changing it changes the record size that
// plug-ins step by. Seven lists have no hook: wire render, new, load and save document, close,
// close post and startup.
constexpr int FLOATBAR_HOOK_COUNT = 20;
constexpr qlmHookName kFloatBarHooks[FLOATBAR_HOOK_COUNT] = {
    {HM_LBUTTONDOWN, "OnSceneLBD"},
    {HM_RBUTTONDOWN, "OnSceneRBD"},
    {HM_LBUTTONUP, "OnSceneLBU"},
    {HM_RBUTTONUP, "OnSceneRBU"},
    {HM_MOUSEMOVE_LBD, "OnSceneMMLBD"},
    {HM_MOUSEMOVE_RBD, "OnSceneMMRBD"},
    {HM_MOUSEMOVE, "OnSceneMM"},
    {HM_KEYDOWN, "OnSceneKey"},
    {HM_SCENE_RENDER, "OnSceneRender"},
    {HM_SCENE_RENDERED, "OnSceneRendered"},
    {HM_SCENE_CHANGED, "OnSceneChanged"},
    {HM_SCENE_REBUILD, "OnSceneRebuild"},
    {HM_SELECTION_CHANGED, "OnSelectionChanged"},
    {HM_MARKAGE_CHANGED, "OnMarkageChanged"},
    {HM_VISIBILITY_CHANGED, "OnVisibilityChanged"},
    {HM_MISC_CHANGED, "OnMiscChanged"},
    {HM_LEVEL_CHANGED, "OnLevelChanged"},
    {HM_EDITMODE_CHANGED, "OnEditModeChanged"},
    {HM_MODE_CHANGED, "OnModeChanged"},
    {HM_DEVICE_CHANGED, "OnDeviceChanged"},
};
