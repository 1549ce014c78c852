/*
 * Supplies the platform's arrow cursor and program module as IFrameHost's defaults.
 */
#include "core/startup/frame_host.h"

#include "platform/cursor.h"
#include "platform/module.h"

QLCursor IFrameHost::ArrowCursor() { return platform::arrowCursor(); }

QLModule IFrameHost::ResourceHandle() { return platform::programModule(); }
