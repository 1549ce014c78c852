// The shapeforge tools as the program runs them: the built shapeforge.qlp
// loaded once per test binary, a procedure's handler set bound from its
// exports as the procedure loader binds it, a CScene with a fake host whose
// name dialog answers OK, and small scenes built in code.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/scene/scene.h"
#include "platform/module.h"
#include "sdk/procsset.h"
#include "support/fake_host.h"
#include "support/scene_bytes.h"
#include "support/scripted_prompts.h"
#include "support/tool_scene_test.h"
#include "support/view_driver.h"

namespace sftest {

QLModule Shapeforge();
template <typename F>
F Export(const char* name) {
    return reinterpret_cast<F>(platform::moduleExport(Shapeforge(), name));
}
qlmProcsSet BindProcedure(const std::string& proc);

class ShapeforgeTest : public qltest::ToolSceneTest {
protected:
    ShapeforgeTest();
    ~ShapeforgeTest() override;

    // Activates procedure P of the plug-in (its PreMode runs).
    void Activate(const std::string& proc);
    void SetLevel(int level);
    int Add(const tObject& o);
    int Count() const { return scene.Objects()->count; }
    tObject& Obj(int i) { return scene.Objects()->objects[i]; }
    tObject& Last() { return Obj(Count() - 1); }
    tSplines& Splines() { return *scene.Splines(); }
    tVertReference* AddSpline(std::initializer_list<tPOINT> points, bool closed = false);
    // The parameter block pointed at the scene, for calling handlers and builders.
    tProcParams* Direct(qlmViewDescriptor* view, POINT* mouse, int* keys);
    // The name dialog's answers: result, and the step counts written back
    // when the request carries them (kKeep: left as shown).
    static constexpr int kKeep = -2147483647 - 1;
    void NameAnswers(int result, int horizontal = kKeep, int vertical = kKeep, const char* name = nullptr);
    int UndoCount() { return scene.UndoStack()->UndoCount(); }

    std::string lastName;  // the name the dialog was shown
    int shownHorizontal = 0, shownVertical = 0;
};

using qltest::Near;
// Every corner of every face names a vertex of the object.
::testing::AssertionResult FacesValid(const tObject& o);

}  // namespace sftest
