/*
 * Projects every mesh vertex to pixels once per view and answers searches near the pointer from
 * the result. Update lets Matches compare the scene with the kept copy and calls Build when they
 * differ; Build lays all objects end to end in flat arrays, notes which faces are shown and has
 * PlaceCells lay the cells. The cell lists are filled later, by the first VerticesNear or
 * EdgesNear after a build. Update has to run before a search, because flat indices fit only the
 * scene it last saw.
 */
#include "magnet/logic/projection_cache.h"

#include <algorithm>
#include <cmath>

#include "dravel/view.h"

namespace magnet {

namespace {

bool Usable(const tObject& o) { return !o.Hidden() && !o.Disabled(); }

bool CornerValid(const tObject& o, int index) { return index >= 0 && index < o.vertices.count; }

constexpr int kCell = 16;           // pixels per cell side
constexpr int kMargin = 256;        // pixels of cells around the view's rectangle
constexpr int kMaxSide = 8192;      // the cells cover at most this many pixels per axis
constexpr int kLongEdgeCells = 64;  // edges over more cells are kept in one list
// Two pixels held to this limit differ by at most two billion, which still fits a 32-bit int when
// callers subtract them.
constexpr float kPixelLimit = 1e9f;

int PixelCoordinate(float v) {
    // Written as a negated test because NaN fails every comparison and so lands on the lower
    // limit; a plain less-than would let it through to the cast.
    if (!(v > -kPixelLimit)) v = -kPixelLimit;  // NaN too
    if (v > kPixelLimit) v = kPixelLimit;
    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, so the rounding does not
    // change direction at pixel 0.
    return static_cast<int>(std::floor(v + 0.5f));
}

// Rounds down for negative values too, where plain division rounds towards zero: -1 / 16 gives -1
// here, not 0, so a pixel just left of the cells does not fall into column 0.
int FloorDiv(long long v, int d) { return static_cast<int>(v >= 0 ? v / d : -((-v + d - 1) / d)); }

// The order gives an edge its number within an id (flat face * 3 + number), so it must agree with
// the table the edge search uses to turn the id back into corners.
const int kEdgeEnds[3][2] = {{0, 1}, {1, 2}, {0, 2}};

}  // namespace

POINT PixelOf(const tPOINT& p, const qlmViewDescriptor& view) {
    const tPOINT2D q = ConvertToScreenF(p, &view);
    return {PixelCoordinate(q.x), PixelCoordinate(q.y)};
}

// Finds the last object whose base is not above the index. With vertex counts 4, 0 and 3 the bases
// are 0, 4 and 4, so vertex 4 yields object 2 and the empty object 1 is passed over.
int tProjectionCache::ObjectOfVertex(int flatVertex) const {
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(), flatVertex,
                               [](int v, const tObjectRange& r) { return v < r.vertexBase; });
    return static_cast<int>(it - ranges_.begin()) - 1;
}

// The same search over the face bases; the index must belong to an existing face, as the range is
// not checked.
int tProjectionCache::ObjectOfFace(int flatFace) const {
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(), flatFace,
                               [](int f, const tObjectRange& r) { return f < r.faceBase; });
    return static_cast<int>(it - ranges_.begin()) - 1;
}

// Both ends of the box are included. With the cells starting at x = -256, a box from 90 to 110
// covers columns 21 (346 / 16) to 22 (366 / 16).
bool tProjectionCache::CellSpan(int x0, int y0, int x1, int y1, int span[4]) const {
    // No cells exist before the first build or after Clear.
    if (columns_ <= 0 || rows_ <= 0) return false;
    const long long left = cellsX0_, top = cellsY0_;
    int c0 = FloorDiv(x0 - left, kCell), c1 = FloorDiv(x1 - left, kCell);
    int r0 = FloorDiv(y0 - top, kCell), r1 = FloorDiv(y1 - top, kCell);
    // Tested before the cut below, which would otherwise pull a box lying wholly outside onto the
    // border cells.
    if (c1 < 0 || r1 < 0 || c0 >= columns_ || r0 >= rows_) return false;
    span[0] = std::max(c0, 0);
    span[1] = std::max(r0, 0);
    span[2] = std::min(c1, columns_ - 1);
    span[3] = std::min(r1, rows_ - 1);
    return true;
}

// The right and bottom ends are exclusive, since the pixel at origin + columns * 16 already
// belongs to a column that does not exist. The sums are 64-bit so that a far pixel cannot overflow
// them.
bool tProjectionCache::Covers(const POINT& c, int reach) const {
    const long long x0 = static_cast<long long>(c.x) - reach, x1 = static_cast<long long>(c.x) + reach;
    const long long y0 = static_cast<long long>(c.y) - reach, y1 = static_cast<long long>(c.y) + reach;
    return x0 >= cellsX0_ && y0 >= cellsY0_ && x1 < cellsX0_ + static_cast<long long>(columns_) * kCell &&
           y1 < cellsY0_ + static_cast<long long>(rows_) * kCell;
}

void tProjectionCache::VerticesNear(const POINT& c, int reach, std::vector<int>& out) {
    out.clear();
    // Sorting waits for the first search that needs it, so a build made for edge snapping does not
    // pay for the vertex lists.
    if (!vertexCellsSorted_) SortVertexCells();
    int span[4];
    if (!CellSpan(c.x - reach, c.y - reach, c.x + reach, c.y + reach, span)) return;
    for (int r = span[1]; r <= span[3]; ++r)
        for (int col = span[0]; col <= span[2]; ++col) {
            // Cells are numbered row by row, and the start of the next cell is the end of this
            // one; that is why the start array has one entry more than there are cells.
            const size_t cell = static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(col);
            out.insert(out.end(), vertexCells_.begin() + vertexCellStart_[cell],
                       vertexCells_.begin() + vertexCellStart_[cell + 1]);
        }
}

void tProjectionCache::EdgesNear(const POINT& c, int reach, std::vector<int>& out) {
    if (!edgeCellsSorted_) SortEdgeCells();
    // Long edges are in no cell, so they are handed out wherever the centre is, even outside the
    // cells; the caller measures the real distance.
    out = longEdges_;
    int span[4];
    if (CellSpan(c.x - reach, c.y - reach, c.x + reach, c.y + reach, span))
        for (int r = span[1]; r <= span[3]; ++r)
            for (int col = span[0]; col <= span[2]; ++col) {
                const size_t cell = static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(col);
                out.insert(out.end(), edgeCells_.begin() + edgeCellStart_[cell],
                           edgeCells_.begin() + edgeCellStart_[cell + 1]);
            }
    // An edge is listed in each cell its box touches and can be collected several times. Ascending
    // ids also restore object, face and edge order, which the edge search needs because the last
    // of equal distances wins there.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// The cells over the view's rectangle and its margin, and each vertex's cell
// column and row, held to one step outside the cells (-1, or the count), so
// that an edge's cell span is the box of its ends' cells cut to the cells.
void tProjectionCache::PlaceCells(const RECT& rect) {
    // A rectangle turned inside out counts as empty; the margins alone then still give 32 columns
    // (512 / 16).
    const long long width = std::clamp<long long>(static_cast<long long>(rect.right) - rect.left, 0, kMaxSide);
    const long long height = std::clamp<long long>(static_cast<long long>(rect.bottom) - rect.top, 0, kMaxSide);
    cellsX0_ = static_cast<int>(std::clamp<long long>(rect.left, -kMaxSide, kMaxSide)) - kMargin;
    cellsY0_ = static_cast<int>(std::clamp<long long>(rect.top, -kMaxSide, kMaxSide)) - kMargin;
    // Rounded up so that the last pixels are covered: a width of 800 plus both margins is 1312
    // pixels, or 82 columns, and 801 takes 83.
    columns_ = static_cast<int>((width + 2 * kMargin + kCell - 1) / kCell);
    rows_ = static_cast<int>((height + 2 * kMargin + kCell - 1) / kCell);
    const size_t vertices = pixels_.size();
    cellColumn_.resize(vertices);
    cellRow_.resize(vertices);
    for (size_t v = 0; v < vertices; ++v) {
        cellColumn_[v] = std::clamp(FloorDiv(static_cast<long long>(pixels_[v].x) - cellsX0_, kCell), -1, columns_);
        cellRow_[v] = std::clamp(FloorDiv(static_cast<long long>(pixels_[v].y) - cellsY0_, kCell), -1, rows_);
    }
    // Lists made for an earlier layout no longer fit these cells.
    vertexCellsSorted_ = edgeCellsSorted_ = false;
}

// Counting sort of the vertices snapping looks at into their cells.
void tProjectionCache::SortVertexCells() {
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    const size_t vertices = pixels_.size();
    // Gives -1 for a vertex that no shown face uses or that lies outside the cells. The counting
    // and the filling loop must both go by this one rule, or the filled entries would not match
    // the counted room.
    auto cellOf = [this](size_t v) -> long long {
        const int col = cellColumn_[v], row = cellRow_[v];
        if (lastUse_[v] < 0 || col < 0 || col >= columns_ || row < 0 || row >= rows_) return -1;
        return static_cast<long long>(row) * columns_ + col;
    };
    // Counts go one place further on, so that the running sum turns them into starts: cells
    // holding 2, 0 and 3 vertices give 0, 2, 2, 5.
    vertexCellStart_.assign(cells + 1, 0);
    for (size_t v = 0; v < vertices; ++v)
        if (const long long cell = cellOf(v); cell >= 0) ++vertexCellStart_[static_cast<size_t>(cell) + 1];
    for (size_t i = 0; i < cells; ++i) vertexCellStart_[i + 1] += vertexCellStart_[i];
    vertexCells_.resize(static_cast<size_t>(vertexCellStart_[cells]));
    // Next free place of each cell. It is a copy because the starts themselves are needed
    // unchanged by the searches.
    std::vector<int> fill(vertexCellStart_.begin(), vertexCellStart_.end() - 1);
    for (size_t v = 0; v < vertices; ++v)
        if (const long long cell = cellOf(v); cell >= 0)
            vertexCells_[static_cast<size_t>(fill[static_cast<size_t>(cell)]++)] = static_cast<int>(v);
    vertexCellsSorted_ = true;
}

// Counting sort of the shown faces' edges into every cell of the edge's
// box, or into the list of long edges.
void tProjectionCache::SortEdgeCells() {
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    const std::vector<int>& column = cellColumn_;
    const std::vector<int>& row = cellRow_;
    std::vector<int> fill;
    edgeCellStart_.assign(cells + 1, 0);
    longEdges_.clear();
    // The first pass counts the entries per cell and the second writes them; the tests in between
    // must come out the same in both.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t o = 0; o < ranges_.size(); ++o) {
            const tObjectRange& range = ranges_[o];
            for (int f = 0; f < faceCounts_[o]; ++f) {
                const int flat = range.faceBase + f;
                if (!faceShown_[static_cast<size_t>(flat)]) continue;
                const int* c = &corners_[static_cast<size_t>(flat) * 3];
                for (int e = 0; e < 3; ++e) {
                    // The corners are valid indices here, because Build shows a face only after
                    // checking them.
                    const size_t a = static_cast<size_t>(range.vertexBase + c[kEdgeEnds[e][0]]);
                    const size_t b = static_cast<size_t>(range.vertexBase + c[kEdgeEnds[e][1]]);
                    // Ends on opposite sides, columns -1 and columns_, span the full width, so an
                    // edge crossing the cells is kept although neither end is inside. With both
                    // ends at -1 the span is 0 to -1 and the edge is dropped.
                    const int c0 = std::max(std::min(column[a], column[b]), 0);
                    const int c1 = std::min(std::max(column[a], column[b]), columns_ - 1);
                    const int r0 = std::max(std::min(row[a], row[b]), 0);
                    const int r1 = std::min(std::max(row[a], row[b]), rows_ - 1);
                    if (c0 > c1 || r0 > r1) continue;
                    const int id = flat * 3 + e;
                    // A box of 8 by 8 cells is still entered cell by cell; one of 9 by 8 goes to
                    // the list. This bounds the entries a single edge can make.
                    if ((c1 - c0 + 1) * (r1 - r0 + 1) > kLongEdgeCells) {
                        // Collected in one pass only, or each long edge would be listed twice.
                        if (pass == 0) longEdges_.push_back(id);
                        continue;
                    }
                    for (int r = r0; r <= r1; ++r)
                        for (int col = c0; col <= c1; ++col) {
                            const size_t cell = static_cast<size_t>(r * columns_ + col);
                            if (pass == 0)
                                ++edgeCellStart_[cell + 1];
                            else
                                edgeCells_[static_cast<size_t>(fill[cell]++)] = id;
                        }
                }
            }
        }
        // Between the passes the counts become starts, which fixes the room for the entries and
        // where each cell's writing begins.
        if (pass == 0) {
            for (size_t i = 0; i < cells; ++i) edgeCellStart_[i + 1] += edgeCellStart_[i];
            edgeCells_.resize(static_cast<size_t>(edgeCellStart_[cells]));
            fill.assign(edgeCellStart_.begin(), edgeCellStart_.end() - 1);
        }
    }
    edgeCellsSorted_ = true;
}

void tProjectionCache::Clear() {
    // The build count is left alone, so it keeps running over a Clear.
    valid_ = false;
    vertexCounts_.clear();
    faceCounts_.clear();
    ranges_.clear();
    positions_.clear();
    corners_.clear();
    pixels_.clear();
    lastUse_.clear();
    faceShown_.clear();
    vertexCellStart_.clear();
    vertexCells_.clear();
    edgeCellStart_.clear();
    edgeCells_.clear();
    longEdges_.clear();
    cellColumn_.clear();
    cellRow_.clear();
    vertexCellsSorted_ = edgeCellsSorted_ = false;
    columns_ = rows_ = 0;
    markedObject_ = markedVertex_ = -1;
}

bool tProjectionCache::Update(const tObjectSet& objects, const qlmViewDescriptor& view, bool seeThrough) {
    if (valid_ && Matches(objects, view, seeThrough)) return false;
    Build(objects, view, seeThrough);
    return true;
}

// One pass over the tables: the comparison, and the first marked vertex on
// the way (states are read, never cached).
bool tProjectionCache::Matches(const tObjectSet& objects, const qlmViewDescriptor& view, bool seeThrough) {
    // Exact comparison is meant for the floats as well: the smallest change of scale or offset can
    // move pixels.
    if (view.viewMode != viewMode_ || view.scale != scale_ || view.offset[0] != offset_[0] ||
        view.offset[1] != offset_[1] || seeThrough != seeThrough_ || view.rect.left != rect_.left ||
        view.rect.top != rect_.top || view.rect.right != rect_.right || view.rect.bottom != rect_.bottom)
        return false;
    if (objects.count < 0 || static_cast<size_t>(objects.count) != ranges_.size()) return false;
    // Marks can change while the geometry stays the same, so they are looked up again on every
    // comparison. If a difference ends it early, Build clears the half-finished result.
    markedObject_ = markedVertex_ = -1;
    for (int i = 0; i < objects.count; ++i) {
        const tObject& o = objects.objects[i];
        // Counts are compared first, because the kept positions and corners of this object are
        // read with the scene's counts below.
        if (o.vertices.count != vertexCounts_[static_cast<size_t>(i)] ||
            o.faces.count != faceCounts_[static_cast<size_t>(i)])
            return false;
        const tPOINT* kept = positions_.data() + ranges_[static_cast<size_t>(i)].vertexBase;
        const bool usable = Usable(o);
        for (int v = 0; v < o.vertices.count; ++v) {
            const tNormalVertex& vertex = o.vertices.items[v];
            if (vertex.position != kept[v]) return false;
            if (usable && markedObject_ < 0 && vertex.Marked()) {
                markedObject_ = i;
                markedVertex_ = v;
            }
        }
        const int* corners = corners_.data() + static_cast<size_t>(ranges_[static_cast<size_t>(i)].faceBase) * 3;
        for (int f = 0; f < o.faces.count; ++f) {
            const int* c = o.faces.items[f].vertexIndex;
            if (c[0] != corners[3 * f] || c[1] != corners[3 * f + 1] || c[2] != corners[3 * f + 2]) return false;
        }
    }
    return true;
}

// Works in two loops: the first gives each object its place in the flat arrays and so their total
// size, the second fills them.
void tProjectionCache::Build(const tObjectSet& objects, const qlmViewDescriptor& view, bool seeThrough) {
    Clear();
    viewMode_ = view.viewMode;
    scale_ = view.scale;
    offset_[0] = view.offset[0];
    offset_[1] = view.offset[1];
    seeThrough_ = seeThrough;
    rect_ = view.rect;
    const int count = objects.count > 0 ? objects.count : 0;
    size_t vertices = 0, faces = 0;
    for (int i = 0; i < count; ++i) {
        const tObject& o = objects.objects[i];
        tObjectRange range;
        range.vertexBase = static_cast<int>(vertices);
        range.faceBase = static_cast<int>(faces);
        ranges_.push_back(range);
        vertexCounts_.push_back(o.vertices.count);
        faceCounts_.push_back(o.faces.count);
        // A negative count takes no room, but is kept above as it stands so that Matches can
        // compare it.
        vertices += static_cast<size_t>(o.vertices.count > 0 ? o.vertices.count : 0);
        faces += static_cast<size_t>(o.faces.count > 0 ? o.faces.count : 0);
    }
    positions_.resize(vertices);
    pixels_.resize(vertices);
    lastUse_.assign(vertices, -1);
    corners_.resize(faces * 3);
    faceShown_.assign(faces, 0);

    for (int i = 0; i < count; ++i) {
        const tObject& o = objects.objects[i];
        const tObjectRange& range = ranges_[static_cast<size_t>(i)];
        const bool usable = Usable(o);
        for (int v = 0; v < o.vertices.count; ++v) {
            const tNormalVertex& vertex = o.vertices.items[v];
            const size_t k = static_cast<size_t>(range.vertexBase + v);
            positions_[k] = vertex.position;
            // Hidden and disabled objects are projected too. Their state may change without a
            // rebuild, so the searches have to test it themselves.
            pixels_[k] = PixelOf(vertex.position, view);
            if (usable && markedObject_ < 0 && vertex.Marked()) {
                markedObject_ = i;
                markedVertex_ = v;
            }
        }
        for (int f = 0; f < o.faces.count; ++f) {
            const int* c = o.faces.items[f].vertexIndex;
            const size_t k = static_cast<size_t>(range.faceBase + f);
            corners_[3 * k] = c[0];
            corners_[3 * k + 1] = c[1];
            corners_[3 * k + 2] = c[2];
            // The corners were copied before this test so that Matches can compare them; the face
            // itself stays unshown, which keeps its indices away from the pixel arrays.
            if (!CornerValid(o, c[0]) || !CornerValid(o, c[1]) || !CornerValid(o, c[2])) continue;
            const tVertexTable& vt = o.vertices;
            if (!seeThrough && !IsFaceVisible(vt.items[c[0]].position, vt.items[c[1]].position, vt.items[c[2]].position,
                                              view.viewMode))
                continue;
            faceShown_[k] = 1;
            // Later faces overwrite earlier ones, which leaves the last use: corner 1 of face 5 is
            // stored as 16.
            for (int corner = 0; corner < 3; ++corner)
                lastUse_[static_cast<size_t>(range.vertexBase + c[corner])] = f * 3 + corner;
        }
    }
    // Needs the pixels of all vertices, so it comes after the loop.
    PlaceCells(view.rect);
    valid_ = true;
    ++builds_;
}

}  // namespace magnet
