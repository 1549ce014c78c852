// The QApplication of the widget tests (offscreen platform): made before the
// first test and destroyed after the last, before the program's exit.
#pragma once
#include <QApplication>

namespace uitest {

// Makes the application when a test runs without the environment.
void EnsureApp();

}  // namespace uitest
