/*
 * Keeps the one bar in a function-local static, made on first use, so that loading and refilling
 * reach the same object; a refill before any bar exists does nothing and still answers 0.
 */
#include "scenelist/logic/plugin_state.h"

#include "common/floatbar.h"
#include "scenelist/logic/objects_bar.h"

namespace scenelist {

namespace {

toolcommon::tSingleBar<CObjectsBar>& Bar() {
    static toolcommon::tSingleBar<CObjectsBar> bar;
    return bar;
}

}  // namespace

DWORD LoadBar(DWORD index, QWidget** out, QWidget* frame, QLModule module) {
    return Bar().Load(index, out, frame, module, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
}

DWORD RefillBar(tProcParams*) {
    if (CObjectsBar* bar = Bar().Get()) bar->Refill();
    return 0;
}

}  // namespace scenelist
