// The requests on the main window: bar registries, the tool box, result
// words, timer slots, numeric bars, periodic callbacks and views.
#include <array>
#include <cstring>
#include <vector>

#include "core/document/document.h"
#include "dravel/state.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "ui/frame/main_frame.h"
#include "ui/numericbar/numeric_bar.h"
#include "ui/numericbar/numeric_bar_requests.h"
#include "ui/requests/request_handlers.h"
#include "ui/requests/system_request.h"
#include "ui/settings/property_sheet.h"
#include "ui/toolbox/side_menu_bar.h"
#include "ui/view/qlm_view.h"

using qlm::CNumericBarModel;
using qlm::CPropertySheet;
using qlm::CTimerSlots;

namespace {

// View numbers in requests start at 1 while the frame's View() starts at 0, so number 4 is
// View(3). The full-screen view takes the next number and has its own accessor.
constexpr int kSplitViewCount = 4;
constexpr int kFullScreenView = 5;

// Gives the caller the address of the program's own records, not a copy, so it must not free them.
// Both outputs are written or neither is, and the answer is 1 either way.
template <class T>
uintptr_t StoreArray(T* first, int count, const tRequestArgs& r) {
    T** array = Arg<T*>(r.a4);
    int* size = Arg<int>(r.a5);
    if (array && size) {
        *array = first;
        *size = count;
    }
    return 1;
}

// Carries out the result word in *a4: flags first, then the scene, then the views. The scene part
// needs only a document; the redraws need the frame as well. The word is also an output, since a
// scene update adds bits to it.
uintptr_t Update(const tRequestHost& host, const tRequestArgs& r) {
    DWORD* word = Arg<DWORD>(r.a4);
    if (!word || !host.document) return 0;
    CScene& scene = host.document->Scene();
    // The word as the caller sent it decides whether the scene is updated. The redraw tests
    // further down read *word again, so they also see the bits added in between.
    const DWORD w = *word;
    const DWORD applied = scene.ApplyResultFlags(w);
    if (w & PR_UPDATE_MASK) {
        scene.NotifyChanged();
        // The bits ApplyResultFlags returned are passed on, with PR_REBUILD added whatever the
        // caller asked for.
        scene.UpdateScene(applied | PR_REBUILD);
        *word |= 3;
        if (host.frame) host.frame->RedrawViews();
    }
    // Past this point there is only drawing and cursor work, which has nothing to act on without a
    // main window.
    if (!host.frame) return 0;
    if (*word & PR_REDRAW_3D) host.frame->Redraw3DViews();
    if (*word & PR_RESET_3D) host.frame->Disable3DViews();
    if (*word & PR_CURSOR)
        if (CQLMView* view = host.frame->ActiveView()) view->OnSetCursor();
    return 0;
}

// The frame numbers timers from 1 and uses 0 for failure; callers see slots from 0. Id 1 therefore
// comes back as slot 0, and failure has to be -1, a word with all bits set, because 0 is a valid
// slot.
uintptr_t AddTimer(const tRequestHost& host, const tRequestArgs& r) {
    const auto callback = reinterpret_cast<tProcedure>(r.a4);
    const int* period = Arg<const int>(r.a5);
    if (!callback || !period || !host.frame) return static_cast<uintptr_t>(intptr_t{-1});
    const int id = host.frame->AddTimer([callback](tProcParams* params) { return callback(params); }, *period);
    return id ? static_cast<uintptr_t>(id - 1) : static_cast<uintptr_t>(intptr_t{-1});
}

// Undoes the shift made in AddTimer: slot 0 kills id 1. Slots outside the table, such as the -1 of
// a failed AddTimer, are ignored.
uintptr_t KillTimer(const tRequestHost& host, const tRequestArgs& r) {
    const int* slot = Arg<const int>(r.a4);
    // A slot that is free already stays free and the count stays as it is.
    if (slot && host.frame && *slot >= 0 && *slot < CTimerSlots::kSlotCount) host.frame->KillTimer(*slot + 1);
    return 0;
}

// Missing bars are skipped, not stored as NULL, so a position in the result is not a bar number:
// with bar 1 absent, bar 2 sits at position 1. The pointers reach into the live bars, which is why
// the list is built anew for each request.
std::vector<CNumericBarModel*> BarModels(const tRequestHost& host) {
    std::vector<CNumericBarModel*> bars;
    if (!host.frame) return bars;
    for (int n = 0; n < 3; ++n)
        if (CNumericBar* bar = host.frame->NumericBar(n)) bars.push_back(&bar->Model());
    return bars;
}

// The callback comes in a2 here, not in a4 as for AddTimer, because a4 and a5 hold the delay and
// the period. Either may be NULL and then counts as 0. The answer is the id that RemovePeriodic
// expects behind its a4.
uintptr_t AddPeriodic(const tRequestHost& host, const tRequestArgs& r) {
    const auto callback = reinterpret_cast<tProcedure>(r.a2);
    if (!callback || !host.frame) return 0;
    const int* delay = Arg<const int>(r.a4);
    const int* period = Arg<const int>(r.a5);
    return host.frame->CallbackList().Add(callback, delay ? static_cast<uint32_t>(*delay) : 0,
                                          period ? static_cast<uint32_t>(*period) : 0);
}

uintptr_t RemovePeriodic(const tRequestHost& host, const tRequestArgs& r) {
    const int* id = Arg<const int>(r.a4);
    if (id && host.frame) host.frame->CallbackList().Remove(static_cast<uint32_t>(*id));
    return 0;
}

// The view a view number names: 1-4 the split views in the window's order,
// 5 the full-screen view, 0 or NULL the active one.
CQLMView* ViewOf(const tRequestHost& host, const int* number) {
    if (!host.frame) return nullptr;
    const int n = number ? *number : 0;
    if (n >= 1 && n <= kSplitViewCount) return host.frame->View(n - 1);
    if (n == kFullScreenView) return host.frame->FullScreenView();
    // A number outside 0 to 5 names no view; it must not fall back to the active one, or a wrong
    // number would change whatever view the user is in.
    if (n != 0) return nullptr;
    return host.frame->ActiveView();
}

// The buttons are set from the global CurrentState, so a caller changes the mode there first and
// then sends this request.
uintptr_t RefreshModeButtons(const tRequestHost& host) {
    if (CSideMenuBar* toolbox = host.frame ? host.frame->SideMenuBar() : nullptr) toolbox->SyncModeChecks(CurrentState);
    return 0;
}

uintptr_t AddSettingsPage(const tRequestHost& host, const tRequestArgs& r) {
    CPropertySheet* sheet = host.frame ? host.frame->GlobalSettingsSheet() : nullptr;
    auto* page = Arg<QWidget>(r.a4);
    if (!sheet || !page) return 0;
    // The sheet's own result is passed on. The 0 above stands for a missing sheet or page.
    return static_cast<uintptr_t>(sheet->AppendPage(page));
}

uintptr_t ShowSettings(const tRequestHost& host, const tRequestArgs& r) {
    if (!host.frame || !host.frame->GlobalSettingsSheet()) return 0;
    const int* page = Arg<const int>(r.a4);
    return static_cast<uintptr_t>(host.frame->ShowSettingsSheet(page ? *page : 0));
}

// The buffer in a4 must have room for a whole qlmViewDescriptor, as its size is not passed. If the
// number names no view the buffer keeps its old content, and the answer is 0 in both cases.
uintptr_t GetView(const tRequestHost& host, const tRequestArgs& r) {
    void* buffer = Arg<void>(r.a4);
    if (CQLMView* view = buffer ? ViewOf(host, Arg<const int>(r.a5)) : nullptr)
        std::memcpy(buffer, &view->Descriptor(), sizeof(qlmViewDescriptor));
    return 0;
}

// Serves two codes that differ only for number 0 or NULL: with `allWhenZero` the cameras of all
// views are saved, without it the descriptor goes to the active view. Numbers 1 to 5 act alike for
// both.
uintptr_t SetView(const tRequestHost& host, const tRequestArgs& r, bool allWhenZero) {
    const int* number = Arg<const int>(r.a5);
    const int n = number ? *number : 0;
    if (n < 0 || n > kFullScreenView) return 0;
    // Without a number every view, the full-screen one too, keeps the
    // engine's current camera and device state.
    if (allWhenZero && n == 0) {
        if (host.frame) {
            for (int i = 0; i < kSplitViewCount; ++i)
                if (CQLMView* view = host.frame->View(i)) view->SaveCameraState();
            if (CQLMView* view = host.frame->FullScreenView()) view->SaveCameraState();
        }
        // Returns before a4 is looked at, so saving the cameras needs no descriptor.
        return 0;
    }
    const auto* descriptor = Arg<const qlmViewDescriptor>(r.a4);
    if (CQLMView* view = descriptor ? ViewOf(host, number) : nullptr) view->SetDescriptor(*descriptor);
    return 0;
}

}  // namespace

// The frame may be missing, so each case checks it here or in its helper. The array getters then
// still answer 1 but leave the caller's outputs unwritten, so a caller should preset them.
uintptr_t ServeFrameRequest(const tRequestHost& host, const tRequestArgs& r, bool& served) {
    CMainFrame* frame = host.frame;
    switch (r.code) {
        // The address of bar 0 stands for the whole array: callers step from it through `count`
        // records, so the set has to keep them contiguous.
        case SR_GET_TOOLBARS: return frame ? StoreArray(frame->ToolBars().Bar(0), frame->ToolBars().Count(), r) : 1;
        case SR_GET_FLOATBARS:
            return frame ? StoreArray(frame->FloatBars().Records(), frame->FloatBars().Count(), r) : 1;
        case SR_GET_MENU_PROCS:
            return frame ? StoreArray(frame->MainMenuProcs().Records(), frame->MainMenuProcs().Count(), r) : 1;
        case SR_GET_TOOLBOX: return frame ? reinterpret_cast<uintptr_t>(frame->SideMenuBar()) : 0;
        case SR_ATTRIBUTES_DIALOG:
            if (frame) frame->OnAttributes();
            return 0;
        case SR_UPDATE: return Update(host, r);
        case SR_REDRAW_3D:
            if (frame) frame->Redraw3DViews();
            return 0;
        case SR_INVOKE_PROC: return InvokeProcRequest(host, r);
        case SR_REFRESH_MODE_BUTTONS: return RefreshModeButtons(host);
        case SR_ADD_SETTINGS_PAGE: return AddSettingsPage(host, r);
        case SR_SHOW_SETTINGS: return ShowSettings(host, r);
        case SR_ADD_TIMER: return AddTimer(host, r);
        case SR_KILL_TIMER: return KillTimer(host, r);
        case SR_GET_BAR_VALUE: {
            const auto bars = BarModels(host);
            const int value = GetBarValueRequest(bars, Arg<const int>(r.a4));
            // Widened with its sign, so a negative bar value survives the trip through the
            // unsigned result.
            return static_cast<uintptr_t>(static_cast<intptr_t>(value));
        }
        case SR_SET_BAR:
            SetBarRequest(BarModels(host), Arg<const char>(r.a3), Arg<const int>(r.a4), Arg<const int>(r.a5));
            return 0;
        case SR_ADD_PERIODIC: return AddPeriodic(host, r);
        case SR_REMOVE_PERIODIC: return RemovePeriodic(host, r);
        case SR_GET_VIEW: return GetView(host, r);
        case SR_SET_VIEW: return SetView(host, r, false);
        case SR_SET_VIEW_OR_SAVE_CAMERAS: return SetView(host, r, true);
        default: served = false; return 0;
    }
}
