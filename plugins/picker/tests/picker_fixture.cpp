/*
 * Loads the built plug-in and lets tests reach its tools in two ways: bound to the scene, or as an
 * export called directly with a parameter block. Both take the module from one function-local
 * static, so the file is loaded on first use.
 */
#include "picker_fixture.h"

#include "dravel/state.h"
#include "support/tool_fixtures.h"
#include "support/tool_params.h"

namespace pktest {

std::string PickerFolder() { return std::string(QUILLON_BIN_DIR) + "/Plugins/"; }

QLModule Picker() {
    // A failed load is also kept: it is reported once and later calls return the same empty
    // module.
    static QLModule module = [] {
        std::string error;
        QLModule m = platform::loadModule(PickerFolder() + "picker.qlp", error);
        if (!m) ADD_FAILURE() << "cannot load picker.qlp: " << error;
        return m;
    }();
    return module;
}

std::string States(const tAbstract& e) {
    std::string s = "----";
    if (e.Marked()) s[0] = 'M';
    if (e.Selected()) s[1] = 'S';
    if (e.Disabled()) s[2] = 'D';
    if (e.Hidden()) s[3] = 'H';
    return s;
}

PickerTest::PickerTest() : front(qltest::FrontView()) {}

void PickerTest::Activate(const std::string& proc) { ActivateBound(Picker(), proc, 1000); }

void PickerTest::SetLevel(int level) { qltest::SetEditLevel(level); }

int PickerTest::Add(const tObject& o) { return scene.Objects()->AddObject(&o); }

tProcParams* PickerTest::Direct(qlmViewDescriptor* view, POINT* m, int* k) {
    return qltest::PointParamsAtScene(scene, view, m, k);
}

DWORD PickerTest::Call(const char* exportName, int k, qlmViewDescriptor* view) {
    // Kept in the member, so the value outlasts the call.
    keys = k;
    auto f = Export<tProcedure>(exportName);
    if (!f) {
        ADD_FAILURE() << "no export " << exportName;
        return 0;
    }
    return f(Direct(view ? view : &front, &mouse, &keys));
}

}  // namespace pktest
