// One QApplication for the bar tests (offscreen platform).
#pragma once
#include <QApplication>

namespace uitest {

inline void EnsureBarsApp() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_ui_bars";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

}  // namespace uitest
