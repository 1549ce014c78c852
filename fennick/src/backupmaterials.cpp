// The material list's undo block (tag UB_MATERIALS).
#include "fennick/backup.h"

#include <string>
#include <vector>

#include "dravel/undo.h"
#include "fennick/direct3d.h"
#include "sdk/results.h"
#include "sdk/undo.h"

namespace {

// What a slot pointed at, by file name, so that it can be pointed there again
// whatever happened to the texture set meanwhile.
struct SlotRef {
    std::string name;          // texture file name; empty when the slot had none
    bool disabled = false;     // the slot held the bitwise NOT of the index
    int32_t raw = NO_TEXTURE;  // the slot as it was (kept when it named no texture)
};

struct MaterialsSnapshot {
    std::vector<tMaterialRecord> records;
    std::vector<tMaterialInfo> info;
    std::vector<SlotRef> slots;  // TEXTURE_SLOTS per record
};

MaterialsSnapshot* Snapshot(const tMaterials& materials) {
    auto* s = new MaterialsSnapshot;
    s->records = materials.records;
    s->info = materials.GetAllInfo();
    s->slots.reserve(s->records.size() * TEXTURE_SLOTS);
    for (const tMaterialRecord& r : s->records) {
        for (int32_t slot : r.textureIndex) {
            SlotRef ref;
            ref.raw = slot;
            ref.disabled = slot < NO_TEXTURE;
            const char* name = materials.textures.GetName(ref.disabled ? ~slot : slot);
            if (name) ref.name = name;
            s->slots.push_back(ref);
        }
    }
    return s;
}

void Restore(const MaterialsSnapshot& s, tMaterials& materials) {
    std::vector<tMaterialRecord> records = s.records;
    for (size_t i = 0; i < records.size(); ++i) {
        for (int k = 0; k < TEXTURE_SLOTS; ++k) {
            const SlotRef& ref = s.slots[i * TEXTURE_SLOTS + size_t(k)];
            int32_t& slot = records[i].textureIndex[k];
            if (ref.name.empty()) {
                slot = ref.raw;
                continue;
            }
            int index = materials.textures.AddTexture(ref.name.c_str(), 0);
            slot = ref.disabled ? ~index : index;
        }
    }
    materials.Replace(records, s.info);
}

MaterialsSnapshot* HeldSnapshot(tDefaultUndoBlock* block) {
    if (!block || !IsValidUndoBlock(block, UB_MATERIALS)) return nullptr;
    return reinterpret_cast<MaterialsSnapshot*>(block->data[0]);
}

}  // namespace

tDefaultUndoBlock* MaterialsCreateRedo(tProcParams* params) {
    if (!params || !params->engine) return nullptr;
    auto* block = new tDefaultUndoBlock{};
    block->tag = UB_MATERIALS;
    block->zero = 0;
    block->data[0] = reinterpret_cast<uintptr_t>(Snapshot(params->engine->materials));
    block->data[1] = uintptr_t(params->engine->materials.count());
    return block;
}

DWORD MaterialsUndo(tDefaultUndoBlock* block, tProcParams* params) {
    MaterialsSnapshot* s = HeldSnapshot(block);
    if (!s || !params || !params->engine) return 0;
    Restore(*s, params->engine->materials);
    return PR_REBUILD | PR_REDRAW;
}

DWORD MaterialsUndoRelease(tDefaultUndoBlock* block) {
    if (!block || !IsValidUndoBlock(block, UB_MATERIALS)) return 0;
    delete reinterpret_cast<MaterialsSnapshot*>(block->data[0]);
    block->data[0] = 0;
    delete block;
    return 0;
}

void BackupMaterials(tProcParams* params) {
    if (!params || !params->undoStack || !params->engine) return;
    tDefaultUndoBlock* block = MaterialsCreateRedo(params);
    params->undoStack->Add(MATERIALS_UNDO_NAME, MaterialsUndo, MaterialsUndoRelease, MaterialsCreateRedo, block);
}
