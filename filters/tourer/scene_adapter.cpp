/*
 * Converts between .xo records and scene objects in both directions. AddObject creates the
 * materials first, then fills the vertices and faces, and derives the damage overlay from a copy
 * of the finished object. BuildObject goes the other way, numbering textures as faces first use
 * them and checking each face before reading its corners. BuildOverlay collects the positions and
 * UVs for the side files. Both directions share the point conversions and flag constants below, so
 * a change to one side needs its counterpart on the other.
 */
#include "tourer/scene_adapter.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/table_room.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"

namespace tourer {
namespace {

constexpr DWORD FACE_SIDE_FLAG = 0x20;  // tFace.renderFlags
constexpr DWORD FACE_FLAG_10 = 0x10;
constexpr const char* kReflection = "chrome.bmp";

// Negating x is its own inverse, so ToFile does the same. Corner order is not changed to make up
// for the mirroring. A scene x of 0 becomes -0 in the file, which differs from 0 in its bytes.
tPOINT ToScene(const xobj::Point& p) { return {-p[0], p[1], p[2]}; }
xobj::Point ToFile(const tPOINT& p) { return {-p.x, p.y, p.z}; }

int TextureMaterial(CDirect3D& engine, const std::string& texture) {
    return engine.CreateMaterial({.specular = 1,
                                  .power = 80,
                                  .primary = texture.c_str(),
                                  .reflection = kReflection,
                                  .name = texture.c_str(),
                                  .flags = 3,
                                  .alphaKind = 1,
                                  .alphaFunc = D3DCMP_NEVER});
}

int ColourMaterial(CDirect3D& engine, uint32_t argb) {
    // The longest name is 9 characters of prefix, 8 hex digits and the terminator, 18 bytes in
    // all. Six digits are a minimum: 0x007F3FFF gives "Matte: 0x7F3FFF", while 0xFF7F3FFF shows
    // all eight.
    char name[32];
    std::snprintf(name, sizeof name, "Matte: 0x%.6X", argb);
    // Bytes over 255 and rounded back on export, so that a colour survives
    // any number of imports and exports.
    auto part = [argb](int shift) { return float((argb >> shift) & 0xFF) / 255.0f; };
    return engine.CreateMaterial({.r = part(16),
                                  .g = part(8),
                                  .b = part(0),
                                  .alpha = part(24),
                                  .specular = 1,
                                  .power = 80,
                                  .reflection = kReflection,
                                  .name = name,
                                  .flags = 3,
                                  .alphaKind = 1,
                                  .alphaFunc = D3DCMP_NEVER});
}

// Clamps to 0..255 and rounds to the nearest. 127/255 comes back as 127 even if the product lands
// just below it, where plain truncation would give 126.
uint32_t Byte(float v) {
    const float scaled = 255.0f * v;
    return scaled <= 0 ? 0u : scaled >= 255.0f ? 255u : uint32_t(std::lround(scaled));
}

// The unit cross product of the edges from a. For (0, 0, 0), (2, 0, 0), (2, 0, 4) the edges are
// (2, 0, 0) and (2, 0, 4), the product is (0, -8, 0) and the result (0, -1, 0). Swapping two
// corners flips the sign.
tPOINT FaceNormal(const tPOINT& a, const tPOINT& b, const tPOINT& c) {
    const tPOINT u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    tPOINT n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    NormalizeVector(n);
    return n;
}

}  // namespace

// Indexes are used here as they come, so the file's vertex, normal and texture numbers must lie
// inside their tables. An overlay must hold a position for each vertex and a UV set for each face.
void AddObject(const xobj::Object& file, const std::string& name, const xobj::Overlay* overlay,
               const std::string& overlayName, tObjectSet& objects, CDirect3D& engine) {
    std::vector<int> textures;
    for (const std::string& t : file.textures) textures.push_back(TextureMaterial(engine, t));
    // Each untextured face's material, colours in order of first use; a run
    // of faces of one colour finds its material once.
    std::map<uint32_t, int> colours;
    std::vector<int> colourOf(file.faces.size(), 0);
    uint32_t lastColour = 0;
    // -1 says that no colour has been looked up yet. lastColour alone could not say so, since 0 is
    // a possible colour.
    int lastMaterial = -1;
    for (size_t k = 0; k < file.faces.size(); ++k) {
        const xobj::Face& f = file.faces[k];
        if (f.texture != 0) continue;
        // The first corner's colour stands for the whole face. Colours A, A, B, A create two
        // materials: the second face reuses the last one, and the fourth finds A in the map.
        if (lastMaterial < 0 || f.colour[0] != lastColour) {
            auto [it, added] = colours.try_emplace(f.colour[0], 0);
            if (added) it->second = ColourMaterial(engine, f.colour[0]);
            lastColour = f.colour[0];
            lastMaterial = it->second;
        }
        colourOf[k] = lastMaterial;
    }

    // Each vertex and face is written once, whole, into room not filled first.
    auto object = std::make_unique<tObject>(name.c_str());
    // The items hold no constructed objects until the loops below place them. All vertices must be
    // constructed before the face loop, which adds normals to them.
    InitForOverwrite(object->vertices, int(file.positions.size()));
    InitForOverwrite(object->faces, int(file.faces.size()));
    for (size_t i = 0; i < file.positions.size(); ++i)
        (new (&object->vertices.items[i]) tNormalVertex)->position = ToScene(file.positions[i]);
    for (size_t k = 0; k < file.faces.size(); ++k) {
        const xobj::Face& f = file.faces[k];
        tFace& face = *new (&object->faces.items[k]) tFace;
        for (int c = 0; c < 3; ++c) {
            face.vertexIndex[c] = int(f.vertex[size_t(c)]);
            face.u[c] = f.uv[size_t(2 * c)];
            face.v[c] = 1.0f - f.uv[size_t(2 * c + 1)];
            tNormalVertex& v = object->vertices.items[f.vertex[size_t(c)]];
            const tPOINT n = ToScene(file.normals[f.normalIndex[size_t(c)]]);
            // The file gives each corner its own normal, but a scene vertex has one, so the
            // corners' normals are summed here and scaled to unit length after the loop. Two faces
            // with (0, 1, 0) at a shared vertex give (0, 2, 0), then (0, 1, 0).
            v.normal = {v.normal.x + n.x, v.normal.y + n.y, v.normal.z + n.z};
        }
        // Texture numbers start at 1, and 0 means untextured, hence the - 1.
        face.materialIndex = f.texture ? textures[f.texture - 1] : colourOf[k];
        // The file marks the absence of 0x20, so that bit is inverted here, while 0x10 is carried
        // over directly.
        face.renderFlags =
            (f.flags & xobj::kNoRenderFlag20 ? 0 : FACE_SIDE_FLAG) | (f.flags & xobj::kRenderFlag10 ? FACE_FLAG_10 : 0);
    }
    for (int i = 0; i < object->vertices.count; ++i) object->vertices.items[i].NormalizeNormal();

    if (overlay) {
        const int material =
            engine.CreateMaterial({.specular = 1,
                                   .power = 80,
                                   .primary = "../common/map_demo.tga",
                                   .name = "[damages overlay]",
                                   .flags = 3,
                                   .ops = {D3DTOP_MODULATE, D3DTOP_DISABLE, D3DTOP_DISABLE, D3DTOP_DISABLE},
                                   .srcBlend = D3DBLEND_ONE,
                                   .destBlend = D3DBLEND_ZERO,
                                   .alphaFunc = D3DCMP_NEVER});
        // Copied only now that the object is complete, so the overlay shares its corner indexes,
        // render flags and normals. Positions, UVs and material are replaced below.
        auto damaged = std::make_unique<tObject>(*object);
        damaged->SetName((overlayName + "[D]").c_str());
        for (int i = 0; i < damaged->vertices.count; ++i)
            damaged->vertices.items[i].position = ToScene(overlay->positions[size_t(i)]);
        for (int k = 0; k < damaged->faces.count; ++k) {
            tFace& face = damaged->faces.items[k];
            face.materialIndex = material;
            for (int c = 0; c < 3; ++c) {
                // Overlay UVs are taken as stored, without the 1 - v of the model's faces.
                // BuildOverlay writes them back the same way.
                face.u[c] = overlay->uvs[size_t(k)][size_t(2 * c)];
                face.v[c] = overlay->uvs[size_t(k)][size_t(2 * c + 1)];
            }
        }
        damaged->Hide();
        HandOverObject(&objects, std::move(damaged));
    }
    HandOverObject(&objects, std::move(object));
}

bool BuildObject(const tObject& object, const CDirect3D& engine, xobj::Object& file, std::string& error) {
    file = {};
    if (!filterkit::AllFinite(object)) {
        error = filterkit::NotFiniteReason(object);
        return false;
    }
    std::map<int, uint32_t> numbers;  // material -> texture number
    file.faces.reserve(size_t(object.faces.count));
    // What a face of the material before takes from it: a run of faces of
    // one material looks it up once.
    int lastMaterial = 0;
    // Null until the first lookup, so the first face is looked up even when its material index
    // equals the initial 0.
    const tMaterialRecord* m = nullptr;
    uint32_t texture = 0, argb = 0;
    for (int k = 0; k < object.faces.count; ++k) {
        const tFace& face = object.faces.items[k];
        if (!m || face.materialIndex != lastMaterial) {
            lastMaterial = face.materialIndex;
            m = engine.materials.Get(face.materialIndex);
            if (m) {
                // Reset for each new material, or an untextured one would keep the number of the
                // textured one before it.
                texture = 0;
                const char* name = EngineTextureName(engine, m->textureIndex[0]);
                if (name && *name) {
                    // The first texture gets 1, leaving 0 for untextured faces. Textured materials
                    // 5, 7, 5 get the numbers 1, 2, 1. The key is the material, so two materials
                    // with the same texture name get an entry each.
                    auto [it, added] = numbers.try_emplace(face.materialIndex, uint32_t(file.textures.size() + 1));
                    if (added) file.textures.push_back(name);
                    texture = it->second;
                } else {
                    const D3DCOLORVALUE& d = m->material.diffuse;
                    // Diffuse alpha counts only for alpha kind 1, which ColourMaterial sets, so an
                    // imported alpha is written back. Other kinds are written as opaque.
                    const uint32_t alpha = m->alpha.kind == 1 ? Byte(d.a) : 255u;
                    argb = alpha << 24 | Byte(d.r) << 16 | Byte(d.g) << 8 | Byte(d.b);
                }
            }
        }
        // This check must come before FaceNormal, which indexes the vertices with the face's
        // corners.
        if (!m || !filterkit::CornersInside(object, face)) {
            error = "a face uses a vertex or material outside the scene";
            return false;
        }
        xobj::Face f;
        const tPOINT n = FaceNormal(object.vertices.items[face.vertexIndex[0]].position,
                                    object.vertices.items[face.vertexIndex[1]].position,
                                    object.vertices.items[face.vertexIndex[2]].position);
        // The face normal is worked out from the corner positions and does not depend on the
        // vertex normals.
        f.normal = ToFile(n);
        for (int c = 0; c < 3; ++c) {
            // One index serves both tables, because the loop at the end writes positions and
            // normals in the same vertex order.
            f.vertex[size_t(c)] = f.normalIndex[size_t(c)] = uint32_t(face.vertexIndex[c]);
            f.uv[size_t(2 * c)] = face.u[c];
            f.uv[size_t(2 * c + 1)] = 1.0f - face.v[c];
        }
        if (face.renderFlags & FACE_FLAG_10) f.flags |= xobj::kRenderFlag10;
        if (!(face.renderFlags & FACE_SIDE_FLAG)) f.flags |= xobj::kNoRenderFlag20;
        if (texture) {
            f.texture = texture;
            f.flags |= xobj::kTextured;
        } else {
            f.colour = {argb, argb, argb};
        }
        file.faces.push_back(f);
    }
    file.positions.reserve(size_t(object.vertices.count));
    file.normals.reserve(size_t(object.vertices.count));
    for (int i = 0; i < object.vertices.count; ++i) {
        file.positions.push_back(ToFile(object.vertices.items[i].position));
        file.normals.push_back(ToFile(object.vertices.items[i].normal));
    }
    return true;
}

xobj::Overlay BuildOverlay(const tObject& object, const tObjectSet& objects) {
    const std::string name = xobj::OverlayName(object.name) + "[D]";
    const int index = objects.FindObject(name.c_str());
    const tObject* source = &object;
    if (index >= 0) {
        const tObject& found = objects.objects[index];
        // The replacement must match in both counts, because the side files are read back against
        // the counts of the model.
        if (found.vertices.count == object.vertices.count && found.faces.count == object.faces.count) source = &found;
    }
    xobj::Overlay overlay;
    overlay.positions.reserve(size_t(source->vertices.count));
    overlay.uvs.reserve(size_t(source->faces.count));
    for (int i = 0; i < source->vertices.count; ++i)
        overlay.positions.push_back(ToFile(source->vertices.items[i].position));
    for (int k = 0; k < source->faces.count; ++k) {
        const tFace& f = source->faces.items[k];
        overlay.uvs.push_back({f.u[0], f.v[0], f.u[1], f.v[1], f.u[2], f.v[2]});
    }
    return overlay;
}

}  // namespace tourer
