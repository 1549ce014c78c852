// The selection tools as the program runs them: the built picker.qlp loaded
// once per test binary, a procedure's handler set bound from its exports as
// the procedure loader binds it, a CScene with a fake host, and small scenes
// built in code.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/scene/scene.h"
#include "platform/module.h"
#include "sdk/procsset.h"
#include "support/fake_host.h"
#include "support/scripted_prompts.h"
#include "support/tool_scene_test.h"
#include "support/view_driver.h"

namespace pktest {

QLModule Picker();
std::string PickerFolder();

template <typename F>
F Export(const char* name) {
    return reinterpret_cast<F>(platform::moduleExport(Picker(), name));
}

// The four states as a string "MSDH" with '-' for a state not held, for
// readable comparisons.
std::string States(const tAbstract& e);

class PickerTest : public qltest::ToolSceneTest {
protected:
    PickerTest();

    // Activates procedure P of the plug-in.
    void Activate(const std::string& proc);
    // The editing level, for the scene and the active tool alike.
    void SetLevel(int level);
    int Add(const tObject& o);
    tObject& Obj(int i) { return scene.Objects()->objects[i]; }
    // The parameter block as the scene fills it, for calling handlers directly.
    tProcParams* Direct(qlmViewDescriptor* view, POINT* mouse, int* keys);
    // A handler of the plug-in called directly with the keys and the view.
    DWORD Call(const char* exportName, int keys = 0, qlmViewDescriptor* view = nullptr);

    qlmViewDescriptor front;
    POINT mouse = {0, 0};
    int keys = 0;
};

}  // namespace pktest
