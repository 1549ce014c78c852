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
    // Find, and where it finds none, Add: the index of the first key equal
    // to the eight floats, a new one when none is.
    int FindOrAdd(float x, float y, float z, float nx, float ny, float nz, float u, float v);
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

// The welded index of each object vertex's last corner, with that corner's
// UV: a corner of the same vertex and an equal UV (its position and normal
// are the vertex's) has the index the list would find for it, without a
// look in the list.  Keys with a NaN are never remembered, as the list
// never finds them.
class CVertexUvCache {
public:
    // Forgets every corner; room for `vertices` object vertices.
    void Reset(int vertices);
    // The list's FindOrAdd of the corner, for object vertex `vertex`
    // (0 <= vertex < the Reset count).
    int Weld(CVertexWeldList& list, int vertex, float x, float y, float z, float nx, float ny, float nz, float u,
             float v) {
        const sLast& last = last_[static_cast<size_t>(vertex)];
        if (last.index >= 0 && last.u == u && last.v == v) return last.index;
        return WeldNew(list, vertex, x, y, z, nx, ny, nz, u, v);
    }
    // The index Weld answers for a corner of `vertex` with this UV when the
    // vertex's last corner had the same UV, -1 when Weld has to look (so a
    // caller need not read the vertex for a corner it already knows).
    int Known(int vertex, float u, float v) const {
        const sLast& last = last_[static_cast<size_t>(vertex)];
        return last.index >= 0 && last.u == u && last.v == v ? last.index : -1;
    }

private:
    struct sLast {
        int index;  // -1: none yet
        float u, v;
    };
    std::vector<sLast> last_;

    // Weld of a corner whose UV is not the vertex's last corner's.
    int WeldNew(CVertexWeldList& list, int vertex, float x, float y, float z, float nx, float ny, float nz, float u,
                float v);
};
