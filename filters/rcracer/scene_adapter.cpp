/*
 * Converts meshes read from .prm files into scene objects and plans the files that scene objects
 * are written to. On import AddPrmPart builds one object per mesh that has polygons, splitting
 * quads into triangles and finding or creating a material for each face. On export PlanExport
 * groups objects by base name, and PlanGroup sorts a group by level, takes names and offset from
 * its first member and encodes each member into the same file. The two directions mirror each
 * other in scale, axis signs, flags and offsets, so a change to one needs the matching change in
 * the other. Nothing is written to disk here; the result is an ExportPlan held in memory.
 */
#include "rcracer/scene_adapter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"

namespace rcracer {
namespace {

constexpr float kToModel = 0.03003003f;  // one file unit in model units
constexpr float kToFile = 33.3f;
// Offsets have a factor of their own, apart from the 33.3 of the vertices. Import divides by it
// and export multiplies by it, so an offset survives the round trip.
constexpr float kOffsetFactor = 33.0f;         // the side file's offsets
// Three corners of 255 give 765 / 768 = 0.996, and PackColour's floor(256 * v) brings that back to
// 255.
constexpr float kColourScale = 0.0013020834f;  // 1 / 768: mean of three bytes over 256
constexpr DWORD kTwoSided = 2, kRender20 = 0x20, kRender80 = 0x80;
constexpr const char* kLetters = "abcdefghijklmnopqrstuvwxyz";

// ---- import ----

struct FaceColour {
    float c[4];  // red, green, blue, alpha
};

// Averages the three corners of one triangle, since a face here gets a single material colour.
// Reds of 10, 20 and 30 sum to 60 and give 60 / 768 = 0.078125, which exports as 20.
FaceColour MeanColour(const prm::Polygon& p, int a, int b, int c) {
    FaceColour colour{};
    // Bit positions in 0xAARRGGBB, in the order of FaceColour::c.
    static constexpr int kShift[4] = {16, 8, 0, 24};
    for (int ch = 0; ch < 4; ++ch) {
        const uint32_t sum = ((p.colour[a] >> kShift[ch]) & 0xFF) + ((p.colour[b] >> kShift[ch]) & 0xFF) +
                             ((p.colour[c] >> kShift[ch]) & 0xFF);
        colour.c[ch] = float(sum) * kColourScale;
    }
    return colour;
}

// Reuses the first material that has neither a primary nor a reflection texture and exactly this
// ambient colour. Exact float comparison is enough for colours from MeanColour, because equal byte
// sums give equal floats.
int ColourMaterial(CDirect3D& engine, const FaceColour& colour) {
    const std::vector<tMaterialRecord>& records = engine.materials.records;
    for (size_t i = 0; i < records.size(); ++i) {
        const tMaterialRecord& m = records[i];
        const D3DCOLORVALUE& a = m.material.ambient;
        if (m.textureIndex[TS_PRIMARY] < 0 && m.textureIndex[TS_REFLECTION] < 0 && a.r == colour.c[0] &&
            a.g == colour.c[1] && a.b == colour.c[2] && a.a == colour.c[3])
            return int(i);
    }
    return engine.CreateMaterial({.r = colour.c[0],
                                  .g = colour.c[1],
                                  .b = colour.c[2],
                                  .alpha = colour.c[3],
                                  .name = "RGBA",
                                  .flags = 0,
                                  .ops = {D3DTOP_DISABLE, D3DTOP_DISABLE, D3DTOP_DISABLE, D3DTOP_DISABLE},
                                  .alphaKind = 1,
                                  .alphaRef = 0,
                                  .alphaFunc = 0});
}

int PageMaterial(CDirect3D& engine, int page, bool lightmap, const std::string& base, bool suffixes,
                 PageMaterialMap& pages) {
    // A reference into the map, so the assignment below also records the material for later faces
    // and files.
    int& plain = pages.index[size_t(2 * page)];
    // Both materials of a page are created together, so the plain entry alone tells whether the
    // pair exists. With suffixes, base "car" and page 2 give "carc.BMP".
    if (plain < 0) {
        std::string texture = base;
        if (suffixes) texture += kLetters[page];
        texture += ".BMP";
        plain = engine.CreateMaterial({.primary = texture.c_str(),
                                       .reflection = "chrome.bmp",
                                       .name = ("Textured: " + texture).c_str(),
                                       .flags = 0,
                                       .alphaKind = 3,
                                       .alphaRef = 0,
                                       .alphaFunc = 0,
                                       .colorKeyHigh = 0x080808});
        pages.index[size_t(2 * page + 1)] = engine.CreateMaterial({.primary = texture.c_str(),
                                                                   .reflection = "chrome.bmp",
                                                                   .name = ("Textured lightmap: " + texture).c_str(),
                                                                   .flags = 0,
                                                                   .srcBlend = D3DBLEND_ONE,
                                                                   .destBlend = D3DBLEND_ONE,
                                                                   .alphaKind = 1,
                                                                   .alphaRef = 0,
                                                                   .alphaFunc = 0,
                                                                   .colorKeyHigh = 0x080808});
    }
    return lightmap ? pages.index[size_t(2 * page + 1)] : plain;
}

// Fills one triangle from polygon corners a, b and c. The same three indices pick the vertices,
// the texture coordinates and the colours that are averaged, so the two halves of a quad may get
// different colour materials.
void BuildPrmFace(tFace& face, const prm::Polygon& p, int a, int b, int c, PageMaterialMap& pages, CDirect3D& engine,
                  const std::string& base, bool suffixes) {
    const int corners[3] = {a, b, c};
    face.MakeFace(p.corner[a], p.corner[b], p.corner[c]);
    for (int i = 0; i < 3; ++i) {
        face.u[i] = p.u[corners[i]];
        face.v[i] = p.v[corners[i]];
    }
    face.renderFlags = 0;
    // FacePolygon maps these three flags back; the pairs must stay the same in both places.
    if (p.type & prm::POLY_TWO_SIDED) face.renderFlags |= kTwoSided;
    if (p.type & prm::POLY_BIT400) face.renderFlags |= kRender20;
    if (p.type & prm::POLY_BIT4) face.renderFlags |= kRender80;
    // Without suffixes there is a single texture, so each polygon uses page 0. That includes one
    // marked UNTEXTURED_PAGE, which gets a colour material only when suffixes are on.
    const uint16_t page = suffixes ? p.page : 0;
    face.materialIndex = page == prm::UNTEXTURED_PAGE
                             ? ColourMaterial(engine, MeanColour(p, a, b, c))
                             : PageMaterial(engine, page, p.type & prm::POLY_LIGHTMAP, base, suffixes, pages);
}

std::string TextureBase(const PrmPart& part) {
    const std::string& name = part.texture.empty() ? part.fileName : part.texture;
    // Cuts four characters whatever they are: "body.prm" becomes "body", and a name of four
    // characters or fewer becomes empty.
    return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}

std::unique_ptr<tObject> MeshObject(const PrmPart& part, size_t index, bool suffixes, PageMaterialMap& pages,
                                    CDirect3D& engine) {
    const prm::Mesh& mesh = part.meshes[index];
    // The object is constructed with its final face count, so this sum must agree with the fill
    // loop below: one quad and two triangles make 4 faces.
    int faceCount = 0;
    for (const prm::Polygon& p : mesh.polygons) faceCount += (p.type & prm::POLY_QUAD) ? 2 : 1;
    const std::string name = part.fileName + std::to_string(index);
    auto object = std::make_unique<tObject>(name.c_str(), int(mesh.vertices.size()), faceCount);
    const float* o = part.offset;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const prm::Vertex& v = mesh.vertices[i];
        // The offset is baked into the vertices before scaling. With offset 66 and x = 33.3 the
        // vertex lands at 99.3 * -0.03003 = -2.98. Negating both x and y is a half turn about z,
        // not a mirror image, so the corner order of the faces can stay as it is.
        object->vertices.items[i].MakeVertex(
            tPOINT{(o[0] + v.position[0]) * -kToModel, (o[1] + v.position[1]) * -kToModel,
                   (o[2] + v.position[2]) * kToModel},
            tPOINT{-v.normal[0], -v.normal[1], v.normal[2]});
    }
    const std::string base = TextureBase(part);
    int f = 0;
    for (const prm::Polygon& p : mesh.polygons) {
        BuildPrmFace(object->faces.items[f++], p, 0, 1, 2, pages, engine, base, suffixes);
        // A quad is cut along the diagonal from corner 0 to corner 2.
        if (p.type & prm::POLY_QUAD) BuildPrmFace(object->faces.items[f++], p, 0, 2, 3, pages, engine, base, suffixes);
    }
    // The vertices already contain the offset; the matrix records it separately so that StartFile
    // can recover it and ObjectMesh can subtract it.
    SetMatrixPosition(object->matrix, tPOINT{-o[0] / kOffsetFactor, -o[1] / kOffsetFactor, o[2] / kOffsetFactor});
    return object;
}

// ---- export ----

using PageTable = std::vector<uint16_t>;

// Maps an engine texture number to a page by the letter before the last dot of its name:
// "carc.bmp" gives 2. Textures without a name, a dot or a letter there stay on page 0, as all do
// when suffixes are off.
PageTable BuildPageTable(const CDirect3D& engine, bool suffixes) {
    PageTable table(256, 0);
    if (!suffixes) return table;
    for (int i = 0; i < 256; ++i) {
        const char* name = EngineTextureName(engine, i);
        if (!name) continue;
        const std::string text = name;
        const size_t dot = text.rfind('.');
        if (dot == std::string::npos || dot < 1) continue;
        // The cast matters because tolower is undefined for negative char values.
        const char c = char(std::tolower(static_cast<unsigned char>(text[dot - 1])));
        if (c >= 'a' && c <= 'z') table[size_t(i)] = uint16_t(c - 'a');
    }
    return table;
}

uint32_t PackColour(const D3DCOLORVALUE& a) {
    auto channel = [](float v) {
        // 0.5 gives 128, while 1.0 gives 256 and is clamped to 255. The clamp comes before the
        // conversion, since converting an out-of-range float to an unsigned integer is undefined.
        const float scaled = std::floor(256.0f * v);
        return uint32_t(scaled < 0 ? 0 : scaled > 255 ? 255 : scaled);
    };
    return channel(a.a) << 24 | channel(a.r) << 16 | channel(a.g) << 8 | channel(a.b);
}

// Makes a triangle of each face. POLY_QUAD is not set, so a quad that was imported goes out as two
// triangles.
prm::Polygon FacePolygon(const tFace& face, const CDirect3D& engine, const PageTable& pages) {
    prm::Polygon p;
    const tMaterialRecord* m = engine.materials.Get(face.materialIndex);
    const int texture = m ? m->textureIndex[TS_PRIMARY] : NO_TEXTURE;
    // The page table has 256 entries, so a texture number from 256 up gets page 0 instead of a
    // lookup.
    p.page = texture < 0 ? prm::UNTEXTURED_PAGE : texture < 256 ? pages[size_t(texture)] : 0;
    if (face.renderFlags & kTwoSided) p.type |= prm::POLY_TWO_SIDED;
    if (face.renderFlags & kRender20) p.type |= prm::POLY_BIT400;
    if (face.renderFlags & kRender80) p.type |= prm::POLY_BIT4;
    // The lightmap bit needs the kRender80 flag as well as a blend of one plus one (D3DBLEND_ONE
    // is 2), the blend PageMaterial gives its lightmap material.
    if ((p.type & prm::POLY_BIT4) && m && m->alpha.kind == ALPHA_BLEND && m->blend.source == 2 && m->blend.dest == 2)
        p.type |= prm::POLY_LIGHTMAP;
    const uint32_t colour = m ? PackColour(m->material.ambient) : 0;
    for (int c = 0; c < 3; ++c) {
        p.corner[c] = uint16_t(face.vertexIndex[c]);
        p.colour[c] = colour;
        p.u[c] = face.u[c];
        p.v[c] = face.v[c];
    }
    // Corner 3 keeps index 0 and zero texture coordinates, as a triangle does not use them.
    p.colour[3] = colour;
    return p;
}

bool ObjectMesh(const tObject& o, const CDirect3D& engine, const PageTable& pages, const float offset[3],
                prm::Mesh& mesh, std::string& error) {
    const int n = o.vertices.count;
    // Must come before FacePolygon, which narrows indices to 16 bits: a stray 65536 would become
    // corner 0 and pass the later check in WritePrmMesh.
    if (filterkit::FirstFaceOutside(o) >= 0) {
        error = "a face corner outside its vertex table in " + std::string(o.name);
        return false;
    }
    for (int i = 0; i < o.faces.count; ++i) mesh.polygons.push_back(FacePolygon(o.faces.items[i], engine, pages));
    mesh.vertices.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const tPOINT& p = o.vertices.items[i].position;
        const tPOINT& m = o.vertices.items[i].normal;
        mesh.vertices[size_t(i)] = prm::Vertex{
            {p.x * -kToFile - offset[0], p.y * -kToFile - offset[1], p.z * kToFile - offset[2]}, {-m.x, -m.y, m.z}};
    }
    return true;
}

// Takes the first face whose texture has a name that is not empty. If that name has no dot the
// result is empty, and later faces are not tried.
std::string EntryTexture(const tObject& o, const CDirect3D& engine, bool suffixes) {
    for (int i = 0; i < o.faces.count; ++i) {
        const tMaterialRecord* m = engine.materials.Get(o.faces.items[i].materialIndex);
        const char* name = m ? EngineTextureName(engine, m->textureIndex[TS_PRIMARY]) : nullptr;
        if (!name || !*name) continue;
        std::string text = name;
        // The search starts at 1, so a character always stands before the dot found. With suffixes
        // that character is the page letter and is removed: "carc.bmp" becomes "car.bmp", the name
        // of the whole family.
        const size_t dot = text.find('.', 1);
        if (dot == std::string::npos) return {};
        if (suffixes) text.erase(dot - 1, 1);
        return text;
    }
    return {};
}

// The longest file name a folder holds.
constexpr size_t kMaxFileNameBytes = 255;

// Starts the group's file: its names, its side-file entry and its offset.
bool StartFile(const tObject& o, const std::string& groupBase, const CDirect3D& engine, bool suffixes, ExportFile& file,
               std::vector<std::string>& renamed, std::string& error) {
    // The file's name is one token of the side file, as its texture's.
    const std::string base = groupBase.empty() ? groupBase : SideToken(groupBase);
    if (base != groupBase) renamed.push_back(base + ".prm");
    const std::optional<std::string> name = SanitizePathComponent(base + ".prm");
    const std::optional<std::string> backup = SanitizePathComponent(base.empty() ? "backup.bak" : base + ".bak");
    if (!name || !backup) {
        error = "the object name " + std::string(o.name) + " makes no file name";
        return false;
    }
    // Checked before any file is written, so that none is left half done.
    if (name->size() > kMaxFileNameBytes || backup->size() > kMaxFileNameBytes) {
        error = "the object name " + std::string(o.name) + " makes a file name longer than " +
                std::to_string(kMaxFileNameBytes) + " bytes";
        return false;
    }
    file.name = *name;
    file.backup = *backup;
    file.entry.file = *name;
    file.entry.texture = EntryTexture(o, engine, suffixes);
    if (!file.entry.texture.empty() && SideToken(file.entry.texture) != file.entry.texture) {
        file.entry.texture = SideToken(file.entry.texture);
        renamed.push_back(file.entry.texture);
    }
    // The inverse of the position MeshObject sets: a matrix x of -2 gives an offset of 66.
    const tPOINT m = GetMatrixPosition(o.matrix);
    // Adding 0 turns a negative zero into 0 ("0.000000" in the side file).
    file.entry.offset[0] = m.x * -kOffsetFactor + 0.0f;
    file.entry.offset[1] = m.y * -kOffsetFactor + 0.0f;
    file.entry.offset[2] = m.z * kOffsetFactor + 0.0f;
    return true;
}

// Writes every object of the group into one file, in level order (objects
// of one level in set order); the first one written gives the group's
// offset and side-file entry.
bool PlanGroup(const tObjectSet& objects, int first, const CDirect3D& engine, bool suffixes, const PageTable& pages,
               ExportPlan& plan, std::string& error) {
    // The caller passes the first object with this base name, so the scan below can start there
    // without missing a member.
    const std::string base = BaseName(objects.objects[first].name);
    bool known = false;
    // Only the group's first object in set order is asked whether it has a level, even if another
    // one sorts ahead of it.
    LevelOf(objects.objects[first].name, &known);
    struct Member {
        int level;
        const tObject* object;
    };
    std::vector<Member> members;
    for (int j = first; j < objects.count; ++j) {
        const tObject& o = objects.objects[j];
        if (BaseName(o.name) != base) continue;
        // Comes before the face count test, so an object without faces can also fail the export.
        if (!filterkit::AllFinite(o)) {
            error = filterkit::NotFiniteReason(o);
            return false;
        }
        // A mesh without polygons is one the import leaves out.
        if (o.faces.count == 0)
            plan.faceless.push_back(o.name);
        else
            members.push_back(Member{LevelOf(o.name), &o});
    }
    // Leaves before the level warning and the file name, so a group without any faces reports
    // neither.
    if (members.empty()) return true;
    if (!known) plan.unknownLevels.push_back(objects.objects[first].name);
    // Only the order of levels reaches the file, not their numbers: levels 0 and 2 are stored as
    // meshes 0 and 1 and import under those numbers.
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return a.level < b.level; });
    ExportFile file;
    // Needs the sorted list, because the front member supplies the offset that is subtracted from
    // every member's vertices.
    if (!StartFile(*members.front().object, base, engine, suffixes, file, plan.renamed, error)) return false;
    for (const Member& m : members) {
        prm::Mesh mesh;
        if (!ObjectMesh(*m.object, engine, pages, file.entry.offset, mesh, error) ||
            !prm::WritePrmMesh(mesh, file.bytes, error)) {
            error += " (" + std::string(m.object->name) + ")";
            return false;
        }
    }
    // Reached only when all members are encoded, so the plan does not hold a partly filled file.
    plan.files.push_back(std::move(file));
    return true;
}

}  // namespace

// "body.prm0" gives "body" and "a.b.prm0" gives "a.b", while ".prm0" stays whole so that the group
// name is not empty.
std::string BaseName(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Scans back over the trailing digits: "body.prm12" gives 12. A name without any gives 0, the same
// as "body.prm0", which is why `known` exists.
int LevelOf(const std::string& name, bool* known) {
    size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    if (known) *known = start < name.size();
    // The test runs before each multiplication, so the int cannot overflow. Above 214748363 the
    // next digit sets the maximum, and further digits keep it there.
    constexpr int kMaxLevel = std::numeric_limits<int>::max();
    int level = 0;
    for (size_t i = start; i < name.size(); ++i)
        level = level > (kMaxLevel - 9) / 10 ? kMaxLevel : level * 10 + (name[i] - '0');
    return level;
}

void AddPrmPart(const PrmPart& part, bool suffixes, PageMaterialMap& pages, tObjectSet& objects, CDirect3D& engine,
                std::vector<std::string>& leftOut) {
    for (size_t k = 0; k < part.meshes.size(); ++k) {
        if (part.meshes[k].polygons.empty()) {
            // The same name MeshObject would have built; k also counts skipped meshes, so later
            // objects keep the number of their place in the file.
            leftOut.push_back(part.fileName + std::to_string(k));
            continue;
        }
        HandOverObject(&objects, MeshObject(part, k, suffixes, pages, engine));
    }
}

bool PlanExport(const tObjectSet& objects, const CDirect3D& engine, bool suffixes, ExportPlan& plan,
                std::string& error) {
    const PageTable pages = BuildPageTable(engine, suffixes);
    // Members of a group may be scattered through the set. Each base name is planned once, at its
    // first appearance, which also sets the order of the files.
    std::vector<std::string> handled;
    for (int i = 0; i < objects.count; ++i) {
        const std::string base = BaseName(objects.objects[i].name);
        if (std::find(handled.begin(), handled.end(), base) != handled.end()) continue;
        handled.push_back(base);
        // The first failure ends the export but leaves earlier groups in the plan, so the plan is
        // complete only when the result is true.
        if (!PlanGroup(objects, i, engine, suffixes, pages, plan, error)) return false;
    }
    return true;
}

}  // namespace rcracer
