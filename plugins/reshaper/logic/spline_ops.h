// Transforms of the scene's splines.  A spline vertex takes part when it is
// marked or selected (`vertices`), or when it belongs to a marked or selected
// spline (`splines`); a vertex shared by several splines changes once.
#pragma once
#include "dravel/splines.h"
#include "reshaper/logic/axes.h"

namespace reshaper {

// About the global Axis.
void ScaleSplines(tSplines& s, const tPOINT& f, bool vertices, bool splines);
void RotateSplines(tSplines& s, float angle, const tPOINT& axis, const tPOINT& centre, bool vertices, bool splines);
// Flips the switched axes about the global Axis.
void MirrorSplines(tSplines& s, tAxes axes, bool vertices, bool splines);

// After a drag at a spline level: when other spline vertices lie within
// `radius` pixels of the marked vertex under the mouse, asks whether to
// unite them with it; on Yes every spline refers to that one vertex instead
// (a spline never visits the same vertex twice in a row) and the vertices no
// spline uses any more are removed.  Returns 1 when vertices were united.
int CheckForUnition(tSplines& s, const POINT* mouse, const qlmViewDescriptor* view, int radius);

// The question CheckForUnition asks.
constexpr const char* kUniteQuestion = "Unite nearest verices?";

}  // namespace reshaper
