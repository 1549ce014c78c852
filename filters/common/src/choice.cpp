/*
 * Picks the first selected object of a set and asks the host, through its request function, to let
 * the user choose. Without a request function both choosers answer true, so the caller goes on
 * with the selection as it stands; otherwise only IDCANCEL gives false.
 */
#include "filtercommon/choice.h"

#include "dravel/objectset.h"
#include "platform/prompt.h"
#include "sdk/navigation.h"
#include "sdk/requests.h"

namespace filterkit {

const tObject* FirstChosen(const tObjectSet& objects, Chosen which) {
    for (int i = 0; i < objects.count; ++i) {
        const tObject& object = objects.objects[i];
        // Chosen::selected accepts hidden objects too; any other value passes over them.
        if (object.Selected() && (which == Chosen::selected || !object.Hidden())) return &object;
    }
    return nullptr;
}

tObject* FirstChosen(tObjectSet& objects, Chosen which) {
    return const_cast<tObject*>(FirstChosen(static_cast<const tObjectSet&>(objects), which));
}

bool ChooseObjects(tSystemRequest request, tObjectSet& objects, const char* prompt) {
    return !request || request(SR_SELECT_OBJECTS, uintptr_t(&objects), uintptr_t(prompt), 0, 0) != IDCANCEL;
}

bool ChooseInObjectsDialog(tSystemRequest request, tObjectSet& objects, const char* prompt, const char* button) {
    tObjectsDialogRecord record{button, NAV_SELECT, LF_ALL, LF_SELECTED};
    return !request ||
           request(SR_OBJECTS_DIALOG, uintptr_t(&objects), uintptr_t(prompt), uintptr_t(&record), 0) != IDCANCEL;
}

}  // namespace filterkit
