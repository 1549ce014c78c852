// Request codes served by PostSystemRequest.
#pragma once
#include "sdk/types.h"

constexpr DWORD SR_NAME_OBJECT = 10;
constexpr DWORD SR_OBJECTS_DIALOG = 11;
constexpr DWORD SR_SELECT_OBJECTS = 20;
constexpr DWORD SR_DESELECT_OBJECTS = 21;
constexpr DWORD SR_HIDE_OBJECTS = 30;
constexpr DWORD SR_UNHIDE_OBJECTS = 31;
constexpr DWORD SR_DISABLE_OBJECTS = 40;
constexpr DWORD SR_ENABLE_OBJECTS = 41;
constexpr DWORD SR_UNSUPPORTED_DATA_DIALOG = 50;
constexpr DWORD SR_GET_UNSUPPORTED_DATA = 51;
constexpr DWORD SR_ATTRIBUTES_DIALOG = 60;
constexpr DWORD SR_NONE = 70;
constexpr DWORD SR_GET_TOOLBARS = 80;
constexpr DWORD SR_GET_FLOATBARS = 81;
constexpr DWORD SR_GET_MENU_PROCS = 82;
constexpr DWORD SR_GET_TOOLBOX = 83;
constexpr DWORD SR_GET_PLUGINS = 84;
constexpr DWORD SR_INPUT_INT = 90;
constexpr DWORD SR_INPUT_TEXT = 91;
constexpr DWORD SR_UPDATE = 100;
constexpr DWORD SR_REDRAW_3D = 101;
constexpr DWORD SR_TEXTURE_BROWSER = 110;
constexpr DWORD SR_PICK_TEXTURE = 111;
constexpr DWORD SR_MATERIAL_EDITOR = 120;
constexpr DWORD SR_PICK_MATERIAL = 121;
constexpr DWORD SR_INVOKE_PROC = 130;
constexpr DWORD SR_ADD_TIMER = 140;
constexpr DWORD SR_KILL_TIMER = 141;
constexpr DWORD SR_GET_BAR_VALUE = 150;
constexpr DWORD SR_SET_BAR = 151;
constexpr DWORD SR_ADD_PERIODIC = 172;
constexpr DWORD SR_REMOVE_PERIODIC = 173;
constexpr DWORD SR_GET_VIEW = 180;
constexpr DWORD SR_SET_VIEW = 181;
constexpr DWORD SR_SET_VIEW_OR_SAVE_CAMERAS = 182;
constexpr DWORD SR_REFRESH_MODE_BUTTONS = 190;
constexpr DWORD SR_ADD_SETTINGS_PAGE = 200;
constexpr DWORD SR_SHOW_SETTINGS = 201;
constexpr DWORD SR_TRANSLATE_MENU_PATH = 210;
constexpr DWORD SR_TRANSLATE_TEXT = 211;
constexpr DWORD SR_TRANSLATE_DIALOG = 212;
constexpr DWORD SR_TRANSLATE_COMBO = 213;
constexpr DWORD SR_TRANSLATE_LIST = 214;

// Codes registered by service plug-ins.
constexpr DWORD SR_UNITS_FIRST = 0x8001;
constexpr DWORD SR_UNITS_LAST = 0x8004;
constexpr DWORD SR_GLOW_FIRST = 0x8010;
constexpr DWORD SR_GLOW_LAST = 0x8016;
constexpr DWORD SR_LINKS_FIRST = 0x8020;
constexpr DWORD SR_LINKS_LAST = 0x802D;
// The parent links kept by lineage (a4 and a5 as that plug-in documents;
// strings it hands out are strdup copies the caller frees with free).
constexpr DWORD SR_HIER_SET_PARENT = 0x8020;
constexpr DWORD SR_HIER_UNLINK = 0x8021;
constexpr DWORD SR_HIER_NEXT_CHILD = 0x8022;
constexpr DWORD SR_HIER_GET_PARENT = 0x8023;
constexpr DWORD SR_HIER_IS_LEAF = 0x8024;
constexpr DWORD SR_HIER_COUNT_CHILDREN = 0x8025;
constexpr DWORD SR_HIER_COUNT_DESCENDANTS = 0x8026;
constexpr DWORD SR_HIER_RENAME_PARENT = 0x8027;
constexpr DWORD SR_HIER_RELINK = 0x8028;
constexpr DWORD SR_HIER_RESERVED_FIRST = 0x8029;
constexpr DWORD SR_HIER_RESERVED_LAST = 0x802B;
constexpr DWORD SR_HIER_IS_PARENT = 0x802C;
constexpr DWORD SR_HIER_IS_ANCESTOR = 0x802D;

// Modal results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
