/*
 * Keeps the test program's QApplication in a global pointer, which a registered gtest environment
 * fills before the tests and clears after them.
 */
#include "qt_app.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// QApplication refers to argc and argv for its whole life, so they are globals.
int gArgc = 1;
char gName[] = "test_ui_dialogs";
char* gArgv[] = {gName, nullptr};
std::unique_ptr<QApplication> gApp;

class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { uitest::EnsureApp(); }
    void TearDown() override { gApp.reset(); }
};

// Registering in a global's initializer comes before the tests run; gtest owns and deletes the
// object.
const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace

void uitest::EnsureApp() {
    if (!QApplication::instance()) gApp = std::make_unique<QApplication>(gArgc, gArgv);
}
