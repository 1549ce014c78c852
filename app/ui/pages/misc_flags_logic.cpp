/*
 * Copies the four values of each selected element, and the render flags of selected faces, and
 * turns the copies into three-state boxes and back. Setup comes first, then Show, Apply and
 * SetShown as often as needed, and at the end WriteBack, or Clear to drop the edits. Entry i of a
 * value vector belongs to entry i of its element vector. The element vectors hold raw pointers
 * into the object set, so its elements must not move or be freed before then.
 */
#include "ui/pages/misc_flags_logic.h"

#include "dravel/objectset.h"
#include "sdk/levels.h"

using qlm::CMiscFlagsLogic;

void CMiscFlagsLogic::Setup(tObjectSet* objects, int level) {
    Clear();
    faces_ = level == LV_FACES;
    for (int i = 0; objects && i < objects->count; ++i) {
        tObject& o = objects->objects[i];
        if (o.Hidden()) continue;
        if (level == LV_OBJECTS) {
            if (o.Selected()) elements_.push_back(&o);
        } else if (level == LV_VERTICES) {
            for (int v = 0; v < o.vertices.count; ++v) {
                tNormalVertex& x = o.vertices.items[v];
                if (x.Selected() && !x.Hidden()) elements_.push_back(&x);
            }
        } else if (faces_) {
            for (int f = 0; f < o.faces.count; ++f) {
                tFace& x = o.faces.items[f];
                if (!x.Selected() || x.Hidden()) continue;
                elements_.push_back(&x);
                // renderFlags is reached through tFace, so faces are also kept under that type, in
                // the same order.
                faceElements_.push_back(&x);
            }
        }
    }
    for (tAbstract* e : elements_)
        values_.push_back({e->GetMiscFlag(0), e->GetMiscFlag(1), e->GetMiscFlag(2), e->GetMiscFlag(3)});
    for (tFace* f : faceElements_) renderFlags_.push_back(f->renderFlags);
}

tMiscFlagsView CMiscFlagsLogic::Show() const {
    tMiscFlagsView view;
    const int total = ElementCount();
    for (int j = 0; j < 32; ++j) {
        int count = 0;
        // For two elements with values 5 and 4, bit 0 counts 1 of 2 and bit 2 counts 2 of 2.
        for (const auto& v : values_) count += (v[size_t(shown_)] >> j) & 1;
        view.bits[size_t(j)] = ThreeStateOf(count, total);
    }
    if (!faces_) return view;
    const int faces = int(renderFlags_.size());
    for (size_t k = 0; k < kRenderFlagBits.size(); ++k) {
        int count = 0;
        for (DWORD r : renderFlags_) count += (r & kRenderFlagBits[k]) ? 1 : 0;
        view.renderFlags[k] = ThreeStateOf(count, faces);
    }
    int bit0 = 0, bit1 = 0;
    for (DWORD r : renderFlags_) {
        bit0 += r & 1;
        bit1 += (r >> 1) & 1;
    }
    // All faces must agree on a mode: 0, 1 or 2 in the two cull bits. One face with 0 and one with
    // 1 give CULL_CURRENT, as does the value 3.
    if (bit0 == 0 && bit1 == 0)
        view.cull = CULL_DEFAULT;
    else if (bit0 == faces && bit1 == 0)
        view.cull = CULL_CW;
    else if (bit1 == faces && bit0 == 0)
        view.cull = CULL_NONE;
    else
        view.cull = CULL_CURRENT;
    return view;
}

void CMiscFlagsLogic::Apply(const tMiscFlagsView& edits, int treatAs) {
    if (treatAs == kTreatAsBits)
        for (auto& v : values_)
            for (int j = 0; j < 32; ++j) ApplyThreeState(edits.bits[size_t(j)], DWORD(1) << j, v[size_t(shown_)]);
    if (!faces_) return;
    for (DWORD& r : renderFlags_) {
        // CULL_CURRENT has no branch, so each face keeps its own mode.
        if (edits.cull == CULL_DEFAULT)
            r &= ~RF_CULL_MASK;
        else if (edits.cull == CULL_CW)
            r = (r & ~RF_CULL_MASK) | 1;
        else if (edits.cull == CULL_NONE)
            r = (r & ~RF_CULL_MASK) | 2;
        for (size_t k = 0; k < kRenderFlagBits.size(); ++k)
            ApplyThreeState(edits.renderFlags[k], kRenderFlagBits[k], r);
    }
}

void CMiscFlagsLogic::SetShown(int index) {
    if (index >= 0 && index < 4) shown_ = index;
}

void CMiscFlagsLogic::WriteBack() {
    for (size_t i = 0; i < elements_.size(); ++i)
        for (int k = 0; k < 4; ++k) elements_[i]->SetMiscFlag(k, values_[i][size_t(k)]);
    for (size_t i = 0; i < faceElements_.size(); ++i) faceElements_[i]->renderFlags = renderFlags_[i];
    // Drops the pointers, so a second call writes nothing.
    Clear();
}

void CMiscFlagsLogic::Clear() {
    elements_.clear();
    faceElements_.clear();
    values_.clear();
    renderFlags_.clear();
    shown_ = 0;
}

std::string FilterLongIntText(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    // "12-3a" becomes "-123".
    return text.find('-') != std::string::npos ? "-" + digits : digits;
}
