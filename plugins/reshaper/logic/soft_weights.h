// Soft-selection weights of the extended mode.
//
// Every editable vertex gets a weight between 0 and 1: 1 at the cursor (or on
// a selected vertex in selected mode), 0.5 at the inner radius, 0 from the
// outer radius on.  The weights are computed once at button-down and used by
// every drag event.
//
// The weights run over the counted vertices: in object order and, within an
// object, in vertex order, the vertices that are neither hidden nor disabled
// of every object that passes the UV-mapper test and allows low-level
// editing.  A tSoftWeights also knows the object set it was computed for and
// how many vertices it counted; a consumer checks both before each use, so a
// drag after the vertex count changed uses nothing rather than reading past
// the end.
#pragma once
#include <memory>
#include <vector>

#include "dravel/objectset.h"
#include "sdk/procparams.h"

namespace reshaper {

class tSoftWeights {
public:
    tSoftWeights(const tObjectSet* owner, int viewMode, std::vector<float> weights);

    const tObjectSet* Owner() const { return owner_; }
    int ViewMode() const { return viewMode_; }
    int Count() const { return static_cast<int>(weights_.size()); }
    // Weight k; 0 for any k outside the array.
    float At(int k) const { return (k >= 0 && k < Count()) ? weights_[static_cast<size_t>(k)] : 0.0f; }
    const std::vector<float>& Values() const { return weights_; }
    // Whether the weights still fit `set`: the set they were made for, with as
    // many counted vertices now as there are weights.
    bool Fits(const tObjectSet* set) const;

private:
    const tObjectSet* owner_;
    int viewMode_;
    std::vector<float> weights_;
};

// The counting rules.
bool ObjectTakesWeights(const tObject& o, int viewMode);
inline bool VertexTakesWeight(const tNormalVertex& v) { return !v.Hidden() && !v.Disabled(); }
int CountWeightedVertices(const tObjectSet& set, int viewMode);

// The falloff over a scene distance d with the radii in scene units.
float SoftFalloff(float d, float rIn, float rOut);
// Pixel distance between two screen points.
float ScreenDist(const POINT& a, const POINT& b);

struct tSoftInput {
    const qlmViewDescriptor* view = nullptr;
    tPOINT cursor = {0, 0, 0};
    int innerRadius = 0;  // pixels
    int outerRadius = 0;
    bool selectedMode = false;
    int level = 0;
};

// How selected mode finds each vertex's nearest selected vertex: through a
// grid over the projected selected vertices, or by comparing every pair.
// Both give the same weights; the pair rule is kept as the reference.
enum class tNearestSearch { Grid, Pairwise };

// Computes the weights and their side effects on `set`: every counting
// object's vertices are unmarked, then every vertex with a weight other than
// 0 is marked; in selected mode at object level every counting object's
// vertices first take the object's own selection.
std::unique_ptr<tSoftWeights> ComputeSoftWeightsFor(tObjectSet& set, const tSoftInput& in,
                                                    tNearestSearch search = tNearestSearch::Grid);
// The same from the parameter block (object set, view, cursor point) and
// CurrentState (radii, selected mode, level).  NULL without an object set.
std::unique_ptr<tSoftWeights> ComputeSoftWeights(tProcParams* params);

}  // namespace reshaper
