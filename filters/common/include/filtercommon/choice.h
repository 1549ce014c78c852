// The object an export writes, chosen by the user through the host.
#pragma once
#include "sdk/plugin.h"

class tObject;
class tObjectSet;

namespace filterkit {

// Which selected objects count as chosen.
enum class Chosen { selected, shown };

// The selected object with the lowest index (with Chosen::shown, the first
// selected one that is not hidden); NULL when none is.
tObject* FirstChosen(tObjectSet& objects, Chosen which = Chosen::selected);
const tObject* FirstChosen(const tObjectSet& objects, Chosen which = Chosen::selected);

// Asks the host to let the user choose objects, `prompt` above the list
// (SR_SELECT_OBJECTS).  False when the user cancels; true without a request
// function, when nothing is asked.
bool ChooseObjects(tSystemRequest request, tObjectSet& objects, const char* prompt);

// The same in the host's objects dialog: every object listed, the selected
// ones marked, the button reading `button` (SR_OBJECTS_DIALOG).
bool ChooseInObjectsDialog(tSystemRequest request, tObjectSet& objects, const char* prompt,
                           const char* button = "Export");

}  // namespace filterkit
