// Handing the scene's data over and taking it back (CScene::TakeContent).
#include <utility>
#include "core/scene/scene.h"

// The fresh set is complete before the swap, so a failed allocation throws while the scene still
// holds its own data.
CScene::tContent CScene::TakeContent() {
    tContent fresh;
    fresh.splines = std::make_unique<tSplines>();
    fresh.objects = std::make_unique<tObjectSet>();
    fresh.unrecognized = std::make_unique<tUnDataSet>();
    fresh.undoStack = std::make_unique<tUndoStack>();
    tContent taken = PutBackContent(std::move(fresh));
    ResetWorkState();
    return taken;
}

CScene::tContent CScene::PutBackContent(tContent content) {
    std::swap(splines_, content.splines);
    std::swap(objects_, content.objects);
    std::swap(unrecognized_, content.unrecognized);
    std::swap(undoStack_, content.undoStack);
    // The block still names the outgoing objects, which now belong to the returned value and may
    // die with it.
    PointParamsHere();
    return content;
}
