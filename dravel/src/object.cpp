// tObject: construction, copies, geometry and block upkeep.
#include "dravel/object.h"

#include "dravel/global.h"
#include "dravel/vertex_normals.h"
#include "dravel/view.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The two switches combine as "or": a vertex that is marked or selected qualifies if its switch is
// on. With both off no vertex does.
bool VertexChosen(const tNormalVertex& v, int marked, int selected) {
    return (marked && v.Marked()) || (selected && v.Selected());
}

// Key of an exact position, for welding.
struct PosKey {
    float x, y, z;
    bool operator==(const PosKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct PosHash {
    size_t operator()(const PosKey& k) const {
        auto bits = [](float f) {
            // PosKey compares -0 and +0 as equal, so their hashes must agree too, although their
            // bits differ.
            if (f == 0.0f) f = 0.0f;  // -0 and +0 weld
            uint32_t u;
            std::memcpy(&u, &f, 4);
            return static_cast<size_t>(u);
        };
        return bits(k.x) * 73856093u ^ bits(k.y) * 19349663u ^ bits(k.z) * 83492791u;
    }
};

// Keeps the vertices with keep[i] set, renumbering the faces; faces that
// lose a corner are removed.
void CompactVertices(tObject& o, const std::vector<char>& keep) {
    // Maps old indexes to new ones, -1 meaning removed. keep needs an entry for each vertex. With
    // keep = 1,0,1 the map is 0,-1,1 and a face using old vertex 2 now uses 1.
    std::vector<int> remap(o.vertices.count, -1);
    int n = 0;
    for (int i = 0; i < o.vertices.count; ++i)
        if (keep[i]) {
            remap[i] = n;
            // Moving in place works because n does not run ahead of i.
            o.vertices.items[n++] = o.vertices.items[i];
        }
    for (int i = n; i < o.vertices.count; ++i) o.vertices.items[i] = tNormalVertex();
    o.vertices.count = n;
    int kept = 0;
    for (int f = 0; f < o.faces.count; ++f) {
        tFace face = o.faces.items[f];
        bool ok = true;
        for (int c = 0; c < 3; ++c) {
            int vi = face.vertexIndex[c];
            // vertices.count is already the new count here, so old indexes are checked against the
            // size of remap. Faces that held a bad index before the call are dropped as well.
            if (vi < 0 || vi >= static_cast<int>(remap.size()) || remap[vi] < 0) {
                ok = false;
                break;
            }
            face.vertexIndex[c] = remap[vi];
        }
        if (ok) o.faces.items[kept++] = face;
    }
    for (int f = kept; f < o.faces.count; ++f) o.faces.items[f] = tFace();
    o.faces.count = kept;
}

}  // namespace

tObject::tObject() {
    SetIdentityMatrix(matrix);
    // A new object has no blocks yet; this makes the first DoWhatRequire create them.
    requireFlags = RQ_REBUILD;
}

tObject::tObject(const char* objectName) : tObject() { SetName(objectName); }

tObject::tObject(const char* objectName, int vertexCount, int faceCount) : tObject(objectName) {
    vertices.Init(vertexCount > 0 ? vertexCount : 0, 0);
    faces.Init(faceCount > 0 ? faceCount : 0, 0);
}

tObject::tObject(const tObject& other) : tAbstract(other) { CopyFrom(other); }

tObject& tObject::operator=(const tObject& other) {
    if (this != &other) {
        // Must come first: releasing goes through the current visual, which CopyFrom replaces, and
        // CopyFrom clears the block pointers without releasing anything.
        ReleaseBlocks();
        tAbstract::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

tObject::tObject(tObject&& other) noexcept : tAbstract(other) { MoveFrom(other); }

tObject& tObject::operator=(tObject&& other) noexcept {
    if (this != &other) {
        ReleaseBlocks();
        tAbstract::operator=(other);
        MoveFrom(other);
    }
    return *this;
}

tObject::~tObject() { ReleaseBlocks(); }

// Fills this object from o but does not release blocks it already has, so an assignment has to
// call ReleaseBlocks beforehand.
void tObject::CopyFrom(const tObject& o) {
    std::memcpy(name, o.name, sizeof(name));
    name[sizeof(name) - 1] = '\0';
    vertices = o.vertices;
    faces = o.faces;
    boxMin = o.boxMin;
    boxMax = o.boxMax;
    blockMin = o.blockMin;
    blockMax = o.blockMax;
    matrix = o.matrix;
    visual = o.visual;
    // Blocks stay with the object they belong to. Sharing the pointers would get them released
    // twice, so the copy starts without any and asks for a rebuild.
    renderBlocks = nullptr;
    renderBlockCount = 0;
    wireBlocks = nullptr;
    wireBlockCount = 0;
    requireFlags |= RQ_REBUILD;
}

void tObject::MoveFrom(tObject& o) noexcept {
    std::memcpy(name, o.name, sizeof(name));
    name[sizeof(name) - 1] = '\0';
    vertices = std::move(o.vertices);
    faces = std::move(o.faces);
    boxMin = o.boxMin;
    boxMax = o.boxMax;
    blockMin = o.blockMin;
    blockMax = o.blockMax;
    matrix = o.matrix;
    visual = o.visual;
    renderBlocks = o.renderBlocks;
    renderBlockCount = o.renderBlockCount;
    wireBlocks = o.wireBlocks;
    wireBlockCount = o.wireBlockCount;
    // The blocks now belong to this object. Clearing the source keeps its destructor from
    // releasing them as well.
    o.renderBlocks = nullptr;
    o.renderBlockCount = 0;
    o.wireBlocks = nullptr;
    o.wireBlockCount = 0;
}

// A name that is too long is cut to fit and still terminated; null gives an empty name.
void tObject::SetName(const char* text) { std::snprintf(name, sizeof(name), "%s", text ? text : ""); }

int tObject::IsMapperObject() const { return std::strcmp(name, UV_MAPPER_NAME) == 0; }

tObject* tObject::GetCopy() const { return new tObject(*this); }

// Takes over the contents of other, including name and blocks, and leaves it as an empty object.
// other itself is not deleted, so its owner keeps that duty.
void tObject::TakeAway(tObject* other) {
    if (!other || other == this) return;
    ReleaseBlocks();
    tAbstract::operator=(*other);
    MoveFrom(*other);
    other->vertices.Free();
    other->faces.Free();
    SetIdentityMatrix(other->matrix);
    other->visual = {};
    other->name[0] = '\0';
}

void tObject::GetMaxMinPoints(tPOINT* max, tPOINT* min) const {
    tPOINT hi = {0, 0, 0}, lo = {0, 0, 0};
    if (vertices.count > 0) {
        // Starting at the first vertex instead of zero keeps the origin out of the box of a mesh
        // that lies elsewhere. Without vertices both corners are zero.
        hi = lo = vertices.items[0].position;
        for (int i = 1; i < vertices.count; ++i) WidenBox(hi, lo, vertices.items[i].position);
    }
    if (max) *max = hi;
    if (min) *min = lo;
}

// MoveOffset, Scale, Mirror, Rotate and Transform do not refresh the stored box, so code that
// relies on boxMin and boxMax calls this after them.
void tObject::UpdateBox() { GetMaxMinPoints(&boxMax, &boxMin); }

// This is the middle of a freshly computed box, not the average of the vertices, so densely meshed
// areas do not pull it towards them.
tPOINT tObject::GetCenterPoint() const {
    tPOINT hi, lo;
    GetMaxMinPoints(&hi, &lo);
    return (hi + lo) * 0.5f;
}

tPOINT tObject::GetFaceCenterPoint(int i) const {
    if (!faces.Valid(i)) return {0, 0, 0};
    tPOINT sum = {0, 0, 0};
    for (int vi : faces.items[i].vertexIndex) {
        if (!vertices.Valid(vi)) return {0, 0, 0};
        sum += vertices.items[vi].position;
    }
    return sum / 3.0f;
}

// Sums the normals of the faces around each chosen vertex and normalises the sum. Faces count
// whether or not they are chosen themselves, so the edge of a selection still blends with its
// neighbours. The face normals have unit length, so without extended a large face weighs as much
// as a small one.
void tObject::CalculateNormals(int marked, int selected, int extended) {
    const int n = vertices.count;
    std::vector<char> chosen(n, 0);
    bool any = false;
    for (int i = 0; i < n; ++i) {
        chosen[i] = VertexChosen(vertices.items[i], marked, selected);
        any = any || chosen[i];
    }
    if (!any) return;
    std::vector<tPOINT> sum(n, tPOINT{0, 0, 0});
    for (int f = 0; f < faces.count; ++f) {
        const tFace& face = faces.items[f];
        int idx[3];
        bool ok = true;
        for (int c = 0; c < 3; ++c) {
            idx[c] = face.vertexIndex[c];
            ok = ok && idx[c] >= 0 && idx[c] < n;
        }
        if (!ok) continue;
        const tPOINT& a = vertices.items[idx[0]].position;
        const tPOINT& b = vertices.items[idx[1]].position;
        const tPOINT& c = vertices.items[idx[2]].position;
        tPOINT normal = GetNormal(a, b, c);
        for (int k = 0; k < 3; ++k) {
            if (!chosen[idx[k]]) continue;
            float w = 1.0f;
            if (extended) {
                const tPOINT& p = vertices.items[idx[k]].position;
                const tPOINT& q = vertices.items[idx[(k + 1) % 3]].position;
                const tPOINT& r = vertices.items[idx[(k + 2) % 3]].position;
                // Weights the face by its angle at this corner: a right angle counts 1.571, a 45
                // degree one 0.785. A flat side cut into several triangles thus pulls no harder
                // than one uncut.
                w = std::acos(GetCosAB(q - p, r - p));
            }
            sum[idx[k]] += normal * w;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!chosen[i]) continue;
        tPOINT s = sum[i];
        // A vertex without faces has a zero sum, which NormalizeVector leaves at zero.
        NormalizeVector(s);
        vertices.items[i].normal = s;
    }
}

void tObject::UpdateNormals(int marked, int selected) { CalculateNormals(marked, selected, 0); }

void tObject::UpdateNormals() {
    // Every vertex is chosen: the sums of all of them at once, normalised.
    SumFaceNormals(*this, 0);
    bool numbers = true;
    for (int i = 0; i < vertices.count; ++i) {
        tPOINT& n = vertices.items[i].normal;
        NormalizeVector(n);
        numbers = numbers && !std::isnan(n.x) && !std::isnan(n.y) && !std::isnan(n.z);
    }
    if (numbers) return;
    // Where two NaNs met, which one came out depends on the order the
    // instructions took them in: CalculateNormals' own steps give its bits.
    // Every vertex counts as chosen: mark them for one pass, then restore.
    std::vector<DWORD> saved(vertices.count);
    for (int i = 0; i < vertices.count; ++i) {
        saved[i] = vertices.items[i].flags;
        vertices.items[i].flags |= EF_MARKED;
    }
    CalculateNormals(1, 0, 0);
    // Writing back the saved flags, rather than clearing EF_MARKED, keeps vertices marked that
    // were marked before.
    for (int i = 0; i < vertices.count; ++i) vertices.items[i].flags = saved[i];
}

void tObject::NormalizeNormals(int marked, int selected) {
    for (int i = 0; i < vertices.count; ++i)
        if (VertexChosen(vertices.items[i], marked, selected)) vertices.items[i].NormalizeNormal();
}

// Changes signs of the vertex normals only; the corner order of the faces is the business of
// Reorient.
void tObject::FlipNormals(int marked, int selected, int x, int y, int z) {
    for (int i = 0; i < vertices.count; ++i) {
        tNormalVertex& v = vertices.items[i];
        if (!VertexChosen(v, marked, selected)) continue;
        if (x) v.normal.x = -v.normal.x;
        if (y) v.normal.y = -v.normal.y;
        if (z) v.normal.z = -v.normal.z;
    }
}

void tObject::Reorient(int marked, int selected, int allFaces) {
    // The object itself has to be chosen first. allFaces lifts the test on single faces, not this
    // one.
    if (!((marked && Marked()) || (selected && Selected()))) return;
    for (int f = 0; f < faces.count; ++f) {
        tFace& face = faces.items[f];
        if (allFaces || (marked && face.Marked()) || (selected && face.Selected())) face.Reorient();
    }
    requireFlags |= RQ_REBUILD;
}

// Moves all vertices, chosen or not, and leaves the stored matrix alone.
void tObject::Transform(const tMATRIX& m) {
    for (int i = 0; i < vertices.count; ++i) {
        tNormalVertex& v = vertices.items[i];
        TransformPoint(v.position, v.position, m);
        float len = VectLen(v.normal);
        if (len >= MINFLOAT) {
            TransformVector(v.normal, v.normal, m);
            float now = VectLen(v.normal);
            // Undoes the scaling in m so the normal keeps its former length: a length of 1 doubled
            // to 2 is multiplied by 1 / 2.
            if (now >= MINFLOAT) v.normal = v.normal * (len / now);
        }
    }
}

void tObject::UnTransform() {
    tMATRIX inv;
    // A singular matrix has no inverse, so the vertices then stay where they are.
    if (MatrixInvert(inv, matrix)) Transform(inv);
}

// Stores the matrix without touching the vertices; Transform is what moves them.
void tObject::SetTransform(const tMATRIX& m) { matrix = m; }

void tObject::MoveOffset(const tPOINT* d, int marked, int selected) {
    if (!d) return;
    for (int i = 0; i < vertices.count; ++i)
        if (VertexChosen(vertices.items[i], marked, selected)) vertices.items[i].position += *d;
}

void tObject::Scale(float fx, float fy, float fz, int marked, int selected, const tPOINT* centre) {
    // Without a centre the object's own Axis is used, whereas Rotate falls back to the origin. The
    // copy also keeps the centre fixed if the pointer leads to a vertex that the loop moves.
    const tPOINT c = centre ? *centre : Axis;
    for (int i = 0; i < vertices.count; ++i)
        if (VertexChosen(vertices.items[i], marked, selected)) vertices.items[i].Scale(fx, fy, fz, 1, 1, &c);
}

void tObject::Mirror(int x, int y, int z, int marked, int selected, const tPOINT* centre) {
    if (!x && !y && !z) return;
    const tPOINT c = centre ? *centre : Axis;
    // With c.x = 2 and x switched on, a vertex at 5 goes to 2 + 3 * -1 = -1.
    const tPOINT f = {x ? -1.0f : 1.0f, y ? -1.0f : 1.0f, z ? -1.0f : 1.0f};
    for (int i = 0; i < vertices.count; ++i) {
        tNormalVertex& v = vertices.items[i];
        if (!VertexChosen(v, marked, selected)) continue;
        // A reflection keeps lengths: the normal's switched components just change sign.
        v.position = {c.x + (v.position.x - c.x) * f.x, c.y + (v.position.y - c.y) * f.y,
                      c.z + (v.position.z - c.z) * f.z};
        v.normal = {v.normal.x * f.x, v.normal.y * f.y, v.normal.z * f.z};
    }
}

namespace {

// The axis a rotation turns about: the given one, else the view's viewing direction.
bool RotationAxis(const qlmViewDescriptor* view, const tPOINT* axis, tPOINT& out) {
    // An explicit axis wins over the view. The result is false when neither is given or the axis
    // is too short to define a direction, and the callers then change nothing.
    if (axis)
        out = *axis;
    else if (view)
        out = ViewingDirection(view);
    else
        return false;
    return VectLen(out) >= MINFLOAT;
}

}  // namespace

void tObject::Rotate(const qlmViewDescriptor* view, float angle, int marked, int selected, const tPOINT* axis,
                     const tPOINT* centre) {
    tPOINT k;
    if (angle == 0.0f || !RotationAxis(view, axis, k)) return;
    // One matrix for every vertex (tNormalVertex::Rotate makes its own).
    tMATRIX r;
    SetRotationMatrix(r, k, angle);
    const tPOINT c = centre ? *centre : tPOINT{0, 0, 0};
    for (int i = 0; i < vertices.count; ++i) {
        tNormalVertex& v = vertices.items[i];
        if (!VertexChosen(v, marked, selected)) continue;
        // TransformVector turns about the origin, so the centre is subtracted first and added back
        // afterwards. The normal is a direction and needs no such shift.
        tPOINT p = v.position - c;
        TransformVector(p, p, r);
        v.position = p + c;
        TransformVector(v.normal, v.normal, r);
    }
}

// Turns normals while positions stay. The centre is ignored because a direction has no place.
void tObject::RotateNormal(const qlmViewDescriptor* view, float angle, int marked, int selected, const tPOINT* axis,
                           const tPOINT*) {
    tPOINT k;
    if (angle == 0.0f || !RotationAxis(view, axis, k)) return;
    tMATRIX r;
    SetRotationMatrix(r, k, angle);
    for (int i = 0; i < vertices.count; ++i) {
        tNormalVertex& v = vertices.items[i];
        if (VertexChosen(v, marked, selected)) TransformVector(v.normal, v.normal, r);
    }
}

// Here the arguments name the flags to set, not the vertices to treat: all vertices get them, and
// their other flags remain.
void tObject::MarkUpAllVertices(int marked, int selected) {
    DWORD bits = tSelector{marked, selected, 0, 0}.Bits();
    for (int i = 0; i < vertices.count; ++i) vertices.items[i].flags |= bits;
}

void tObject::UnMarkUpAllVertices(int marked, int selected) {
    DWORD bits = tSelector{marked, selected, 0, 0}.Bits();
    for (int i = 0; i < vertices.count; ++i) vertices.items[i].flags &= ~bits;
}

// Welds chosen vertices at exactly equal positions and returns how many went. The lowest index of
// a group survives with its own normal and other data. If vertices 0 and 3 coincide, target[3] is
// 0, so face (3,1,2) becomes (0,1,2), while (0,1,3) becomes (0,1,0) and is dropped.
int tObject::UniteVertices(int marked, int selected) {
    const int n = vertices.count;
    std::unordered_map<PosKey, int, PosHash> first;
    std::vector<int> target(n);
    std::vector<char> keep(n, 1);
    int removed = 0;
    for (int i = 0; i < n; ++i) {
        target[i] = i;
        const tNormalVertex& v = vertices.items[i];
        if (!VertexChosen(v, marked, selected)) continue;
        PosKey k{v.position.x, v.position.y, v.position.z};
        auto [it, inserted] = first.emplace(k, i);
        if (!inserted) {
            target[i] = it->second;
            keep[i] = 0;
            ++removed;
        }
    }
    if (!removed) return 0;
    // Has to happen before CompactVertices, which would otherwise delete the faces that still
    // point at a removed vertex.
    for (int f = 0; f < faces.count; ++f)
        for (int c = 0; c < 3; ++c) {
            int& vi = faces.items[f].vertexIndex[c];
            if (vi >= 0 && vi < n) vi = target[vi];
        }
    // Faces that collapsed to a line or a point go.
    int kept = 0;
    for (int f = 0; f < faces.count; ++f) {
        const tFace& face = faces.items[f];
        int a = face.vertexIndex[0], b = face.vertexIndex[1], c = face.vertexIndex[2];
        if (a != b && b != c && a != c) faces.items[kept++] = face;
    }
    for (int f = kept; f < faces.count; ++f) faces.items[f] = tFace();
    faces.count = kept;
    CompactVertices(*this, keep);
    requireFlags |= RQ_REBUILD;
    return removed;
}

// Faces using the vertex go with it, and higher indexes drop by one, so indexes held by the caller
// may no longer match.
void tObject::DeleteVertex(int i) {
    if (!vertices.Valid(i)) return;
    std::vector<char> keep(vertices.count, 1);
    keep[i] = 0;
    CompactVertices(*this, keep);
    requireFlags |= RQ_REBUILD;
}

int tObject::DeleteChosenVertices(int marked, int selected) {
    std::vector<char> keep(vertices.count, 1);
    int n = 0;
    for (int i = 0; i < vertices.count; ++i)
        if (VertexChosen(vertices.items[i], marked, selected)) {
            keep[i] = 0;
            ++n;
        }
    if (n) {
        CompactVertices(*this, keep);
        requireFlags |= RQ_REBUILD;
    }
    return n;
}

// The used table serves directly as the keep list. The number of removed vertices is returned, and
// the mesh is left alone when it is 0.
int tObject::DeleteUnusedVertices() {
    std::vector<char> used(vertices.count, 0);
    for (int f = 0; f < faces.count; ++f)
        for (int c = 0; c < 3; ++c) {
            int vi = faces.items[f].vertexIndex[c];
            if (vi >= 0 && vi < vertices.count) used[vi] = 1;
        }
    int unused = 0;
    for (char u : used) unused += u ? 0 : 1;
    if (unused) {
        CompactVertices(*this, used);
        requireFlags |= RQ_REBUILD;
    }
    return unused;
}

// Must run while the visual that built the blocks is still set, since that visual supplies the
// release procedure. The pointers are cleared after the call because the procedure receives the
// object and may need them.
void tObject::ReleaseBlocks() {
    if (renderBlocks || renderBlockCount) {
        if (tBlockProc release = VisualReleaseBlocks(visual)) release(this);
        renderBlocks = nullptr;
        renderBlockCount = 0;
    }
    if (wireBlocks || wireBlockCount) {
        if (tBlockProc release = VisualReleaseWire(visual)) release(this);
        wireBlocks = nullptr;
        wireBlockCount = 0;
    }
}

// Carries out the pending block work together with extra, and returns the flags it acted on.
tRequire tObject::DoWhatRequire(tRequire extra) {
    const tRequire f = requireFlags | extra;
    // Cleared before the procedures run, so a request raised by one of them survives for the next
    // call.
    requireFlags = RQ_NONE;
    auto run = [this](tBlockProc p) {
        if (p) p(this);
    };
    if (HasAny(f, RQ_REBUILD)) {
        // The old blocks go first; creating new ones over them would lose the pointers. A rebuild
        // covers the smaller requests, hence the early return.
        ReleaseBlocks();
        run(VisualCreateBlocks(visual));
        run(VisualCreateWire(visual));
        return f;
    }
    // An update needs blocks to work on, so they are created if there are none yet.
    if (HasAny(f, RQ_UPDATE)) run(renderBlocks ? VisualUpdateBlocks(visual) : VisualCreateBlocks(visual));
    // RQ_REFRESH alone reaches just the wire blocks, while RQ_UPDATE treats both kinds.
    if (HasAny(f, RQ_UPDATE | RQ_REFRESH)) run(wireBlocks ? VisualUpdateWire(visual) : VisualCreateWire(visual));
    return f;
}

// An object with presetId 0 can be edited freely; one with a preset needs AF_PRESET_EDITABLE.
int tObject::AllowGenericEdit() const { return visual.presetId == 0 || HasFlag(AF_PRESET_EDITABLE); }

int tObject::AllowLowLevelEdit() const { return AllowGenericEdit(); }
