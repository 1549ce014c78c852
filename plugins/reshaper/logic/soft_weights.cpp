/*
 * Computes one weight per editable vertex for soft dragging, from its screen distance to the
 * cursor or to the nearest selected vertex. ComputeSoftWeights gathers the input from the
 * parameter block and CurrentState, and ComputeSoftWeightsFor projects the vertices, measures them
 * and passes the distances through SoftFalloff. The result is a flat array without vertex
 * references, so whoever reads it must visit objects and vertices in the same order and with the
 * same two skip tests. Fits lets such a reader confirm that the set and the vertex count still
 * agree.
 */
#include "reshaper/logic/soft_weights.h"

#include <algorithm>
#include <cmath>

#include "dravel/math.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "reshaper/logic/context.h"
#include "reshaper/logic/pixel_grid.h"

namespace reshaper {

tSoftWeights::tSoftWeights(const tObjectSet* owner, int viewMode, std::vector<float> weights)
    : owner_(owner), viewMode_(viewMode), weights_(std::move(weights)) {}

bool tSoftWeights::Fits(const tObjectSet* set) const {
    // The count is taken afresh with the view mode stored at creation, so a vertex hidden or
    // deleted since then makes the weights unfit. The null and owner tests come first, so another
    // set is never walked.
    return set && set == owner_ && CountWeightedVertices(*set, viewMode_) == Count();
}

bool ObjectTakesWeights(const tObject& o, int viewMode) {
    return PassesMapperTest(o, viewMode) && o.AllowLowLevelEdit();
}

int CountWeightedVertices(const tObjectSet& set, int viewMode) {
    int n = 0;
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if (!ObjectTakesWeights(o, viewMode)) continue;
        for (int k = 0; k < o.vertices.count; ++k) n += VertexTakesWeight(o.vertices.items[k]) ? 1 : 0;
    }
    return n;
}

// Two quarter sine waves that meet at 0.5 on the inner radius. With radii 10 and 30, a distance of
// 5 gives a phase of pi/4 and a weight of about 0.854, and a distance of 20 gives -pi/4 and about
// 0.146. The MINFLOAT tests keep a vanishing inner radius or ring from becoming a divisor.
float SoftFalloff(float d, float rIn, float rOut) {
    const float pi = static_cast<float>(M_PI);
    if (d <= rIn && rIn > MINFLOAT) {
        const float phi = (rIn - d) / rIn * pi * 0.5f;
        return static_cast<float>((1.0 + std::sin(static_cast<double>(phi))) / 2.0);
    }
    if (d <= rOut && rOut - rIn > MINFLOAT) {
        // The float nearest pi/2 lies just past it, so the sine at the outer
        // radius comes out a hair above -1: the outer radius itself is 0.
        if (d >= rOut) return 0.0f;
        const float phi = ((rOut - d) / (rOut - rIn) - 1.0f) * pi * 0.5f;
        return static_cast<float>((1.0 + std::sin(static_cast<double>(phi))) / 2.0);
    }
    return 0.0f;
}

float ScreenDist(const POINT& a, const POINT& b) {
    // The coordinates are widened to double before subtracting, so points projected far off screen
    // cannot overflow integer arithmetic.
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

namespace {

POINT Project(const tPOINT& p, const qlmViewDescriptor* view) { return ConvertToScreen(p.x, p.y, p.z, view); }

// A pixel distance as the weights measure it: truncated to whole pixels,
// then in scene units.
float SceneDistance(float pixels, const qlmViewDescriptor* view) { return ScreenToDist(std::trunc(pixels), view); }

bool Usable(const tAbstract& e) { return !e.Hidden() && !e.Disabled(); }

// Screen points of the vertices the nearest-selected search looks at.
std::vector<POINT> SelectedPixels(const tObjectSet& set, const qlmViewDescriptor* view) {
    std::vector<POINT> out;
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        // Looser than ObjectTakesWeights: an object that gets no weights itself can still supply
        // selected vertices that attract those of other objects.
        if (!Usable(o)) continue;
        for (int k = 0; k < o.vertices.count; ++k) {
            const tNormalVertex& v = o.vertices.items[k];
            if (v.Selected() && Usable(v)) out.push_back(Project(v.position, view));
        }
    }
    return out;
}

// Pixel distance to the nearest selected vertex, or -1 for none near enough.
class tNearest {
public:
    // The list is moved into one of the two holders and the other stays empty. The conditions read
    // the parameter, and since each search value satisfies just one of them, the list is not moved
    // from twice.
    tNearest(std::vector<POINT> selected, int reach, tNearestSearch search)
        : search_(search),
          selected_(search == tNearestSearch::Pairwise ? std::move(selected) : std::vector<POINT>{}),
          grid_(search == tNearestSearch::Grid ? std::move(selected) : std::vector<POINT>{}, reach) {}

    float Distance(POINT q) const {
        if (search_ == tNearestSearch::Grid) {
            const int64_t sq = grid_.NearestSquared(q);
            return sq < 0 ? -1.0f : static_cast<float>(std::sqrt(static_cast<double>(sq)));
        }
        // Here -1 means that nothing is selected. Unlike the grid, this branch also returns
        // distances beyond the reach, which the falloff then turns into 0.
        float best = -1.0f;
        for (const POINT& s : selected_) {
            const float d = ScreenDist(q, s);
            if (best < 0 || d < best) best = d;
        }
        return best;
    }

private:
    tNearestSearch search_;
    std::vector<POINT> selected_;
    tPixelGrid grid_;
};

}  // namespace

std::unique_ptr<tSoftWeights> ComputeSoftWeightsFor(tObjectSet& set, const tSoftInput& in, tNearestSearch search) {
    const qlmViewDescriptor* view = in.view;
    const int viewMode = view ? view->viewMode : 0;
    const float rIn = ScreenToDist(static_cast<float>(in.innerRadius), view);
    const float rOut = ScreenToDist(static_cast<float>(in.outerRadius), view);
    const POINT cursor = Project(in.cursor, view);
    std::vector<float> weights;
    weights.reserve(static_cast<size_t>(CountWeightedVertices(set, viewMode)));

    // In selected mode at object level the vertices take their object's
    // selection first, for every counting object, before any distance is
    // measured.
    if (in.selectedMode && in.level == LV_OBJECTS)
        for (int i = 0; i < set.count; ++i) {
            tObject& o = set.objects[i];
            if (!ObjectTakesWeights(o, viewMode)) continue;
            if (o.Selected())
                o.vertices.SelectAll();
            else
                o.vertices.UnSelectAll();
        }

    // Beyond the larger radius every weight is 0, so no nearer search is needed.
    const int reach = std::max({in.innerRadius, in.outerRadius, 0}) + 1;
    std::unique_ptr<tNearest> nearest;
    // Must come after the selection pass above, because SelectedPixels reads the selection flags
    // of the vertices. Built earlier, it would search a stale selection.
    if (in.selectedMode) nearest = std::make_unique<tNearest>(SelectedPixels(set, view), reach, search);

    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!ObjectTakesWeights(o, viewMode)) continue;
        // Old marks are cleared first, so that afterwards a mark on a counted vertex means a
        // weight other than 0.
        o.vertices.UnMarkAll();
        for (int k = 0; k < o.vertices.count; ++k) {
            tNormalVertex& v = o.vertices.items[k];
            if (!VertexTakesWeight(v)) continue;
            float w = 0.0f;
            if (!in.selectedMode) {
                w = SoftFalloff(SceneDistance(ScreenDist(Project(v.position, view), cursor), view), rIn, rOut);
            } else if (v.Selected()) {
                w = 1.0f;
            } else {
                const float pixels = nearest->Distance(Project(v.position, view));
                w = pixels < 0 ? 0.0f : SoftFalloff(SceneDistance(pixels, view), rIn, rOut);
            }
            if (w != 0.0f) v.Mark();
            // Zero weights are stored as well. Leaving them out would break the match between
            // array position and counted vertex, and Fits would fail.
            weights.push_back(w);
        }
    }
    return std::make_unique<tSoftWeights>(&set, viewMode, std::move(weights));
}

std::unique_ptr<tSoftWeights> ComputeSoftWeights(tProcParams* params) {
    if (!params || !params->objectSet) return nullptr;
    tSoftInput in;
    in.view = params->view;
    // Without a cursor point the default stays in place and distances are measured from the scene
    // origin.
    if (params->cursorPoint) in.cursor = *params->cursorPoint;
    in.innerRadius = CurrentState.innerRadius;
    in.outerRadius = CurrentState.outerRadius;
    in.selectedMode = CurrentState.IsSelectedMode() != 0;
    in.level = CurrentState.GetLevel();
    return ComputeSoftWeightsFor(*params->objectSet, in, tNearestSearch::Grid);
}

}  // namespace reshaper
