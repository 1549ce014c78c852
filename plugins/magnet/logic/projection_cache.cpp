#include "magnet/logic/projection_cache.h"

#include "dravel/view.h"

namespace magnet {

namespace {

bool Usable(const tObject& o) { return !o.Hidden() && !o.Disabled(); }

bool CornerValid(const tObject& o, int index) { return index >= 0 && index < o.vertices.count; }

}  // namespace

void tProjectionCache::Clear() {
    valid_ = false;
    vertexCounts_.clear();
    faceCounts_.clear();
    ranges_.clear();
    positions_.clear();
    corners_.clear();
    pixels_.clear();
    lastUse_.clear();
    faceShown_.clear();
    markedObject_ = markedVertex_ = -1;
}

bool tProjectionCache::Update(const tObjectSet& objects, const qlmViewDescriptor& view, bool seeThrough) {
    if (valid_ && Matches(objects, view, seeThrough)) return false;
    Build(objects, view, seeThrough);
    return true;
}

// One pass over the tables: the comparison, and the first marked vertex on
// the way (states are read, never cached).
bool tProjectionCache::Matches(const tObjectSet& objects, const qlmViewDescriptor& view, bool seeThrough) {
    if (view.viewMode != viewMode_ || view.scale != scale_ || view.offset[0] != offset_[0] ||
        view.offset[1] != offset_[1] || seeThrough != seeThrough_)
        return false;
    if (objects.count < 0 || static_cast<size_t>(objects.count) != ranges_.size()) return false;
    markedObject_ = markedVertex_ = -1;
    for (int i = 0; i < objects.count; ++i) {
        const tObject& o = objects.objects[i];
        if (o.vertices.count != vertexCounts_[static_cast<size_t>(i)] ||
            o.faces.count != faceCounts_[static_cast<size_t>(i)])
            return false;
        const tPOINT* kept = positions_.data() + ranges_[static_cast<size_t>(i)].vertexBase;
        const bool usable = Usable(o);
        for (int v = 0; v < o.vertices.count; ++v) {
            const tNormalVertex& vertex = o.vertices.items[v];
            if (vertex.position != kept[v]) return false;
            if (usable && markedObject_ < 0 && vertex.Marked()) {
                markedObject_ = i;
                markedVertex_ = v;
            }
        }
        const int* corners = corners_.data() + static_cast<size_t>(ranges_[static_cast<size_t>(i)].faceBase) * 3;
        for (int f = 0; f < o.faces.count; ++f) {
            const int* c = o.faces.items[f].vertexIndex;
            if (c[0] != corners[3 * f] || c[1] != corners[3 * f + 1] || c[2] != corners[3 * f + 2]) return false;
        }
    }
    return true;
}

void tProjectionCache::Build(const tObjectSet& objects, const qlmViewDescriptor& view, bool seeThrough) {
    Clear();
    viewMode_ = view.viewMode;
    scale_ = view.scale;
    offset_[0] = view.offset[0];
    offset_[1] = view.offset[1];
    seeThrough_ = seeThrough;
    const int count = objects.count > 0 ? objects.count : 0;
    size_t vertices = 0, faces = 0;
    for (int i = 0; i < count; ++i) {
        const tObject& o = objects.objects[i];
        tObjectRange range;
        range.vertexBase = static_cast<int>(vertices);
        range.faceBase = static_cast<int>(faces);
        ranges_.push_back(range);
        vertexCounts_.push_back(o.vertices.count);
        faceCounts_.push_back(o.faces.count);
        vertices += static_cast<size_t>(o.vertices.count > 0 ? o.vertices.count : 0);
        faces += static_cast<size_t>(o.faces.count > 0 ? o.faces.count : 0);
    }
    positions_.resize(vertices);
    pixels_.resize(vertices);
    lastUse_.assign(vertices, -1);
    corners_.resize(faces * 3);
    faceShown_.assign(faces, 0);

    for (int i = 0; i < count; ++i) {
        const tObject& o = objects.objects[i];
        const tObjectRange& range = ranges_[static_cast<size_t>(i)];
        const bool usable = Usable(o);
        for (int v = 0; v < o.vertices.count; ++v) {
            const tNormalVertex& vertex = o.vertices.items[v];
            const size_t k = static_cast<size_t>(range.vertexBase + v);
            positions_[k] = vertex.position;
            pixels_[k] = ConvertToScreen(vertex.position.x, vertex.position.y, vertex.position.z, &view);
            if (usable && markedObject_ < 0 && vertex.Marked()) {
                markedObject_ = i;
                markedVertex_ = v;
            }
        }
        for (int f = 0; f < o.faces.count; ++f) {
            const int* c = o.faces.items[f].vertexIndex;
            const size_t k = static_cast<size_t>(range.faceBase + f);
            corners_[3 * k] = c[0];
            corners_[3 * k + 1] = c[1];
            corners_[3 * k + 2] = c[2];
            if (!CornerValid(o, c[0]) || !CornerValid(o, c[1]) || !CornerValid(o, c[2])) continue;
            const tVertexTable& vt = o.vertices;
            if (!seeThrough && !IsFaceVisible(vt.items[c[0]].position, vt.items[c[1]].position,
                                              vt.items[c[2]].position, view.viewMode))
                continue;
            faceShown_[k] = 1;
            for (int corner = 0; corner < 3; ++corner)
                lastUse_[static_cast<size_t>(range.vertexBase + c[corner])] = f * 3 + corner;
        }
    }
    valid_ = true;
    ++builds_;
}

}  // namespace magnet
