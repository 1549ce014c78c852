// One QApplication for the whole-program tests (offscreen unless told
// otherwise).  It is never destroyed: the input devices that showing the
// frame and running its event loop create outlive a static application
// object at exit and crash its destructor.
#pragma once
#include <QApplication>

namespace framehosttest {

inline void EnsureApp() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_ui_framehost";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

}  // namespace framehosttest
