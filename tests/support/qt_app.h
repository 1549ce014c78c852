// The one QApplication of a widget test program: made at the first call,
// destroyed when the test program's environment is torn down (so leak checks
// see it gone).
#pragma once

namespace qltest {

void EnsureQtApp();

}  // namespace qltest
