// The parent links of a model handed to the real hierarchy plug-in and
// asked back from it on export.
#include <cstdlib>
#include <map>

#include "dravel/state.h"
#include "filtercommon/marker.h"
#include "platform/module.h"
#include "rallytwo_fixture.h"
#include "sdk/requests.h"

using namespace rallytest;

namespace {

// Global because Dispatch is handed to the filter as a plain function pointer, which cannot carry
// state. Lineage fills the map and empties it.
std::map<DWORD, tSystemRequest> gHandlers;
// An unregistered code answers 0, which Parent would take for a link found. The test therefore
// asserts that the codes are registered before it relies on any answer.
uintptr_t Dispatch(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    auto it = gHandlers.find(code);
    return it == gHandlers.end() ? 0 : it->second(code, a2, a3, a4, a5);
}
uintptr_t W(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// lineage.qlp loaded and started as the program starts it, its codes
// registered for Dispatch.
class Lineage {
public:
    Lineage() : module_(std::string(QUILLON_BIN_DIR) + "/Plugins/lineage.qlp") {
        auto safeLoad = platform::moduleExportAs<tProcedure>(module_.module(), "PluginSafeLoad");
        auto map = platform::moduleExportAs<tSystemRequest (*)(DWORD*)>(module_.module(), "SystemRequestMap");
        EXPECT_TRUE(safeLoad && map);
        // EXPECT_TRUE does not stop the constructor, so this return keeps a missing entry from
        // being called.
        if (!safeLoad || !map) return;
        safeLoad(&CurrentState.params);
        // Each call puts the next code into `code` and returns its handler; a null handler ends
        // the list.
        DWORD code = 0;
        while (tSystemRequest handler = map(&code)) gHandlers[code] = handler;
    }
    // The body runs before module_ is destroyed, so the plug-in is still loaded when its unload is
    // called. Clearing the map leaves no pointers into it.
    ~Lineage() {
        if (auto unload = platform::moduleExportAs<tProcedure>(module_.module(), "PluginUnload"))
            unload(&CurrentState.params);
        gHandlers.clear();
    }
    // A nonzero answer means no link is stored; 0 with a null name means a root. The returned name
    // belongs to the caller, who copies it and then frees it.
    std::string Parent(const char* child) {
        char* out = nullptr;
        if (Dispatch(SR_HIER_GET_PARENT, 0, 0, W(child), W(&out)) != 0) return "(no link)";
        const std::string text = out ? out : "(root)";
        std::free(out);
        return text;
    }

private:
    qltest::FilterModule module_;
};

}  // namespace

TEST(RallyLineage, ImportSetsAndExportAsksTheLinksOfTheHierarchyPlugin) {
    // Declared before the filter so that it is destroyed after it.
    Lineage lineage;
    ASSERT_TRUE(gHandlers.count(SR_HIER_SET_PARENT) && gHandlers.count(SR_HIER_GET_PARENT));
    qltest::FilterModule filter("rallytwo.qlf");
    Files files;
    tObjectSet scene;
    CDirect3D engine;
    qltest::AddMaterial(engine, "paint.tga", 1, 1, 1);
    Add(scene, *MakeMarkerObject(0, 0, 0, 0.05f, "#ROOT#", 0, 0));
    Add(scene, qltest::MakeQuad("Body"));
    Add(scene, qltest::MakeQuad("LFWhl"));
    // The child goes in the fourth argument and the parent in the fifth: Body under #ROOT#, then
    // LFWhl under Body.
    Dispatch(SR_HIER_SET_PARENT, W(&scene), 0, W("Body"), W("#ROOT#"));
    Dispatch(SR_HIER_SET_PARENT, W(&scene), 0, W("LFWhl"), W("Body"));
    ASSERT_EQ(filter.Export(files.path("car.c3d"), scene, engine, nullptr, &Dispatch), 1u);

    // A new store, filled by the import.
    Dispatch(SR_HIER_UNLINK, 0, 0, W("Body"), W("#ROOT#"));
    // With the links removed, the parents found after the import can only come from the file.
    Dispatch(SR_HIER_UNLINK, 0, 0, W("LFWhl"), W("Body"));
    ASSERT_EQ(lineage.Parent("LFWhl"), "(no link)");
    tObjectSet back;
    CDirect3D backEngine;
    qltest::ScriptedPrompts prompts;  // the companion file is missing
    ASSERT_EQ(filter.Import(files.path("car.c3d"), back, backEngine, nullptr, &Dispatch), 1u);
    ASSERT_EQ(back.count, 3);
    EXPECT_EQ(lineage.Parent("Body"), "#ROOT#");
    EXPECT_EQ(lineage.Parent("LFWhl"), "Body");
    EXPECT_EQ(lineage.Parent("#ROOT#"), "(no link)");
}
