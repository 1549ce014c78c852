// The material list.
#include "fennick/materials.h"

#include <cstdint>
#include <utility>

#include "fennick/device.h"

// Keeps two parallel arrays, records and info_, together with the index of the current material
// and the texture set that the records point into. Methods that write or erase info_ by index call
// SyncInfo first, so that one position means the same material in both arrays. Deleting a material
// also shifts the current index, and the two Fix methods renumber the texture slots of every
// record when a texture leaves or enters the set.
void tMaterials::SyncInfo() {
    // Records may be appended or removed through the public vector; the
    // extra data follows the record count.
    if (info_.size() != records.size()) info_.resize(records.size());
}

tMaterialInfo tMaterials::GetInfo(int index) const {
    // A const method cannot call SyncInfo, so a record appended directly to the public vector may
    // have no info yet; it reads as a default one.
    if (!IsValid(index) || size_t(index) >= info_.size()) return {};
    return info_[size_t(index)];
}

void tMaterials::SetInfo(int index, const tMaterialInfo& info) {
    if (!IsValid(index)) return;
    SyncInfo();
    info_[size_t(index)] = info;
}

int tMaterials::Add(const tMaterialRecord& record, const tMaterialInfo& info) {
    SyncInfo();
    records.push_back(record);
    info_.push_back(info);
    return count() - 1;
}

bool tMaterials::DeleteMaterial(int index) {
    if (!IsValid(index)) return false;
    SyncInfo();
    records.erase(records.begin() + index);
    info_.erase(info_.begin() + index);
    // The current index follows its material: with 5 current, deleting 2 makes it 4, deleting 5
    // makes it -1 and deleting 7 leaves it alone.
    if (current_ == index)
        current_ = -1;
    else if (current_ > index)
        --current_;
    return true;
}

void tMaterials::DeleteAll(int keepTextures) {
    records.clear();
    info_.clear();
    current_ = -1;
    if (!keepTextures) textures.DeleteAll();
}

void tMaterials::Swap(tMaterials& other) noexcept {
    records.swap(other.records);
    info_.swap(other.info_);
    std::swap(current_, other.current_);
    textures.SwapTextures(other.textures);
}

const char* tMaterials::GetMaterialName(int index) const {
    const tMaterialRecord* r = Get(index);
    return r ? r->name : nullptr;
}

int tMaterials::SetCurrentMaterial(tRenderDevice* device, int index, DWORD mode, DWORD deviceFlags) {
    if (!IsValid(index)) return 0;
    current_ = index;
    if (device) device->ApplyMaterial(records[size_t(index)], textures, mode, deviceFlags);
    return 1;
}

namespace {

// Applies `move` to the texture index a slot holds, keeping a disabled slot
// (bitwise NOT of its index) disabled.
template <typename Move>
int32_t MoveSlot(int32_t slot, Move move) {
    if (slot >= 0) return move(slot);
    if (slot == NO_TEXTURE) return slot;
    // With texture 3 deleted, the disabled slot ~5 becomes ~4. If the disabled texture itself was
    // deleted, the slot becomes plain NO_TEXTURE, not its complement.
    int32_t moved = move(~slot);
    return moved < 0 ? NO_TEXTURE : ~moved;
}

}  // namespace

void tMaterials::FixTextureIndicesAfterDelete(int texture) {
    if (texture < 0) return;
    auto move = [texture](int32_t i) -> int32_t {
        if (i == texture) return NO_TEXTURE;
        return i > texture ? i - 1 : i;
    };
    for (tMaterialRecord& r : records)
        for (int32_t& slot : r.textureIndex) slot = MoveSlot(slot, move);
}

void tMaterials::FixTextureIndicesAfterInsert(int texture) {
    if (texture < 0) return;
    // The new texture takes the given index, so the one that held it moves up too; the INT32_MAX
    // test keeps the addition from overflowing.
    auto move = [texture](int32_t i) -> int32_t { return i >= texture && i < INT32_MAX ? i + 1 : i; };
    for (tMaterialRecord& r : records)
        for (int32_t& slot : r.textureIndex) slot = MoveSlot(slot, move);
}

void tMaterials::Replace(const std::vector<tMaterialRecord>& newRecords, const std::vector<tMaterialInfo>& newInfo) {
    records = newRecords;
    info_ = newInfo;
    SyncInfo();
    // The current index is kept by position, not by material, and dropped only when the new list
    // is too short for it.
    if (!IsValid(current_)) current_ = -1;
}
