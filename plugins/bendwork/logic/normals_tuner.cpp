/*
 * Blends vertex normals from three sources: the normal at capture time, one calculated from the
 * adjoining faces, and one pointing away from the Axis point. Capture must come first; it stores
 * all three per vertex, and Apply mixes them by the weights set for each axis. Because Apply
 * starts from the stored values and not from the object's present normals, it can be repeated
 * without the changes adding up. The set is kept by pointer and must stay alive between calls.
 */
#include "bendwork/logic/normals_tuner.h"

#include <algorithm>

#include "dravel/global.h"
#include "dravel/math.h"
#include "sdk/levels.h"

namespace bendwork {

namespace {

// Raising the length to MINFLOAT avoids a division by zero; a zero vector stays zero.
tPOINT Unit(const tPOINT& v) {
    float l = VectLen(v);
    if (l < MINFLOAT) l = MINFLOAT;
    return v / l;
}

float Get(const tPOINT& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
void Put(tPOINT& p, int axis, float v) { (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v; }

// In selected mode the vertex level needs a selected vertex in a marked object, while the object
// level looks only at the object's selection. At other levels nothing is affected in either mode.
bool Affected(const tObject& o, const tNormalVertex& v, int level, bool selectedMode) {
    if (selectedMode) {
        if (level == LV_VERTICES) return v.Selected() && o.Marked();
        if (level == LV_OBJECTS) return o.Selected() != 0;
        return false;
    }
    return o.Marked() && (level == LV_VERTICES || level == LV_OBJECTS);
}

}  // namespace

// Replaces any earlier capture, even when `set` is null.
int tNormalsTuner::Capture(tObjectSet* set, int level, bool selectedMode) {
    set_ = set;
    entries_.clear();
    objects_.clear();
    if (!set) return 0;
    for (int i = 0; i < set->count; ++i) {
        const tObject& o = set->objects[i];
        if (!o.AllowLowLevelEdit() || o.IsMapperObject()) continue;
        objects_.push_back(i);
        std::vector<tPOINT> sums(static_cast<size_t>(o.vertices.count), tPOINT{0, 0, 0});
        for (int f = 0; f < o.faces.count; ++f) {
            const int* c = o.faces.items[f].vertexIndex;
            if (!o.vertices.Valid(c[0]) || !o.vertices.Valid(c[1]) || !o.vertices.Valid(c[2])) continue;
            const tPOINT n = GetNormal(o.vertices.items[c[0]].position, o.vertices.items[c[1]].position,
                                       o.vertices.items[c[2]].position);
            // Each face adds its normal to its three corners. A vertex shared by faces facing
            // (1,0,0) and (0,1,0) sums to (1,1,0), which Unit later makes about (0.707,0.707,0).
            for (int k = 0; k < 3; ++k) sums[static_cast<size_t>(c[k])] += n;
        }
        for (int k = 0; k < o.vertices.count; ++k) {
            const tNormalVertex& v = o.vertices.items[k];
            // Such vertices get no entry and are left alone, though their faces have already
            // counted towards the neighbours' sums.
            if (v.Hidden() || v.Disabled()) continue;
            tEntry e{};
            e.object = i;
            e.vertex = k;
            e.affected = Affected(o, v, level, selectedMode);
            e.original = v.normal;
            // Remembered so that Apply can give the blended normal its original length; the lower
            // bound protects the division below.
            e.length = std::max(VectLen(v.normal), MINFLOAT);
            if (e.affected) {
                e.current = v.normal / e.length;
                e.calculated = Unit(sums[static_cast<size_t>(k)]);
                e.projection = Unit(v.position - Axis);
            } else {
                e.current = e.calculated = e.projection = v.normal;
            }
            entries_.push_back(e);
        }
    }
    return Count();
}

int tNormalsTuner::AffectedCount() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const tEntry& e) { return e.affected; }));
}

void tNormalsTuner::SetEditedAxis(int axis) {
    if (axis >= 0 && axis <= 2) axis_ = axis;
}

// Locking averages the axes in whole numbers: weights of 100, 0 and 0 give 33 on each. Unlocking
// changes no weights, so the axes start out equal.
void tNormalsTuner::SetLocked(bool on) {
    locked_ = on;
    if (!on) return;
    tSourceWeights avg;
    avg.current = (weights_[0].current + weights_[1].current + weights_[2].current) / 3;
    avg.calculation = (weights_[0].calculation + weights_[1].calculation + weights_[2].calculation) / 3;
    avg.projection = (weights_[0].projection + weights_[1].projection + weights_[2].projection) / 3;
    for (tSourceWeights& w : weights_) w = avg;
}

void tNormalsTuner::SetWeights(int current, int calculation, int projection) {
    const tSourceWeights w{std::clamp(current, 0, 100), std::clamp(calculation, 0, 100),
                           std::clamp(projection, 0, 100)};
    if (locked_)
        for (tSourceWeights& each : weights_) each = w;
    else
        weights_[axis_] = w;
}

// Rounds down, so three equal weights show 33% each and total 99. With all weights at zero the sum
// is taken as 1, giving 0%.
int tNormalsTuner::Percent(int source) const {
    const tSourceWeights& w = weights_[locked_ ? 0 : axis_];
    int sum = w.current + w.calculation + w.projection;
    if (sum == 0) sum = 1;
    const int value = source == 0 ? w.current : source == 1 ? w.calculation : w.projection;
    return value * 100 / sum;
}

// Each component is mixed with its own axis's weights, so X can follow the projection while Y
// keeps the current normal.
void tNormalsTuner::Apply() {
    if (!set_) return;
    float share[3][3];
    for (int c = 0; c < 3; ++c) {
        const tSourceWeights& w = weights_[c];
        int sum = w.current + w.calculation + w.projection;
        if (sum == 0) sum = 1;
        share[c][0] = float(w.current) / float(sum);
        share[c][1] = float(w.calculation) / float(sum);
        share[c][2] = float(w.projection) / float(sum);
    }
    for (const tEntry& e : entries_) {
        if (!e.affected) continue;
        tObject* o = set_->GetObject(e.object);
        // The entries hold indices, so an object or vertex that no longer exists since the capture
        // is skipped.
        if (!o || !o->vertices.Valid(e.vertex)) continue;
        tPOINT n{0, 0, 0};
        for (int c = 0; c < 3; ++c)
            Put(n, c,
                share[c][0] * Get(e.current, c) + share[c][1] * Get(e.calculated, c) +
                    share[c][2] * Get(e.projection, c));
        // Blending shortens a normal: equal parts of (1,0,0) and (0,1,0) give a length of about
        // 0.707. Dividing by it and multiplying by e.length restores the captured length.
        const float l = std::max(VectLen(n), MINFLOAT);
        o->vertices.items[e.vertex].normal = n * (e.length / l);
    }
    RefreshObjects();
}

// Writes back the exact captured normals, for unaffected entries too. Weights and entries are
// kept, so Apply can be used again afterwards.
void tNormalsTuner::Restore() {
    if (!set_) return;
    for (const tEntry& e : entries_) {
        tObject* o = set_->GetObject(e.object);
        if (o && o->vertices.Valid(e.vertex)) o->vertices.items[e.vertex].normal = e.original;
    }
    RefreshObjects();
}

// Covers every captured object, including those with no affected vertex. The flags must be set
// before DoWhatRequire is called.
void tNormalsTuner::RefreshObjects() {
    for (int i : objects_) {
        tObject* o = set_->GetObject(i);
        if (!o) continue;
        o->requireFlags = RQ_UPDATE | RQ_REFRESH;
        o->DoWhatRequire(RQ_NONE);
    }
}

}  // namespace bendwork
