// Scene elements: the state/flag base tAbstract, vertices, faces and their tables.
#pragma once
#include <cstring>
#include <type_traits>

#include "dravel/big_block.h"
#include "dravel/math.h"
#include "sdk/bitmask.h"
#include "sdk/results.h"
#include "sdk/types.h"

// The four element states (bits of tAbstract.flags).
constexpr DWORD EF_MARKED = 0x1;
constexpr DWORD EF_SELECTED = 0x2;
constexpr DWORD EF_DISABLED = 0x4;
constexpr DWORD EF_HIDDEN = 0x8;
constexpr DWORD EF_STATES = 0xF;
// Miscellaneous bits that format filters give their own meaning (0x10-0x80).
constexpr DWORD AF_MISC1 = 0x10;
constexpr DWORD AF_MISC2 = 0x20;
constexpr DWORD AF_MISC3 = 0x40;
constexpr DWORD AF_MISC4 = 0x80;
// Object flag: the object's render preset may be changed by generic edits.
constexpr DWORD AF_PRESET_EDITABLE = 0x200;

// Work still required on an element (tAbstract.requireFlags): a flag type of
// its own, so it never stands in for a result word.
enum class tRequire : DWORD {
    None = 0x0,
    Rebuild = 0x3,  // release and create the blocks
    Update = 0x4,   // refill solid and wire blocks
    Refresh = 0x8,  // refill the wire block (states changed)
};
QL_FLAG_ENUM(tRequire);
constexpr tRequire RQ_NONE = tRequire::None;
constexpr tRequire RQ_REBUILD = tRequire::Rebuild;
constexpr tRequire RQ_UPDATE = tRequire::Update;
constexpr tRequire RQ_REFRESH = tRequire::Refresh;

// The block work a result word asks of every object: its rebuild, update and
// refresh bits carry the requirement flags' values.
constexpr tRequire RequiredBy(tResult r) {
    return tRequire(FlagBits(r & (tResult::Rebuild | tResult::UpdateBlocks | tResult::RefreshBlocks)));
}

// A selector: four switches in the order marked, selected, disabled, hidden.
struct tSelector {
    int marked = 0;
    int selected = 0;
    int disabled = 0;
    int hidden = 0;
    // The state bits whose switch is on.
    DWORD Bits() const {
        return (marked ? EF_MARKED : 0) | (selected ? EF_SELECTED : 0) | (disabled ? EF_DISABLED : 0) |
               (hidden ? EF_HIDDEN : 0);
    }
};

// Selector rules on a flags word: an element qualifies when it has a state of
// `has` and none of `hasNot`.  Change toggles the states switched on in e;
// Set gives all four states the values of e.  Both return 1 when the element
// qualified (whether or not a bit changed), else 0.
QL_API int QualifiesFlags(DWORD flags, const tSelector& has, const tSelector& hasNot);
QL_API int ChangeFlagsBy(DWORD& flags, const tSelector& has, const tSelector& hasNot, const tSelector& e);
QL_API int SetFlagsBy(DWORD& flags, const tSelector& has, const tSelector& hasNot, const tSelector& e);

// Base of objects, vertices and faces.
class QL_API tAbstract {
public:
    DWORD flags = 0;                  // the four states and the miscellaneous bits
    DWORD miscFlags[4] = {};          // four free values (filters, mapper links, ...)
    tRequire requireFlags = RQ_NONE;  // consumed by tObject::DoWhatRequire

    int Marked() const { return (flags & EF_MARKED) != 0; }
    int Selected() const { return (flags & EF_SELECTED) != 0; }
    int Disabled() const { return (flags & EF_DISABLED) != 0; }
    int Hidden() const { return (flags & EF_HIDDEN) != 0; }
    void Mark() { flags |= EF_MARKED; }
    void UnMark() { flags &= ~EF_MARKED; }
    void Select() { flags |= EF_SELECTED; }
    void UnSelect() { flags &= ~EF_SELECTED; }
    void Disable() { flags |= EF_DISABLED; }
    void Enable() { flags &= ~EF_DISABLED; }
    void Hide() { flags |= EF_HIDDEN; }
    void UnHide() { flags &= ~EF_HIDDEN; }

    void SetFlag(DWORD bits) { flags |= bits; }
    void UnSetFlag(DWORD bits) { flags &= ~bits; }
    int HasFlag(DWORD bits) const { return (flags & bits) != 0; }
    // Index 0-3; other indices read 0 and write nothing.
    DWORD GetMiscFlag(int i) const { return (i >= 0 && i < 4) ? miscFlags[i] : 0; }
    void SetMiscFlag(int i, DWORD v) {
        if (i >= 0 && i < 4) miscFlags[i] = v;
    }

    // Selector forms, each group in the order marked, selected, disabled, hidden.
    int ToHasFlagChangeFlag(int hm, int hs, int hd, int hh, int nm, int ns, int nd, int nh, int em, int es, int ed,
                            int eh);
    int ToHasFlagSetFlag(int hm, int hs, int hd, int hh, int nm, int ns, int nd, int nh, int em, int es, int ed,
                         int eh);
    int HasFlags(int hm, int hs, int hd, int hh, int nm, int ns, int nd, int nh) const;
    // The same with the groups as selectors.
    int ToHasFlagChangeFlag(const tSelector& has, const tSelector& hasNot, const tSelector& e) {
        return ChangeFlagsBy(flags, has, hasNot, e);
    }
    int ToHasFlagSetFlag(const tSelector& has, const tSelector& hasNot, const tSelector& e) {
        return SetFlagsBy(flags, has, hasNot, e);
    }
    int HasFlags(const tSelector& has, const tSelector& hasNot) const { return QualifiesFlags(flags, has, hasNot); }
};

// A vertex: states, misc values, position and normal.
class QL_API tNormalVertex : public tAbstract {
public:
    tPOINT position = {0, 0, 0};
    tPOINT normal = {0, 0, 0};

    // Tables of them come from big blocks: a table of a million faces is
    // backed by huge pages.
    static void* operator new[](size_t bytes) { return AllocateBigBlock(bytes); }
    static void operator delete[](void* block) noexcept { FreeBigBlock(block); }

    void MakeVertex(const tPOINT& p, const tPOINT& n) {
        position = p;
        normal = n;
    }
    void NormalizeNormal() { NormalizeVector(normal); }

    // One-vertex transforms; `positions` and `normals` switch what changes.
    // Scales about `centre` (NULL: the global centre point Axis) by the
    // factors per axis.  The normal follows the surface: its components are
    // divided by the factors and its length is kept; with a zero factor, or a
    // zero normal, the normal stays.
    void Scale(float fx, float fy, float fz, int positions, int normals, const tPOINT* centre = nullptr);
    // Turns by `angle` radians about the line through `centre` (NULL: the
    // origin) along `axis` (a zero axis turns nothing); the normal turns as a
    // direction.
    void Rotate(float angle, int positions, int normals, const tPOINT& axis, const tPOINT* centre);
    // Turns the normal by `angle` about `axis` when the vertex has a state
    // switched on in (marked, selected).
    void RotateNormal(float angle, int marked, int selected, const tPOINT& axis);
    // 1 when the vertex has a state switched on in (marked, selected).
    int Chosen(int marked, int selected) const { return (marked && Marked()) || (selected && Selected()); }
};

// A triangle: states, misc values, three corners with a UV pair each, a
// material and the words the scene file keeps.
class QL_API tFace : public tAbstract {
public:
    int vertexIndex[3] = {0, 0, 0};
    float u[3] = {0, 0, 0};
    float v[3] = {0, 0, 0};
    int materialIndex = 0;
    DWORD extra = 0xFFFFFFFF;       // free face word, -1 when unused
    DWORD renderFlags = 0;          // 0, 32 or a special render mode
    DWORD renderWords[2] = {0, 0};  // the two words after renderFlags
    DWORD extra2[3] = {0, 0, 0};

    // Tables of them come from big blocks: a table of a million faces is
    // backed by huge pages.
    static void* operator new[](size_t bytes) { return AllocateBigBlock(bytes); }
    static void operator delete[](void* block) noexcept { FreeBigBlock(block); }

    void MakeFace(int a, int b, int c) {
        vertexIndex[0] = a;
        vertexIndex[1] = b;
        vertexIndex[2] = c;
    }
    // Reverses the corner order (swaps corners 1 and 2 with their UVs).
    void Reorient();
    // 1 when the face uses vertex i.
    int Uses(int i) const { return vertexIndex[0] == i || vertexIndex[1] == i || vertexIndex[2] == i; }
};

// A growable array of elements owned by the table.  `count` and `items` are
// read (and items changed in place) by every module.  `items` is an array
// made with new T[n] (n >= count) and freed with delete[]; a module may
// lower count, or put its own new[] array and count in place.
template <class T>
class tElementTable {
public:
    int count = 0;
    T* items = nullptr;

    tElementTable() = default;
    tElementTable(const tElementTable& o) { CopyFrom(o); }
    tElementTable(tElementTable&& o) noexcept { Swap(o); }
    tElementTable& operator=(const tElementTable& o) {
        if (this != &o) {
            tElementTable t(o);
            Swap(t);
        }
        return *this;
    }
    tElementTable& operator=(tElementTable&& o) noexcept {
        if (this != &o) {
            Free();
            Swap(o);
        }
        return *this;
    }
    ~tElementTable() { Free(); }

    // Makes room for n default elements; with keep != 0 the first elements
    // keep their values (up to n).  Returns 0 for a negative n.
    int Init(int n, int keep) {
        if (n < 0) return 0;
        T* fresh = n ? new T[n] : nullptr;
        if (keep)
            for (int i = 0; i < n && i < count; ++i) fresh[i] = items[i];
        delete[] items;
        items = fresh;
        tracked_ = fresh;
        count = n;
        capacity_ = n;
        return 1;
    }
    void Free() {
        delete[] items;
        items = nullptr;
        tracked_ = nullptr;
        count = 0;
        capacity_ = 0;
    }
    // Appends a copy and returns its index.
    int Add(const T& e) {
        if (count >= Capacity()) Grow(count + 1);
        items[count] = e;
        return count++;
    }
    void Remove(int i) {
        if (i < 0 || i >= count) return;
        for (int k = i + 1; k < count; ++k) items[k - 1] = items[k];
        items[--count] = T();
    }
    bool Valid(int i) const { return i >= 0 && i < count; }

    // Set-wide states.
    void MarkAll() {
        ForAll([](T& e) { e.Mark(); });
    }
    void UnMarkAll() {
        ForAll([](T& e) { e.UnMark(); });
    }
    void SelectAll() {
        ForAll([](T& e) { e.Select(); });
    }
    void UnSelectAll() {
        ForAll([](T& e) { e.UnSelect(); });
    }
    void HideAll() {
        ForAll([](T& e) { e.Hide(); });
    }
    void UnHideAll() {
        ForAll([](T& e) { e.UnHide(); });
    }
    void DisableAll() {
        ForAll([](T& e) { e.Disable(); });
    }
    void EnableAll() {
        ForAll([](T& e) { e.Enable(); });
    }
    // Toggles the switched states on every element.
    void ToAllChangeFlag(const tSelector& e) {
        DWORD bits = e.Bits();
        ForAll([bits](T& x) { x.flags ^= bits; });
    }
    void ToAllChangeFlag(int m, int s, int d, int h) { ToAllChangeFlag(tSelector{m, s, d, h}); }
    // Sets all four states of every element to the switches.
    void ToAllSetFlag(const tSelector& e) {
        DWORD bits = e.Bits();
        ForAll([bits](T& x) { x.flags = (x.flags & ~EF_STATES) | bits; });
    }
    void ToAllSetFlag(int m, int s, int d, int h) { ToAllSetFlag(tSelector{m, s, d, h}); }
    // Selector forms over the table; they return the number of elements that qualified.
    int ToHasFlagChangeFlag(const tSelector& has, const tSelector& hasNot, const tSelector& e) {
        int n = 0;
        for (int i = 0; i < count; ++i) n += items[i].ToHasFlagChangeFlag(has, hasNot, e);
        return n;
    }
    int ToHasFlagChangeFlag(int hm, int hs, int hd, int hh, int nm, int ns, int nd, int nh, int em, int es, int ed,
                            int eh) {
        return ToHasFlagChangeFlag(tSelector{hm, hs, hd, hh}, tSelector{nm, ns, nd, nh}, tSelector{em, es, ed, eh});
    }
    int ToHasFlagSetFlag(const tSelector& has, const tSelector& hasNot, const tSelector& e) {
        int n = 0;
        for (int i = 0; i < count; ++i) n += items[i].ToHasFlagSetFlag(has, hasNot, e);
        return n;
    }
    int ToHasFlagSetFlag(int hm, int hs, int hd, int hh, int nm, int ns, int nd, int nh, int em, int es, int ed,
                         int eh) {
        return ToHasFlagSetFlag(tSelector{hm, hs, hd, hh}, tSelector{nm, ns, nd, nh}, tSelector{em, es, ed, eh});
    }
    // Number of elements that have any of the switched states.
    int CountHasFlag(const tSelector& e) const {
        DWORD bits = e.Bits();
        int n = 0;
        for (int i = 0; i < count; ++i) n += (items[i].flags & bits) ? 1 : 0;
        return n;
    }
    int CountHasFlag(int m, int s, int d, int h) const { return CountHasFlag(tSelector{m, s, d, h}); }

protected:
    T* tracked_ = nullptr;  // the array capacity_ belongs to
    int capacity_ = 0;

    int Capacity() const { return items == tracked_ ? capacity_ : count; }

    template <class F>
    void ForAll(F f) {
        for (int i = 0; i < count; ++i) f(items[i]);
    }
    void Grow(int need) {
        int cap = Capacity() ? Capacity() * 2 : 16;
        if (cap < need) cap = need;
        T* fresh = new T[cap];
        for (int i = 0; i < count; ++i) fresh[i] = items[i];
        delete[] items;
        items = fresh;
        tracked_ = fresh;
        capacity_ = cap;
    }
    void CopyFrom(const tElementTable& o) {
        if (o.count > 0) {
            if constexpr (std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T> &&
                          requires { &T::operator delete[]; }) {
                // Elements of big blocks are copied whole into room not
                // filled with defaults first (as InitForOverwrite takes it).
                const size_t bytes = sizeof(T) * size_t(o.count);
                items = static_cast<T*>(AllocateFilledBlock(bytes));
                std::memcpy(static_cast<void*>(items), o.items, bytes);
            } else {
                items = new T[o.count];
                for (int i = 0; i < o.count; ++i) items[i] = o.items[i];
            }
        }
        tracked_ = items;
        count = o.count;
        capacity_ = o.count;
    }
    void Swap(tElementTable& o) noexcept {
        T* it = items;
        items = o.items;
        o.items = it;
        int c = count;
        count = o.count;
        o.count = c;
        c = capacity_;
        capacity_ = o.capacity_;
        o.capacity_ = c;
        T* tr = tracked_;
        tracked_ = o.tracked_;
        o.tracked_ = tr;
    }
};

class QL_API tVertexTable : public tElementTable<tNormalVertex> {
public:
    // Removes the vertices that have any of the switched states, keeping the
    // order of the others; returns how many.  Faces are not renumbered
    // (tFaceTable::SlideIndexes does that first).
    int DeleteVertices(const tSelector& e);
    int DeleteVertices(int m, int s, int d, int h) { return DeleteVertices(tSelector{m, s, d, h}); }
    int AddVertex(const tNormalVertex& v) { return Add(v); }
    int AddVertex(const tPOINT& position, const tPOINT& normal) {
        tNormalVertex v;
        v.MakeVertex(position, normal);
        return Add(v);
    }
};

class QL_API tFaceTable : public tElementTable<tFace> {
public:
    int AddFace(int a, int b, int c) {
        tFace f;
        f.MakeFace(a, b, c);
        return Add(f);
    }
    int AddFace(const tFace& f) { return Add(f); }
    // Removes the faces that have any of the switched states; returns how many.
    int DeleteFaces(const tSelector& e);
    int DeleteFaces(int m, int s, int d, int h) { return DeleteFaces(tSelector{m, s, d, h}); }
    // Reverses the corner order of the faces that have any of the switched states.
    int ReorientFaces(const tSelector& e);
    int ReorientFaces(int m, int s, int d, int h) { return ReorientFaces(tSelector{m, s, d, h}); }
    // Renumbers the corners for the removal of the vertices that have any of
    // the switched states: every corner index drops by the number of such
    // vertices before it, so that after vertices.DeleteVertices(m, s, d, h)
    // each corner names the same vertex as before.  Corners that name a
    // removed vertex then name the next kept one; indices outside the vertex
    // table stay.  Returns the number of corners renumbered.
    int SlideIndexes(const tVertexTable& vertices, const tSelector& e);
    int SlideIndexes(const tVertexTable& vertices, int m, int s, int d, int h) {
        return SlideIndexes(vertices, tSelector{m, s, d, h});
    }
};
