// FakeHost's tie to the scene controller; only tests that attach a scene
// link the program's core.
#include "core/scene/scene.h"
#include "support/fake_host.h"

namespace qltest {

void FakeHost::Attach(CScene& scene) {
    CScene* attached = &scene;
    scene.SetSystemRequest(&FakeHost::PostSystemRequest);
    takeSceneBusy_ = [attached] {
        const int busy = attached->IsBusy();
        attached->ClearBusy();
        return busy;
    };
    detachScene_ = [attached] {
        if (attached->SystemRequest() == &FakeHost::PostSystemRequest) attached->SetSystemRequest(nullptr);
    };
}

}  // namespace qltest
