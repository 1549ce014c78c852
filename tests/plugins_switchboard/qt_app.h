// The QApplication of the page tests: made on first use, destroyed after
// the last test, before the program's exit.
#pragma once

namespace switchboard::test {
void EnsureApp();
}
