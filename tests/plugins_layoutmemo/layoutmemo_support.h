#pragma once

namespace layoutmemo::test {

// The QApplication of the dialog tests: made on first use, destroyed after
// the last test.
void EnsureApp();

}  // namespace layoutmemo::test
