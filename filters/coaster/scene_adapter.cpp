#include "coaster/scene_adapter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "dravel/math.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/table_room.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/hierarchy.h"
#include "filtercommon/marker.h"
#include "filtercommon/material_lookup.h"
#include "filtercommon/read_result.h"
#include "sdk/requests.h"

namespace coaster {

using namespace ridefile;

namespace {

// The format's own limit on positions, texture coordinates and triangles.
constexpr int kMaxEntries = 32767;
constexpr const char* kMatteMaterial = "Matte Material";
constexpr float kMarkerRadius = 0.05f;

tMATRIX ToMatrix(const Matrix& m) {
    tMATRIX out;
    std::memcpy(&out, m.data(), sizeof out);
    return out;
}
Matrix FromMatrix(const tMATRIX& m) {
    Matrix out;
    std::memcpy(out.data(), &m, sizeof m);
    return out;
}
static_assert(sizeof(tMATRIX) == sizeof(Matrix));

// ---- reading ----

int FindOrCreateMaterial(const MaterialBlock& m, CDirect3D& engine) {
    const char* first = m.textures.empty() ? nullptr : m.textures[0].c_str();
    const char* second = m.textures.size() > 1 ? m.textures[1].c_str() : nullptr;
    const char* name = first ? first : kMatteMaterial;
    const int found = filterkit::FindMaterialByName(engine, name);
    if (found >= 0) return found;
    // Block layout: diffuse r, g, b, a at 0-3, power at 16.
    return engine.CreateMaterial({.r = m.block[0],
                                  .g = m.block[1],
                                  .b = m.block[2],
                                  .alpha = m.block[3],
                                  .power = m.block[16],
                                  .primary = first,
                                  .reflection = "chrome.bmp",
                                  .fourth = second,
                                  .name = name,
                                  .flags = 3,
                                  .alphaFunc = D3DCMP_NEVER});
}

std::unique_ptr<tObject> MakeGeometryObject(const ModelObject& source, CDirect3D& engine) {
    const Geometry& g = source.geometry;
    int faces = 0;
    for (const MaterialItem& item : g.items) faces += int(item.vertexTriangles.size());
    const std::string name = source.name ? *source.name : "Untitled";
    // Each element is written once, whole: a default one with what the file gives.
    auto object = std::make_unique<tObject>(name.c_str());
    InitForOverwrite(object->vertices, int(g.positions.size()));
    InitForOverwrite(object->faces, faces);
    for (size_t i = 0; i < g.positions.size(); ++i) {
        const Vec3& p = g.positions[i];
        (new (&object->vertices.items[i]) tNormalVertex)->MakeVertex({p.x, p.y, p.z}, {0, 0, 0});
    }
    int f = 0;
    for (const MaterialItem& item : g.items) {
        const int material = FindOrCreateMaterial(item.material, engine);
        for (size_t t = 0; t < item.vertexTriangles.size(); ++t) {
            tFace& face = *new (&object->faces.items[f++]) tFace;
            // The file's corners 0, 1, 2 are the face's 0, 2, 1: the face is
            // turned the other way round.
            static constexpr int kFaceCorner[3] = {0, 2, 1};
            for (int c = 0; c < 3; ++c) {
                const uint16_t vertex = item.vertexTriangles[t].index[size_t(c)];
                const Vec2& uv = g.texCoords[item.textureTriangles[t].index[size_t(c)]];
                const Vec3& n = g.normals[item.normalTriangles[t].index[size_t(c)]];
                const int k = kFaceCorner[c];
                face.vertexIndex[k] = vertex;
                face.u[k] = uv.u;
                face.v[k] = 1.0f - uv.w;
                object->vertices.items[vertex].normal += tPOINT{n.x, n.y, n.z};
            }
            face.materialIndex = material;
        }
    }
    for (int i = 0; i < object->vertices.count; ++i) object->vertices.items[i].NormalizeNormal();
    return object;
}

std::unique_ptr<tObject> MakeObject(const ModelObject& source, CDirect3D& engine) {
    if (!source.dummy) return MakeGeometryObject(source, engine);
    const std::string name = source.name ? *source.name : "#ROOT#";
    std::unique_ptr<tObject> marker = MakeMarkerObject(0, 0, 0, kMarkerRadius, name.c_str(), 0, 0);
    marker->SetFlag(AF_MISC1);
    return marker;
}

struct Placer {
    tObjectSet& objects;
    const std::vector<int>& setIndex;  // per model object
    const LinkParent& link;

    tObject* ObjectOf(const ModelNode& node) const {
        return node.object >= 0 ? objects.GetObject(setIndex[size_t(node.object)]) : nullptr;
    }

    void Place(const ModelNode& node, const tMATRIX& parentWorld) {
        tMATRIX world;
        MatrixMultiply(world, parentWorld, ToMatrix(node.matrix));
        tObject* object = ObjectOf(node);
        if (!object) {
            if (node.top && node.children.size() == 1) Place(node.children[0], world);
            return;
        }
        object->Transform(world);
        object->SetTransform(world);
        for (const ModelNode& child : node.children) {
            Place(child, world);
            // The names as the set holds them.
            if (const tObject* c = ObjectOf(child); c && link) link(c->name, ObjectOf(node)->name);
        }
    }
};

// ---- writing ----

// Positions and normals of the object in its own space (its matrix undone);
// a matrix without inverse leaves them as they are.
void ObjectSpaceVertices(const tObject& object, std::vector<Vec3>& positions, std::vector<Vec3>& normals) {
    tMATRIX inverse;
    const bool invert = MatrixInvert(inverse, object.matrix) != 0;
    positions.resize(size_t(object.vertices.count));
    normals.resize(size_t(object.vertices.count));
    for (int i = 0; i < object.vertices.count; ++i) {
        tPOINT p = object.vertices.items[i].position;
        tPOINT n = object.vertices.items[i].normal;
        if (invert) {
            TransformPoint(p, p, inverse);
            const float length = VectLen(n);
            if (length >= MINFLOAT) {
                TransformVector(n, n, inverse);
                const float now = VectLen(n);
                if (now >= MINFLOAT) n = n * (length / now);
            }
        }
        positions[size_t(i)] = {p.x, p.y, p.z};
        normals[size_t(i)] = {n.x, n.y, n.z};
    }
}

MaterialBlock EngineMaterialBlock(const CDirect3D& engine, int index) {
    MaterialBlock m;
    const tMaterialRecord* record = engine.materials.Get(index);
    static_assert(sizeof(record->material) == sizeof(m.block));
    std::memcpy(m.block.data(), &record->material, sizeof m.block);
    for (int slot : {TS_PRIMARY, TS_FOURTH}) {
        const char* name = EngineTextureName(engine, record->textureIndex[slot]);
        if (name) m.textures.emplace_back(name);
    }
    return m;
}

// Drawn for a face when the engine has no material at all.
MaterialBlock PlainMaterialBlock() {
    MaterialBlock m;
    for (size_t i = 0; i < 8; ++i) m.block[i] = 1.0f;  // diffuse and ambient white
    return m;
}

// The material a face is drawn with: its own, or the first one when its
// index is not in the engine's list.
int DrawnMaterial(const tFace& face, const CDirect3D& engine) {
    return engine.materials.IsValid(face.materialIndex) ? face.materialIndex : 0;
}

bool CheckFits(const tObject& object, std::string& error) {
    const std::string name = object.name;
    if (object.vertices.count > kMaxEntries || int64_t(object.faces.count) * 3 > kMaxEntries) {
        error = "the object \"" + name + "\" has more than " + std::to_string(kMaxEntries) + " vertices or more than " +
                std::to_string(kMaxEntries / 3) + " faces";
        return false;
    }
    if (filterkit::FirstFaceOutside(object) >= 0) {
        error = "a face of the object \"" + name + "\" names a vertex it does not have";
        return false;
    }
    return true;
}

bool AppendFragment(const tObject& object, const CDirect3D& engine, Node& node, std::string& error) {
    if (!CheckFits(object, error)) return false;
    if (!filterkit::AllFinite(object)) return filterkit::Fail(error, filterkit::NotFiniteReason(object));
    node.steps.push_back(FragmentStep{});
    PositionsStep positions;
    NormalsStep normals;
    ObjectSpaceVertices(object, positions.positions, normals.normals);
    node.steps.push_back(std::move(positions));
    node.steps.push_back(std::move(normals));
    TexCoordsStep coords;
    coords.coords.reserve(size_t(object.faces.count) * 3);
    for (int f = 0; f < object.faces.count; ++f)
        for (int c = 0; c < 3; ++c)
            coords.coords.push_back({object.faces.items[f].u[c], 1.0f - object.faces.items[f].v[c]});
    node.steps.push_back(std::move(coords));
    // Every face is written with the material it is drawn with, material by
    // material, each material's faces in face order: they are listed in one
    // pass over the faces (a counting sort by material).
    const int materials = std::max(engine.materials.count(), 1);
    std::vector<int> drawn(size_t(object.faces.count));
    std::vector<int> start(size_t(materials) + 1, 0);
    for (int f = 0; f < object.faces.count; ++f) {
        drawn[size_t(f)] = DrawnMaterial(object.faces.items[f], engine);
        ++start[size_t(drawn[size_t(f)]) + 1];
    }
    for (int k = 0; k < materials; ++k) start[size_t(k) + 1] += start[size_t(k)];
    std::vector<int> order(size_t(object.faces.count));
    {
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int f = 0; f < object.faces.count; ++f) order[size_t(fill[size_t(drawn[size_t(f)])]++)] = f;
    }
    for (int k = 0; k < materials; ++k) {
        const int first = start[size_t(k)], end = start[size_t(k) + 1];
        if (first == end) continue;
        VertexTrianglesStep vertex;
        TextureTrianglesStep texture;
        vertex.triangles.reserve(size_t(end - first));
        texture.triangles.reserve(size_t(end - first));
        for (int i = first; i < end; ++i) {
            const int f = order[size_t(i)];
            const tFace& face = object.faces.items[f];
            vertex.triangles.push_back(
                {{uint16_t(face.vertexIndex[0]), uint16_t(face.vertexIndex[2]), uint16_t(face.vertexIndex[1])}});
            texture.triangles.push_back({{uint16_t(3 * f), uint16_t(3 * f + 2), uint16_t(3 * f + 1)}});
        }
        node.steps.push_back(
            MaterialStep{engine.materials.IsValid(k) ? EngineMaterialBlock(engine, k) : PlainMaterialBlock()});
        NormalTrianglesStep normal{vertex.triangles};
        node.steps.push_back(std::move(vertex));
        node.steps.push_back(std::move(normal));
        node.steps.push_back(std::move(texture));
    }
    return true;
}

// The matrix the file keeps for the object: the export root's own; another
// object's relative to its parent, such that the parent's matrix followed by
// it gives the object's matrix back; the identity without a parent.
tMATRIX RelativeMatrix(const tObject& object, bool exportRoot, const ExportSettings& settings) {
    if (exportRoot) return object.matrix;
    tMATRIX relative;
    SetIdentityMatrix(relative);
    const int parent = FindParentObjectIndex(settings.objects, object.name, settings.request);
    if (parent < 0) return relative;
    tMATRIX inverse;
    MatrixInvert(inverse, settings.objects->objects[parent].matrix);
    MatrixMultiply(relative, inverse, object.matrix);
    return relative;
}

// The names the link store lists as children of `name`, in store order.
// Without a server the request answers 0 and leaves the name NULL: no children.
std::vector<std::string> ChildNames(const char* name, const ExportSettings& settings) {
    std::vector<std::string> names;
    if (!settings.request || !settings.objects) return names;
    // A found name replaces (and frees) the previous one; at the end the
    // server stores NULL and the last name is still ours to free.
    char* previous = nullptr;
    for (size_t guard = 0; guard < (1u << 20); ++guard) {
        char* before = previous;
        settings.request(SR_HIER_NEXT_CHILD, reinterpret_cast<uintptr_t>(settings.objects), 0,
                         reinterpret_cast<uintptr_t>(&previous), reinterpret_cast<uintptr_t>(name));
        if (!previous) previous = before;
        if (previous == before) break;
        names.emplace_back(previous);
    }
    std::free(previous);
    return names;
}

}  // namespace

void AddRideModel(const Model& model, tObjectSet& objects, CDirect3D& engine, const LinkParent& link) {
    std::vector<int> setIndex;
    setIndex.reserve(model.objects.size());
    for (const ModelObject& source : model.objects)
        setIndex.push_back(HandOverObject(&objects, MakeObject(source, engine)));
    Placer placer{objects, setIndex, link};
    tMATRIX identity;
    SetIdentityMatrix(identity);
    placer.Place(model.top, identity);
}

bool AppendRideNode(const tObject& object, bool exportRoot, const CDirect3D& engine, const ExportSettings& settings,
                    Node& node, Written& written, std::string& error) {
    written.objects.insert(&object);
    std::vector<const tObject*> children;
    if (!settings.meshOnly)
        for (const std::string& childName : ChildNames(object.name, settings)) {
            const int index = settings.objects->FindObject(childName.c_str());
            if (index < 0) continue;
            const tObject& child = settings.objects->objects[index];
            if (written.objects.count(&child)) continue;  // a loop in the links, or written already
            written.objects.insert(&child);
            children.push_back(&child);
        }
    // A fragment without triangles reads back as a dummy of its own: an
    // object without faces is written as a dummy only to keep its children
    // under it, and otherwise left out.
    const bool fragment = !object.HasFlag(AF_MISC1) && object.faces.count > 0;
    if (!object.HasFlag(AF_MISC1) && !fragment) {
        (children.empty() ? written.leftOut : written.asDummies).push_back(object.name);
        if (children.empty()) return true;
    }
    if (!settings.meshOnly) {
        node.steps.push_back(NameStep{object.name});
        node.steps.push_back(MatrixStep{FromMatrix(RelativeMatrix(object, exportRoot, settings))});
    }
    if (fragment && !AppendFragment(object, engine, node, error)) return false;
    for (const tObject* child : children) {
        Node childNode;
        if (!AppendRideNode(*child, false, engine, settings, childNode, written, error)) return false;
        if (childNode.steps.empty()) continue;
        node.children.push_back(std::move(childNode));
        node.steps.push_back(ChildStep{node.children.size() - 1});
    }
    return true;
}

bool BuildRideFile(const std::vector<const tObject*>& roots, const CDirect3D& engine, const ExportSettings& settings,
                   File& file, Written& written, std::string& error) {
    file = File{};
    file.kind = settings.meshOnly ? KIND_MESH_ONLY : KIND_HIERARCHY;
    file.hierarchyContainer = !settings.meshOnly;
    for (const tObject* root : roots) {
        if (settings.meshOnly) {
            if (!AppendRideNode(*root, true, engine, settings, file.top, written, error)) return false;
            continue;
        }
        if (written.objects.count(root)) continue;
        Node node;
        if (!AppendRideNode(*root, true, engine, settings, node, written, error)) return false;
        if (node.steps.empty()) continue;
        file.top.children.push_back(std::move(node));
        file.top.steps.push_back(ChildStep{file.top.children.size() - 1});
    }
    if (file.top.steps.empty()) return filterkit::Fail(error, "there is nothing to export: no chosen object has faces");
    return true;
}

}  // namespace coaster
