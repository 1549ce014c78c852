#include "liberty/scene_import.h"

#include <bit>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>
#include <utility>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "dravel/table_room.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/material_lookup.h"
#include "liberty/frames.h"
#include "sdk/requests.h"

namespace liberty {
namespace {

using namespace rwstream;

constexpr DWORD kMaterialFlags = 3;
constexpr float kPower = 80.0f;
constexpr uint8_t kOpaqueAlpha = 0xFC;
constexpr float kDummyScale = 0.05f;

// Names taken in the scene and by this import.
class NameBook {
public:
    explicit NameBook(const tObjectSet& objects) {
        for (int i = 0; i < objects.count; ++i) taken_.insert(objects.objects[i].name);
    }
    // The name itself when free, else its stem before trailing digits and
    // the smallest number from 1 that is free; the result is taken.
    std::string Take(std::string name) {
        if (name.size() > OBJECT_NAME_SIZE - 1) name.resize(OBJECT_NAME_SIZE - 1);
        if (taken_.count(name)) {
            std::string stem = name;
            while (!stem.empty() && stem.back() >= '0' && stem.back() <= '9') stem.pop_back();
            if (stem.size() > OBJECT_NAME_SIZE - 12) stem.resize(OBJECT_NAME_SIZE - 12);
            for (long n = 1;; ++n) {
                name = stem + std::to_string(n);
                if (!taken_.count(name)) break;
            }
        }
        taken_.insert(name);
        return name;
    }

private:
    std::unordered_set<std::string> taken_;
};

// A texture file name from the file, as one path component; "" for none.
std::string TextureFile(const std::string& name, const char* extension) {
    if (name.empty()) return {};
    auto component = MakePathComponent(name + extension);
    return component ? *component : std::string();
}

// The engine material of a file material, with the entry's kind bits.
unsigned MaterialEntry(const Material& m, CDirect3D& engine) {
    uint8_t c[4] = {m.colour[0], m.colour[1], m.colour[2], m.colour[3]};
    std::string suffix;
    if (c[0] == 0x3C && c[1] == 0xFF && c[2] == 0x00) {
        suffix = "[prim]";
        c[0] = c[1] = c[2] = 0xFF;
    } else if (c[0] == 0xFF && c[1] == 0x00 && c[2] == 0xAF) {
        suffix = "[sec]";
        c[1] = c[2] = 0;
    }
    const std::string primary = m.texture ? TextureFile(m.texture->name, ".tga") : std::string();
    std::string name;
    if (!primary.empty()) {
        name = "Textured: " + primary + " " + suffix;
    } else {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%06X", unsigned(m.colour[0] | m.colour[1] << 8 | m.colour[2] << 16));
        name = std::string("Matte: 0x") + hex + " " + suffix;
    }
    int index = filterkit::FindMaterialByName(engine, name.c_str());
    if (index < 0) {
        std::string reflection = m.reflection ? TextureFile(m.reflection->name, ".tga") : std::string();
        if (reflection.empty()) reflection = "chrome.bmp";
        const bool masked = m.texture && !m.texture->mask.empty();
        const DWORD alphaKind = masked || c[3] < kOpaqueAlpha ? 1 : 0;
        index = engine.CreateMaterial({.r = c[0] / 255.0f,
                                       .g = c[1] / 255.0f,
                                       .b = c[2] / 255.0f,
                                       .alpha = c[3] / 255.0f,
                                       .specular = 1.0f,
                                       .power = kPower,
                                       .primary = primary.empty() ? nullptr : primary.c_str(),
                                       .reflection = reflection.c_str(),
                                       .name = name.c_str(),
                                       .flags = kMaterialFlags,
                                       .alphaKind = alphaKind,
                                       .alphaFunc = D3DCMP_NEVER});
    }
    unsigned entry = unsigned(index) & ENTRY_INDEX_MASK;
    if (m.specular == 0.0f) entry |= ENTRY_SPECULAR_ZERO;
    if (m.specular == 1.0f) entry |= ENTRY_SPECULAR_ONE;
    return entry;
}

void GiveEntry(tFace& face, unsigned entry) {
    face.materialIndex = int(entry & ENTRY_INDEX_MASK);
    if (entry & ENTRY_SPECULAR_ZERO) face.renderFlags |= FACE_KIND_1;
    if (entry & ENTRY_SPECULAR_ONE) face.renderFlags |= FACE_KIND_2;
}

// Faces of the material split: the first face with those corners that the
// split has not reached yet, else the first with them.  The corners (sorted
// for strips) make one key; the faces are listed by their key's first corner
// (a run of them for each corner value, in face order), each beside its key,
// so that a look-up reads the few faces of one corner, and the split, which
// goes over the faces about in order, reads the list about in order too.
class FaceFinder {
public:
    FaceFinder(const Geometry& g, bool sorted) : sorted_(sorted) {
        const size_t n = g.triangles.size();
        std::vector<uint64_t> keys(n);
        uint32_t top = 0;
        for (size_t i = 0; i < n; ++i) {
            const Triangle& t = g.triangles[i];
            keys[i] = Key(t.a, t.b, t.c);
            top = std::max(top, First(keys[i]));
        }
        begin_.assign(n ? size_t(top) + 2 : 1, 0);
        for (uint64_t key : keys) ++begin_[size_t(First(key)) + 1];
        for (size_t k = 1; k < begin_.size(); ++k) begin_[k] += begin_[k - 1];
        std::vector<uint32_t> at(begin_.begin(), begin_.end() - 1);
        faces_.resize(n);
        keys_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const uint32_t place = at[First(keys[i])]++;
            faces_[place] = uint32_t(i);
            keys_[place] = keys[i];
        }
    }
    long Find(uint32_t a, uint32_t b, uint32_t c, std::vector<bool>& reached) const {
        if ((a | b | c) > 0xFFFF) return -1;  // no face has such a corner
        const uint64_t key = Key(a, b, c);
        const size_t first = First(key);
        if (first + 1 >= begin_.size()) return -1;
        long found = -1;
        for (uint32_t k = begin_[first]; k < begin_[first + 1]; ++k) {
            if (keys_[k] != key) continue;
            if (!reached[faces_[k]]) return long(faces_[k]);
            if (found < 0) found = long(faces_[k]);
        }
        return found;
    }

private:
    uint64_t Key(uint32_t a, uint32_t b, uint32_t c) const {
        if (sorted_) {
            if (a > b) std::swap(a, b);
            if (b > c) std::swap(b, c);
            if (a > b) std::swap(a, b);
        }
        return uint64_t(a) | uint64_t(b) << 16 | uint64_t(c) << 32;
    }
    static uint32_t First(uint64_t key) { return uint32_t(key & 0xFFFF); }

    bool sorted_;
    std::vector<uint32_t> begin_;  // the faces of first corner v at [begin_[v], begin_[v + 1])
    std::vector<uint32_t> faces_;  // in face order within a corner's run
    std::vector<uint64_t> keys_;   // each listed face's key
};

// What the split gives one face: the material of the last entry given it
// (-1: none) and every entry's kind flags, as GiveEntry leaves them.
struct GivenEntry {
    int material = -1;
    DWORD flags = 0;
};

void Give(GivenEntry& given, unsigned entry) {
    tFace face;
    face.materialIndex = given.material;
    face.renderFlags = given.flags;
    GiveEntry(face, entry);
    given.material = face.materialIndex;
    given.flags = face.renderFlags;
}

// The entries the material split gives each face, worked out before the
// faces are made, so that each face is written once.
std::vector<GivenEntry> SplitEntries(const Geometry& g, const std::vector<unsigned>& entries) {
    std::vector<GivenEntry> given(g.triangles.size());
    std::vector<bool> reached(g.triangles.size(), false);
    const bool lists = g.splitType == 0;
    FaceFinder finder(g, !lists);
    auto give = [&](long f, uint32_t mesh) {
        if (f < 0) return;
        Give(given[size_t(f)], entries[mesh]);
        reached[size_t(f)] = true;
    };
    for (const SplitMesh& mesh : g.split) {
        const std::vector<uint32_t>& x = mesh.indices;
        if (lists) {
            // Indices list corners 1, 0, 2 of each face.
            for (size_t i = 0; i + 2 < x.size(); i += 3)
                give(finder.Find(x[i + 1], x[i], x[i + 2], reached), mesh.material);
        } else {
            for (size_t i = 0; i + 2 < x.size(); ++i) {
                if (x[i] == x[i + 1] || x[i + 1] == x[i + 2] || x[i] == x[i + 2]) continue;
                give(finder.Find(x[i], x[i + 1], x[i + 2], reached), mesh.material);
            }
        }
    }
    // Faces the split leaves out keep their triangle's own material.
    for (size_t f = 0; f < g.triangles.size(); ++f)
        if (!reached[f] && g.triangles[f].material < entries.size()) Give(given[f], entries[g.triangles[f].material]);
    return given;
}

// The geometry in the file's axes, named "noname".
std::unique_ptr<tObject> BuildGeometryObject(const Geometry& g, const std::vector<unsigned>& entries) {
    const int n = int(g.positions.size()), f = int(g.triangles.size());
    // Each element is written once, whole: a default one with what the file gives.
    auto object = std::make_unique<tObject>(NONAME);
    InitForOverwrite(object->vertices, n);
    InitForOverwrite(object->faces, f);
    const bool normals = g.normals.size() == g.positions.size();
    for (int i = 0; i < n; ++i) {
        const Vec3& p = g.positions[size_t(i)];
        const Vec3 nrm = normals ? g.normals[size_t(i)] : Vec3{};
        (new (&object->vertices.items[i]) tNormalVertex)
            ->MakeVertex(tPOINT{p.x, p.y, p.z}, tPOINT{nrm.x, nrm.y, nrm.z});
    }
    const bool uvs = g.uvs.size() == 2 * g.positions.size();
    const std::vector<GivenEntry> given = SplitEntries(g, entries);
    for (int i = 0; i < f; ++i) {
        const Triangle& t = g.triangles[size_t(i)];
        tFace& face = *new (&object->faces.items[i]) tFace;
        face.MakeFace(t.a, t.b, t.c);
        if (uvs)
            for (int c = 0; c < 3; ++c) {
                const size_t v = size_t(face.vertexIndex[c]);
                face.u[c] = g.uvs[2 * v];
                face.v[c] = 1.0f - g.uvs[2 * v + 1];
            }
        if (t.material != 0) face.Select();
        const GivenEntry& entry = given[size_t(i)];
        if (entry.material >= 0) face.materialIndex = entry.material;
        face.renderFlags |= entry.flags;
    }
    if (!normals) {
        object->vertices.MarkAll();
        object->CalculateNormals(1, 0, 0);
        object->vertices.UnMarkAll();
    }
    return object;
}

// Vertices to the scene by the frame's world matrix W = frame chain x S; the
// local matrix becomes W axis-swapped.
void PlaceObject(tObject& object, const tMATRIX& world) {
    object.Transform(world);
    object.matrix = AxisSwapped(world);
}

tMATRIX SceneMatrix(const Clump& clump, size_t frame) {
    tMATRIX w;
    MatrixMultiply(w, WorldFrameMatrix(clump.frames, frame), AxisMatrix());
    return w;
}

// The name a frame gives its object; "" when the frame keeps no name.
std::string FrameName(const Frame& f) {
    if (f.nameKind == NameKind::Empty) return NONAME;
    return f.nameKind == NameKind::Named ? f.name : std::string();
}

std::unique_ptr<tObject> BuildDummy(const std::string& name, const tMATRIX& w) {
    const float sx = kDummyScale * VectLen(GetMatrixXVector(w));
    const float sy = kDummyScale * VectLen(GetMatrixYVector(w));
    const float sz = kDummyScale * VectLen(GetMatrixZVector(w));
    auto object = std::make_unique<tObject>(name.c_str(), 6, 8);
    const tPOINT at[6] = {{0, sy, 0}, {0, 0, sz}, {sx, 0, 0}, {0, 0, -sz}, {-sx, 0, 0}, {0, -sy, 0}};
    const tPOINT dir[6] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}};
    for (int i = 0; i < 6; ++i) object->vertices.items[i].MakeVertex(at[i], dir[i]);
    const int faces[8][3] = {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 1, 4}, {5, 1, 2}, {5, 2, 3}, {5, 3, 4}, {5, 4, 1}};
    for (int i = 0; i < 8; ++i) object->faces.items[i].MakeFace(faces[i][0], faces[i][1], faces[i][2]);
    object->Hide();
    object->SetFlag(AF_MISC1);
    PlaceObject(*object, w);
    return object;
}

uintptr_t Word(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// One import of a clump: the objects made, in the order they join the set,
// and the name each frame ends up with.
class ClumpImport {
public:
    ClumpImport(const Clump& clump, const tObjectSet& objects)
        : clump_(clump), names_(objects), frameNames_(clump.frames.size()), used_(clump.frames.size(), false) {}

    void Build(CDirect3D& engine) {
        for (const Geometry& g : clump_.geometries) {
            // A geometry without triangles is no object: it is left out.
            if (g.triangles.empty()) {
                raw_.push_back(nullptr);
                faceless_.push_back(true);
                continue;
            }
            faceless_.push_back(false);
            std::vector<unsigned> entries;
            for (const Material& m : g.materials) entries.push_back(MaterialEntry(m, engine));
            raw_.push_back(BuildGeometryObject(g, entries));
        }
        placed_.resize(raw_.size());
        PlaceAtomics();
        PlaceLeftOverGeometries();
        MakeDummies();
    }

    void HandOver(tObjectSet& objects) {
        for (auto* list : {&placed_, &extra_, &dummies_})
            for (auto& object : *list)
                if (object) HandOverObject(&objects, std::move(object));
    }

    // The geometries left out for having no triangles, named by their frames.
    std::vector<std::string> LeftOut() const {
        std::vector<std::string> notes;
        std::vector<bool> told(faceless_.size(), false);
        for (const Atomic& a : clump_.atomics)
            if (faceless_[a.geometry] && !told[a.geometry]) {
                told[a.geometry] = true;
                const std::string frame = FrameName(clump_.frames[a.frame]);
                notes.push_back("the geometry of frame \"" + (frame.empty() ? std::string(NONAME) : frame) +
                                "\" has no triangles and was left out");
            }
        for (size_t g = 0; g < faceless_.size(); ++g)
            if (faceless_[g] && !told[g])
                notes.push_back("geometry " + std::to_string(g) + " has no triangles and was left out");
        return notes;
    }

    void PostLinks(tObjectSet& objects, tSystemRequest request) const {
        auto parentName = [&](size_t f) {
            const int32_t p = clump_.frames[f].parent;
            return p < 0 ? nullptr : frameNames_[size_t(p)].c_str();
        };
        for (size_t f = 0; f < clump_.frames.size(); ++f)
            request(SR_HIER_SET_PARENT, Word(&objects), 0, Word(frameNames_[f].c_str()), Word(parentName(f)));
        for (const auto& [name, frame] : extraLinks_)
            request(SR_HIER_SET_PARENT, Word(&objects), 0, Word(name.c_str()), Word(parentName(frame)));
    }

private:
    // Each atomic's object from the geometry it names, placed by its frame.
    void PlaceAtomics() {
        std::vector<int> uses(raw_.size(), 0);
        for (const Atomic& a : clump_.atomics) ++uses[a.geometry];
        for (const Atomic& a : clump_.atomics) {
            if (faceless_[a.geometry]) continue;  // its frame stays a bare frame
            // A geometry that several atomics name is copied for each of them.
            std::unique_ptr<tObject> object(uses[a.geometry] > 1 ? raw_[a.geometry]->GetCopy() : nullptr);
            if (!object) object = std::move(raw_[a.geometry]);
            PlaceObject(*object, SceneMatrix(clump_, a.frame));
            const std::string frameName = FrameName(clump_.frames[a.frame]);
            if (frameName == NONAME) object->SetFlag(AF_MISC2);
            const std::string name = names_.Take(frameName.empty() ? NONAME : frameName);
            object->SetName(name.c_str());
            if (name.find("_vlo") != std::string::npos || name.find("_dam") != std::string::npos) object->Hide();
            if (!used_[a.frame]) {
                used_[a.frame] = true;
                frameNames_[a.frame] = name;
            } else {
                extraLinks_.emplace_back(name, a.frame);
            }
            if (!placed_[a.geometry])
                placed_[a.geometry] = std::move(object);
            else
                extra_.push_back(std::move(object));
        }
        for (size_t g = 0; g < raw_.size(); ++g)
            if (uses[g] > 0) raw_[g].reset();
    }

    // A geometry no atomic names stands in the scene's axes at the origin.
    void PlaceLeftOverGeometries() {
        for (size_t g = 0; g < raw_.size(); ++g) {
            if (!raw_[g]) continue;
            placed_[g] = std::move(raw_[g]);
            PlaceObject(*placed_[g], AxisMatrix());
            placed_[g]->SetName(names_.Take(NONAME).c_str());
        }
    }

    void MakeDummies() {
        for (size_t f = 0; f < clump_.frames.size(); ++f) {
            if (used_[f]) continue;
            const std::string frameName = FrameName(clump_.frames[f]);
            frameNames_[f] = names_.Take(frameName.empty() ? NONAME : frameName);
            dummies_.push_back(BuildDummy(frameNames_[f], SceneMatrix(clump_, f)));
        }
    }

    const Clump& clump_;
    NameBook names_;
    std::vector<std::string> frameNames_;
    std::vector<bool> used_;      // frames with an atomic
    std::vector<bool> faceless_;  // geometries without triangles, left out
    std::vector<std::unique_ptr<tObject>> raw_, placed_, extra_, dummies_;
    std::vector<std::pair<std::string, size_t>> extraLinks_;  // copies' names and their frames
};

}  // namespace

std::vector<std::string> AddImportedClump(const Clump& clump, tObjectSet& objects, CDirect3D& engine,
                                          tSystemRequest request) {
    ClumpImport import(clump, objects);
    import.Build(engine);
    import.HandOver(objects);
    if (request) import.PostLinks(objects, request);
    return import.LeftOut();
}

std::vector<std::string> AddCollisionModels(const std::vector<colfile::Model>& models, tObjectSet& objects) {
    std::vector<std::string> leftOut;
    for (const colfile::Model& m : models) {
        if (m.vertices.empty()) continue;
        if (m.faces.empty()) {
            leftOut.push_back("the collision model \"" + m.name + "\" has no faces and was left out");
            continue;
        }
        auto object = std::make_unique<tObject>(m.name.c_str(), int(m.vertices.size()), int(m.faces.size()));
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            const colfile::Vec3& v = m.vertices[i];
            object->vertices.items[i].MakeVertex(tPOINT{-v.x, v.z, v.y}, tPOINT{0, 0, 0});
        }
        for (size_t i = 0; i < m.faces.size(); ++i) {
            const colfile::Face& f = m.faces[i];
            tFace& face = object->faces.items[i];
            face.MakeFace(int(f.a), int(f.b), int(f.c));
            face.SetMiscFlag(0, f.surface);
        }
        object->vertices.MarkAll();
        object->CalculateNormals(1, 0, 0);
        object->vertices.UnMarkAll();
        HandOverObject(&objects, std::move(object));
    }
    return leftOut;
}

}  // namespace liberty
