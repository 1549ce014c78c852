#include "scenelist/logic/plugin_state.h"

#include <QPointer>
#include "common/load_error.h"
#include "scenelist/logic/objects_bar.h"

namespace scenelist {

namespace {

// The frame owns the bar; the pointer clears itself when the bar goes.
QPointer<CObjectsBar>& Bar() {
    static QPointer<CObjectsBar> bar;
    return bar;
}

}  // namespace

DWORD LoadBar(DWORD index, QWidget** out, QWidget* frame, QLModule module) {
    if (index != 0 || !out) return 0;
    if (!module || !frame) {
        toolcommon::ShowNoResourcesBox(frame);
        return 0;
    }
    auto* bar = new CObjectsBar(frame);
    bar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    bar->hide();
    Bar() = bar;
    *out = bar;
    return 1;
}

DWORD RefillBar(tProcParams*) {
    if (CObjectsBar* bar = Bar().data()) bar->Refill();
    return 0;
}

}  // namespace scenelist
