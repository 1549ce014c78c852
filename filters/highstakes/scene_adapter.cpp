/*
 * Converts a car's records into scene objects and scene objects back into a car. On import,
 * AddCarToScene turns dummies into markers and has PartObject build each part, with materials that
 * PageMaterial makes once per texture page. On export, BuildCar sorts the objects by name into
 * dummies, damaged forms and parts, and BuildPart fills each part, pairing it with its damaged
 * form. Both directions negate x and swap the second and third corner of a face, so a change to
 * one needs the same change in the other.
 */
#include "highstakes/scene_adapter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "dravel/table_room.h"
#include "dravel/undata.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
#include "filtercommon/handover.h"
#include "filtercommon/marker.h"
#include "highstakes/face_flags.h"
#include "highstakes/fce_layout.h"

namespace highstakes {
namespace {

using fce::Vec3;

constexpr float kMarkerRadius = 0.05f;
constexpr size_t kNameLimit = fce::NAME_SIZE - 1;

// ---- import ----

int PageMaterial(CDirect3D& engine, const std::string& baseName, uint32_t page, std::vector<int>& pageMap) {
    // The page indexes pageMap, which AddCarToScene makes 256 entries long; a face with a higher
    // page gets material 0 instead of reading past the end.
    if (page >= 256) return 0;
    // This is a reference into pageMap, so assigning the new material's index below is what lets
    // later faces of the same page, in this part or another, reuse it.
    int& slot = pageMap[page];
    if (slot >= 0) return slot;
    const std::string texture = PageTextureName(baseName, page);
    const std::string name = "Textured Material: " + std::string(GetFileNamePart(texture));
    slot = engine.CreateMaterial({.specular = 1.0f,
                                  .power = 80.0f,
                                  .primary = texture.c_str(),
                                  .reflection = "chrome.bmp",
                                  .name = name.c_str(),
                                  .flags = 0,
                                  .alphaKind = 2,
                                  .alphaRef = 32,
                                  .alphaFunc = D3DCMP_GREATEREQUAL});
    return slot;
}

// The object of a part, or of its damaged form; `sameFaces`, when given, is
// the part's other object, whose faces this one's are, copied whole.
std::unique_ptr<tObject> PartObject(const fce::Part& part, bool damaged, const std::vector<int>& materials,
                                    const tObject* sameFaces = nullptr) {
    const std::string name = damaged ? part.name + kDamagedMark : part.name;
    const int n = int(part.vertices.size()), f = int(part.triangles.size());
    // Each element is written once, whole: a default one with what the file gives.
    auto object = std::make_unique<tObject>(name.c_str());
    InitForOverwrite(object->vertices, n);
    InitForOverwrite(object->faces, f);
    const Vec3& p = part.position;
    const std::vector<Vec3>& positions = damaged ? part.damagedVertices : part.vertices;
    const std::vector<Vec3>& normals = damaged ? part.damagedNormals : part.normals;
    // The count comes from part.vertices, but the loop also indexes the normals, the flags or the
    // damaged tables with it, so these must be at least as long.
    for (int i = 0; i < n; ++i) {
        const Vec3& v = positions[size_t(i)];
        const Vec3& m = normals[size_t(i)];
        tNormalVertex& vertex = *new (&object->vertices.items[i]) tNormalVertex;
        // File vertices are relative to the part, so the position is added before x is mirrored: x
        // 0.5 in a part at x 1 becomes -(0.5 + 1) = -1.5. Relative undoes this on export with the
        // matrix position -1: -(-1.5 - -1) = 0.5.
        vertex.MakeVertex(tPOINT{-(v.x + p.x), v.y + p.y, v.z + p.z}, tPOINT{-m.x, m.y, m.z});
        // The damaged form needs no flag, because BuildPart reads the rotatable mark from the
        // undamaged object only.
        if (!damaged && part.vertexFlags[size_t(i)] == fce::VERTEX_ROTATABLE) vertex.SetFlag(AF_MISC1);
    }
    // The source must hold at least f faces; it does, since AddCarToScene passes the object just
    // built from the same part. The test of f keeps memcpy from being called with pointers that
    // may be null for an empty table.
    if (sameFaces && f > 0) std::memcpy(object->faces.items, sameFaces->faces.items, sizeof(tFace) * size_t(f));
    for (int i = 0; i < f && !sameFaces; ++i) {
        const fce::FceTriangle& t = part.triangles[size_t(i)];
        tFace& face = *new (&object->faces.items[i]) tFace;
        // Mirroring x turns a triangle's winding round, and swapping two corners turns it back.
        // The texture coordinates have to follow the same swap: face corner 1 takes those of file
        // corner 2.
        static constexpr int kFileCorner[3] = {0, 2, 1};
        face.MakeFace(int(t.corner[0]), int(t.corner[2]), int(t.corner[1]));
        for (int c = 0; c < 3; ++c) {
            face.u[c] = t.u[kFileCorner[c]];
            face.v[c] = t.v[kFileCorner[c]];
        }
        SetFaceFromFileFlags(face, t.flags);
        face.materialIndex = materials[size_t(i)];
    }
    // The vertices already contain the part's position, so the matrix only records the origin,
    // mirrored in x like them. BuildPart subtracts it again to get relative vertices.
    SetMatrixPosition(object->matrix, tPOINT{-p.x, p.y, p.z});
    if (damaged) object->Hide();
    return object;
}

// ---- export ----

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The text cut before its first '[' when that is not its first character.
std::string CutAtBracket(std::string text) {
    // This drops the counters that make scene names unique: ":HB[1]" becomes ":HB". A bracket at
    // the very start is kept, as cutting there would leave an empty name.
    const size_t at = text.find('[');
    if (at != std::string::npos && at != 0) text.resize(at);
    return text;
}

// Names that differ only after the first kNameLimit characters become equal in the file.
std::string FileName(std::string text) {
    if (text.size() > kNameLimit) text.resize(kNameLimit);
    return text;
}

Vec3 Relative(const tPOINT& v, const tPOINT& m) { return Vec3{-(v.x - m.x), v.y - m.y, v.z - m.z}; }
Vec3 FileNormal(const tPOINT& n) { return Vec3{-n.x, n.y, n.z}; }

// The page of a face: first-use order of the materials' primary textures.
uint32_t PageOf(const CDirect3D& engine, int material, std::map<int, uint32_t>& pages) {
    const tMaterials& list = engine.materials;
    // Faces without a usable material or primary texture get page 0 and take no entry in the map.
    if (material < 0 || material >= list.count()) return 0;
    const int texture = list.records[size_t(material)].textureIndex[TS_PRIMARY];
    if (texture < 0) return 0;
    auto found = pages.find(texture);
    if (found != pages.end()) return found->second;
    // The size is read before the insertion, so it is the next free number: textures 7, 3, 7 in
    // order of use give pages 0, 1, 0.
    const uint32_t page = uint32_t(pages.size());
    pages.emplace(texture, page);
    return page;
}

// Finds the object whose name contains the part's name followed by "[D]". The part itself stands
// in when there is none or when the first match has other vertex or face counts, so the damaged
// tables then repeat the undamaged ones. Equal vertex counts are essential, since BuildPart walks
// both objects with one index.
const tObject* DamagedSource(const tObjectSet& objects, const tObject& part, const std::string& name) {
    const std::string mark = name + kDamagedMark;
    for (int i = 0; i < objects.count; ++i) {
        const tObject& o = objects.objects[i];
        if (std::strstr(o.name, mark.c_str()))
            return o.vertices.count == part.vertices.count && o.faces.count == part.faces.count ? &o : &part;
    }
    return &part;
}

bool BuildPart(const tObjectSet& objects, const CDirect3D& engine, const tObject& o, std::map<int, uint32_t>& pages,
               fce::Part& part, std::string& error) {
    const std::string name = CutAtBracket(o.name);
    part.name = FileName(name);
    const tPOINT m = GetMatrixPosition(o.matrix);
    part.position = Vec3{-m.x, m.y, m.z};
    // The lookup uses the name before FileName shortens it, because names in the scene are not
    // bound to the file's limit.
    const tObject& damaged = *DamagedSource(objects, o, name);
    const int n = o.vertices.count;
    for (std::vector<Vec3>* table : {&part.vertices, &part.normals, &part.damagedVertices, &part.damagedNormals})
        table->reserve(size_t(n));
    part.vertexFlags.reserve(size_t(n));
    part.triangles.reserve(size_t(o.faces.count));
    for (int i = 0; i < n; ++i) {
        const tNormalVertex& v = o.vertices.items[i];
        const tNormalVertex& d = damaged.vertices.items[i];
        part.vertices.push_back(Relative(v.position, m));
        part.normals.push_back(FileNormal(v.normal));
        part.damagedVertices.push_back(Relative(d.position, m));
        part.damagedNormals.push_back(FileNormal(d.normal));
        part.vertexFlags.push_back(v.HasFlag(AF_MISC1) ? fce::VERTEX_ROTATABLE : fce::VERTEX_PLAIN);
    }
    for (int i = 0; i < o.faces.count; ++i) {
        const tFace& face = o.faces.items[i];
        // This has to come before the casts to uint32_t below, which would turn a negative index
        // into a huge one. A failure gives up the whole export, not just this face.
        if (!filterkit::CornersInside(o, face)) {
            error = "a face corner outside its vertex table in " + std::string(o.name);
            return false;
        }
        fce::FceTriangle t;
        t.page = PageOf(engine, face.materialIndex, pages);
        // Swapping the same two corners as PartObject does restores the file's order, since the
        // swap is its own inverse.
        static constexpr int kFaceCorner[3] = {0, 2, 1};
        for (int c = 0; c < 3; ++c) {
            t.corner[c] = uint32_t(face.vertexIndex[kFaceCorner[c]]);
            t.u[c] = face.u[kFaceCorner[c]];
            t.v[c] = face.v[kFaceCorner[c]];
        }
        t.flags = FileFlagsOfFace(face);
        part.triangles.push_back(t);
    }
    return true;
}

// Only the extent counts, so neither the car's place in the scene nor the mirrored x matters: x
// from -1 to 3 gives 2. When the set yields no bounds, the car keeps its initial value.
void HalfSize(const tObjectSet& objects, fce::Car& car) {
    tPOINT max{0, 0, 0}, min{0, 0, 0};
    if (!objects.GetMaxMinPoints(&max, &min)) return;
    car.halfSize = Vec3{(max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f, (max.z - min.z) * 0.5f};
}

}  // namespace

std::string TextureBaseName(const std::string& path) { return std::string(RemoveExtension(path)); }

// With base "car", page 3 gives "car03.tga", page 12 "car12.tga" and page 120 "car120.tga".
std::string PageTextureName(const std::string& baseName, unsigned page) {
    return baseName + (page < 10 ? "0" : "") + std::to_string(page) + ".tga";
}

std::vector<std::string> AddCarToScene(const fce::Car& car, bool damaged, const std::string& baseName,
                                       tObjectSet& objects, CDirect3D& engine) {
    std::vector<std::string> leftOut;
    for (const fce::Dummy& d : car.dummies) {
        const std::string name = kDummyPrefix + d.name;
        HandOverObject(&objects,
                       MakeMarkerObject(-d.position.x, d.position.y, d.position.z, kMarkerRadius, name.c_str(), 1, 0));
    }
    // An entry of -1 means that the page has no material yet. The table is shared by all parts of
    // the car, so parts using the same page share its material.
    std::vector<int> pageMap(256, -1);
    for (const fce::Part& part : car.parts) {
        if (part.triangles.empty()) {
            leftOut.push_back(part.name);
            continue;
        }
        std::vector<int> materials;
        materials.reserve(part.triangles.size());
        for (const fce::FceTriangle& t : part.triangles)
            materials.push_back(PageMaterial(engine, baseName, t.page, pageMap));
        std::unique_ptr<tObject> whole = PartObject(part, false, materials);
        // The damaged form has the same faces: they are copied, not made again.
        std::unique_ptr<tObject> broken = damaged ? PartObject(part, true, materials, whole.get()) : nullptr;
        // The damaged form must be built before this point: it copies its faces from the undamaged
        // object, and the move gives up ownership of that object.
        HandOverObject(&objects, std::move(whole));
        if (broken) HandOverObject(&objects, std::move(broken));
    }
    return leftOut;
}

void AddColourRecord(tUnDataSet& data, const std::string& path, const fce::FceColourRecord& colours) {
    const std::string name = "Import: " + path;
    data.CreateRec(name.c_str(), kColourRecordId, DWORD(colours.size()), colours.data(), DWORD(colours.size()));
}

fce::FceColourRecord DefaultColours() {
    using fce::layout::ColourRecordByte;
    struct Rgba {
        uint8_t b[4];
    };
    static constexpr Rgba kTable1[9] = {{{0, 255, 128, 129}},  {{45, 60, 90, 127}},   {{153, 223, 103, 127}},
                                        {{146, 9, 156, 127}},  {{127, 0, 5, 127}},    {{171, 184, 45, 127}},
                                        {{252, 254, 61, 129}}, {{135, 31, 107, 127}}, {{127, 1, 152, 127}}};
    static constexpr Rgba kTable3[9] = {{{27, 122, 114, 127}}, {{37, 2, 26, 127}},    {{37, 2, 26, 127}},
                                        {{37, 2, 26, 127}},    {{27, 122, 114, 127}}, {{37, 2, 26, 127}},
                                        {{27, 122, 114, 127}}, {{37, 2, 26, 127}},    {{127, 127, 127, 127}}};
    static constexpr Rgba kTable2 = {{181, 6, 74, 128}}, kTable4 = {{30, 190, 70, 127}};
    static constexpr Rgba kGrey = {{127, 127, 127, 127}}, kTable4Last = {{2, 3, 100, 127}};
    fce::FceColourRecord r{};
    r[0] = 8;
    // Nine entries are filled in each table although the count in byte 0 is 8. The first eight
    // share one value in the second and fourth table; the ninth has its own there.
    for (size_t n = 0; n < 9; ++n) {
        const Rgba* tables[4] = {&kTable1[n], n < 8 ? &kTable2 : &kGrey, &kTable3[n], n < 8 ? &kTable4 : &kTable4Last};
        for (size_t t = 0; t < 4; ++t)
            for (size_t k = 0; k < 4; ++k) r[ColourRecordByte(n, t, k)] = tables[t]->b[k];
    }
    return r;
}

// A missing or empty record gives all zeros, and thus a colour count of 0. A short one, say of 10
// bytes, fills the first 10 and leaves the rest zero.
fce::FceColourRecord ColoursOfRecord(const tUnrecognizedData* record) {
    fce::FceColourRecord r{};
    if (!record || !record->GetDataPtr()) return r;
    const size_t n = std::min<size_t>(record->GetSize(), fce::COLOUR_RECORD_USED);
    std::memcpy(r.data(), record->GetDataPtr(), n);
    // Byte 0 is the number of colours and comes from the document, so it is held to what the
    // tables can take.
    if (r[0] > fce::MAX_COLOURS) r[0] = uint8_t(fce::MAX_COLOURS);
    return r;
}

// The car is reset first, but the notes are only added to, so the caller passes fresh ones. After
// a false return the car may be partly filled and is not fit for writing.
bool BuildCar(const tObjectSet& objects, const CDirect3D& engine, uint32_t version, const fce::FceColourRecord& colours,
              fce::Car& car, ExportNotes& notes, std::string& error) {
    car = fce::Car{};
    car.version = version;
    car.colours = colours;
    HalfSize(objects, car);
    // One map serves the whole car, so a texture keeps its page number from part to part.
    std::map<int, uint32_t> pages;
    for (int i = 0; i < objects.count; ++i) {
        const tObject& o = objects.objects[i];
        // The prefix is tested first, so a dummy stays a dummy even if its name contains "[D]".
        // Surplus dummies are skipped with a note, whereas surplus parts fail the export.
        if (StartsWith(o.name, kDummyPrefix)) {
            if (car.dummies.size() == fce::MAX_DUMMIES) {
                notes.tooManyDummies = true;
                continue;
            }
            const tPOINT m = GetMatrixPosition(o.matrix);
            // The prefix goes before the cut at the bracket, so "Dummy:HWYO5[1]" is stored as
            // "HWYO5".
            car.dummies.push_back({FileName(CutAtBracket(o.name + std::strlen(kDummyPrefix))), Vec3{-m.x, m.y, m.z}});
            continue;
        }
        // Damaged forms are not parts of their own: BuildPart fetches them through DamagedSource.
        // One whose undamaged part is not in the scene is therefore left out.
        if (std::strstr(o.name, kDamagedMark)) continue;
        if (car.parts.size() == fce::MAX_PARTS) {
            error = "too many objects: 64 parts is maximum.";
            return false;
        }
        if (o.faces.count == 0) ++notes.facelessParts;
        car.parts.emplace_back();
        if (!BuildPart(objects, engine, o, pages, car.parts.back(), error)) return false;
    }
    return true;
}

}  // namespace highstakes
