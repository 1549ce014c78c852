// The numeric bar's push button hands the active editing view's tool a click.
//
// The click goes to the scene controller directly, with the view's overlay
// context, descriptor and last mouse pixel: the scene's cursor point stays
// where the pointer last was, so the tool confirms at that point (a click
// sent to the view at its corner would first move the cursor point there).
#pragma once
#include <functional>

#include "sdk/procparams.h"

class CScene;

struct tBarClickTarget {
    CDC* dc = nullptr;
    qlmViewDescriptor* view = nullptr;
    POINT mouse = {0, 0};
};

// Fills the target and returns true while an editing view is the active
// view; false otherwise (a material preview, or no view).
using tActiveEditingView = std::function<bool(tBarClickTarget& target)>;

// The button action: a left press and a left release with no key flags,
// dispatched to the scene for the active editing view; nothing without one.
// `after`, when set, gets the two result words (the frame redraws by them).
std::function<void()> MakeSceneClickAction(CScene& scene, tActiveEditingView activeView,
                                           std::function<void(DWORD down, DWORD up)> after = {});
