/*
 * Converts between package records and the engine's objects and materials, in both directions. An
 * import first makes the materials and then builds one object per part, whose faces refer to those
 * materials by position. An export orders the objects by the name table, splits each into one
 * welded primitive per material and numbers the shaders as materials turn up, so the shader
 * records are built last. Both directions negate x and z, swap the first two corners of a face and
 * measure vertices from a pivot, and these steps must stay exact inverses.
 */
#include "midtowntwo/scene_adapter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <utility>

#include "dravel/math.h"
#include "dravel/numbers.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "dravel/table_room.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/text.h"
#include "filtercommon/weldlist.h"

using filterkit::LowerCase;

namespace midtowntwo {

const char* const TEXT_COPY_HEADER =
    "-----------------------------------------------------------\n"
    "  This is a text-copy of all MTX files, that were created\n"
    " during exporting of PKG file.\n"
    "  MM2 doesn't require this file. It can only be used for\n"
    " copying values into Tuning files.\n"
    "-----------------------------------------------------------\n";

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
// BuildExportPackage cuts the original name at the position found in the lower-cased copy, so
// LowerCase must keep the length of the name.
size_t FindMarker(const std::string& name) { return LowerCase(name).find(PIVOT_MARKER); }

// ---- import ----

int CreateShaderMaterial(CDirect3D& engine, const pkg::ShaderColour& c, const std::string& texture, int number) {
    // Both strings are named locals because the description below holds only pointers to their
    // text, which must last until the call returns.
    const std::string file = texture + ".tga";
    const std::string name = texture + std::to_string(number);
    // An alpha of 0 selects D3DTOP_ADD as the first operation, and any other alpha
    // D3DTOP_MODULATE. SourceOf and the shader builders make the reverse step.
    return engine.CreateMaterial(
        {.r = float(c.r) / 255.0f,
         .g = float(c.g) / 255.0f,
         .b = float(c.b) / 255.0f,
         .specular = c.shine,
         .power = 80.0f,
         .primary = file.c_str(),
         .name = name.c_str(),
         .flags = 0,
         .ops = {c.a != 0 ? D3DTOP_MODULATE : D3DTOP_ADD, D3DTOP_DISABLE, D3DTOP_ADD, D3DTOP_DISABLE},
         .alphaKind = 1,
         .alphaRef = 0,
         .option = 0});
}

void AddShaderMaterials(const pkg::Shaders& shaders, const std::string& textureFolder, CDirect3D& engine) {
    // Texture and number carry over from record to record. Records named "car", empty, empty,
    // "wheel" give the materials car0, car1, car2 and wheel0. If the first record is empty, the
    // matte name stands in with number 0.
    std::string texture = MATTE_MATERIAL;
    int number = 0;
    bool pathAdded = false;
    for (uint32_t i = 0; i < shaders.perPaintjob && i < shaders.records.size(); ++i) {
        const pkg::Shader& record = shaders.records[i];
        if (!record.texture.empty()) {
            texture = record.texture;
            number = 0;
            // The folder is added once at most, and before the first material that names a texture
            // from the package.
            if (!pathAdded && !textureFolder.empty()) engine.materials.textures.AddPath(textureFolder.c_str());
            pathAdded = true;
        } else if (i > 0) {
            ++number;
        }
        CreateShaderMaterial(engine, pkg::ColourOf(record, shaders.type), texture, number);
    }
}

// Faces of a primitive whose shader the import did not make take material 0.
std::unique_ptr<tObject> BuildPart(const pkg::Geometry& g, const std::optional<pkg::Mtx>& pivot, int materialsBefore,
                                   int materialsMade) {
    size_t vertices = 0, indices = 0;
    for (const pkg::Primitive& p : g.primitives) {
        vertices += p.vertices.size();
        indices += p.indices.size();
    }
    const std::string name = pivot ? g.name + PIVOT_MARKER : g.name;
    auto object = std::make_unique<tObject>(name.c_str());
    // Each element is written once, whole: a default one with what the file gives it.
    const int faces = int(indices / 3);
    // InitForOverwrite leaves the elements to be constructed by the placement news below, so every
    // slot counted here must be filled before the object is used.
    InitForOverwrite(object->vertices, int(vertices));
    InitForOverwrite(object->faces, faces);
    // The last three floats of the pivot file are the pivot in the file's axes, as AddPivot writes
    // them. The other nine are not used here.
    const tPOINT p = pivot ? tPOINT{(*pivot)[9], (*pivot)[10], (*pivot)[11]} : tPOINT{0, 0, 0};
    // Turns the pivot back into scene axes. With a pivot at x 2 and a vertex at x 5, the export
    // stores -2 and 2 - 5 = -3; the vertex comes back as -(-2 - 3) = 5.
    SetMatrixPosition(object->matrix, tPOINT{-p.x, p.y, -p.z});
    int v = 0, f = 0;
    for (const pkg::Primitive& prim : g.primitives) {
        // The indices of a primitive count from its own first vertex, while the object has one
        // list for all of them, so each index is moved up by this.
        const int first = v;
        for (const pkg::Vertex& src : prim.vertices)
            (new (&object->vertices.items[v++]) tNormalVertex)
                ->MakeVertex(tPOINT{-(p.x + src.x), p.y + src.y, -(p.z + src.z)}, tPOINT{-src.nx, src.ny, -src.nz});
        for (size_t i = 0; i + 2 < prim.indices.size(); i += 3) {
            // Undoes the corner order of the export: a face 4, 5, 6 is stored as 5, 4, 6 and read
            // back as 4, 5, 6. The texture coordinates below follow the same swapped order.
            const int corner[3] = {prim.indices[i + 1], prim.indices[i], prim.indices[i + 2]};
            tFace& face = *new (&object->faces.items[f++]) tFace;
            face.MakeFace(first + corner[0], first + corner[1], first + corner[2]);
            for (int c = 0; c < 3; ++c) {
                face.u[c] = prim.vertices[size_t(corner[c])].u;
                face.v[c] = prim.vertices[size_t(corner[c])].v;
            }
            // Shader numbers start at 0 but the engine may hold materials already: with 3 before
            // the import, shader 1 becomes material 4. The unsigned comparison also keeps numbers
            // too large for an int out of the sum.
            face.materialIndex = prim.shader < uint32_t(materialsMade) ? materialsBefore + int(prim.shader) : 0;
        }
    }
    // Index counts that are no multiple of 3 (which the reader refuses) leave default faces.
    while (f < faces) new (&object->faces.items[f++]) tFace;
    object->requireFlags = RQ_REBUILD;
    object->DoWhatRequire(RQ_NONE);
    return object;
}

// ---- export ----

struct Taken {
    int index;
    // True for a match with the first suffix and for objects taken at the remaining position. Only
    // these get a pivot file, as the levels of one part would share its name.
    bool firstSuffix;
};

// The objects in the order the table writes them.
std::vector<Taken> OrderObjects(const tObjectSet& objects, VehicleType type) {
    // The nesting of the loops is the order of the result: table position, then suffix, then place
    // in the object set. Objects of equal name are all taken, in set order. A table that ends
    // before REMAINING_POSITION, such as the seven dashboard names, leaves out the objects it does
    // not name.
    const std::vector<std::string>& names = PartNames(type);
    std::vector<bool> taken(size_t(objects.count), false);
    std::vector<Taken> order;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::vector<std::string>& suffixes = LevelSuffixes();
        for (size_t s = 0; s < suffixes.size(); ++s) {
            for (int j = 0; j < objects.count; ++j) {
                if (taken[size_t(j)]) continue;
                // Names match in any case, as the tables are in capitals: "body_m:m" becomes
                // "BODY_M:M" and matches BODY with the second suffix.
                const std::string upper = Upper(objects.objects[j].name);
                const std::string wanted = names[i] + suffixes[s];
                const bool named = i < REMAINING_POSITION && (upper == wanted || upper == wanted + ":M");
                // Limited to the first suffix because one pass over the objects already takes all
                // that are left.
                const bool remaining = i == REMAINING_POSITION && s == 0;
                if (!named && !remaining) continue;
                taken[size_t(j)] = true;
                order.push_back({j, s == 0});
            }
        }
    }
    return order;
}

// The plain average of the vertices, not weighted by faces. The sums are doubles, so that adding
// many floats loses little precision.
tPOINT MeanPosition(const tObject& o) {
    double x = 0, y = 0, z = 0;
    for (int i = 0; i < o.vertices.count; ++i) {
        x += o.vertices.items[i].position.x;
        y += o.vertices.items[i].position.y;
        z += o.vertices.items[i].position.z;
    }
    // An object without vertices divides its zero sums by 1 and gives the origin instead of NaN.
    const double n = o.vertices.count > 0 ? double(o.vertices.count) : 1.0;
    return tPOINT{float(x / n), float(y / n), float(z / n)};
}

std::string Triple(char open, float a, float b, float c) {
    return std::string(1, open) + FormatFixed(a, 6) + ", " + FormatFixed(b, 6) + ", " + FormatFixed(c, 6) + "}";
}

void AddPivot(const tObject& o, const tPOINT& P, const std::string& base, ExportPackage& out) {
    tPOINT max{}, min{};
    o.GetMaxMinPoints(&max, &min);
    const tPOINT mean = MeanPosition(o);
    PivotFile file;
    file.fileName = WrittenPivotName(base, o.name);
    // The bounds are taken relative to P, but the mean is not. The last three floats must stay the
    // file-axes form of P, because BuildPart rebuilds the position of the object from them.
    file.mtx = {min.x - P.x, min.y - P.y, min.z - P.z, max.x - P.x, max.y - P.y, max.z - P.z,
                mean.x,      mean.y,      mean.z,      -P.x,        P.y,         -P.z};
    out.pivots.push_back(file);
    out.textCopy += std::string("Object: ") + o.name + "\n{\n";
    out.textCopy += "  Center: " + Triple('{', -P.x, P.y, -P.z) + "\n";
    out.textCopy += "  Center of mass: " + Triple('(', mean.x, mean.y, -mean.z) + "\n";
    out.textCopy += "  Bounds: " + Triple('{', max.x - P.x, max.y - P.y, max.z - P.z) + "\n}\n";
}

// A face without a valid material counts as material 0, so the result can index the records as
// long as the engine holds a material.
int MaterialOf(const tFace& face, const CDirect3D& engine) {
    const int m = face.materialIndex;
    return m >= 0 && m < engine.materials.count() ? m : 0;
}

// Room kept over the parts of one export: the welded list and the vertex
// UV cache, and the faces of a part grouped by material.
struct PartRoom {
    std::shared_ptr<filterkit::ListArena> arena = std::make_shared<filterkit::ListArena>();  // the primitives' lists
    CVertexWeldList weld;
    CVertexUvCache cache;
    std::vector<int> used;     // the materials in the order of their first faces
    std::vector<int> groupOf;  // each face's place in `used`
    std::vector<int> start;    // where each material's faces begin in `faces`
    std::vector<int> faces;    // the faces, material after material, each in face order
    bool finite = true;        // every number of the parts built so far
};

// Lists the object's faces material by material (the materials in the order
// of their first faces, each one's faces in face order).
bool GroupFaces(const tObject& o, const CDirect3D& engine, PartRoom& room, std::string& error) {
    // The buffers are shared by all parts and keep their memory, so what the last part left must
    // be cleared or overwritten here. For faces of materials 7, 7, 2, 7 the result is used {7, 2},
    // groupOf {0, 0, 1, 0}, start {0, 3, 4} and faces {0, 1, 3, 2}.
    room.used.clear();
    room.groupOf.resize(size_t(o.faces.count));
    std::vector<int>& count = room.start;
    count.clear();
    // MaterialOf gives no negative number, so -1 makes the first face look its material up. After
    // that, a run of faces with one material needs a single search.
    int last = -1, lastGroup = 0;
    for (int f = 0; f < o.faces.count; ++f) {
        const tFace& face = o.faces.items[f];
        const int m = MaterialOf(face, engine);
        if (m != last) {
            lastGroup = int(std::find(room.used.begin(), room.used.end(), m) - room.used.begin());
            if (size_t(lastGroup) == room.used.size()) {
                room.used.push_back(m);
                count.push_back(0);
            }
            last = m;
        }
        room.groupOf[size_t(f)] = lastGroup;
        ++count[size_t(lastGroup)];
        // BuildGeometry uses the corner indices to reach the vertices and the cache without
        // checking them again, so a bad one must end the export here.
        if (!filterkit::CornersInside(o, face)) {
            error = "face " + std::to_string(f) + " of object " + o.name + " uses a vertex it does not have";
            return false;
        }
    }
    // Counts into starts, then each face into its material's run.
    int at = 0;
    // Each count is swapped for the sum of those before it: {3, 1} becomes {0, 3} and leaves 4 in
    // `at`. That total is pushed as the end of the last run, so start[k + 1] is valid for every
    // material.
    for (int& c : count) at += std::exchange(c, at);
    count.push_back(at);
    room.faces.resize(size_t(o.faces.count));
    // A copy of the starts serves as write positions, since `start` itself is still needed
    // afterwards. The total at the back is left off; it is there even for an object without faces,
    // so end() - 1 is valid.
    std::vector<int> next(count.begin(), count.end() - 1);
    for (int f = 0; f < o.faces.count; ++f) room.faces[size_t(next[size_t(room.groupOf[size_t(f)])]++)] = f;
    return true;
}

// Makes one primitive per material of the object, with corners that agree in position, normal and
// UV sharing a vertex. `shaderOf` and `shaderMaterials` are carried from part to part and give one
// shader numbering for the whole package.
bool BuildGeometry(const tObject& o, const tPOINT& P, const CDirect3D& engine, std::map<int, uint32_t>& shaderOf,
                   std::vector<int>& shaderMaterials, PartRoom& room, pkg::Geometry& g, std::string& error) {
    if (!GroupFaces(o, engine, room, error)) return false;
    room.finite = room.finite && filterkit::VerticesFinite(o);
    CVertexWeldList& weld = room.weld;
    CVertexUvCache& cache = room.cache;
    g.primitives.reserve(room.used.size());
    for (size_t k = 0; k < room.used.size(); ++k) {
        const int m = room.used[k];
        // A material gets the next free number at its first use: materials 5, 2, 5 become shaders
        // 0, 1, 0. The map and the vector must grow together, as BuildShaders writes the records
        // in the order of the vector.
        auto [it, added] = shaderOf.try_emplace(m, uint32_t(shaderMaterials.size()));
        if (added) shaderMaterials.push_back(m);
        pkg::Primitive prim{it->second, filterkit::List<pkg::Vertex>(filterkit::ListAllocator<pkg::Vertex>(room.arena)),
                            filterkit::List<uint16_t>(filterkit::ListAllocator<uint16_t>(room.arena))};
        // Indices count within one primitive, so both the list and the cache start afresh for each
        // material. An index left in the cache would point into the vertices of another primitive.
        weld.Clear();
        weld.Reserve(o.vertices.count);  // as many as the object's, where each has one UV
        cache.Reset(o.vertices.count);
        const int* first = room.faces.data() + room.start[k];
        const int* const end = room.faces.data() + room.start[k + 1];
        prim.indices.resize(3 * size_t(end - first));
        uint16_t* out = prim.indices.data();
        for (; first != end; ++first) {
            const tFace& face = o.faces.items[*first];
            // Stores the first two corners swapped, which BuildPart undoes when it reads.
            for (int c : {1, 0, 2}) {
                room.finite = room.finite && std::isfinite(face.u[c]) && std::isfinite(face.v[c]);
                const int vertex = face.vertexIndex[c];
                // A corner like its vertex's last one has that one's index,
                // which was no more than 0xFFFF.
                int index = cache.Known(vertex, face.u[c], face.v[c]);
                if (index < 0) {
                    const tNormalVertex& v = o.vertices.items[vertex];
                    // Position relative to P with x and z negated; the normal is turned the same
                    // way but not moved. The eight values stand in the order of the fields of
                    // pkg::Vertex, as the copy from the weld keys below relies on it.
                    index = cache.Weld(weld, vertex, P.x - v.position.x, v.position.y - P.y, P.z - v.position.z,
                                       -v.normal.x, v.normal.y, -v.normal.z, face.u[c], face.v[c]);
                    // Index 65535 is the last that fits, so the 65537th different vertex ends the
                    // export before the cast could cut its index.
                    if (index > 0xFFFF) {
                        error = "object " + std::string(o.name) + " has more than 65536 vertices of one material";
                        return false;
                    }
                }
                *out++ = uint16_t(index);
            }
        }
        prim.vertices.resize(size_t(weld.Count()));
        for (int n = 0; n < weld.Count(); ++n) {
            const float* x = weld.Key(n).value;
            prim.vertices[size_t(n)] = pkg::Vertex{x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7]};
        }
        g.primitives.push_back(std::move(prim));
    }
    return true;
}

// The bound is not welded or split by material. All vertices are kept in their order, even unused
// ones, so the corner indices remain valid as they are.
pkg::Bound BuildBound(const tObject& o) {
    pkg::Bound b;
    for (int i = 0; i < o.vertices.count; ++i) {
        const tPOINT& p = o.vertices.items[i].position;
        b.vertices.push_back({-p.x, p.y, -p.z});
    }
    for (int f = 0; f < o.faces.count; ++f) {
        const int* c = o.faces.items[f].vertexIndex;
        // A triangle with a corner outside the vertices is dropped here without an error, unlike
        // in GroupFaces, where it fails the export.
        if (!o.vertices.Valid(c[0]) || !o.vertices.Valid(c[1]) || !o.vertices.Valid(c[2])) continue;
        b.triangles.push_back({uint32_t(c[1]), uint32_t(c[0]), uint32_t(c[2])});
    }
    return b;
}

// The texture name of a shader record: the primary texture's file name
// without its extension, with the paintjob's suffix.
std::string ShaderTexture(const CDirect3D& engine, int material, const std::string& replace, const std::string* with) {
    const tMaterialRecord& r = engine.materials.records[size_t(material)];
    const char* full = EngineTextureName(engine, r.textureIndex[TS_PRIMARY]);
    if (!full || !*full) return {};
    std::string name(RemoveExtension(GetFileNamePart(full)));
    if (with && !replace.empty()) {
        // Only the first occurrence is replaced, and not one at the very start of the name. With
        // "_01" to be replaced by "_02", "car_01" becomes "car_02", and a name without "_01" is
        // the same in every paintjob.
        const size_t at = name.find(replace);
        if (at != std::string::npos && at > 0) name.replace(at, replace.size(), *with);
    }
    return name;
}

pkg::ShaderSource SourceOf(const tMaterialRecord& r) {
    pkg::ShaderSource s;
    const D3DCOLORVALUE* colours[3] = {&r.material.ambient, &r.material.diffuse, &r.material.specular};
    float* out[3] = {s.ambient, s.diffuse, s.specular};
    for (int k = 0; k < 3; ++k) {
        out[k][0] = colours[k]->r;
        out[k][1] = colours[k]->g;
        out[k][2] = colours[k]->b;
        out[k][3] = colours[k]->a;
    }
    // 7 is the value of D3DTOP_ADD, the operation that an import chooses for an alpha of 0. The
    // alphas copied above are then written as 0 by the shader builders.
    s.opaqueAlpha = r.textureOp[0] != 7;
    return s;
}

// Writes a full set of records for the plain names and one more for each paintjob: 4 materials and
// 2 paintjobs give 12 records. Within a set they follow the shader numbers handed out by
// BuildGeometry, so this must run after the last part.
void BuildShaders(const CDirect3D& engine, const std::vector<int>& materials, const ExportOptions& options,
                  pkg::Shaders& shaders) {
    const size_t variants = options.paintjobs.size();
    // The byte form holds the number of sets with the top bit set: 2 paintjobs give 3 | 0x80 =
    // 131. That bit also keeps the type from ever equalling FLOAT_SHADERS, which would tell a
    // reader to expect the longer records.
    shaders.type = options.dashboardShaders ? pkg::FLOAT_SHADERS : uint32_t(uint8_t((variants + 1) | 0x80));
    shaders.perPaintjob = uint32_t(materials.size());
    std::string previous;
    for (size_t k = 0; k <= variants; ++k) {
        for (int m : materials) {
            pkg::Shader record;
            const std::string name =
                ShaderTexture(engine, m, options.replaceSuffix, k ? &options.paintjobs[k - 1] : nullptr);
            record.texture = name == previous ? std::string() : name;
            previous = name;
            const pkg::ShaderSource source = SourceOf(engine.materials.records[size_t(m)]);
            record.data = options.dashboardShaders ? pkg::FloatShaderData(source) : pkg::ByteShaderData(source);
            shaders.records.push_back(std::move(record));
        }
    }
}

}  // namespace

// Lower-cases the name and cuts it at a level suffix, or at the pivot marker if there is no
// suffix. Base "car" and object "WHL0_H:M" give "car_whl0.mtx" before sanitizing. The name comes
// from the scene, so it is made fit for a path component, with a fixed name if that yields
// nothing.
std::string WrittenPivotName(const std::string& base, const std::string& objectName) {
    std::string name = LowerCase(objectName);
    size_t cut = std::string::npos;
    for (const char* suffix : {"_h", "_m", "_l", "_vl"})
        if ((cut = name.find(suffix)) != std::string::npos) break;
    if (cut == std::string::npos) cut = name.find(PIVOT_MARKER);
    if (cut != std::string::npos) name.resize(cut);
    return SanitizePathComponent(base + "_" + name + ".mtx").value_or("_.mtx");
}

// Cuts at the last underscore, unless that is the first character: base "car" and part "WHL0_H"
// give "car_WHL0.mtx". The case of the part is kept here, whereas WrittenPivotName lowers it.
std::string ReadPivotName(const std::string& base, const std::string& part) {
    std::string name = part;
    const size_t last = name.rfind('_');
    if (last != std::string::npos && last > 0) name.resize(last);
    return base + "_" + name + ".mtx";
}

void AddImportedPackage(const pkg::File& file, const PivotLookup& pivots, const std::string& textureFolder,
                        tObjectSet& objects, CDirect3D& engine) {
    // Taken before any material is added, as the shader numbers are turned into material indices
    // by adding this. That works only while each shader record adds one material, in record order.
    const int before = engine.materials.count();
    if (file.hasShaders) AddShaderMaterials(file.shaders, textureFolder, engine);
    // Zero without a shaders section, and then all faces take material 0.
    const int made = engine.materials.count() - before;
    for (const pkg::Geometry& g : file.geometries)
        HandOverObject(&objects, BuildPart(g, pivots ? pivots(g.name) : std::nullopt, before, made));
}

tObject BuildBoundObject(const pkg::Bound& bound) {
    tObject object(BOUND_OBJECT, int(bound.vertices.size()), int(bound.triangles.size()));
    for (size_t i = 0; i < bound.vertices.size(); ++i) {
        const auto& v = bound.vertices[i];
        const tPOINT p{-v[0], v[1], -v[2]};
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // A bound holds no normals, so each vertex gets the direction from the origin to it: (3,
        // 0, 4) has length 5 and gives (0.6, 0, 0.8). A vertex at the origin gets a zero normal,
        // which avoids a division by zero.
        const tPOINT n = length > 0 ? tPOINT{p.x / length, p.y / length, p.z / length} : tPOINT{0, 0, 0};
        object.vertices.items[int(i)].MakeVertex(p, n);
    }
    for (size_t f = 0; f < bound.triangles.size(); ++f) {
        const auto& t = bound.triangles[f];
        // The same swap as in BuildBound, so the corners return to their scene order.
        object.faces.items[int(f)].MakeFace(int(t[1]), int(t[0]), int(t[2]));
    }
    object.requireFlags = RQ_REBUILD;
    return object;
}

// Fills `out` part by part, so after a false result it can still hold the parts built before the
// failure. `allFinite` may be null, which skips the check of the objects that were not built.
bool BuildExportPackage(const tObjectSet& objects, const CDirect3D& engine, const ExportOptions& options,
                        const std::string& base, ExportPackage& out, std::string& error, bool* allFinite) {
    out = ExportPackage{};
    std::map<int, uint32_t> shaderOf;
    std::vector<int> shaderMaterials;
    PartRoom room;
    std::vector<bool> checked(size_t(objects.count), false);  // by the build of its part
    for (const Taken& t : OrderObjects(objects, options.type)) {
        const tObject& o = objects.objects[t.index];
        const std::string name = o.name;
        // The bound goes to its own record and takes no part in the geometry or the shader
        // numbering. If both spellings are present, the later one in the order replaces the
        // earlier.
        if (name == "BOUND" || name == "bound") {
            out.bound = BuildBound(o);
            continue;
        }
        if (name == "UVMapperDATA") continue;
        const size_t marker = FindMarker(name);
        // Only an object with the marker is measured from its matrix position; the others keep
        // scene positions with a pivot of zero.
        const tPOINT P = marker != std::string::npos ? GetMatrixPosition(o.matrix) : tPOINT{0, 0, 0};
        pkg::Geometry g;
        // Without a marker this is npos, and substr keeps the whole name.
        g.name = name.substr(0, marker);
        if (!BuildGeometry(o, P, engine, shaderOf, shaderMaterials, room, g, error)) return false;
        checked[size_t(t.index)] = true;
        // Called after BuildGeometry has succeeded, so no pivot is added for a part that failed.
        if (marker != std::string::npos && t.firstSuffix) AddPivot(o, P, base, out);
        out.file.geometries.push_back(std::move(g));
    }
    out.file.hasShaders = true;
    BuildShaders(engine, shaderMaterials, options, out.file.shaders);
    // The built parts were tested on the way, vertices and corner UVs alike. The objects passed
    // over, such as the bound, are tested here, and the loop stops at the first number that is not
    // finite.
    if (allFinite) {
        for (int i = 0; i < objects.count && room.finite; ++i)
            if (!checked[size_t(i)]) room.finite = filterkit::AllFinite(objects.objects[i]);
        *allFinite = room.finite;
    }
    return true;
}

}  // namespace midtowntwo
