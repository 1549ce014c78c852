/*
 * Shows one fixed warning; the frame is passed on as owner even when null.
 */
#include "common/load_error.h"

#include <QWidget>
#include "platform/prompt.h"

namespace toolcommon {

void ShowNoResourcesBox(QWidget* frame) {
    platform::messageBox(frame, kNoResourcesText, kNoResourcesCaption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace toolcommon
