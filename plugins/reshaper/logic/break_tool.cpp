/*
 * Splits picked vertices, faces or an edge of a mesh, building new tables beside the old ones and
 * moving them in at the end. A click chooses the operation by edit level and runs it on each
 * object that takes part. New vertices go after the old ones, so old vertex indices stay valid
 * throughout. The old tables are read while the new ones are filled, so they must not be replaced
 * before the last face is written.
 */
#include "reshaper/logic/break_tool.h"

#include <climits>
#include <cstdint>
#include <new>
#include <vector>

#include "dravel/big_block.h"
#include "dravel/face_geometry.h"
#include "dravel/mesh_topology.h"
#include "dravel/table_room.h"
#include "dravel/view.h"
#include "platform/prompt.h"
#include "reshaper/logic/host_requests.h"
#include "sdk/results.h"

namespace reshaper {

namespace {

constexpr const char* kPointsLabel = " Points";
constexpr const char* kNothingText = "Nothing to break";
constexpr const char* kMultipleText = "Can not apply this method on multiple edges, sorry. Try one by one.";
constexpr float kThird = 0.333333f;

// Either flag is enough when the pick asks for it, but a disabled or hidden element is refused
// whatever its flags.
bool Picked(const tAbstract& e, tPick pick) {
    return ((e.Marked() && pick.marked) || (e.Selected() && pick.selected)) && !e.Disabled() && !e.Hidden();
}

// Unselected and marked, as a picked element ends up.
void TakePick(tAbstract& e) {
    e.UnSelect();
    e.Mark();
}

void Replace(tObject& o, tVertexTable&& vertices) {
    // This ends the life of the old vertex table, so references into it must be finished with
    // before the call.
    o.vertices = std::move(vertices);
    o.requireFlags = RQ_REBUILD;
}

// `count` must be at least from.count; the caller fills the entries beyond the copied ones.
tVertexTable CopyVertices(const tVertexTable& from, int count) {
    tVertexTable t;
    t.Init(count, 0);
    for (int i = 0; i < from.count; ++i) t.items[i] = from.items[i];
    return t;
}

// The point, normal and texture coordinates at corner weights w of face f.
struct tFacePoint {
    tPOINT position;
    tPOINT normal;
    float u;
    float v;
};

tFacePoint Weighted(const tObject& o, const tFace& f, const float w[3]) {
    tFacePoint p = {{0, 0, 0}, {0, 0, 0}, 0, 0};
    for (int c = 0; c < 3; ++c) {
        const tNormalVertex& v = o.vertices.items[f.vertexIndex[c]];
        p.position += v.position * w[c];
        p.normal += v.normal * w[c];
        p.u += f.u[c] * w[c];
        p.v += f.v[c] * w[c];
    }
    // Opposed corner normals can cancel out, and normalising a sum that short would divide by
    // almost nothing, so the normal becomes zero.
    if (VectLen(p.normal) < MINFLOAT)
        p.normal = {0, 0, 0};
    else
        NormalizeVector(p.normal);
    return p;
}

tPOINT Corner(const tObject& o, const tFace& f, int c) { return o.vertices.items[f.vertexIndex[c]].position; }

bool Breakable(const tObject& o, const tFace& f) {
    // The corner check comes first because the normal below reads the vertex table through the
    // face's indices.
    if (!HasThreeCorners(f, o.vertices)) return false;
    const tPOINT n = GetNormal(Corner(o, f, 0), Corner(o, f, 1), Corner(o, f, 2));
    return VectLen(n) > 0;
}

tFacePoint InsertionPoint(const tObject& o, const tFace& f, const tRay* ray) {
    // The centre weights stay in force when there is no ray or when either the projection or the
    // weight calculation fails.
    float w[3] = {kThird, kThird, kThird};
    tPOINT hit;
    if (ray && ProjectLineToPlane(ray->a, ray->b, Corner(o, f, 0), Corner(o, f, 1), Corner(o, f, 2), &hit)) {
        float hw[3];
        if (GetWeightCoefficients(hit, Corner(o, f, 0), Corner(o, f, 1), Corner(o, f, 2), hw)) {
            for (int c = 0; c < 3; ++c) w[c] = hw[c];
        }
    }
    return Weighted(o, f, w);
}

// Face f with corners (first, second) and the new vertex in the third corner.
tFace SubFace(const tFace& f, int first, int second, int vertex, const tFacePoint& p) {
    // Copying the whole face first carries over its flags and other fields. The pairs (0,1), (1,2)
    // and (2,0) used by the caller keep the original winding.
    tFace s = f;
    s.vertexIndex[0] = f.vertexIndex[first];
    s.vertexIndex[1] = f.vertexIndex[second];
    s.vertexIndex[2] = vertex;
    s.u[0] = f.u[first];
    s.v[0] = f.v[first];
    s.u[1] = f.u[second];
    s.v[1] = f.v[second];
    s.u[2] = p.u;
    s.v[2] = p.v;
    return s;
}

// BreakEdge uses the result directly as an index, so there the face must hold the vertex.
int CornerHolding(const tFace& f, int vertex) {
    for (int c = 0; c < 3; ++c)
        if (f.vertexIndex[c] == vertex) return c;
    return -1;
}

float Lerp(float from, float to, float s) { return s * to + (1.0f - s) * from; }

// The first two marked vertices, in vertex order; false with fewer.
bool FirstTwoMarked(const tObject& o, int* a, int* b) {
    int found[2] = {-1, -1};
    int n = 0;
    for (int i = 0; i < o.vertices.count && n < 2; ++i)
        if (o.vertices.items[i].Marked()) found[n++] = i;
    *a = found[0];
    *b = found[1];
    return n == 2;
}

// The object must be marked even in selected mode; that mode changes which of its elements are
// picked, not which objects.
bool ObjectTakesPart(const tObject& o, int viewMode) {
    return o.Marked() && o.AllowLowLevelEdit() && PassesMapperTest(o, viewMode);
}

}  // namespace

// A picked vertex used by two corners or more keeps its first corner in face
// order; every later corner gets a copy, the copies following the old
// vertices vertex after vertex.  Two passes over the faces: one counts the
// corners of each picked vertex, one sends the corners to their copies.
bool BreakVertices(tObject& o, tPick pick) {
    const int n = o.vertices.count > 0 ? o.vertices.count : 0;
    // Per vertex: -1 when not picked, else the number of its corners; once
    // the copies are placed, minus the index of the vertex's first copy until
    // its first corner is met, then the index of its next copy (0: no copies).
    // Every entry is written by the first pass: its room is not cleared first.
    std::vector<int, BigBlockRoomAllocator<int>> slot(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        tNormalVertex& v = o.vertices.items[i];
        slot[static_cast<size_t>(i)] = -1;
        if (!Picked(v, pick)) continue;
        TakePick(v);
        slot[static_cast<size_t>(i)] = 0;
    }
    // Corners outside the table do not count.
    int64_t extra = 0;
    // The first corner raises a picked vertex's count from 0 to 1 and adds nothing; each later one
    // adds a copy. A vertex with three corners therefore adds 2 to `extra`.
    for (int f = 0; f < o.faces.count; ++f)
        for (const int v : o.faces.items[f].vertexIndex)
            if (v >= 0 && v < n && slot[static_cast<size_t>(v)] >= 0 && slot[static_cast<size_t>(v)]++ > 0) ++extra;
    // The total is kept in 64 bits so that this test can refuse a vertex count beyond int before
    // the narrowing cast.
    if (extra == 0 || extra > INT_MAX - n) return false;

    // Each vertex of the new table is written once, whole: its room holds no
    // defaults first.
    tVertexTable fresh;
    // The entries start as raw room, so the loop below must construct each one: the old vertices
    // at 0 to n-1, the copies from n on.
    InitForOverwrite(fresh, n + static_cast<int>(extra));
    int next = n;
    for (int i = 0; i < n; ++i) {
        tNormalVertex& kept = *new (&fresh.items[i]) tNormalVertex(o.vertices.items[i]);
        // The mark is cleared before the copies are made from `kept`, so they come out unmarked
        // too.
        kept.UnMark();
        int& s = slot[static_cast<size_t>(i)];
        // Unpicked vertices (-1) and those with no corner or one corner need no copy; 0 makes the
        // face pass leave their corners alone.
        if (s < 2) {
            s = 0;
            continue;
        }
        // With n = 8 and a first picked vertex of three corners, end is 10, the slot becomes -8
        // and the copies fill entries 8 and 9. A negative slot cannot be mistaken for 0, since
        // next is at least 1 here.
        const int end = next + s - 1;
        s = -next;
        for (; next != end; ++next) new (&fresh.items[next]) tNormalVertex(kept);
    }
    for (int f = 0; f < o.faces.count; ++f)
        for (int& v : o.faces.items[f].vertexIndex) {
            if (v < 0 || v >= n) continue;
            int& s = slot[static_cast<size_t>(v)];
            // Continuing that case, the first corner turns -8 into 8 and keeps its vertex; the
            // second takes 8 and the third takes 9.
            if (s < 0)
                s = -s;
            else if (s > 0)
                v = s++;
        }
    Replace(o, std::move(fresh));
    return true;
}

tRay CursorRay(const tPOINT& cursor, int viewMode) {
    // The second point lies one unit down the depth axis: in the Front view, cursor (1, 2, 3)
    // gives (1, 2, 2).
    tPOINT b = cursor;
    if (IsSide(viewMode))
        b.x -= 1.0f;
    else if (IsTop(viewMode))
        b.y -= 1.0f;
    else if (IsFrontal(viewMode))
        b.z -= 1.0f;
    return {cursor, b};
}

int BreakFaces(tObject& o, tPick pick, const tRay* ray) {
    // The picks are remembered here because TakePick changes the flags they were judged by, and
    // the count is needed to size both tables.
    std::vector<char> picked(static_cast<size_t>(o.faces.count), 0);
    int n = 0;
    for (int j = 0; j < o.faces.count; ++j) {
        tFace& f = o.faces.items[j];
        if (!Picked(f, pick) || !Breakable(o, f)) continue;
        // The flags change on the old face, so the three faces later copied from it inherit them.
        TakePick(f);
        picked[static_cast<size_t>(j)] = 1;
        ++n;
    }
    if (n == 0) return 0;

    const int oldVertices = o.vertices.count, oldFaces = o.faces.count;
    tVertexTable vertices = CopyVertices(o.vertices, oldVertices + n);
    tFaceTable faces;
    // Each broken face keeps its own slot and appends two. With 12 faces and 2 broken there are
    // 16, and the second one (k = 1) appends at 14 and 15.
    faces.Init(oldFaces + 2 * n, 0);
    int k = 0;
    for (int j = 0; j < oldFaces; ++j) {
        const tFace& f = o.faces.items[j];
        if (!picked[static_cast<size_t>(j)]) {
            faces.items[j] = f;
            continue;
        }
        const tFacePoint p = InsertionPoint(o, f, ray);
        const int vi = oldVertices + k;
        vertices.items[vi].MakeVertex(p.position, p.normal);
        faces.items[j] = SubFace(f, 0, 1, vi, p);
        faces.items[oldFaces + 2 * k] = SubFace(f, 1, 2, vi, p);
        faces.items[oldFaces + 2 * k + 1] = SubFace(f, 2, 0, vi, p);
        ++k;
    }
    o.faces = std::move(faces);
    Replace(o, std::move(vertices));
    return n;
}

bool BreakEdge(tObject& o, int points, const tPOINT* cursor, const qlmViewDescriptor* view) {
    // A request for fewer than one point counts as one.
    const int n = points < 1 ? 1 : points;
    int a = -1, b = -1;
    if (!FirstTwoMarked(o, &a, &b)) return false;
    const tPOINT A = o.vertices.items[a].position, B = o.vertices.items[b].position;
    const float length = Dist3D(A, B);
    // A zero-length edge has no room for points (and no ratio to place one by).
    if (!(length > 0)) return false;
    const tVertexCorners corners(o.vertices, o.faces);
    const std::vector<int> onEdge = FacesOnEdge(corners, o.faces, a, b);
    if (onEdge.empty()) return false;

    // `t` is the step between points as a share of the way from a to b. Three points give 0.25,
    // hence shares of 0.25, 0.5 and 0.75.
    float t = 1.0f / static_cast<float>(n + 1);
    tPOINT q;
    // On an edge of length 4, a projection 1 unit from B gives t = 0.75. Several points ignore the
    // cursor and stay evenly spaced.
    if (cursor && n == 1 && ProjectPointToEdge(A, B, *cursor, view, &q)) t = 1.0f - Dist3D(B, q) / length;

    const int oldVertices = o.vertices.count, oldFaces = o.faces.count;
    tVertexTable vertices = CopyVertices(o.vertices, oldVertices + n);
    const tNormalVertex& va = o.vertices.items[a];
    const tNormalVertex& vb = o.vertices.items[b];
    for (int i = 1; i <= n; ++i) {
        const float s = static_cast<float>(i) * t;
        vertices.items[oldVertices + i - 1].MakeVertex(s * B + (1.0f - s) * A, s * vb.normal + (1.0f - s) * va.normal);
    }
    // The chain a, p1 .. pn, b and the share of b at each link.
    std::vector<int> chain(static_cast<size_t>(n) + 2);
    // Both ends are included, so link k runs from chain[k] to chain[k + 1], giving n + 1 links.
    std::vector<float> share(static_cast<size_t>(n) + 2);
    chain[0] = a;
    share[0] = 0.0f;
    for (int i = 1; i <= n; ++i) {
        chain[static_cast<size_t>(i)] = oldVertices + i - 1;
        share[static_cast<size_t>(i)] = static_cast<float>(i) * t;
    }
    chain[static_cast<size_t>(n) + 1] = b;
    share[static_cast<size_t>(n) + 1] = 1.0f;

    std::vector<char> split(static_cast<size_t>(oldFaces), 0);
    for (int f : onEdge) split[static_cast<size_t>(f)] = 1;
    tFaceTable faces;
    // Each face on the edge becomes n + 1 faces, a gain of n: 12 faces with 2 on the edge and 3
    // points give 18.
    faces.Init(oldFaces + static_cast<int>(onEdge.size()) * n, 0);
    int out = 0;
    for (int j = 0; j < oldFaces; ++j) {
        const tFace& f = o.faces.items[j];
        if (!split[static_cast<size_t>(j)]) {
            faces.items[out++] = f;
            continue;
        }
        // Replacing corners in place keeps the winding, whichever way round this face runs along
        // the edge; the third corner is shared by the whole fan.
        const int ca = CornerHolding(f, a), cb = CornerHolding(f, b);
        for (int k = 0; k <= n; ++k) {
            tFace s = f;
            const size_t from = static_cast<size_t>(k), to = from + 1;
            s.vertexIndex[ca] = chain[from];
            s.vertexIndex[cb] = chain[to];
            // Texture coordinates belong to the face, so they are blended from its own corners.
            // The outermost corners take the original values unblended, which keeps them exact.
            s.u[ca] = k == 0 ? f.u[ca] : Lerp(f.u[ca], f.u[cb], share[from]);
            s.v[ca] = k == 0 ? f.v[ca] : Lerp(f.v[ca], f.v[cb], share[from]);
            s.u[cb] = k == n ? f.u[cb] : Lerp(f.u[ca], f.u[cb], share[to]);
            s.v[cb] = k == n ? f.v[cb] : Lerp(f.v[ca], f.v[cb], share[to]);
            faces.items[out++] = s;
        }
    }
    o.faces = std::move(faces);
    Replace(o, std::move(vertices));
    return true;
}

DWORD BreakStart(tProcParams* params) {
    SetFirstBar(params, kPointsLabel, 1);
    return 0;
}

toolcommon::tEditResult BreakClick(const tToolEvent& ev) {
    // Other levels return an empty result before anything is touched.
    if (ev.level != LV_VERTICES && ev.level != LV_FACES && ev.level != LV_EDGES) return {0};
    tProcParams* params = ev.params;
    if (ev.level == LV_EDGES) params->chunkSize = FirstBarValue(params);
    const tPick pick = ModePick(ev.selectedMode);
    const tRay ray = CursorRay(params->cursorPoint ? *params->cursorPoint : tPOINT{0, 0, 0}, ev.viewMode);
    // In selected mode several faces may be picked, so the cursor is not used and each breaks at
    // its centre. Without a cursor point the placeholder ray above is not passed on either.
    const bool aimed = !ev.selectedMode && params->cursorPoint;
    tObjectSet& set = *ev.set;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (!ObjectTakesPart(o, ev.viewMode)) continue;
        if (ev.level == LV_VERTICES) {
            if (!BreakVertices(o, pick)) platform::appMessageBox(kNothingText, MB_OK);
        } else if (ev.level == LV_FACES) {
            BreakFaces(o, pick, aimed ? &ray : nullptr);
        } else if (ev.selectedMode) {
            platform::appMessageBox(kMultipleText, MB_OK);
        } else {
            // Holding Shift drops the cursor, so a single point lands in the middle of the edge.
            const bool underCursor = !ev.Shift() && params->cursorPoint;
            BreakEdge(o, params->chunkSize, underCursor ? params->cursorPoint : nullptr, ev.view);
        }
    }
    return {PR_REDRAW};
}

}  // namespace reshaper
