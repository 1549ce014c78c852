#pragma once
#include "support/qt_app.h"

namespace layoutmemo::test {

// The QApplication of the dialog tests: made on first use, destroyed after
// the last test.
inline void EnsureApp() { qltest::EnsureQtApp(); }

}  // namespace layoutmemo::test
