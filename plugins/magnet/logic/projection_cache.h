// What snapping needs of the meshes as seen in one view, kept while the view
// and the meshes stay as they are: the pixel of every vertex, whether each
// face faces the viewer, and for every vertex the last corner (in face and
// corner order) of a face that snapping looks at.
//
// Update compares the view and the meshes with what the cache was made from
// (the object count, each object's tables, every vertex position and every
// face's corners) and remakes the cache only when something differs; a move
// over an unchanged scene then costs one read of the tables instead of a
// projection of every corner.  Element states (marked, hidden, disabled) are
// never cached: the searches read them from the scene each time.
#pragma once
#include <cstdint>
#include <vector>

#include "dravel/objectset.h"
#include "sdk/viewdesc.h"

namespace magnet {

// The pixel of a scene point in the view, rounded; points far outside any
// view are held at a billion pixels, so that no rounding overflows.
POINT PixelOf(const tPOINT& p, const qlmViewDescriptor& view);

// The cache also sorts what it projected into square cells of pixels over
// the view's rectangle and a margin around it, so that a search near the
// pointer reads a few cells; a search reaching beyond those cells reads
// every entry (still without projecting anything).
class tProjectionCache {
public:
    struct tObjectRange {
        int vertexBase = 0;  // index of the object's first vertex in the flat arrays
        int faceBase = 0;
    };

    // Brings the cache up to date; returns true when it was remade.  Faces are
    // taken whatever way they face when seeThrough is set.
    bool Update(const tObjectSet& objects, const qlmViewDescriptor& view, bool seeThrough);
    // Forgets everything (the next Update remakes it); Release also gives
    // the memory back.
    void Clear();
    void Release() { *this = tProjectionCache(); }

    // The first marked vertex of an object that is neither hidden nor
    // disabled, seen by the last Update (object, vertex), or -1.
    int FirstMarkedObject() const { return markedObject_; }
    int FirstMarkedVertex() const { return markedVertex_; }

    const tObjectRange& Range(int object) const { return ranges_[static_cast<size_t>(object)]; }
    const POINT& Pixel(int flatVertex) const { return pixels_[static_cast<size_t>(flatVertex)]; }
    // The last corner (face * 3 + corner) of a face snapping looks at that uses
    // the vertex; -1 when none does.
    int LastUse(int flatVertex) const { return lastUse_[static_cast<size_t>(flatVertex)]; }
    bool FaceShown(int flatFace) const { return faceShown_[static_cast<size_t>(flatFace)] != 0; }
    // The corners of a face as the cache saw them (valid indices only for
    // faces it shows).
    const int* Corners(int flatFace) const { return &corners_[static_cast<size_t>(flatFace) * 3]; }

    // The object a flat vertex or face index belongs to.
    int ObjectOfVertex(int flatVertex) const;
    int ObjectOfFace(int flatFace) const;

    // Whether the cells hold everything within `reach` pixels of `centre`.
    bool Covers(const POINT& centre, int reach) const;
    // The flat vertices snapping looks at whose pixels lie in the cells
    // around `centre` (a superset of those within `reach`), in any order.
    void VerticesNear(const POINT& centre, int reach, std::vector<int>& out);
    // The edges (flat face * 3 + edge number, edges 0-1, 1-2, 0-2) of the
    // shown faces whose pixel boxes meet those cells, ascending, each once.
    // The cells of each kind are sorted on the first search that needs them.
    void EdgesNear(const POINT& centre, int reach, std::vector<int>& out);

    // How many times the cache has been made (for tests and benchmarks).
    int Builds() const { return builds_; }

private:
    bool Matches(const tObjectSet& objects, const qlmViewDescriptor& view, bool seeThrough);
    void Build(const tObjectSet& objects, const qlmViewDescriptor& view, bool seeThrough);
    void PlaceCells(const RECT& rect);
    void SortVertexCells();
    void SortEdgeCells();
    // The cell span of a pixel box cut to the cells; false when outside.
    bool CellSpan(int x0, int y0, int x1, int y1, int span[4]) const;

    bool valid_ = false;
    int viewMode_ = 0;
    float scale_ = 0;
    float offset_[2] = {0, 0};
    bool seeThrough_ = false;
    RECT rect_ = {0, 0, 0, 0};
    std::vector<int> vertexCounts_;
    std::vector<int> faceCounts_;
    std::vector<tObjectRange> ranges_;
    std::vector<tPOINT> positions_;
    std::vector<int> corners_;
    std::vector<POINT> pixels_;
    std::vector<int> lastUse_;
    std::vector<uint8_t> faceShown_;
    int cellsX0_ = 0, cellsY0_ = 0, columns_ = 0, rows_ = 0;  // cell (0, 0) starts at (cellsX0_, cellsY0_)
    std::vector<int> cellColumn_, cellRow_;                   // per vertex, one step outside the cells at most
    bool vertexCellsSorted_ = false;
    bool edgeCellsSorted_ = false;
    std::vector<int> vertexCellStart_, vertexCells_;
    std::vector<int> edgeCellStart_, edgeCells_, longEdges_;
    int markedObject_ = -1;
    int markedVertex_ = -1;
    int builds_ = 0;
};

}  // namespace magnet
