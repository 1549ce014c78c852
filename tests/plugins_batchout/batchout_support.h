#pragma once

namespace batchout::test {

// The QApplication of the dialog tests: made on first use, destroyed after
// the last test.
void EnsureApp();

}  // namespace batchout::test
