// Conversion of the selection when the level changes between faces and
// vertices.
#include "core/scene/scene.h"

namespace {

bool Converts(const tObject& o) { return !o.Disabled() && !o.Hidden() && o.Marked(); }

// The three corner vertices of a face, or false when an index is out of range.
bool Corners(tObject& o, const tFace& f, tNormalVertex* out[3]) {
    for (int c = 0; c < 3; ++c) {
        if (!o.vertices.Valid(f.vertexIndex[c])) return false;
        out[c] = &o.vertices.items[f.vertexIndex[c]];
    }
    return true;
}

}  // namespace

void CScene::ConvertSelectionToFaces() {
    for (int i = 0; i < objects_->count; ++i) {
        tObject& o = objects_->objects[i];
        if (!Converts(o)) continue;
        for (int k = 0; k < o.faces.count; ++k) {
            tFace& f = o.faces.items[k];
            // The face's own hidden and disabled states give way to its corners'.
            f.UnSetFlag(EF_DISABLED | EF_HIDDEN);
            tNormalVertex* v[3];
            if (!Corners(o, f, v)) continue;
            if (v[0]->Selected() && v[1]->Selected() && v[2]->Selected()) f.Select();
            if (v[0]->Hidden() && v[1]->Hidden() && v[2]->Hidden()) f.Hide();
            if (v[0]->Disabled() && v[1]->Disabled() && v[2]->Disabled()) f.Disable();
        }
        o.vertices.EnableAll();
        o.vertices.UnHideAll();
        o.vertices.UnSelectAll();
    }
}

void CScene::ConvertSelectionToVertices() {
    for (int i = 0; i < objects_->count; ++i) {
        tObject& o = objects_->objects[i];
        if (!Converts(o)) continue;
        o.vertices.UnHideAll();
        o.vertices.EnableAll();
        o.vertices.UnSelectAll();
        for (int k = 0; k < o.faces.count; ++k) {
            const tFace& f = o.faces.items[k];
            tNormalVertex* v[3];
            if (!Corners(o, f, v)) continue;
            for (tNormalVertex* c : v) {
                if (f.Selected()) c->Select();
                if (f.Hidden()) c->Hide();
                if (f.Disabled()) c->Disable();
            }
        }
        o.faces.UnHideAll();
        o.faces.EnableAll();
        o.faces.UnSelectAll();
    }
}
