// A material editor session without widgets: an engine without drawing,
// five materials, two objects and an undo stack with one older block.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/materials/material_assign.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "fennick/direct3d.h"
#include "sdk/levels.h"
#include "support/scripted_prompts.h"
#include "support/view_driver.h"
#include "ui/dialogs/material_editor_logic.h"

namespace materials_test {

// Sets up the state an editor session works on and hands it over as an environment of pointers and
// callbacks. Those point back into the fixture, so an editor must not outlive it. The constructor
// ends by saving the records, and a test compares against that copy and the flat list of face
// materials after OK, Cancel or Undo.
inline DWORD OlderUndo(tDefaultUndoBlock*, tProcParams*) { return 0; }
// The stack's release callback owns the block, which the fixture allocates with new.
inline DWORD OlderRelease(tDefaultUndoBlock* block) {
    delete block;
    return 0;
}

class EditorTest : public ::testing::Test {
protected:
    EditorTest() {
        // Values no slider position gives back exactly.
        for (int i = 0; i < 5; ++i) {
            const char* names[] = {"<default material>", "red", "glass", "chrome", "tyre"};
            // Red rises by 0.01 per material, from 0.30 to 0.34, so the records differ in value as
            // well as in name. Material 1 is the one with a named texture.
            engine.CreateMaterial(0.3f + 0.01f * i, 0.123f, 0.777f, 0.55f, 0.333f, 7.3f, i == 1 ? "Maps\\Wood.BMP" : "",
                                  "", "", "", names[i], 0, D3DTOP_MODULATE, D3DTOP_DISABLE, D3DTOP_ADDSMOOTH,
                                  D3DTOP_DISABLE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, ALPHA_BLEND, 0x80,
                                  D3DCMP_GREATER, 0x010203, 0x040506, 0);
            // No slider stands for emissive red, so a test can tell a stray write by this value.
            engine.materials.records[size_t(i)].material.emissive.r = 0.2f;
        }
        for (int i = 0; i < 2; ++i) {
            tObject o("o", 3, 5);
            // Face f uses material f, so each object reads 0, 1, 2, 3, 4 and any renumbering is
            // visible at once.
            for (int f = 0; f < 5; ++f) o.faces.items[f].materialIndex = f;
            objects.AddObject(&o);
        }
        // Only the first object is selected; an assignment may change the first five faces and no
        // others.
        objects.objects[0].Select();
        stack.Add("Older", OlderUndo, OlderRelease, nullptr, new tDefaultUndoBlock{});
        // Must come after the emissive values are set, or no record would match its saved copy.
        original = engine.materials.records;
    }

    // The expert flag and the capabilities are copied here, so a test must change them before it
    // calls this.
    qlm::CMaterialEditorLogic::tEnvironment Environment() {
        qlm::CMaterialEditorLogic::tEnvironment env;
        env.engine = &engine;
        env.objects = &objects;
        env.undo = &stack;
        env.params = &params;
        env.level = LV_OBJECTS;
        env.expert = expert;
        env.caps = caps;
        env.findExport = [](const char* name) -> void* {
            if (!std::strcmp(name, "MaterialAssignUndo")) return reinterpret_cast<void*>(&MaterialAssignUndo);
            if (!std::strcmp(name, "MaterialAssignUndoRelease"))
                return reinterpret_cast<void*>(&MaterialAssignUndoRelease);
            if (!std::strcmp(name, "MaterialAssignCreateRedo"))
                return reinterpret_cast<void*>(&MaterialAssignCreateRedo);
            return nullptr;
        };
        // Logs each request, and writes the picked texture through a5 unless it is -2. The value
        // is read at call time, so a test can set it while the editor is open.
        env.request = [this](DWORD code, uintptr_t, uintptr_t a3, uintptr_t, uintptr_t a5) -> uintptr_t {
            requests.push_back(code);
            if (a3) requestCaptions.emplace_back(reinterpret_cast<const char*>(a3));
            if (a5 && pickedTexture != -2) *reinterpret_cast<int*>(a5) = pickedTexture;
            return 1;
        };
        return env;
    }

    std::vector<int> FaceMaterials() const {
        std::vector<int> m;
        for (int i = 0; i < objects.count; ++i)
            for (int f = 0; f < objects.objects[i].faces.count; ++f)
                m.push_back(objects.objects[i].faces.items[f].materialIndex);
        return m;
    }
    // The sizes are compared first, so memcmp stays inside both arrays. The comparison is by
    // bytes, so even a rounding difference in a float counts as a change.
    bool RecordsAsOpened() const {
        if (engine.materials.records.size() != original.size()) return false;
        return std::memcmp(engine.materials.records.data(), original.data(),
                           original.size() * sizeof(tMaterialRecord)) == 0;
    }
    tMaterialRecord& Record(int i) { return engine.materials.records[size_t(i)]; }

    qltest::SceneStateGuard guard;
    qltest::ScriptedPrompts prompts;
    CDirect3D engine;
    tObjectSet objects;
    tUndoStack stack;
    tProcParams params{};
    bool expert = true;
    tMaterialCaps caps;
    std::vector<tMaterialRecord> original;
    std::vector<DWORD> requests;
    std::vector<std::string> requestCaptions;
    int pickedTexture = -2;  // what the stubbed textures picker returns (-2: leaves the index)
};

}  // namespace materials_test
