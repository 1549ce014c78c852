/*
 * Assigns a material index to the selected faces and records or restores the indices of all faces
 * for undo. RecordFaceMaterials packs them into one flat array plus a face count per object, and
 * RestoreFaceMaterials uses the counts to find each object's stretch of it. The exported callbacks
 * wrap these: create-redo records and then assigns, undo restores, release frees. The block owns
 * both allocations through plain integer words, so it must end in MaterialAssignUndoRelease.
 */
#include "core/materials/material_assign.h"

#include <vector>

#include "core/scene/undo_protocol.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "platform/prompt.h"
#include "sdk/levels.h"
#include "sdk/results.h"
#include "sdk/undo.h"

namespace {

// The block's words: the number of faces recorded, the materials in face
// order, and each recorded object's face count.
constexpr int kCountWord = 0;
constexpr int kItemsWord = 1;
constexpr int kObjectsWord = 2;

// The data words hold pointers cast to integers; these casts must mirror the ones in
// RecordFaceMaterials.
DWORD* Items(const tDefaultUndoBlock* block) { return reinterpret_cast<DWORD*>(block->data[kItemsWord]); }
std::vector<int>* FaceCounts(const tDefaultUndoBlock* block) {
    return reinterpret_cast<std::vector<int>*>(block->data[kObjectsWord]);
}
int Count(const tDefaultUndoBlock* block) { return static_cast<int>(static_cast<intptr_t>(block->data[kCountWord])); }

bool IsAssignBlock(const tDefaultUndoBlock* block) { return block && IsValidUndoBlock(block, UB_MATERIAL_ASSIGN); }

void InvalidBlockBox() { platform::appMessageBox(kInvalidAssignBlockText, MB_OK); }

}  // namespace

bool HasAssignableSelection(const tObjectSet& objects, int level) {
    for (int i = 0; i < objects.count; ++i) {
        const tObject& o = objects.objects[i];
        if (level == LV_OBJECTS && o.Selected()) return true;
        if (level == LV_FACES)
            for (int f = 0; f < o.faces.count; ++f)
                if (o.faces.items[f].Selected()) return true;
    }
    return false;
}

int AssignMaterialToSelection(tObjectSet& objects, int level, int material) {
    int assigned = 0;
    for (int i = 0; i < objects.count; ++i) {
        tObject& o = objects.objects[i];
        // At the objects level a selected object gets the material on all its faces, whatever
        // their own selection.
        const bool wholeObject = level == LV_OBJECTS && o.Selected();
        if (!wholeObject && !(level == LV_FACES && o.Marked())) continue;
        for (int f = 0; f < o.faces.count; ++f) {
            tFace& face = o.faces.items[f];
            if (!wholeObject && !face.Selected()) continue;
            face.materialIndex = material;
            ++assigned;
        }
    }
    return assigned;
}

tDefaultUndoBlock* RecordFaceMaterials(const tObjectSet* objects) {
    if (!objects || objects->count <= 0 || !objects->objects) return nullptr;
    // The first pass collects counts to size the flat array, the second fills it. Objects with 3
    // and 2 faces give counts {3, 2} and five items: 0 to 2 for the first, 3 and 4 for the second.
    auto* counts = new std::vector<int>(static_cast<size_t>(objects->count));
    size_t total = 0;
    for (int i = 0; i < objects->count; ++i) {
        // A negative face count is recorded as 0, so total cannot shrink and the fill loop skips
        // that object.
        const int n = objects->objects[i].faces.count > 0 ? objects->objects[i].faces.count : 0;
        (*counts)[static_cast<size_t>(i)] = n;
        total += static_cast<size_t>(n);
    }
    // Objects without any faces still give a block, with a null item array; restoring it writes
    // nothing and returns 0.
    DWORD* items = total ? new DWORD[total] : nullptr;
    size_t k = 0;
    for (int i = 0; i < objects->count; ++i) {
        const tObject& o = objects->objects[i];
        for (int f = 0; f < (*counts)[static_cast<size_t>(i)]; ++f)
            items[k++] = static_cast<DWORD>(o.faces.items[f].materialIndex);
    }
    auto* block = NewUndoBlock(UB_MATERIAL_ASSIGN);
    block->data[kCountWord] = total;
    block->data[kItemsWord] = reinterpret_cast<uintptr_t>(items);
    block->data[kObjectsWord] = reinterpret_cast<uintptr_t>(counts);
    return block;
}

int RestoreFaceMaterials(const tDefaultUndoBlock* block, tObjectSet& objects) {
    if (!IsAssignBlock(block)) return -1;
    const DWORD* items = Items(block);
    const std::vector<int>* counts = FaceCounts(block);
    if (!items || !counts || Count(block) <= 0) return 0;
    int written = 0;
    size_t first = 0;  // the recorded object's first item
    for (size_t i = 0; i < counts->size(); ++i) {
        const int recorded = (*counts)[i];
        if (static_cast<int>(i) < objects.count) {
            tObject& o = objects.objects[i];
            // The smaller count bounds the writes, so neither the object's faces nor the recorded
            // stretch is overrun.
            const int n = o.faces.count < recorded ? o.faces.count : recorded;
            for (int f = 0; f < n; ++f) o.faces.items[f].materialIndex = static_cast<int>(items[first + size_t(f)]);
            written += n > 0 ? n : 0;
        }
        // Moves on by the recorded count, not by the faces written. With counts {3, 2} and a first
        // object now down to 1 face, item 0 is written, first becomes 3, and the second object
        // still reads items 3 and 4.
        first += static_cast<size_t>(recorded);
    }
    return written;
}

tDefaultUndoBlock* MaterialAssignSnapshot(tProcParams* params) {
    return RecordFaceMaterials(params ? params->objectSet : nullptr);
}

QL_EXPORT tDefaultUndoBlock* MaterialAssignCreateRedo(tProcParams* params) {
    tObjectSet* objects = params ? params->objectSet : nullptr;
    if (!objects || objects->count <= 0 || CurrentState.undoDepth <= 0) return nullptr;
    // Must come before the assignment, or the block would hold the new material and undo would
    // change nothing.
    tDefaultUndoBlock* block = RecordFaceMaterials(objects);
    AssignMaterialToSelection(*objects, CurrentState.GetLevel(), params->intArg);
    return block;
}

QL_EXPORT DWORD MaterialAssignUndo(tDefaultUndoBlock* block, tProcParams* params) {
    // A null block returns quietly here, while MaterialAssignUndoRelease shows the box for it.
    if (!block) return 0;
    if (!IsAssignBlock(block)) {
        InvalidBlockBox();
        return 0;
    }
    if (!params || !params->objectSet) return 0;
    return RestoreFaceMaterials(block, *params->objectSet) > 0 ? (PR_REDRAW | PR_REBUILD) : 0;
}

QL_EXPORT DWORD MaterialAssignUndoRelease(tDefaultUndoBlock* block) {
    if (!IsAssignBlock(block)) {
        InvalidBlockBox();
        return 0;
    }
    // The arrays go before the block, whose words are the way to reach them. A null item array is
    // fine for delete[].
    delete[] Items(block);
    delete FaceCounts(block);
    delete block;
    return 0;
}
