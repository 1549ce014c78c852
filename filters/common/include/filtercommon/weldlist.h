// The welded-vertex list: turns face corners into shared vertices.  A corner
// is eight floats (position x, y, z, normal x, y, z, u, v); two corners are
// the same vertex when all eight compare equal as floats (so -0 equals 0 and
// a NaN equals nothing).  Keys keep the order in which they were added, and
// their index is that position.  Lookups go through a hash table over the
// keys, so filling the list is linear in the number of corners.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct sWeldKey {
    float value[8];  // x, y, z, nx, ny, nz, u, v
};

class CVertexWeldList {
public:
    // Index of the first key equal to the eight floats; -1 when none.
    int Find(float x, float y, float z, float nx, float ny, float nz, float u, float v) const;
    // Appends the key (also when an equal one is there) and returns its
    // index, the number of keys before it.
    int Add(float x, float y, float z, float nx, float ny, float nz, float u, float v);
    // Empties the list; the next Add returns 0.
    void Clear();
    // Makes room for `count` keys in all, so that adding them moves nothing
    // and grows no table.
    void Reserve(int count);

    int Count() const { return static_cast<int>(keys_.size()); }
    // Key `index` (0 <= index < Count()), in the order of addition.
    const sWeldKey& Key(int index) const { return keys_[static_cast<size_t>(index)]; }

private:
    struct sSlot {
        int32_t index;  // into keys_, -1 when free
    };
    std::vector<sWeldKey> keys_;
    std::vector<sSlot> slots_;  // open addressing, a power of two long
    size_t used_ = 0;           // slots taken

    size_t SlotOf(const sWeldKey& key) const;  // its slot, or the free one where it belongs
    void Grow();
    void Rehash(size_t size);  // a table of `size` slots (a power of two) over the keys
};
