// A fixture with a built float-bar plug-in loaded from the program's folder
// for one test, as the host probes it: its exports by name, its entries by
// the bar's prefix, and its bar made on a frame of the test's own.
//
//   class ObjectsBarTest : public qltest::FloatBarTest {
//   protected:
//       ObjectsBarTest() : FloatBarTest("scenelist.qlp", "Objects") {}
//   };
#pragma once
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>

#include "platform/module.h"
#include "sdk/plugin.h"
#include "support/qt_app.h"

namespace qltest {

class FloatBarTest : public ::testing::Test {
protected:
    FloatBarTest(const char* file, const char* prefix) : file_(file), prefix_(prefix) {}

    void SetUp() override {
        EnsureQtApp();
        std::string error;
        module_ = platform::loadModule(std::string(QUILLON_BIN_DIR) + "/Plugins/" + file_, error);
        ASSERT_NE(module_, nullptr) << error;
        frame_ = std::make_unique<QWidget>();
    }
    void TearDown() override {
        delete bar_;
        frame_.reset();
        if (module_) {
            EXPECT_TRUE(platform::unloadModule(module_));
        }
    }

    template <typename F>
    F Export(const char* name) const {
        return reinterpret_cast<F>(platform::moduleExport(module_, name));
    }
    // The bar's entry prefix + suffix, or null.
    tProcedure Entry(const char* suffix) const { return Export<tProcedure>((prefix_ + suffix).c_str()); }
    // The bits of the hooks the plug-in exports.
    DWORD ExportedHooks() const {
        DWORD mask = 0;
        for (const qlmHookName& hook : kFloatBarHooks)
            if (Entry(hook.suffix)) mask |= hook.mask;
        return mask;
    }
    // An index-text probe's answer for index i; "(null)" for none.
    std::string Text(const char* name, DWORD i) const {
        auto proc = Export<const char* (*)(DWORD)>(name);
        const char* text = proc ? proc(i) : nullptr;
        return text ? text : "(null)";
    }
    DWORD Word(const char* name, DWORD i) const {
        auto proc = Export<DWORD (*)(DWORD)>(name);
        return proc ? proc(i) : 0xFFFFFFFFu;
    }
    // OnLoadFloatBar(0) on the test's frame: the bar (the fixture deletes
    // it), null when it answered 0.
    QWidget* LoadBar() {
        auto load = Export<tOnLoadFloatBarProc>(ql_export::OnLoadFloatBar);
        if (!load) return nullptr;
        QWidget* made = nullptr;
        if (load(0, &made, frame_.get(), nullptr, module_) != 1) return nullptr;
        bar_ = made;
        return made;
    }

    std::string file_;
    std::string prefix_;
    QLModule module_ = nullptr;
    std::unique_ptr<QWidget> frame_;
    QWidget* bar_ = nullptr;
};

}  // namespace qltest
