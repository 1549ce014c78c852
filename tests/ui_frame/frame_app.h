// One QApplication for the frame tests (offscreen unless told otherwise).
#pragma once
#include <QApplication>

namespace frametest {

inline void EnsureApp() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_ui_frame";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

}  // namespace frametest
