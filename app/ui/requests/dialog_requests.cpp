// The dialog requests: names, object lists, unrecognized data, numbers and texts.
#include "core/document/document.h"
#include "sdk/requests.h"
#include "ui/dialogs/input_dialogs.h"
#include "ui/dialogs/input_logic.h"
#include "ui/dialogs/navigation_dialog.h"
#include "ui/dialogs/navigation_logic.h"
#include "ui/dialogs/object_name_dialog.h"
#include "ui/dialogs/undata_dialog.h"
#include "ui/requests/material_requests.h"
#include "ui/requests/request_handlers.h"
#include "ui/requests/system_request.h"

namespace {

// Widening through intptr_t keeps the sign: -1 becomes a word with all bits set, and a caller that
// casts it back to int reads -1 again.
uintptr_t EndCode(int code) { return static_cast<uintptr_t>(static_cast<intptr_t>(code)); }

// a2 is the object set, a3 a text for the setup and a4 the record. Without a record no dialog
// opens and the request answers as if it had been cancelled.
uintptr_t ObjectsDialog(const tRequestHost& host, const tRequestArgs& r) {
    const auto* record = Arg<const tObjectsDialogRecord>(r.a4);
    if (!record) return IDCANCEL;
    return EndCode(RunObjectsNavigationDialog(host.dialogs, Arg<tObjectSet>(r.a2),
                                              ObjectsDialogSetup(Arg<const char>(r.a3), *record)));
}

// The filter in a4 is required, since a NULL one answers IDCANCEL and does not mean "all types".
// The document is needed for the record set the dialog shows.
uintptr_t UnsupportedDataDialog(const tRequestHost& host, const tRequestArgs& r) {
    const int* typeFilter = Arg<const int>(r.a4);
    if (!typeFilter || !host.document) return IDCANCEL;
    return EndCode(RunUnsupportedDataDialog(host.dialogs, host.document->Scene().Unrecognized(), Arg<const char>(r.a3),
                                            typeFilter));
}

}  // namespace

// Most cases run a dialog and hand back its end code, while the values the user enters travel
// through the pointers in a3 to a5. Codes outside this group clear `served` and must have no side
// effect, because the next group is then asked.
uintptr_t ServeDialogRequest(const tRequestHost& host, const tRequestArgs& r, bool& served) {
    switch (r.code) {
        case SR_NAME_OBJECT:
            // The name buffer holds OBJECT_NAME_DIALOG_SIZE bytes; the dialog never writes past them.
            return EndCode(RunObjectNameDialog(host.dialogs, Arg<tObjectSet>(r.a2), Arg<char>(r.a3), Arg<int>(r.a4),
                                               Arg<int>(r.a5), OBJECT_NAME_DIALOG_SIZE));
        case SR_OBJECTS_DIALOG: return ObjectsDialog(host, r);
        case SR_SELECT_OBJECTS:
        case SR_DESELECT_OBJECTS:
        case SR_HIDE_OBJECTS:
        case SR_UNHIDE_OBJECTS:
        case SR_DISABLE_OBJECTS:
        case SR_ENABLE_OBJECTS: {
            // Six codes share one dialog and differ only in the setup derived from the code and
            // the text in a3. An empty setup opens nothing and answers 0, not IDCANCEL.
            const auto setup = ObjectListRequestSetup(r.code, Arg<const char>(r.a3));
            return setup ? EndCode(RunObjectsNavigationDialog(host.dialogs, Arg<tObjectSet>(r.a2), *setup)) : 0;
        }
        case SR_UNSUPPORTED_DATA_DIALOG: return UnsupportedDataDialog(host, r);
        case SR_TEXTURE_BROWSER:
        case SR_PICK_TEXTURE: return TexturesBrowserRequest(host, r);
        case SR_MATERIAL_EDITOR: return MaterialEditorRequest(host, r);
        case SR_PICK_MATERIAL: return PickMaterialRequest(host, r);
        // a4 points to the caller's number and a3 to the prompt text; the same order holds for
        // SR_INPUT_TEXT.
        case SR_INPUT_INT: return EndCode(RunValueInputDialog(host.dialogs, Arg<int>(r.a4), Arg<const char>(r.a3)));
        case SR_INPUT_TEXT:
            // The text buffer holds EDIT_STRING_SIZE bytes; the dialog never writes past them.
            return EndCode(RunEditStringDialog(host.dialogs, Arg<char>(r.a4), Arg<const char>(r.a3)));
        default: served = false; return 0;
    }
}
