/*
 * Scans the visible, selected objects, vertices or faces of an object set, sums them up as one
 * view for a page, and later writes the page's edits to the same kind of element. Setup must run
 * before the other methods: it stores the set, the level and the number of objects involved. OnOK
 * walks the set again with the same tests instead of using a saved list, so the set must still
 * exist then, and a selection changed in between changes what is written.
 */
#include "ui/pages/attributes_logic.h"

#include <algorithm>

#include "dravel/numbers.h"
#include "dravel/objectset.h"
#include "fennick/materials.h"
#include "sdk/levels.h"

using qlm::CAttributesLogic;

namespace {

constexpr size_t kNameLimit = 63;

// Running bounds. The `empty` flag lets the first box replace the zeros, so the origin is not
// drawn into the result.
struct tBox {
    tPOINT min{0, 0, 0}, max{0, 0, 0};
    bool empty = true;
    void Grow(const tPOINT& lo, const tPOINT& hi) {
        if (empty) {
            min = lo;
            max = hi;
            empty = false;
            return;
        }
        min = {std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
        max = {std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
    }
    void Grow(const tPOINT& p) { Grow(p, p); }
};

// The element counts of one scan.
struct tCounts {
    int disabled = 0;
    std::array<int, 4> misc{};
    void Add(const tAbstract& e) {
        disabled += e.Disabled();
        // The four miscellaneous flags are neighbouring bits, so shifting AF_MISC1 by 0 to 3
        // reaches each of them.
        for (int i = 0; i < 4; ++i) misc[size_t(i)] += e.HasFlag(AF_MISC1 << i);
    }
};

// The states a level's elements get from the edits.
void ApplyEdits(tAbstract& e, const tAttributesEdits& edits) {
    // A state that is neither checked nor unchecked calls nothing, so a mixed selection keeps its
    // differences.
    if (edits.hide == TS_CHECKED)
        e.Hide();
    else if (edits.hide == TS_UNCHECKED)
        e.UnHide();
    if (edits.disable == TS_CHECKED)
        e.Disable();
    else if (edits.disable == TS_UNCHECKED)
        e.Enable();
    for (int i = 0; i < 4; ++i) ApplyThreeState(edits.misc[size_t(i)], AF_MISC1 << i, e.flags);
}

}  // namespace

tAttributesView CAttributesLogic::Setup(tObjectSet* objects, int level, const tMaterials* materials, float unitFactor) {
    objects_ = objects;
    labelLevel_ = level;
    // Other levels, LV_EDGES among them, are scanned as objects; labelLevel_ keeps the level as
    // given for FlagLabels.
    level_ = level == LV_VERTICES || level == LV_FACES ? level : LV_OBJECTS;
    units_ = 0;
    tAttributesView view;
    tCounts counts;
    tBox box;
    int firstMaterial = -1;
    bool multiple = false;
    for (int i = 0; objects && i < objects->count; ++i) {
        tObject& o = objects->objects[i];
        if (o.Hidden()) continue;
        if (level_ == LV_OBJECTS) {
            if (!o.Selected()) continue;
            // At this level units_ counts selected objects; at the others it counts objects that
            // own at least one selected element.
            if (units_++ == 0) view.name = o.name;
            view.vertices += o.vertices.count;
            view.faces += o.faces.count;
            counts.Add(o);
            // Bounds of blocks never built are left out.
            if (o.blockMin.x <= o.blockMax.x && o.blockMin.y <= o.blockMax.y && o.blockMin.z <= o.blockMax.z)
                box.Grow(o.blockMin, o.blockMax);
        } else if (level_ == LV_VERTICES) {
            // Keeps units_ at one per object, however many of its vertices are selected.
            bool counted = false;
            for (int v = 0; v < o.vertices.count; ++v) {
                const tNormalVertex& x = o.vertices.items[v];
                if (!x.Selected() || x.Hidden()) continue;
                if (!counted) ++units_;
                counted = true;
                ++view.vertices;
                counts.Add(x);
                box.Grow(x.position);
            }
        } else {
            bool counted = false;
            for (int f = 0; f < o.faces.count; ++f) {
                const tFace& x = o.faces.items[f];
                if (!x.Selected() || x.Hidden()) continue;
                if (!counted) ++units_;
                counted = true;
                ++view.faces;
                counts.Add(x);
                // The first face sets the material the others are compared with: faces using 2, 2
                // and 5 end with firstMaterial 2 and `multiple` set.
                if (view.faces == 1)
                    firstMaterial = x.materialIndex;
                else if (x.materialIndex != firstMaterial)
                    multiple = true;
                for (int c = 0; c < 3; ++c) {
                    const int k = x.vertexIndex[c];
                    // A corner index outside the vertex array is left out of the bounds instead of
                    // being read.
                    if (k >= 0 && k < o.vertices.count) box.Grow(o.vertices.items[k].position);
                }
            }
        }
    }
    const int total = level_ == LV_OBJECTS ? units_ : level_ == LV_VERTICES ? view.vertices : view.faces;
    // view.hide keeps its default, unchecked, because the scan takes no hidden elements.
    view.disable = ThreeStateOf(counts.disabled, total);
    for (size_t i = 0; i < 4; ++i) view.misc[i] = ThreeStateOf(counts.misc[i], total);
    const tPOINT size =
        box.empty ? tPOINT{0, 0, 0} : tPOINT{box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z};
    // An x range from -1 to 4 with a unit factor of 2 is formatted from 10; a selection without
    // bounds is formatted from 0.
    view.dimensions = {FormatFixed(double(size.x) * unitFactor, 3), FormatFixed(double(size.y) * unitFactor, 3),
                       FormatFixed(double(size.z) * unitFactor, 3)};

    if (level_ == LV_OBJECTS) {
        if (units_ == 0) {
            view.error = "Invalid Selection: No Objects Selected.";
        } else if (units_ > 1) {
            // Hidden and unselected objects are not in units_, so equal counts mean the whole set
            // is visible and selected.
            view.name = units_ == objects->count ? "SCENE INFORMATION:" : "<Multiple Objects Selected>";
        } else {
            view.nameEditable = true;
        }
        return view;
    }
    if (level_ == LV_VERTICES) {
        if (view.vertices == 0) view.error = "Invalid Selection: No Vertices Selected.";
        view.name = "<SubLevel: vertices>";
        return view;
    }
    if (view.faces == 0) view.error = "Invalid Selection: No Faces Selected.";
    view.name = "<SubLevel: faces>";
    for (int m = 0; materials && m < materials->count(); ++m) {
        // Nameless materials still get an item, so an item's position stays equal to its material
        // index, which the selection below relies on.
        const char* name = materials->GetMaterialName(m);
        view.materials.push_back({name ? name : "", m});
    }
    if (firstMaterial >= 0 && firstMaterial < int(view.materials.size())) view.materialSelection = firstMaterial;
    // The mixed item goes last, so it shifts no other: after 3 materials it is item 3. Its data
    // tells OnOK to leave the materials alone.
    if (multiple) {
        view.materials.push_back({kMultipleMaterials, kMultipleMaterialsData});
        view.materialSelection = int(view.materials.size()) - 1;
    }
    view.materialsEnabled = true;
    return view;
}

std::array<tFlagLabel, 4> CAttributesLogic::FlagLabels(const tMiscFlagNames& names) const {
    std::array<tFlagLabel, 4> labels;
    for (int i = 0; i < 4; ++i) {
        // Edges share the vertex names.
        const char* text = labelLevel_ == LV_FACES                                 ? names.Face(i)
                           : labelLevel_ == LV_VERTICES || labelLevel_ == LV_EDGES ? names.Vertex(i)
                                                                                   : names.Object(i);
        const bool named = text && text[0];
        labels[size_t(i)] = {named ? text : kUnsupportedFlag, named};
    }
    return labels;
}

void CAttributesLogic::OnOK(const tAttributesEdits& edits) {
    for (int i = 0; objects_ && i < objects_->count; ++i) {
        tObject& o = objects_->objects[i];
        if (o.Hidden()) continue;
        if (level_ == LV_OBJECTS) {
            if (!o.Selected()) continue;
            // With several objects the name field holds a summary text, which must not become
            // anybody's name.
            if (units_ == 1) o.SetName(edits.name.substr(0, kNameLimit).c_str());
            ApplyEdits(o, edits);
            o.requireFlags = RQ_REBUILD;
            continue;
        }
        bool changed = false;
        if (level_ == LV_VERTICES) {
            for (int v = 0; v < o.vertices.count; ++v) {
                tNormalVertex& x = o.vertices.items[v];
                if (!x.Selected() || x.Hidden()) continue;
                ApplyEdits(x, edits);
                changed = true;
            }
        } else {
            for (int f = 0; f < o.faces.count; ++f) {
                tFace& x = o.faces.items[f];
                if (!x.Selected() || x.Hidden()) continue;
                ApplyEdits(x, edits);
                // The mixed item leaves each face its own material.
                if (edits.materialData != kMultipleMaterialsData) x.materialIndex = edits.materialData;
                changed = true;
            }
        }
        // Only objects with a selected, visible element are marked, even if the edits left that
        // element's states as they were.
        if (changed) o.requireFlags = RQ_REBUILD;
    }
}
