/*
 * The environment registered during static initialization resets gApp in its TearDown, and
 * EnsureQtApp fills gApp only while no application instance exists.
 */
#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

// QApplication keeps referring to argc and argv, so they have static storage.
int gArgc = 1;
char gName[] = "quillon_test";
char* gArgv[] = {gName, nullptr};
std::unique_ptr<QApplication> gApp;

struct QtAppEnvironment : ::testing::Environment {
    void TearDown() override { gApp.reset(); }
};
const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace

void qltest::EnsureQtApp() {
    if (!QApplication::instance()) gApp = std::make_unique<QApplication>(gArgc, gArgv);
}
