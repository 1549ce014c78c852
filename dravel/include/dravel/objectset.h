// tObjectSet: the scene's objects, stored by value.
#pragma once
#include "dravel/object.h"
#include "sdk/levels.h"
#include "sdk/procparams.h"

class QL_API tObjectSet {
public:
    int count = 0;
    // One array made with new tObject[n] (n >= count), freed with delete[].
    // A module may put its own new[] array and count in place of it.
    tObject* objects = nullptr;
    uintptr_t scratch[6] = {};  // owned by the active tool

    tObjectSet() = default;
    // Deep copies of every object (no blocks); scratch words are not copied.
    tObjectSet(const tObjectSet& other);
    tObjectSet& operator=(const tObjectSet& other);
    ~tObjectSet();

    // Stores a copy of *object and returns its index (-1 for NULL); the
    // caller keeps and frees its own object.
    int AddObject(const tObject* object);
    // Appends by moving the object's content (blocks included).
    int AddObjectMove(tObject&& object);
    // A new copy of object i, or NULL.
    tObject* GetObjectCopy(int i) const;
    tObject* GetObject(int i) { return (i >= 0 && i < count) ? &objects[i] : nullptr; }
    // Removes object i (its blocks released).
    void DeleteObject(int i);
    // Removes the objects that have any of the switched states; returns how many.
    int DeleteObjects(int marked, int selected, int disabled, int hidden);
    // Destroys every object and the array.
    void DeleteSet();
    // Moves object `from` to position `to`, shifting the others.
    void MoveObject(int from, int to);
    int FindObject(const char* name) const;

    // Names.  GetSequentalName returns a new name made of `base` cut before
    // its trailing digits and the smallest number from 1 that no object
    // bears; the caller frees it with free().  ExistObjectName returns 1 when
    // an object bears exactly that name.
    char* GetSequentalName(const char* base) const;
    int ExistObjectName(const char* name) const;

    // Copies the objects that have any of the switched states, appending the
    // copies at the end; with unite = 1 all of them go into one new object.
    // Returns the number of objects appended (0 when nothing qualified).
    int CopyObjects(int marked, int selected, int disabled, int hidden, int unite);
    // Moves (remove = 1) or copies (remove = 0) the faces that have any of the
    // switched states, in objects that allow low-level editing, into one new
    // object appended at the end.  Returns 1, or 0 when no face qualified.
    int Detach(int marked, int selected, int disabled, int hidden, int remove);
    // Removes the chosen vertices (selected in selected mode, else marked)
    // and the faces that use them; option 1 also removes the vertices left
    // unused by those faces.  Returns the number of chosen vertices removed.
    int DeleteVerticesFromObjects(int option);
    // Removes the vertices no face uses and the faces with repeated corners;
    // marks exactly the objects left without faces.  *index (may be NULL),
    // an object index, is moved along when objects before it are deleted.
    // Returns the number of objects left without faces.
    int CleanUpObjects(long* index);

    // Set-wide states.
    void Mark(long i);
    void MarkAll();
    void UnMarkAll();
    void SelectAll();
    void UnSelectAll();
    void HideAll();
    void UnHideAll();
    void DisableAll();
    void EnableAll();
    void ToAllChangeFlag(const tSelector& e);
    void ToAllChangeFlag(int m, int s, int d, int h) { ToAllChangeFlag(tSelector{m, s, d, h}); }
    int ToHasFlagChangeFlag(const tSelector& has, const tSelector& hasNot, const tSelector& e);
    int ToHasFlagChangeFlag(int hm, int hs, int hd, int hh, int nm, int ns, int nd, int nh, int em, int es, int ed,
                            int eh) {
        return ToHasFlagChangeFlag(tSelector{hm, hs, hd, hh}, tSelector{nm, ns, nd, nh}, tSelector{em, es, ed, eh});
    }
    int ToHasFlagSetFlag(const tSelector& has, const tSelector& hasNot, const tSelector& e);
    int ToHasFlagSetFlag(int hm, int hs, int hd, int hh, int nm, int ns, int nd, int nh, int em, int es, int ed,
                         int eh) {
        return ToHasFlagSetFlag(tSelector{hm, hs, hd, hh}, tSelector{nm, ns, nd, nh}, tSelector{em, es, ed, eh});
    }
    // Calls DoWhatRequire(extra) on every object.
    void DoWhatRequire(tRequire extra);
    // Bounding box over every visible object; returns 0 when there is none.
    int GetMaxMinPoints(tPOINT* max, tPOINT* min) const;

    // The UV-mapper object "UVMapperDATA": one face per chosen face of the
    // other objects, three own vertices each; vertex 3k+c holds misc value 0
    // = source object index and 1 = source face index, its position (x, y) =
    // the source corner's (u, v).
    int FindMapperObject() const;
    void DeleteMapperObject();
    // Rounded mean material index of the mapper object's faces; -1 without one.
    int GetMapperObjectMaterialIndex() const;
    // apply = 1: build the mapper object from the chosen faces (marked, or
    // selected with faceMap = 1) of the chosen objects as seen in the view,
    // replacing an existing one; the chosen faces get their UV from the view
    // projection fitted to the unit square.  apply = 0: reset the UV of the
    // chosen faces to 0 and remove the mapper object.  Returns the number of
    // faces mapped.
    int UVMapping(int apply, int viewMode, int faceMap);
    // Copies the mapper object's vertex positions back into the UVs of the
    // source faces (object i must be the mapper object).
    void UpdateMapping(int i);

private:
    tObject* tracked_ = nullptr;  // the array capacity_ belongs to
    int capacity_ = 0;
    void Reserve(int need);
    int Capacity() const { return objects == tracked_ ? capacity_ : count; }
};
