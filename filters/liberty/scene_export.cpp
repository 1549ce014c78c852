/*
 * Builds the clump that the stream writer takes from a scene's objects. Parents are looked up and
 * the objects put in breadth-first order, parents before children; objects without faces and
 * without kept descendants are then dropped. One pass over that order makes the frames and their
 * world matrices, and a second makes geometries and atomics, a frame's index being its place in
 * the order. Within a geometry, corners are moved into the frame's space, welded into vertices
 * with 16-bit numbers and grouped by engine material and face kind, each group with a file
 * material of its own.
 */
#include "liberty/scene_export.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/hierarchy.h"
#include "filtercommon/weldlist.h"
#include "liberty/frames.h"
#include "liberty/rwstream_writer.h"

namespace liberty {
namespace {

using namespace rwstream;

constexpr unsigned kKindFlags[3] = {0, 0x20, 0x40};
constexpr float kMaskAlpha = 0.95f;
constexpr const char* kChrome = "chrome.bmp";

bool HasKind(const tFace& face, int kind) {
    if (kind == 0) return (face.renderFlags & (kKindFlags[1] | kKindFlags[2])) == 0;
    // A face with both flags is of kinds 1 and 2 at once and ends up in two groups.
    return (face.renderFlags & kKindFlags[kind]) != 0;
}

uint8_t ColourByte(float f) {
    // Written as a negation so that NaN also gives 0; the limits keep the conversion in range,
    // which truncates (0.5 gives 127).
    if (!(f > 0)) return 0;
    if (f >= 1) return 255;
    return uint8_t(f * 255.0f);
}

// A texture file name as the stream writes it: without its last four
// characters (the extension).
std::string StreamTextureName(const char* file) {
    if (!file) return {};
    std::string name(GetFileNamePart(file));
    if (name.size() > 4) name.resize(name.size() - 4);
    return name;
}

// The object's corner transformed as tObject::Transform does (normals keep
// their length).
void TransformCorner(const tNormalVertex& v, const tMATRIX& m, tPOINT& p, tPOINT& n) {
    TransformPoint(p, v.position, m);
    n = v.normal;
    const float len = VectLen(n);
    // A scaling matrix would change the normal's length, so it is scaled back by old over new;
    // near-zero lengths skip this to avoid dividing by zero.
    if (len >= MINFLOAT) {
        TransformVector(n, n, m);
        const float now = VectLen(n);
        if (now >= MINFLOAT) n = n * (len / now);
    }
}

Material FileMaterial(const CDirect3D& engine, int index, int kind) {
    Material m;
    const tMaterials& list = engine.materials;
    if (index < 0 || index >= list.count()) {
        m.specular = kind == 2 ? 1.0f : 0.0f;
        return m;
    }
    const tMaterialRecord& r = list.records[size_t(index)];
    const D3DCOLORVALUE& a = r.material.ambient;
    uint8_t c[4] = {ColourByte(a.r), ColourByte(a.g), ColourByte(a.b), ColourByte(a.a)};
    const std::string name = r.name;
    // A tag in the name replaces red, green and blue but not alpha; "[prim]" wins where both
    // occur.
    if (name.find("[prim]") != std::string::npos) {
        c[0] = 0x3C, c[1] = 0xFF, c[2] = 0x00;
    } else if (name.find("[sec]") != std::string::npos) {
        c[0] = 0xFF, c[1] = 0x00, c[2] = 0xAF;
    }
    std::copy(c, c + 4, m.colour);
    const int primary = r.textureIndex[TS_PRIMARY], reflection = r.textureIndex[TS_REFLECTION];
    const bool blended = r.alpha.kind == 1;
    if (primary != NO_TEXTURE) {
        Texture t;
        t.name = StreamTextureName(EngineTextureName(engine, primary));
        t.mask = MaskName(t.name, blended, a.a);
        m.texture = t;
    }
    m.specular = kind == 1 ? 0.0f : kind == 2 ? 1.0f : (reflection != NO_TEXTURE ? 0.4f : 0.0f);
    const char* reflectionFile = reflection != NO_TEXTURE ? EngineTextureName(engine, reflection) : nullptr;
    // The chrome texture is not written as a reflection, though it has already raised a kind 0
    // material's specular to 0.4.
    if (reflectionFile && !EqualsNoCase(GetFileNamePart(reflectionFile), kChrome) && kind != 1) {
        Texture t;
        t.name = StreamTextureName(reflectionFile);
        t.mask = MaskName(t.name, blended, a.a);
        m.reflection = t;
        m.reflectionCoefficient = kind == 2 ? 1.0f : 0.82f;
    }
    return m;
}

bool BuildGeometry(const tObject& object, const CDirect3D& engine, const tMATRIX& world, Geometry& g,
                   std::string& error) {
    tMATRIX toFile;
    // The scene's vertices are taken into the frame's space by the inverse, so that frame and
    // vertices together give back their place.
    MatrixInvert(toFile, world);
    const int f = object.faces.count;
    // Each vertex turned into the frame's space once, for all its corners.
    std::vector<tPOINT> turned(2 * size_t(std::max(object.vertices.count, 0)));
    for (int k = 0; k < object.vertices.count; ++k)
        TransformCorner(object.vertices.items[k], toFile, turned[2 * size_t(k)], turned[2 * size_t(k) + 1]);
    CVertexWeldList weld;
    weld.Reserve(object.vertices.count);  // as many as the object's, where each has one UV
    CVertexUvCache cache;
    cache.Reset(object.vertices.count);
    g.triangles.resize(size_t(f));
    for (int i = 0; i < f; ++i) {
        const tFace& face = object.faces.items[i];
        // Must come before the corner numbers are used as indices into `turned`.
        if (!filterkit::CornersInside(object, face)) {
            error = "face " + std::to_string(i) + " of object " + object.name + " uses a vertex it does not have";
            return false;
        }
        int index[3];
        for (int c = 0; c < 3; ++c) {
            const int at = face.vertexIndex[c];
            const tPOINT& p = turned[2 * size_t(at)];
            const tPOINT& n = turned[2 * size_t(at) + 1];
            // The file's V runs the other way: 0.25 becomes 0.75.
            const float v = 1.0f - face.v[c];
            // Corners share a vertex only when position, normal and UV agree, so one object vertex
            // with two UVs becomes two in the file.
            index[c] = cache.Weld(weld, at, p.x, p.y, p.z, n.x, n.y, n.z, face.u[c], v);
        }
        // Tested after each face and before the numbers are narrowed to 16 bits, so the largest
        // stored is 65534.
        if (size_t(weld.Count()) > MAX_VERTICES) {
            error = "object " + std::string(object.name) + " has more than " + std::to_string(MAX_VERTICES) +
                    " vertices as the format counts them";
            return false;
        }
        // The triangle's own material stays 0; the grouping in g.split carries it.
        g.triangles[size_t(i)] = Triangle{uint16_t(index[0]), uint16_t(index[1]), 0, uint16_t(index[2])};
    }
    g.positions.reserve(size_t(weld.Count()));
    g.normals.reserve(size_t(weld.Count()));
    g.uvs.reserve(2 * size_t(weld.Count()));
    for (int k = 0; k < weld.Count(); ++k) {
        const float* x = weld.Key(k).value;
        g.positions.push_back(Vec3{x[0], x[1], x[2]});
        g.normals.push_back(Vec3{x[3], x[4], x[5]});
        g.uvs.push_back(x[6]);
        g.uvs.push_back(x[7]);
    }
    // The bounding sphere of the object's vertices in the frame's space.
    tPOINT lo{0, 0, 0}, hi{0, 0, 0};
    for (int i = 0; i < object.vertices.count; ++i) {
        const tPOINT& p = turned[2 * size_t(i)];
        if (i == 0) lo = hi = p;
        lo = tPOINT{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = tPOINT{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const tPOINT centre = (lo + hi) * 0.5f;
    g.sphere[0] = centre.x, g.sphere[1] = centre.y, g.sphere[2] = centre.z;
    // Half the box's diagonal: corners (0, 0, 0) and (2, 4, 4) give centre (1, 2, 2) and radius 3.
    g.sphere[3] = Dist3D(lo, hi) * 0.5f;

    // One file material per (engine material, kind) in use, in that order.
    std::vector<int> materials;
    for (int i = 0; i < f; ++i) {
        const int material = object.faces.items[i].materialIndex;
        // A run of faces of one material is counted once.
        if (materials.empty() || materials.back() != material) materials.push_back(material);
    }
    // Runs can repeat, so sorting and removing duplicates is still needed; the lower_bound below
    // also relies on the order.
    std::sort(materials.begin(), materials.end());
    materials.erase(std::unique(materials.begin(), materials.end()), materials.end());
    // Each (material, kind)'s triangles in face order, from one pass over the faces.
    std::vector<SplitMesh> meshes(3 * materials.size());
    for (int i = 0; i < f; ++i) {
        const tFace& face = object.faces.items[i];
        const size_t at =
            size_t(std::lower_bound(materials.begin(), materials.end(), face.materialIndex) - materials.begin());
        const Triangle& t = g.triangles[size_t(i)];
        for (int kind = 0; kind < 3; ++kind) {
            if (!HasKind(face, kind)) continue;
            // Three slots a material: the third material's kind 1 is slot 3 * 2 + 1 = 7.
            std::vector<uint32_t>& indices = meshes[3 * at + size_t(kind)].indices;
            // The file's triangle record names its second corner first, so b, a, c here has the
            // same winding.
            indices.insert(indices.end(), {t.b, t.a, t.c});
        }
    }
    for (size_t at = 0; at < materials.size(); ++at)
        for (int kind = 0; kind < 3; ++kind) {
            SplitMesh& mesh = meshes[3 * at + size_t(kind)];
            // Skipping unused pairs before numbering keeps the material numbers free of gaps and
            // in step with g.split.
            if (mesh.indices.empty()) continue;
            mesh.material = uint32_t(g.materials.size());
            g.materials.push_back(FileMaterial(engine, materials[at], kind));
            g.split.push_back(std::move(mesh));
        }
    return true;
}

// The name a frame carries: the object's name cut at its last '['.
std::string FrameNameOf(const tObject& object) {
    std::string name = object.name;
    const size_t bracket = name.rfind('[');
    // "door[2][x]" becomes "door[2]".
    if (bracket != std::string::npos) name.resize(bracket);
    return name;
}

// An AF_MISC1 object is not counted as faceless: it keeps its frame and gets no geometry.
bool IsFaceless(const tObject& object) { return !object.HasFlag(AF_MISC1) && object.faces.count == 0; }

// The frame order without the objects without faces that have no frame
// below them to keep (a geometry without triangles reads back as a dummy
// of its own); `faceless` names those left out and those kept.
FrameOrder KeptFrames(const FrameOrder& all, const tObjectSet& objects, Faceless& faceless) {
    const size_t n = all.objects.size();
    std::vector<int> keptChildren(n, 0);
    std::vector<bool> keep(n, true);
    // A parent comes before its children in the order: from the end, each
    // frame's children are decided before it.
    for (size_t i = n; i-- > 0;) {
        // With plain objects A above B above C, faces on C alone keep all three; without them all
        // are left out.
        keep[i] = !IsFaceless(objects.objects[all.objects[i]]) || keptChildren[i] > 0;
        if (keep[i] && all.parents[i] >= 0) ++keptChildren[size_t(all.parents[i])];
    }
    FrameOrder kept;
    std::vector<int> position(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const tObject& o = objects.objects[all.objects[i]];
        if (IsFaceless(o)) (keep[i] ? faceless.asDummies : faceless.leftOut).push_back(o.name);
        if (!keep[i]) continue;
        position[i] = int(kept.objects.size());
        kept.objects.push_back(all.objects[i]);
        // A kept child has made its parent kept, and the parent comes earlier, so its new position
        // is already set.
        kept.parents.push_back(all.parents[i] < 0 ? -1 : position[size_t(all.parents[i])]);
    }
    return kept;
}

}  // namespace

std::string MaskName(const std::string& texture, bool blended, float alpha) {
    // These names get a fixed mask whatever the blending and alpha; otherwise "glass" blended at
    // 0.5 gives "glassa", and at 0.95 or above no mask.
    if (texture == "whitea128") return "crackedglass128a";
    if (texture == "white64" || texture == "black64") return "scratcha64";
    if (blended && alpha < kMaskAlpha && !texture.empty()) return texture + "a";
    return {};
}

FrameOrder MakeFrameOrder(const tObjectSet& objects, tSystemRequest request) {
    const int n = objects.count;
    std::vector<int> parent(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int p = FindParentObjectIndex(&objects, objects.objects[i].name, request);
        // An object found as its own parent becomes a root.
        parent[size_t(i)] = p == i ? -1 : p;
    }
    std::vector<std::vector<int>> children(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (parent[size_t(i)] >= 0) children[size_t(parent[size_t(i)])].push_back(i);
    FrameOrder order;
    std::vector<bool> placed(static_cast<size_t>(n), false);
    auto place = [&](int object, int parentPosition) {
        placed[size_t(object)] = true;
        order.objects.push_back(object);
        order.parents.push_back(parentPosition);
    };
    for (int i = 0; i < n; ++i)
        if (parent[size_t(i)] < 0) place(i, -1);
    // Breadth first; an object a loop keeps out of reach starts again as a root.
    for (size_t k = 0;;) {
        for (; k < order.objects.size(); ++k)
            for (int child : children[size_t(order.objects[k])])
                if (!placed[size_t(child)]) place(child, int(k));
        const auto left = std::find(placed.begin(), placed.end(), false);
        if (left == placed.end()) break;
        place(int(left - placed.begin()), -1);
    }
    return order;
}

bool BuildExportClump(const tObjectSet& objects, const CDirect3D& engine, tSystemRequest request, Mode mode,
                      Clump& clump, Faceless& faceless, std::string& error) {
    // The clump starts empty, but a later failure leaves what was built by then in it.
    clump = Clump{};
    clump.mode = mode;
    // A clump without a frame is no model the import reads.
    if (objects.count == 0) {
        error = "the scene holds no object to write.";
        return false;
    }
    const FrameOrder order = KeptFrames(MakeFrameOrder(objects, request), objects, faceless);
    if (order.objects.empty()) {
        error = "there is nothing to export: no object has faces.";
        return false;
    }
    const tMATRIX s = AxisMatrix();
    std::vector<tMATRIX> world(order.objects.size());
    for (size_t i = 0; i < order.objects.size(); ++i) {
        const tObject& o = objects.objects[order.objects[i]];
        Frame frame;
        frame.parent = order.parents[i];
        tMATRIX local;
        SetIdentityMatrix(local);
        if (frame.parent >= 0) {
            // The object's matrix in the file's axes, relative to its parent's frame.
            tMATRIX parentInverse;
            // The parent's world matrix is ready because parents come first in the order.
            MatrixInvert(parentInverse, world[size_t(frame.parent)]);
            MatrixMultiply(local, AxisSwapped(o.matrix), s);
            MatrixMultiply(local, local, parentInverse);
            MatrixMultiply(world[i], local, world[size_t(frame.parent)]);
        } else {
            // A root's frame is the identity and its object's matrix is not read; its placement
            // stays in the vertices.
            world[i] = local;
        }
        SetFrameMatrix(frame, local);
        if (!o.HasFlag(AF_MISC2)) {
            frame.nameKind = NameKind::Named;
            frame.name = FrameNameOf(o);
        }
        clump.frames.push_back(std::move(frame));
    }
    for (size_t i = 0; i < order.objects.size(); ++i) {
        const tObject& o = objects.objects[order.objects[i]];
        if (o.HasFlag(AF_MISC1) || IsFaceless(o)) continue;
        if (!filterkit::AllFinite(o)) {
            error = filterkit::NotFiniteReason(o) + ".";
            return false;
        }
        tMATRIX w;
        MatrixMultiply(w, world[i], s);
        Geometry g;
        if (!BuildGeometry(o, engine, w, g, error)) return false;
        // The geometry's index is the table's size before it is added, so this must precede the
        // push_back below.
        clump.atomics.push_back(Atomic{uint32_t(i), uint32_t(clump.geometries.size())});
        clump.geometries.push_back(std::move(g));
    }
    return true;
}

}  // namespace liberty
