// The records of the toolbar and float-bar registries, and the command ids
// that show and hide the bars.
#pragma once
#include <cstddef>

#include "core/loader/bar_host.h"
#include "sdk/eventlists.h"
#include "sdk/plugin.h"
#include "sdk/procparams.h"

// A bar's name buffer: the window text at registration, up to 255 characters.
constexpr int BAR_NAME_SIZE = TOOLBAR_RECORD_NAME_SIZE;

// Menu commands: toolbar k is 3224 + k (100 of them), float bar k 3024 + k (200).
constexpr int TOOLBAR_COMMAND_FIRST = 3224;
constexpr int TOOLBAR_COMMAND_COUNT = 100;
constexpr int FLOATBAR_COMMAND_FIRST = 3024;
constexpr int FLOATBAR_COMMAND_COUNT = 200;

constexpr const char* kDefaultToolBarFolder = "&View\\Tool Bars";
constexpr const char* kDefaultFloatBarFolder = "&View\\Float Bars";

// The layout plug-ins read through qlmToolBarRecord (SR_GET_TOOLBARS).
struct ToolBars {
    QToolBar* toolbar = nullptr;       // the toolbar window object (first word, as handed to plug-ins)
    IToolBarWindow* window = nullptr;  // the host's side of it; owned by the registry
    int visible = 0;
    int menuIndex = 0;              // command TOOLBAR_COMMAND_FIRST + menuIndex
    char name[BAR_NAME_SIZE] = {};  // window text at registration, before translation
    int notOwned = 0;               // the registry does not delete the window object
};
static_assert(sizeof(ToolBars) == sizeof(qlmToolBarRecord));
static_assert(offsetof(ToolBars, toolbar) == offsetof(qlmToolBarRecord, toolbar));
static_assert(offsetof(ToolBars, window) == offsetof(qlmToolBarRecord, hostWindow));
static_assert(offsetof(ToolBars, visible) == offsetof(qlmToolBarRecord, visible));
static_assert(offsetof(ToolBars, menuIndex) == offsetof(qlmToolBarRecord, menuIndex));
static_assert(offsetof(ToolBars, name) == offsetof(qlmToolBarRecord, name));
static_assert(offsetof(ToolBars, notOwned) == offsetof(qlmToolBarRecord, notOwned));

struct DialogBars {
    QWidget* bar = nullptr;             // the bar window
    IFloatBarWindow* window = nullptr;  // the host's container; owned by the registry
    QLModule module = nullptr;          // the plug-in's module
    int visible = 0;                    // hooks are called only while it is set
    int menuIndex = 0;                  // command FLOATBAR_COMMAND_FIRST + menuIndex
    char name[BAR_NAME_SIZE] = {};      // window text at registration
    int notOwned = 0;
    tProcedure activate = nullptr;
    tProcedure deactivate = nullptr;
    tProcedure onUnloadFloatBar = nullptr;
    tProcedure hooks[FLOATBAR_HOOK_COUNT] = {};  // by kFloatBarHookOrder
};

// The float-bar hooks in the order CallHooks runs them, with their mask bits.
inline constexpr const qlmHookName (&kFloatBarHookOrder)[FLOATBAR_HOOK_COUNT] = kFloatBarHooks;
