// The plug-in protocol: kind bits, place types and the shapes of the exports
// that the program looks up by name.
#pragma once
#include "sdk/eventlists.h"
#include "sdk/procparams.h"
#include "sdk/procsset.h"

class tUnDataSet;
class QWidget;
class QToolBar;
struct qlmVisualUpdatersDescriptor;
struct qlmVisualRenderDescriptor;
struct qlmRenderPresetDescriptor;

// Kind bits returned by Supports(0).
constexpr DWORD SUP_IMPORT = 0x1;
constexpr DWORD SUP_EXPORT = 0x2;
constexpr DWORD SUP_TEXTURES = 0x4;
constexpr DWORD SUP_TOOLS = 0x8;
constexpr DWORD SUP_CHUNKS = 0x10;
constexpr DWORD SUP_SYSREQUESTS = 0x20;
constexpr DWORD SUP_BUILDERS = 0x40;
constexpr DWORD SUP_RENDERS = 0x80;
constexpr DWORD SUP_MISCFLAGS = 0x100;

// Place types (PlaceType(j)); other values place a resident procedure whose
// mask is PlaceType & PT_MASK_RESIDENT.
constexpr DWORD PT_TOOLBOX = 0x100000;
constexpr DWORD PT_MAINMENU = 0x200000;
constexpr DWORD PT_TOOLBAR = 0x300000;
constexpr DWORD PT_FLOATBAR = 0x400000;
constexpr DWORD PT_POPUPMENU = 0x500000;
constexpr DWORD PT_PLACE_BITS = 0xF00000;
constexpr DWORD PT_MASK_RESIDENT = 0xFF0FFFFF;

// Menu item types (MenuItemType(j)).
constexpr DWORD MI_COMMAND = 2;
constexpr DWORD MI_CHECK = 4;

// Button press types (ButtonPressType(j)).
constexpr DWORD BP_MODE = 0x1;
constexpr DWORD BP_ALTERNATE = 0x80;

// Export names.
namespace ql_export {
constexpr const char* Capabilities = "Capabilities";
constexpr const char* Supports = "Supports";
constexpr const char* DynamicLoading = "DynamicLoading";
constexpr const char* GetFilterMask = "GetFilterMask";
constexpr const char* GetFilterExtension = "GetFilterExtension";
constexpr const char* GetTextureExtensions = "GetTextureExtensions";
constexpr const char* LoadTexture = "LoadTexture";
constexpr const char* LoadTextureWithin = "LoadTextureWithin";
constexpr const char* Import = "Import";
constexpr const char* Export = "Export";
constexpr const char* PluginSafeLoad = "PluginSafeLoad";
constexpr const char* PluginUnload = "PluginUnload";
constexpr const char* SystemRequestMap = "SystemRequestMap";
constexpr const char* ReadChunk = "ReadChunk";
constexpr const char* WriteChunks = "WriteChunks";
constexpr const char* GetBlocksProcessorDesc = "GetBlocksProcessorDesc";
constexpr const char* GetWireProcessorDesc = "GetWireProcessorDesc";
constexpr const char* GetRenderingDescriptor = "GetRenderingDescriptor";
constexpr const char* GetRenderingPresets = "GetRenderingPresets";
constexpr const char* MiscellaneousFlagsMeaning = "MiscellaneousFlagsMeaning";
constexpr const char* GetProcsAmount = "GetProcsAmount";
constexpr const char* PlaceType = "PlaceType";
constexpr const char* ButtonPressType = "ButtonPressType";
constexpr const char* MenuItemType = "MenuItemType";
constexpr const char* GetProcName = "GetProcName";
constexpr const char* GetMenuFolder = "GetMenuFolder";
constexpr const char* GetProcComment = "GetProcComment";
constexpr const char* OnLoadToolBar = "OnLoadToolBar";
constexpr const char* OnLoadFloatBar = "OnLoadFloatBar";
}  // namespace ql_export

// One record of the host's toolbar array that SR_GET_TOOLBARS hands out: the
// records lie sizeof(qlmToolBarRecord) bytes apart.  Plug-ins read the
// toolbar and its name (the window text it was registered with); the other
// fields are the host's.
constexpr int TOOLBAR_RECORD_NAME_SIZE = 256;
struct qlmToolBarRecord {
    QToolBar* toolbar;
    void* hostWindow;
    int visible;
    int menuIndex;
    char name[TOOLBAR_RECORD_NAME_SIZE];
    int notOwned;
};

// One record of the array of float-bar records that SR_GET_FLOATBARS hands
// out, in registration order, sizeof(qlmFloatBarRecord) bytes apart: the bar
// window, the host's container, the plug-in's module, the visible flag, the
// menu index k (command 3024 + k), the name (the window text at
// registration), the not-owned flag, then the entries "Activate",
// "Deactivate", "OnUnloadFloatBar" and the hooks in the order of
// kFloatBarHooks (NULL where not exported).  The array is the host's copy
// made at the request and stays readable for the host's life; ask again for
// the current values.
struct qlmFloatBarRecord {
    QWidget* bar;
    void* hostWindow;
    QLModule module;
    int visible;
    int menuIndex;
    char name[TOOLBAR_RECORD_NAME_SIZE];
    int notOwned;
    tProcedure activate;
    tProcedure deactivate;
    tProcedure onUnloadFloatBar;
    tProcedure hooks[FLOATBAR_HOOK_COUNT];
};

// One record of the table of main-menu procedures that SR_GET_MENU_PROCS
// hands out, in command order (command 1024 + index), sizeof
// (qlmMenuProcRecord) bytes apart: the plug-in's index among the plug-in
// records, the item type (MI_COMMAND or MI_CHECK), the entries "OnLoad",
// "Unload", "Activate" and "Deactivate" (NULL where not exported) and the
// validated procedure name, the prefix of the entries.  Like the float-bar
// records, a copy made at the request that stays readable.
struct qlmMenuProcRecord {
    int plugin;
    DWORD itemType;
    tProcedure onLoad;
    tProcedure unload;
    tProcedure activate;
    tProcedure deactivate;
    const char* name;
};

// Shapes of the exports.
using tIndexWordProc = DWORD (*)(DWORD);        // Capabilities, Supports, DynamicLoading, ...
using tIndexTextProc = const char* (*)(DWORD);  // GetFilterMask, GetProcName, ...
using tSystemRequestMapProc = tSystemRequest (*)(DWORD* code);
// Import and Export: the path is copied by the filter; the frame and the
// modules are opaque to it.
using tFilterProc = DWORD (*)(const char* path, QWidget* frame, tObjectSet* objects, tUnDataSet* unrecognized,
                              CDirect3D* engine, tSystemRequest request, QLModule hostResources, QLModule module);
using tBuildersDescProc = qlmVisualUpdatersDescriptor* (*)(tProcParams*);
using tRenderDescProc = qlmVisualRenderDescriptor* (*)(tProcParams*);
using tPresetDescProc = qlmRenderPresetDescriptor* (*)(tProcParams*);
using tOnLoadToolBarProc = DWORD (*)(DWORD index, QToolBar** bar, QWidget* frame, QLModule hostResources,
                                     QLModule module);
using tOnLoadFloatBarProc = DWORD (*)(DWORD index, QWidget** bar, QWidget* frame, QLModule hostResources,
                                      QLModule module);
using tCustomCursorsProc = DWORD (*)(qlmProcsSet*);

// Tool buttons on a plug-in's toolbar (OnLoadToolBar): a QAction of the bar
// whose dynamic property QL_BUTTON_ID (int) is TOOL_BUTTON_FIRST_ID to
// TOOL_BUTTON_LAST_ID and whose QL_BUTTON_DATA (qulonglong) holds the address
// of a qlmProcsSet made with new.  The host gives the set its ownerId when it
// registers the bar and deletes it when it releases the bar.
constexpr int TOOL_BUTTON_FIRST_ID = 40;
constexpr int TOOL_BUTTON_LAST_ID = 49;
constexpr const char* QL_BUTTON_ID = "qlButtonId";
constexpr const char* QL_BUTTON_DATA = "qlButtonData";
