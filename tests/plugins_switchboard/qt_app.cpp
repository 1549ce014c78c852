/*
 * One QApplication is made on demand from arguments that live as long as the program, and gtest's
 * global tear-down resets it, ahead of the destruction of static objects.
 */
#include "plugins_switchboard/qt_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

int gArgc = 1;
char gName[] = "test_plugins_switchboard";
char* gArgv[] = {gName, nullptr};
std::unique_ptr<QApplication> gApp;

struct QtAppEnvironment : ::testing::Environment {
    void TearDown() override { gApp.reset(); }
};
const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace

void switchboard::test::EnsureApp() {
    if (!QApplication::instance()) gApp = std::make_unique<QApplication>(gArgc, gArgv);
}
