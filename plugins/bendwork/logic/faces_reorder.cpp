#include "bendwork/logic/faces_reorder.h"

#include <cmath>

#include "dravel/math.h"
#include "fennick/materials.h"

namespace bendwork {

float FaceDepthKey(const tObject& o, int f) {
    const float h = Dist3D(o.boxMax, o.boxMin) * 0.5f;
    const tPOINT C = o.GetCenterPoint();
    const tFace& face = o.faces.items[f];
    tPOINT c[3];
    for (int k = 0; k < 3; ++k)
        c[k] = o.vertices.Valid(face.vertexIndex[k]) ? o.vertices.items[face.vertexIndex[k]].position : tPOINT{0, 0, 0};
    const tPOINT G{(c[2].x + c[1].x + c[0].x) * 0.33333334f, (c[2].y + c[1].y + c[0].y) * 0.33333334f,
                   (c[2].z + c[1].z + c[0].z) * 0.33333334f};
    const tPOINT M = GetNormal(c[0], c[1], c[2]);
    const float u = Dist3D(C, G);
    const float v = Dist3D(C, G + u * M);
    const float w = v < u ? u * 0.001f : u;
    return h > 0.0001f ? w / h : w;
}

std::vector<float> FaceOrderKeys(const tObject& o, const tReorderOptions& options, const tMaterials* materials) {
    const int F = o.faces.count;
    std::vector<float> keys(static_cast<size_t>(F));
    for (int j = 0; j < F; ++j) {
        const tFace& face = o.faces.items[j];
        float key = (options.depthOrder ? FaceDepthKey(o, j) : float(j) / float(F)) + 2;
        if (face.Selected()) {
            if (options.selectionFirst) key -= 2;
            if (options.selectionLast) key += 2;
        }
        const tMaterialRecord* m = materials ? materials->Get(face.materialIndex) : nullptr;
        const bool alphaKind = m && m->alpha.kind == 1;
        const bool flagged = (face.renderFlags & 0x10) != 0;
        if (options.transparentFirst) key -= (alphaKind ? 1.0f : 0.0f) + (flagged ? 2.0f : 0.0f);
        if (options.transparentLast) key += (alphaKind ? 1.0f : 0.0f) + (flagged ? 2.0f : 0.0f);
        keys[static_cast<size_t>(j)] = key;
    }
    return keys;
}

namespace {

// Minimum over positions: each node holds the position of the smallest key
// in its range (the lowest position among equal keys), -1 when every
// position there is already placed.
class tMinTree {
public:
    explicit tMinTree(const std::vector<float>& keys) : keys_(keys) {
        size_ = 1;
        while (size_ < keys.size()) size_ *= 2;
        node_.assign(2 * size_, -1);
        for (size_t i = 0; i < keys.size(); ++i) node_[size_ + i] = static_cast<int>(i);
        for (size_t i = size_ - 1; i >= 1; --i) node_[i] = Better(node_[2 * i], node_[2 * i + 1]);
    }
    int Best() const { return node_[1]; }
    // Position p holds a new key (or leaves the search with `present` false).
    void Update(size_t p, float key, bool present) {
        keys_[p] = key;
        size_t i = size_ + p;
        node_[i] = present ? static_cast<int>(p) : -1;
        for (i /= 2; i >= 1; i /= 2) node_[i] = Better(node_[2 * i], node_[2 * i + 1]);
    }

private:
    // a lies left of b: b wins only with a strictly smaller key.
    int Better(int a, int b) const {
        if (a < 0) return b;
        if (b < 0) return a;
        return keys_[static_cast<size_t>(b)] < keys_[static_cast<size_t>(a)] ? b : a;
    }
    std::vector<float> keys_;
    std::vector<int> node_;
    size_t size_;
};

}  // namespace

std::vector<int> SelectionSortOrder(const std::vector<float>& keys) {
    const size_t n = keys.size();
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<int>(i);
    if (n == 0) return order;
    // A NaN key would never be "strictly smaller" and breaks the tree's
    // ordering; it sorts as the largest key instead.
    std::vector<float> clean(keys);
    for (float& k : clean)
        if (std::isnan(k)) k = INFINITY;
    std::vector<float> at(clean);  // the key at each position as the sort goes
    tMinTree tree(clean);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = static_cast<size_t>(tree.Best());
        if (j != i) {
            std::swap(order[i], order[j]);
            std::swap(at[i], at[j]);
            tree.Update(j, at[j], true);
        }
        tree.Update(i, at[i], false);
    }
    return order;
}

void ApplyFaceOrder(tObject& o, const std::vector<int>& order) {
    if (static_cast<int>(order.size()) != o.faces.count) return;
    std::vector<tFace> faces(o.faces.items, o.faces.items + o.faces.count);
    for (size_t i = 0; i < order.size(); ++i) o.faces.items[i] = faces[static_cast<size_t>(order[i])];
}

void ReorderFaces(tObjectSet& set, const tReorderOptions& options, const tMaterials* materials) {
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!o.Marked()) continue;
        ApplyFaceOrder(o, SelectionSortOrder(FaceOrderKeys(o, options, materials)));
        o.requireFlags = RQ_UPDATE | RQ_REFRESH;
        o.DoWhatRequire(RQ_NONE);
    }
}

}  // namespace bendwork
