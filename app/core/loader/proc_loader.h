// CProcedureLoader: places every procedure of every tool plug-in
// (SUP_TOOLS) at start-up, after the plug-ins' start-up pass: as a side
// toolbox button with its handler set, a main-menu or pop-up item, a toolbar
// or float bar the plug-in builds, or a resident procedure in the scene's
// event lists.  The main frame runs it once (its LoadPluginProcs).
#pragma once
#include <optional>
#include <string>

#include "core/loader/floatbar_set.h"
#include "core/loader/frame_services.h"
#include "core/loader/menu_procs.h"
#include "core/loader/toolbar_set.h"

constexpr const char* kNoMenuOrToolboxText =
    "Internal error in loading plugins: There is no either menubar or main menu";
constexpr const char* kNoOnLoadToolBarText = "Invalid plugin (there is no OnLoadToolBar proc) in ";
constexpr const char* kNoOnLoadFloatBarText = "Invalid plugin (no OnLoadFloatBar procedure found) in: ";
constexpr const char* kMenuSeparatorName = "<separator>";

// Upper bound of the procedures read from one plug-in, so that a plug-in
// with a wild count cannot hang the start-up.
constexpr DWORD kProcedureLimit = 65536;

namespace qlm {

class CProcedureLoader {
public:
    CProcedureLoader(tFrameServices& services, CToolBarSet& toolBars, CFloatBarSet& floatBars,
                     CMenuProcTable& mainMenuProcs, CMenuProcTable& popupProcs)
        : services_(services),
          toolBars_(toolBars),
          floatBars_(floatBars),
          mainMenuProcs_(mainMenuProcs),
          popupProcs_(popupProcs) {}

    // The loader's pass over every tool plug-in, in record order.  Without a
    // main menu or a side toolbox nothing is loaded (a message box says so).
    void LoadPluginProcs();

private:
    // The loader's exports of the plug-in being placed.
    struct tExports {
        tIndexWordProc procsAmount = nullptr;
        tIndexWordProc placeType = nullptr;
        tIndexWordProc buttonPressType = nullptr;
        tIndexWordProc menuItemType = nullptr;
        tIndexTextProc procName = nullptr;
        tIndexTextProc menuFolder = nullptr;
        tIndexTextProc procComment = nullptr;
        tOnLoadToolBarProc onLoadToolBar = nullptr;
        tOnLoadFloatBarProc onLoadFloatBar = nullptr;
    };
    // What placing one plug-in's procedures needs.
    struct tPlacing {
        sPlugin& record;
        int index;  // in the plug-in manager
        tExports exports;
        DWORD place = 0;         // the place type read last
        bool keepsCode = false;  // the host keeps entries of the plug-in
    };

    void LoadPlugin(sPlugin& record, int index);
    void PlaceProcedure(tPlacing& p, DWORD j);
    void PlaceToolboxButton(tPlacing& p, DWORD j);
    void PlaceMenuItem(tPlacing& p, DWORD j, bool popup);
    void PlaceToolBar(tPlacing& p, DWORD j);
    void PlaceFloatBar(tPlacing& p, DWORD j);
    void RegisterResident(tPlacing& p, DWORD j);

    // A text export's answer; nullopt when the export is missing or gives NULL.
    static std::optional<std::string> Text(tIndexTextProc proc, DWORD j);
    tProcedure Entry(const sPlugin& record, const std::string& prefix, const char* suffix) const;

    tFrameServices& services_;
    CToolBarSet& toolBars_;
    CFloatBarSet& floatBars_;
    CMenuProcTable& mainMenuProcs_;
    CMenuProcTable& popupProcs_;
};

}  // namespace qlm
