// CFloatBarSet: the registry of float bars (the plug-ins' and the frame's
// own side toolbox and numeric bars).  It names and translates each bar,
// gives it a menu item under its folder, binds its entries and hooks by the
// bar's validated name, and delivers the scene's events to the hooks of the
// bars that are shown.
#pragma once
#include <memory>
#include <vector>

#include "core/loader/bar_records.h"
#include "core/loader/frame_services.h"
#include "core/scene/scene_hooks.h"

class CFloatBarSet : public ISceneHooks {
public:
    explicit CFloatBarSet(tFrameServices& services) : services_(services) {}
    // Releases every bar (RemoveAll).
    ~CFloatBarSet() override;
    CFloatBarSet(const CFloatBarSet&) = delete;
    CFloatBarSet& operator=(const CFloatBarSet&) = delete;

    // Registers a float bar: its name (the window text), tooltip, translated
    // caption and controls, menu item 3024 + k under `folder`, and the
    // entries GetValidProcName(name) + "Activate", "Deactivate",
    // "OnUnloadFloatBar" and the twenty hooks looked up in `module`.  NULL
    // texts count as empty.  Returns the record's index, -1 when the bar host
    // refused the bar.
    int AddFloatBar(QWidget* bar, const char* name, const char* comment, const char* folder, QLModule module,
                    int notOwned = 0);
    // Every bar, shown or not: "Deactivate" and "OnUnloadFloatBar"; then the
    // windows the registry owns are deleted and the registry is empty.
    void RemoveAll();

    // The hooks of every shown bar, in registration order, for each bit
    // present in the fixed hook order, with pluginInstance = the bar's
    // module during its calls and restored afterwards.  The OR of the results.
    DWORD CallHooks(DWORD bits, tProcParams* params) override;
    DWORD CallHooks(DWORD bits) { return CallHooks(bits, &services_.Params()); }

    // Shows or hides bar `index`: visible flag, "Activate" or "Deactivate",
    // the window and the check of its menu item.  Nothing when the bar
    // already is in that state.
    void ShowBar(int index, bool shown);
    // Menu command 3024 + k: inverts the bar's visible flag, runs
    // "Activate" or "Deactivate", shows or hides the bar and sets the menu
    // check to match.  0 when no bar has that command.
    int OnBarCommand(int id);

    int Count() const { return static_cast<int>(records_.size()); }
    DialogBars* Bar(int index);
    DialogBars* FindByCommand(int id);
    // The records as one array of C records (SR_GET_FLOATBARS), copied now;
    // NULL when there are none.  The array is reused by the next call and
    // moves only when the registry outgrows every earlier count.
    const qlmFloatBarRecord* Records();

private:
    void SetShown(DialogBars& record, bool shown);

    tFrameServices& services_;
    // Records stay in place while hooks run (a hook may register a bar).
    std::vector<std::unique_ptr<DialogBars>> records_;
    std::vector<std::unique_ptr<IFloatBarWindow>> windows_;  // by record
    std::vector<qlmFloatBarRecord> published_;               // Records()
};
