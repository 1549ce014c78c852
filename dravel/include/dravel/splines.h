// The scene's splines: lists of references to spline vertices.  A vertex may
// be shared by several splines (connected splines); the set owns every vertex.
#pragma once
#include <vector>
#include "dravel/elements.h"
#include "sdk/viewdesc.h"

constexpr int SPLINE_NAME_SIZE = 64;

// A spline vertex: states and a position.
class QL_API tSplineVertex : public tAbstract {
public:
    tPOINT position = {0, 0, 0};
    int index = 0;  // scratch number (Indexate, storage)
};

// One node of a spline's reference list.
struct tSplineNode {
    tSplineVertex* vertex = nullptr;
    tSplineNode* next = nullptr;
    int index = 0;
};

class tSplines;

// One spline: a singly linked list of nodes, optionally closed.
class QL_API tVertReference : public tAbstract {
public:
    char name[SPLINE_NAME_SIZE] = {};
    DWORD word = 0;  // free word kept with the spline
    int closed = 0;
    tSplineNode* first = nullptr;
    tSplines* owner = nullptr;

    tVertReference() = default;
    tVertReference(const tVertReference&) = delete;
    tVertReference& operator=(const tVertReference&) = delete;
    ~tVertReference();

    // Appends a new vertex at p (owned by the owner set) or an existing
    // vertex shared with another spline; returns the vertex.
    tSplineVertex* AddVertex(const tPOINT& p);
    tSplineVertex* AddVertex(tSplineVertex* shared);
    // A new vertex at p after `after` (at the end when NULL), marked when
    // mark != 0; returns it, NULL when `after` is not in the list.
    tSplineVertex* InsertAfter(tSplineVertex* after, const tPOINT& p, int mark);
    // Removes every node of the vertex; returns how many.
    int RemoveVertex(tSplineVertex* v);
    tSplineVertex* GetFirst() const;
    tSplineVertex* GetLast() const;
    tSplineNode* GetNode(tSplineVertex* v) const;
    tSplineNode* GetLastNode() const;
    // Makes `node` the first of the list (rotating a closed spline).
    void SetFirst(tSplineNode* node);
    int IsEmpty() const { return first == nullptr; }
    int IsSingle() const { return first != nullptr && first->next == nullptr; }
    int IsClosed() const { return closed; }
    int Count() const;
    void Reorient();
    void UnMarkList();
    // Numbers the nodes 0..n-1; GetLastIndex gives n - 1 (-1 when empty).
    void Indexate();
    int GetLastIndex() const;
    // Sum of the edge lengths (closing edge included when closed).
    float GetReferenceLength() const;
    void DeleteList();

    // Ring forms: the list taken as a closed ring, the last node followed by
    // the first, whatever `closed` says.  Turns are in the view's pixel
    // coordinates, x across and y down (NULL: the Front view): a ring
    // "counter-clockwise" there is seen clockwise on the screen, so that the
    // faces cut from it in ring order face the viewer (see IsFaceVisible).
    // The node after `node` in the ring (NULL for NULL).
    tSplineNode* RingNext(const tSplineNode* node) const;
    // The ear test: with b the node after `a` and c the one after b, 1 when
    // the triangle (a, b, c) can be cut off a counter-clockwise ring: the
    // ring has at least three nodes, the turn at b is strictly
    // counter-clockwise, and no other node's point lies inside the triangle
    // or on its edges (points at a corner's position do not count).
    int CanExcludeSecond(const tSplineNode* a, const qlmViewDescriptor* view) const;
    // Cuts the node after `a` out of the ring and frees it; returns the node
    // now after `a` (NULL when `a` is not in the list or the ring had fewer
    // than two nodes).
    tSplineNode* ExcludeSecond(tSplineNode* a);
    void SetName(const char* text);
};
using tSplineRef = tVertReference;

// Flat storage of all splines (the scene file form).  `count` is the number
// of splines; `records` holds count + 1 entries, the last one an empty end
// record.  Point indices refer to `points`.
struct tSplineRecord {
    char name[SPLINE_NAME_SIZE] = {};
    DWORD word = 0;
    DWORD flag = 0;  // non-zero: closed
    std::vector<DWORD> indices;
};
struct tSplinesStorage {
    DWORD count = 0;
    std::vector<tPOINT> points;
    std::vector<tSplineRecord> records;
};

class QL_API tSplines {
public:
    std::vector<tVertReference*> splines;    // owned
    std::vector<tSplineVertex*> vertices;    // owned, shared by the splines
    tSplineVertex* clickedVertex = nullptr;  // the last hit
    tVertReference* clickedSpline = nullptr;
    tVertReference* operands[4] = {};
    int redraw = 0;

    tSplines() = default;
    tSplines(const tSplines& other);
    tSplines& operator=(const tSplines& other);
    virtual ~tSplines();

    int Count() const { return static_cast<int>(splines.size()); }
    tVertReference* GetSpline(int i) const;
    int IndexOf(const tVertReference* s) const;
    // A new empty spline at the end, named "Spline<n>".
    tVertReference* CreateNewSpline();
    tVertReference* GetLastSpline() const;
    void DeleteLastSpline();
    void DeleteSpline(tVertReference* s);
    int DeleteEmptySplines();
    // Removes vertices no spline refers to; resets hits and operands that
    // point at removed things.
    void SafeDelete();
    void Clear();
    tSplineVertex* NewVertex(const tPOINT& p);
    // Reverses `spline` (any list, in this set or not) when its ring runs
    // clockwise in the view's pixel coordinates (NULL: the Front view), so
    // that it runs counter-clockwise there, as the ring forms of
    // tVertReference count it: a face of three consecutive corners of a
    // convex part then faces the viewer.  A ring without area stays.
    // Returns 1 when it was reversed.
    static int UnClockWiseSpline(tVertReference* spline, const qlmViewDescriptor* view);

    // Flat snapshot and restore (positions, names, words, closed flags;
    // states, hits and operands are not kept).  Copies (above) keep everything.
    tSplinesStorage* StoreSplines() const;
    void RestoreSplines(const tSplinesStorage* storage);

    // Hit tests in view pixels.  EdgeClick: the vertex starting the edge
    // nearest to the mouse within radius, the spline through `spline`.
    // FindCloseMatch: the nearest vertex within radius; with `marked` = 1 only
    // marked ones.
    tSplineVertex* EdgeClick(tVertReference*& spline, const POINT* mouse, const qlmViewDescriptor* view,
                             int radius = 5) const;
    tSplineVertex* FindCloseMatch(tVertReference*& spline, const POINT* mouse, const qlmViewDescriptor* view,
                                  int marked, int radius = 5) const;
    // Marks the vertex under the mouse (unmarking the others); returns 1 when
    // the marking changed.
    virtual DWORD HoverTest(const POINT* mouse, const qlmViewDescriptor* view, int radius);

    // Moves marked/selected vertices (vertices = 1) or the vertices of the
    // marked/selected splines (splines = 1) by d.
    void MoveOffset(const tPOINT* d, int vertices, int splinesToo);
    int DeleteVertexFromSplines(int marked, int selected);
    int DeleteSplines(int marked, int selected);
    void UnMarkAll();

    void ResetOperands();
    void SetOperands(int slot, tVertReference* s);
    // 1 when the operands up to `needed` are set and belong to the set.
    int IsValidOperands(int needed = 1) const;

    // The floating vertex of an insert: the last hit vertex while it is
    // marked and belongs to the last hit spline.  MoveIntermediate puts it
    // at p and returns 1; 0 (nothing moved) when there is none.
    tSplineVertex* GetIntermediate() const;
    int MoveIntermediate(const tPOINT& p);
    // 1 when `s` is a spline of this set, `v` a vertex of this set.
    int Contains(const tVertReference* s) const;
    int Contains(const tSplineVertex* v) const;
};

QL_API void FreeSplinesStorage(tSplinesStorage* storage);
