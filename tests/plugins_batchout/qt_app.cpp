/*
 * EnsureApp makes the QApplication only when none exists, over static arguments because Qt keeps
 * referring to them, and a global gtest environment destroys it before static destructors run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "plugins_batchout/batchout_support.h"

namespace {

int gArgc = 1;
char gName[] = "test_plugins_batchout";
char* gArgv[] = {gName, nullptr};
std::unique_ptr<QApplication> gApp;

struct QtAppEnvironment : ::testing::Environment {
    void TearDown() override { gApp.reset(); }
};
const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace

void batchout::test::EnsureApp() {
    if (!QApplication::instance()) gApp = std::make_unique<QApplication>(gArgc, gArgv);
}
