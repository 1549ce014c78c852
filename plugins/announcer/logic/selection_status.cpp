/*
 * Words the selection counts as status text and switches this reporting on and off. Activate adds
 * Notificator to the host's selection-changed list and Deactivate removes it; both record the
 * state in gEnabled, which Unload saves to the profile. OnLoad reads that value at the next start
 * and goes through Activate only when it is 1. When called, Notificator chooses an object set, has
 * SelectionStatus count and word it, and leaves the text in CurrentState.
 */
#include "announcer/logic/selection_status.h"

#include <cstdio>
#include "dravel/objectset.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "platform/profile.h"
#include "sdk/eventlists.h"
#include "sdk/results.h"

namespace announcer {

namespace {

// Whether the notifier is on (off until OnLoad runs).
bool gEnabled = false;

// hidden counts only elements that are also selected, so it never exceeds selected.
struct tCounts {
    unsigned selected = 0;
    unsigned hidden = 0;
    void Count(const tAbstract& e) {
        if (!e.Selected()) return;
        ++selected;
        if (e.Hidden()) ++hidden;
    }
};

tCounts CountAt(const tObjectSet& set, int level) {
    tCounts c;
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if (level == LV_OBJECTS) {
            c.Count(o);
        } else if (level == LV_FACES) {
            // Faces count whether or not their object is selected or hidden.
            for (int k = 0; k < o.faces.count; ++k) c.Count(o.faces.items[k]);
        } else if (level == LV_VERTICES) {
            for (int k = 0; k < o.vertices.count; ++k) c.Count(o.vertices.items[k]);
        }
    }
    return c;
}

}  // namespace

std::optional<std::string> SelectionStatus(const tObjectSet* set, int level) {
    if (level == LV_NONE || level == LV_EDGES || level == LV_SPLINES || level == LV_SPLINE_VERTICES)
        return std::nullopt;
    // Levels other than objects and faces read as "vertices", so a level CountAt does not know
    // gives "0 vertices".
    const char* word = level == LV_OBJECTS ? "object(s)" : level == LV_FACES ? "face(s)" : "vertices";
    const tCounts c = set ? CountAt(*set, level) : tCounts{};
    char text[128];
    std::snprintf(text, sizeof(text), "%u %s is selected. %u is hidden among them.", c.selected, word, c.hidden);
    return std::string(text);
}

DWORD OnLoad(tProcParams* params) {
    const platform::Profile profile;
    // A missing entry reads as 1, so the notifier starts switched on.
    if (profile.GetProfileInt(kProfileSection, kProfileEntry, 1) == 1) return Activate(params);
    return PR_MENU_ENABLED;
}

DWORD Activate(tProcParams* params) {
    if (params && params->procLists)
        params->procLists->AddProc(HM_SELECTION_CHANGED, kProcName, nullptr, &Notificator, nullptr, nullptr, params,
                                   params->pluginInstance);
    gEnabled = true;
    return PR_MENU_ENABLED | PR_MENU_CHECKED;
}

DWORD Deactivate(tProcParams* params) {
    // Must name the same list and procedure as Activate, or the entry stays registered.
    if (params && params->procLists) params->procLists->RemoveProc(HM_SELECTION_CHANGED, kProcName, params);
    gEnabled = false;
    return PR_MENU_ENABLED;
}

DWORD Unload(tProcParams*) {
    platform::Profile profile;
    profile.WriteProfileInt(kProfileSection, kProfileEntry, gEnabled ? 1 : 0);
    return 0;
}

DWORD Notificator(tProcParams* params) {
    const tObjectSet* set = params && params->objectSet ? params->objectSet : CurrentState.params.objectSet;
    const std::optional<std::string> text = SelectionStatus(set, CurrentState.GetLevel());
    // Returning 0 leaves the earlier message in place.
    if (!text) return 0;
    CurrentState.SetMessage(text->c_str());
    return PR_STATUS_TEXT;
}

}  // namespace announcer
