/*
 * Wraps the platform's message box: null strings are shown as empty, and no main window means no
 * box.
 */
#include "common/help_box.h"

#include "platform/prompt.h"

namespace toolcommon {

int ShowHelpBox(const char* caption, const char* text) {
    QObject* owner = platform::mainWindow();
    if (!owner) return 0;
    return platform::messageBox(owner, text ? text : "", caption ? caption : "", MB_OK | MB_ICONINFORMATION);
}

}  // namespace toolcommon
