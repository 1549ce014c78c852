// The QApplication of the page tests: made on first use, destroyed after
// the last test, before the program's exit.
#pragma once
#include "support/qt_app.h"

namespace switchboard::test {
inline void EnsureApp() { qltest::EnsureQtApp(); }
}  // namespace switchboard::test
