// tObjectSet: storage, names, copies and set-wide states.
#include "dravel/objectset.h"

#include <algorithm>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dravel/state.h"

// The assignment starts from this object's initial members and calls DeleteSet on them, so objects
// has to be null by then.
tObjectSet::tObjectSet(const tObjectSet& other) { *this = other; }

tObjectSet& tObjectSet::operator=(const tObjectSet& other) {
    if (this == &other) return *this;
    // The copies are made before DeleteSet runs, so the old array stays intact until the new one
    // is complete. The new capacity equals the count exactly, and the next add will therefore
    // reallocate.
    tObject* fresh = other.count ? new tObject[other.count] : nullptr;
    for (int i = 0; i < other.count; ++i) fresh[i] = other.objects[i];
    DeleteSet();
    objects = fresh;
    tracked_ = fresh;
    capacity_ = other.count;
    count = other.count;
    return *this;
}

tObjectSet::~tObjectSet() { DeleteSet(); }

// Growth doubles the array with a floor of 8, so repeated adds rarely reallocate: needing 1 gives
// 8 slots, needing 9 gives 16, and needing 40 from 16 gives 40. A reallocation moves the objects,
// so pointers and references into the set do not survive it.
void tObjectSet::Reserve(int need) {
    int cap = Capacity();
    if (need <= cap) return;
    int grown = cap < 8 ? 8 : cap * 2;
    if (grown < need) grown = need;
    tObject* fresh = new tObject[grown];
    for (int i = 0; i < count; ++i) fresh[i] = std::move(objects[i]);
    delete[] objects;
    objects = fresh;
    tracked_ = fresh;
    capacity_ = grown;
}

int tObjectSet::AddObject(const tObject* object) {
    if (!object) return -1;
    tObject copy(*object);  // copy first: object may live inside this set
    return AddObjectMove(std::move(copy));
}

// Returns the index of the new object. The slot is looked up after Reserve because that call may
// replace the array.
int tObjectSet::AddObjectMove(tObject&& object) {
    Reserve(count + 1);
    objects[count] = std::move(object);
    return count++;
}

tObject* tObjectSet::GetObjectCopy(int i) const {
    if (i < 0 || i >= count) return nullptr;
    return objects[i].GetCopy();
}

void tObjectSet::DeleteObject(int i) {
    if (i < 0 || i >= count) return;
    // Shifting down keeps the order of the remaining objects, but each index above i drops by one.
    // The freed last slot is reset to a default object so that it holds no leftovers.
    for (int k = i + 1; k < count; ++k) objects[k - 1] = std::move(objects[k]);
    objects[count - 1] = tObject();
    --count;
}

// Deletes objects that carry at least one of the requested states, in a single stable pass. With
// five objects where 1 and 3 match, object 2 moves to slot 1 and 4 to slot 2, slots 3 and 4 are
// reset, and 2 is returned.
int tObjectSet::DeleteObjects(int marked, int selected, int disabled, int hidden) {
    DWORD bits = tSelector{marked, selected, disabled, hidden}.Bits();
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (objects[i].flags & bits) continue;
        // The test avoids moving an object onto itself while nothing has been removed yet.
        if (kept != i) objects[kept] = std::move(objects[i]);
        ++kept;
    }
    int removed = count - kept;
    for (int i = kept; i < count; ++i) objects[i] = tObject();
    count = kept;
    return removed;
}

void tObjectSet::DeleteSet() {
    delete[] objects;
    objects = nullptr;
    tracked_ = nullptr;
    capacity_ = 0;
    count = 0;
}

// Takes the object out and shifts those in between by one place towards the gap. For A B C D,
// moving 0 to 2 gives B C A D. An index out of range leaves the set unchanged.
void tObjectSet::MoveObject(int from, int to) {
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    tObject moving = std::move(objects[from]);
    if (from < to)
        for (int k = from; k < to; ++k) objects[k] = std::move(objects[k + 1]);
    else
        for (int k = from; k > to; --k) objects[k] = std::move(objects[k - 1]);
    objects[to] = std::move(moving);
}

// The comparison is case-sensitive, and with duplicate names the lowest index wins.
int tObjectSet::FindObject(const char* name) const {
    if (!name) return -1;
    for (int i = 0; i < count; ++i)
        if (std::strcmp(objects[i].name, name) == 0) return i;
    return -1;
}

int tObjectSet::ExistObjectName(const char* name) const { return FindObject(name) >= 0; }

// Strips trailing digits from the base and tries numbers from 1 until a name is free: "Box12" with
// Box1 already present gives "Box2". The result comes from strdup, so the caller must free it.
char* tObjectSet::GetSequentalName(const char* base) const {
    std::string stem = base ? base : "";
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.pop_back();
    // Leave room for the number within the object name buffer.
    if (stem.size() > OBJECT_NAME_SIZE - 12) stem.resize(OBJECT_NAME_SIZE - 12);
    // A base that is null or made up of digits alone leaves no stem, so a default one is used.
    if (stem.empty()) stem = "Object";
    for (long n = 1;; ++n) {
        std::string name = stem + std::to_string(n);
        if (!ExistObjectName(name.c_str())) return strdup(name.c_str());
    }
}

void tObjectSet::Mark(long i) {
    if (i >= 0 && i < count) objects[i].Mark();
}
void tObjectSet::MarkAll() {
    for (int i = 0; i < count; ++i) objects[i].Mark();
}
void tObjectSet::UnMarkAll() {
    for (int i = 0; i < count; ++i) objects[i].UnMark();
}
void tObjectSet::SelectAll() {
    for (int i = 0; i < count; ++i) objects[i].Select();
}
void tObjectSet::UnSelectAll() {
    for (int i = 0; i < count; ++i) objects[i].UnSelect();
}
void tObjectSet::HideAll() {
    for (int i = 0; i < count; ++i) objects[i].Hide();
}
void tObjectSet::UnHideAll() {
    for (int i = 0; i < count; ++i) objects[i].UnHide();
}
void tObjectSet::DisableAll() {
    for (int i = 0; i < count; ++i) objects[i].Disable();
}
void tObjectSet::EnableAll() {
    for (int i = 0; i < count; ++i) objects[i].Enable();
}

// The bits are toggled, not set, so a second call with the same selector restores the flags.
void tObjectSet::ToAllChangeFlag(const tSelector& e) {
    DWORD bits = e.Bits();
    for (int i = 0; i < count; ++i) objects[i].flags ^= bits;
}

int tObjectSet::ToHasFlagChangeFlag(const tSelector& has, const tSelector& hasNot, const tSelector& e) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += objects[i].ToHasFlagChangeFlag(has, hasNot, e);
    return n;
}

int tObjectSet::ToHasFlagSetFlag(const tSelector& has, const tSelector& hasNot, const tSelector& e) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += objects[i].ToHasFlagSetFlag(has, hasNot, e);
    return n;
}

void tObjectSet::DoWhatRequire(tRequire extra) {
    for (int i = 0; i < count; ++i) objects[i].DoWhatRequire(extra);
}

// Merges the bounds of visible objects that have vertices. If there are none, it returns 0 and
// both outputs are the origin. Either output pointer may be null.
int tObjectSet::GetMaxMinPoints(tPOINT* max, tPOINT* min) const {
    bool any = false;
    tPOINT hi = {0, 0, 0}, lo = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const tObject& o = objects[i];
        if (o.Hidden() || o.vertices.count == 0) continue;
        tPOINT a, b;
        o.GetMaxMinPoints(&a, &b);
        // The first box is taken as it is. Merging it with the zero start values would pull the
        // origin in: an object spanning 5 to 8 would get a minimum of 0.
        if (!any) {
            hi = a;
            lo = b;
            any = true;
            continue;
        }
        hi = {std::max(hi.x, a.x), std::max(hi.y, a.y), std::max(hi.z, a.z)};
        lo = {std::min(lo.x, b.x), std::min(lo.y, b.y), std::min(lo.z, b.z)};
    }
    if (max) *max = hi;
    if (min) *min = lo;
    return any ? 1 : 0;
}

// Appends the mesh of `src` to `dst`, renumbering the corners.
static void AppendMesh(tObject& dst, const tObject& src) {
    // The corner offset is read before vertices are added: with 8 vertices already in dst, corner
    // 3 of src becomes 11.
    int base = dst.vertices.count;
    for (int v = 0; v < src.vertices.count; ++v) dst.vertices.AddVertex(src.vertices.items[v]);
    for (int f = 0; f < src.faces.count; ++f) {
        tFace face = src.faces.items[f];
        for (int c = 0; c < 3; ++c) face.vertexIndex[c] += base;
        dst.faces.AddFace(face);
    }
}

int tObjectSet::CopyObjects(int marked, int selected, int disabled, int hidden, int unite) {
    DWORD bits = tSelector{marked, selected, disabled, hidden}.Bits();
    // The indices are collected before anything is appended, so the new copies are not visited and
    // copied again.
    std::vector<int> chosen;
    for (int i = 0; i < count; ++i)
        if (objects[i].flags & bits) chosen.push_back(i);
    if (chosen.empty()) return 0;
    if (!unite) {
        for (int i : chosen) {
            // A local copy is needed because AddObjectMove may reallocate the array that
            // objects[i] lives in.
            tObject copy(objects[i]);
            AddObjectMove(std::move(copy));
        }
        return static_cast<int>(chosen.size());
    }
    // The first chosen object supplies everything but the mesh, which is emptied and then refilled
    // from each chosen object in set order, the first included.
    tObject united(objects[chosen[0]]);
    united.vertices.Free();
    united.faces.Free();
    for (int i : chosen) AppendMesh(united, objects[i]);
    char* name = GetSequentalName("Union");
    united.SetName(name);
    std::free(name);
    united.requireFlags |= RQ_REBUILD;
    united.UpdateBox();
    AddObjectMove(std::move(united));
    return 1;
}

// Gathers the matching faces of all editable, non-mapper objects into one new object, appended at
// the end. Returns 0 and adds nothing if no face qualified. With remove set, the source objects
// lose those faces.
int tObjectSet::Detach(int marked, int selected, int disabled, int hidden, int remove) {
    DWORD bits = tSelector{marked, selected, disabled, hidden}.Bits();
    tObject detached;
    bool first = true;
    for (int i = 0; i < count; ++i) {
        tObject& o = objects[i];
        if (!o.AllowLowLevelEdit() || o.IsMapperObject()) continue;
        // Maps this object's vertex indices to those in the detached mesh, so a shared corner is
        // added once. From an empty mesh, faces (4,5,6) and (6,5,7) become (0,1,2) and (2,1,3)
        // with four vertices.
        std::vector<int> remap(o.vertices.count, -1);
        bool any = false;
        for (int f = 0; f < o.faces.count; ++f) {
            const tFace& face = o.faces.items[f];
            if (!(face.flags & bits)) continue;
            bool ok = true;
            for (int c = 0; c < 3; ++c) ok = ok && o.vertices.Valid(face.vertexIndex[c]);
            if (!ok) continue;
            // The first object to yield a face gives the result its matrix, visual and non-state
            // flags; later ones add geometry only.
            if (first) {
                detached.matrix = o.matrix;
                detached.visual = o.visual;
                detached.flags = o.flags & ~EF_STATES;
                first = false;
            }
            tFace copy = face;
            for (int c = 0; c < 3; ++c) {
                int& vi = copy.vertexIndex[c];
                if (remap[vi] < 0) remap[vi] = detached.vertices.AddVertex(o.vertices.items[vi]);
                vi = remap[vi];
            }
            detached.faces.AddFace(copy);
            any = true;
        }
        if (any && remove) {
            o.faces.DeleteFaces(marked, selected, disabled, hidden);
            // Vertices go after the faces, since only then are those used solely by the detached
            // faces unreferenced.
            o.DeleteUnusedVertices();
            o.requireFlags |= RQ_REBUILD;
            o.UpdateBox();
        }
    }
    if (detached.faces.count == 0) return 0;
    char* name = GetSequentalName("Detached");
    detached.SetName(name);
    std::free(name);
    detached.UpdateBox();
    AddObjectMove(std::move(detached));
    return 1;
}

int tObjectSet::DeleteVerticesFromObjects(int option) {
    const int sel = CurrentState.IsSelectedMode();
    int removed = 0;
    for (int i = 0; i < count; ++i) {
        tObject& o = objects[i];
        // The current mode decides which of the two choices is passed, so marked and selected
        // vertices are not requested together.
        int n = o.DeleteChosenVertices(!sel, sel);
        if (!n) continue;
        removed += n;
        if (option) o.DeleteUnusedVertices();
        o.UpdateBox();
    }
    return removed;
}

// Drops faces with an invalid or repeated corner, then unused vertices. Objects left without faces
// are marked, mapper objects excepted, and the others are unmarked, so earlier marks are lost. The
// number of marked objects is returned, and DeleteObjects can then remove them by that mark.
int tObjectSet::CleanUpObjects(long* index) {
    int empty = 0;
    for (int i = 0; i < count; ++i) {
        tObject& o = objects[i];
        int kept = 0;
        for (int f = 0; f < o.faces.count; ++f) {
            const tFace& face = o.faces.items[f];
            int a = face.vertexIndex[0], b = face.vertexIndex[1], c = face.vertexIndex[2];
            bool valid = o.vertices.Valid(a) && o.vertices.Valid(b) && o.vertices.Valid(c);
            // Compacts in place: kept never passes f, so no unread face is overwritten.
            if (valid && a != b && b != c && a != c) o.faces.items[kept++] = face;
        }
        if (kept != o.faces.count) {
            for (int f = kept; f < o.faces.count; ++f) o.faces.items[f] = tFace();
            o.faces.count = kept;
            o.requireFlags |= RQ_REBUILD;
        }
        o.DeleteUnusedVertices();
        if (o.faces.count == 0 && !o.IsMapperObject()) {
            o.Mark();
            ++empty;
        } else {
            o.UnMark();
        }
    }
    (void)index;  // no object is deleted here, so the index stays valid
    return empty;
}
