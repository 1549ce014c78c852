/*
 * Creates the tool bar and its check buttons, and finds the exported handlers that go with them by
 * joining a procedure's prefix with a suffix.
 */
#include "common/toolbar_build.h"

#include <QAction>
#include <QToolBar>

#include "common/load_error.h"
#include "dravel/plugin.h"

namespace toolcommon {

QToolBar* NewToolBar(QWidget* frame, QLModule module, const char* title) {
    if (!module || !frame) {
        ShowNoResourcesBox(frame);
        return nullptr;
    }
    auto* bar = new QToolBar(frame);
    bar->setWindowTitle(QString::fromLatin1(title));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    return bar;
}

QAction* AddToolButton(QToolBar* bar, const char* text, int command, qlmProcsSet* set) {
    QAction* action = bar->addAction(QString::fromLatin1(text));
    action->setCheckable(true);
    action->setProperty(QL_BUTTON_ID, command);
    // The pointer is stored as a plain integer, so Qt neither owns nor frees the set, and a reader
    // has to cast it back to the same type.
    action->setProperty(QL_BUTTON_DATA, static_cast<qulonglong>(reinterpret_cast<uintptr_t>(set)));
    return action;
}

tProcedure FindHandler(QLModule module, const std::string& prefix, const char* suffix) {
    return reinterpret_cast<tProcedure>(GetModuleProc(module, (prefix + suffix).c_str()));
}

}  // namespace toolcommon
