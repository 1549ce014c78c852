// Post-processing of result words: follow-up events, the scene update and the
// change notice.
#include <algorithm>

#include "core/scene/edit_menu.h"
#include "core/scene/scene.h"
#include "dravel/global.h"
#include "dravel/state.h"
#include "sdk/eventlists.h"
#include "sdk/results.h"

namespace {

// A result bit, the hooks it raises and the list whose Post runs.
struct tFollowUp {
    DWORD bit;
    DWORD hooks;
    int list;
};

}  // namespace

// The word grows as the steps run: whatever the hooks and lists return is OR-ed in and can set off
// a later step. A device hook that returns PR_LEVEL_CHANGED triggers the level step below, while a
// misc hook that returns PR_DEVICE_CHANGED comes too late for the device step and only shows in
// the returned word.
DWORD CScene::ApplyResultFlags(DWORD word) {
    tProcParams* p = &Params();
    auto raise = [&](const tFollowUp& f) {
        if (!(word & f.bit)) return;
        word |= CallHooks(f.hooks);
        word |= lists_->ProcessPost(f.list, p);
    };
    raise({PR_DEVICE_CHANGED, HM_DEVICE_CHANGED, EL_DEVICE_CHANGED});
    if (word & PR_LEVEL_CHANGED) frame_->RefreshLevelButtons();
    raise({PR_LEVEL_CHANGED, HM_LEVEL_CHANGED, EL_LEVEL_CHANGED});
    if (word & PR_EDITMODE_CHANGED) frame_->RefreshEditModeButtons();
    raise({PR_EDITMODE_CHANGED, HM_EDITMODE_CHANGED, EL_EDITMODE_CHANGED});
    raise({PR_SELECTION_CHANGED, HM_SELECTION_CHANGED, EL_SELECTION_CHANGED});
    raise({PR_MARKAGE_CHANGED, HM_MARKAGE_CHANGED, EL_MARKAGE_CHANGED});
    raise({PR_VISIBILITY_CHANGED, HM_VISIBILITY_CHANGED, EL_VISIBILITY_CHANGED});
    raise({PR_MISC_CHANGED, HM_MISC_CHANGED, EL_MISC_CHANGED});
    // Tested after the follow-ups, so that a request made by one of them is honoured too.
    if (word & PR_STATUS_TEXT) frame_->SetPaneText(0, CurrentState.GetMessageA());
    if (word & PR_END_TOOL) frame_->EndTool();
    return word;
}

void CScene::UpdateScene(DWORD word) {
    // Both render procedures hold busy_ during their passes, so an update requested from within a
    // pass does nothing and the objects stay put under the loop.
    if (busy_) return;
    tProcParams* p = &Params();
    if (CallHooks(HM_SCENE_CHANGED) & PR_STOP) return;
    if (lists_->ProcessPre(EL_SCENE_CHANGED, p) & PR_STOP) return;

    bool rebuild = (word & PR_REBUILD) != 0;
    for (int i = 0; !rebuild && i < objects_->count; ++i)
        rebuild = HasAny(objects_->objects[i].requireFlags, RQ_REBUILD);
    if (rebuild && (CallHooks(HM_SCENE_REBUILD) & PR_STOP)) return;
    if (lists_->ProcessPre(EL_SCENE_REBUILD, p) & PR_STOP) return;

    const tRequire extra = RequiredBy(AsResult(word));
    // Inverted limits let the first block replace both: blocks spanning 2 to 5 and -1 to 3 on x
    // give -1 to 5. With no objects the minimum stays above the maximum.
    boundsMin = {MAXFLOAT, MAXFLOAT, MAXFLOAT};
    boundsMax = {-MAXFLOAT, -MAXFLOAT, -MAXFLOAT};
    for (int i = 0; i < objects_->count; ++i) {
        tObject& o = objects_->objects[i];
        // A non-zero word reaches every object, a zero word only those with requirements of their
        // own. The block is read afterwards, so that the bounds include what this call changed in
        // it.
        if (word || AnyOf(o.requireFlags)) o.DoWhatRequire(extra);
        boundsMin.x = std::min(boundsMin.x, o.blockMin.x);
        boundsMin.y = std::min(boundsMin.y, o.blockMin.y);
        boundsMin.z = std::min(boundsMin.z, o.blockMin.z);
        boundsMax.x = std::max(boundsMax.x, o.blockMax.x);
        boundsMax.y = std::max(boundsMax.y, o.blockMax.y);
        boundsMax.z = std::max(boundsMax.z, o.blockMax.z);
    }
    lists_->ProcessPost(EL_SCENE_CHANGED, p);
    if (word && rebuild) lists_->ProcessPost(EL_SCENE_REBUILD, p);
}

DWORD CScene::Commit(DWORD result) {
    const DWORD word = ApplyResultFlags(result);
    // Tests the grown word and not the argument, so an update asked for by a follow-up happens as
    // well.
    if (word & PR_UPDATE_MASK) {
        UpdateScene(word);
        frame_->RedrawViews();
    }
    return word;
}

void CScene::NotifyChanged() {
    tProcParams* p = &Params();
    frame_->SetModified(true);
    // A stop here holds back only this list and the rebuild notice still goes out, whereas in
    // UpdateScene it ends the whole update.
    if (!(CallHooks(HM_SCENE_CHANGED) & PR_STOP)) lists_->ProcessPre(EL_SCENE_CHANGED, p);
    if (!(CallHooks(HM_SCENE_REBUILD) & PR_STOP)) lists_->ProcessPre(EL_SCENE_REBUILD, p);
    frame_->SetPaneText(4, Global.unitName);
    ShowUndoState();
}

void CScene::ShowUndoState() {
    frame_->SetEditMenuItems(UndoMenuItem(frame_->UndoLabel(), undoStack_->GetUndoName()),
                             RedoMenuItem(frame_->RedoLabel(), undoStack_->GetRedoName()));
}
