#include "filtercommon/weldlist.h"

#include <cmath>
#include <cstring>

namespace {

bool SameKey(const sWeldKey& a, const sWeldKey& b) {
    for (int i = 0; i < 8; ++i)
        if (!(a.value[i] == b.value[i])) return false;
    return true;
}

bool HasNaN(const sWeldKey& k) {
    for (float f : k.value)
        if (std::isnan(f)) return true;
    return false;
}

// Equal keys hash alike: -0 hashes as 0 (they compare equal).  The key's
// floats are taken two by two as 64-bit words, each multiplied on its own,
// so that the four products do not wait for one another.
uint64_t HashKey(const sWeldKey& k) {
    uint32_t bits[8];
    for (int i = 0; i < 8; ++i) {
        const float f = k.value[i] == 0.0f ? 0.0f : k.value[i];
        std::memcpy(&bits[i], &f, sizeof bits[i]);
    }
    auto word = [&bits](int i) { return uint64_t(bits[2 * i]) | uint64_t(bits[2 * i + 1]) << 32; };
    uint64_t h = (word(0) * 0x9E3779B97F4A7C15ull) ^ (word(1) * 0xFF51AFD7ED558CCDull) ^
                 (word(2) * 0xC4CEB9FE1A85EC53ull) ^ (word(3) * 0xD6E8FEB86659FD93ull);
    h ^= h >> 29;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 32;
    return h;
}

sWeldKey MakeKey(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    return {{x, y, z, nx, ny, nz, u, v}};
}

}  // namespace

size_t CVertexWeldList::SlotOf(const sWeldKey& key) const {
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>(HashKey(key)) & mask;
    while (slots_[i].index >= 0 && !SameKey(keys_[static_cast<size_t>(slots_[i].index)], key)) i = (i + 1) & mask;
    return i;
}

void CVertexWeldList::Grow() { Rehash(slots_.empty() ? 64 : slots_.size() * 2); }

void CVertexWeldList::Reserve(int count) {
    if (count <= 0) return;
    keys_.reserve(static_cast<size_t>(count));
    size_t size = slots_.empty() ? 64 : slots_.size();
    while (size < 2 * static_cast<size_t>(count)) size *= 2;  // at most half full, as Add keeps it
    if (size > slots_.size()) Rehash(size);
}

void CVertexWeldList::Rehash(size_t size) {
    slots_.assign(size, sSlot{-1});
    used_ = 0;
    for (size_t k = 0; k < keys_.size(); ++k) {
        if (HasNaN(keys_[k])) continue;
        const size_t i = SlotOf(keys_[k]);
        if (slots_[i].index < 0) {
            slots_[i].index = static_cast<int32_t>(k);
            ++used_;
        }
    }
}

int CVertexWeldList::Find(float x, float y, float z, float nx, float ny, float nz, float u, float v) const {
    const sWeldKey key = MakeKey(x, y, z, nx, ny, nz, u, v);
    if (slots_.empty() || HasNaN(key)) return -1;
    return slots_[SlotOf(key)].index;
}

int CVertexWeldList::Add(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    const sWeldKey key = MakeKey(x, y, z, nx, ny, nz, u, v);
    const int index = static_cast<int>(keys_.size());
    keys_.push_back(key);
    // A key with a NaN is never found, so it takes no slot.
    if (HasNaN(key)) return index;
    // Keep the table at most half full.
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const size_t i = SlotOf(key);
    if (slots_[i].index < 0) {  // an equal earlier key keeps its slot
        slots_[i].index = index;
        ++used_;
    }
    return index;
}

int CVertexWeldList::FindOrAdd(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    const sWeldKey key = MakeKey(x, y, z, nx, ny, nz, u, v);
    const int index = static_cast<int>(keys_.size());
    if (HasNaN(key)) {
        keys_.push_back(key);
        return index;
    }
    size_t i = 0;
    if (!slots_.empty()) {
        i = SlotOf(key);
        if (slots_[i].index >= 0) return slots_[i].index;
    }
    // Over the keys before this one; in a table grown for it the free slot is another.
    if ((used_ + 1) * 2 > slots_.size()) {
        Grow();
        i = SlotOf(key);  // a free slot: no key there is equal
    }
    keys_.push_back(key);
    slots_[i].index = index;
    ++used_;
    return index;
}

void CVertexWeldList::Clear() {
    keys_.clear();
    slots_.clear();
    used_ = 0;
}

void CVertexUvCache::Reset(int vertices) { last_.assign(static_cast<size_t>(vertices > 0 ? vertices : 0), {-1, 0, 0}); }

int CVertexUvCache::WeldNew(CVertexWeldList& list, int vertex, float x, float y, float z, float nx, float ny, float nz,
                            float u, float v) {
    sLast& last = last_[static_cast<size_t>(vertex)];
    const int index = list.FindOrAdd(x, y, z, nx, ny, nz, u, v);
    if (!HasNaN(MakeKey(x, y, z, nx, ny, nz, u, v))) last = {index, u, v};
    return index;
}
