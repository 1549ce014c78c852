// A fixture with a fresh copy of a built tool plug-in, loaded for the test
// alone, so that nothing has probed it yet; unloaded at the end.
//
//   class FreshReshaper : public qltest::FreshPluginTest {
//   protected:
//       FreshReshaper() : FreshPluginTest("reshaper.qlp") {}
//   };
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/module.h"
#include "support/temp_folders.h"

namespace qltest {

class FreshPluginTest : public ::testing::Test {
protected:
    explicit FreshPluginTest(const char* file) : file_(file) {}

    void SetUp() override {
        path_ = folder_.copyPlugin("Plugins", file_);
        ASSERT_FALSE(path_.empty());
        module_ = platform::loadModule(path_);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override {
        if (module_) {
            EXPECT_TRUE(platform::unloadModule(module_));
        }
    }
    template <typename F>
    F Get(const char* name) {
        return reinterpret_cast<F>(platform::moduleExport(module_, name));
    }

    std::string file_;
    TempProgramFolder folder_;
    std::string path_;
    QLModule module_ = nullptr;
};

}  // namespace qltest
