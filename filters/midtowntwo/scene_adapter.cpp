#include "midtowntwo/scene_adapter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>

#include "dravel/math.h"
#include "dravel/numbers.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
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
size_t FindMarker(const std::string& name) { return LowerCase(name).find(PIVOT_MARKER); }

// ---- import ----

int CreateShaderMaterial(CDirect3D& engine, const pkg::ShaderColour& c, const std::string& texture, int number) {
    const std::string file = texture + ".tga";
    const std::string name = texture + std::to_string(number);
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
    std::string texture = MATTE_MATERIAL;
    int number = 0;
    bool pathAdded = false;
    for (uint32_t i = 0; i < shaders.perPaintjob && i < shaders.records.size(); ++i) {
        const pkg::Shader& record = shaders.records[i];
        if (!record.texture.empty()) {
            texture = record.texture;
            number = 0;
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
    auto object = std::make_unique<tObject>(name.c_str(), int(vertices), int(indices / 3));
    const tPOINT p = pivot ? tPOINT{(*pivot)[9], (*pivot)[10], (*pivot)[11]} : tPOINT{0, 0, 0};
    SetMatrixPosition(object->matrix, tPOINT{-p.x, p.y, -p.z});
    int v = 0, f = 0;
    for (const pkg::Primitive& prim : g.primitives) {
        const int first = v;
        for (const pkg::Vertex& src : prim.vertices)
            object->vertices.items[v++].MakeVertex(tPOINT{-(p.x + src.x), p.y + src.y, -(p.z + src.z)},
                                                   tPOINT{-src.nx, src.ny, -src.nz});
        for (size_t i = 0; i + 2 < prim.indices.size(); i += 3) {
            const int corner[3] = {prim.indices[i + 1], prim.indices[i], prim.indices[i + 2]};
            tFace& face = object->faces.items[f++];
            face.MakeFace(first + corner[0], first + corner[1], first + corner[2]);
            for (int c = 0; c < 3; ++c) {
                face.u[c] = prim.vertices[size_t(corner[c])].u;
                face.v[c] = prim.vertices[size_t(corner[c])].v;
            }
            face.materialIndex = prim.shader < uint32_t(materialsMade) ? materialsBefore + int(prim.shader) : 0;
        }
    }
    object->requireFlags = RQ_REBUILD;
    object->DoWhatRequire(RQ_NONE);
    return object;
}

// ---- export ----

struct Taken {
    int index;
    bool firstSuffix;
};

// The objects in the order the table writes them.
std::vector<Taken> OrderObjects(const tObjectSet& objects, VehicleType type) {
    const std::vector<std::string>& names = PartNames(type);
    std::vector<bool> taken(size_t(objects.count), false);
    std::vector<Taken> order;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::vector<std::string>& suffixes = LevelSuffixes();
        for (size_t s = 0; s < suffixes.size(); ++s) {
            for (int j = 0; j < objects.count; ++j) {
                if (taken[size_t(j)]) continue;
                const std::string upper = Upper(objects.objects[j].name);
                const std::string wanted = names[i] + suffixes[s];
                const bool named = i < REMAINING_POSITION && (upper == wanted || upper == wanted + ":M");
                const bool remaining = i == REMAINING_POSITION && s == 0;
                if (!named && !remaining) continue;
                taken[size_t(j)] = true;
                order.push_back({j, s == 0});
            }
        }
    }
    return order;
}

tPOINT MeanPosition(const tObject& o) {
    double x = 0, y = 0, z = 0;
    for (int i = 0; i < o.vertices.count; ++i) {
        x += o.vertices.items[i].position.x;
        y += o.vertices.items[i].position.y;
        z += o.vertices.items[i].position.z;
    }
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
    file.mtx = {min.x - P.x, min.y - P.y, min.z - P.z, max.x - P.x, max.y - P.y, max.z - P.z,
                mean.x,      mean.y,      mean.z,      -P.x,        P.y,         -P.z};
    out.pivots.push_back(file);
    out.textCopy += std::string("Object: ") + o.name + "\n{\n";
    out.textCopy += "  Center: " + Triple('{', -P.x, P.y, -P.z) + "\n";
    out.textCopy += "  Center of mass: " + Triple('(', mean.x, mean.y, -mean.z) + "\n";
    out.textCopy += "  Bounds: " + Triple('{', max.x - P.x, max.y - P.y, max.z - P.z) + "\n}\n";
}

int MaterialOf(const tFace& face, const CDirect3D& engine) {
    const int m = face.materialIndex;
    return m >= 0 && m < engine.materials.count() ? m : 0;
}

bool BuildGeometry(const tObject& o, const tPOINT& P, const CDirect3D& engine, std::map<int, uint32_t>& shaderOf,
                   std::vector<int>& shaderMaterials, pkg::Geometry& g, std::string& error) {
    // The materials in the order of their first faces, and each one's faces
    // in face order.
    std::vector<int> used;
    std::vector<std::vector<int>> facesOf;
    for (int f = 0; f < o.faces.count; ++f) {
        const int m = MaterialOf(o.faces.items[f], engine);
        const size_t k = size_t(std::find(used.begin(), used.end(), m) - used.begin());
        if (k == used.size()) {
            used.push_back(m);
            facesOf.emplace_back();
        }
        facesOf[k].push_back(f);
        if (!filterkit::CornersInside(o, o.faces.items[f])) {
            error = "face " + std::to_string(f) + " of object " + o.name + " uses a vertex it does not have";
            return false;
        }
    }
    CVertexWeldList weld;
    CVertexUvCache cache;
    for (size_t k = 0; k < used.size(); ++k) {
        const int m = used[k];
        auto [it, added] = shaderOf.try_emplace(m, uint32_t(shaderMaterials.size()));
        if (added) shaderMaterials.push_back(m);
        pkg::Primitive prim;
        prim.shader = it->second;
        weld.Clear();
        weld.Reserve(o.vertices.count);  // as many as the object's, where each has one UV
        cache.Reset(o.vertices.count);
        prim.indices.reserve(3 * facesOf[k].size());
        for (int f : facesOf[k]) {
            const tFace& face = o.faces.items[f];
            for (int c : {1, 0, 2}) {
                const tNormalVertex& v = o.vertices.items[face.vertexIndex[c]];
                const float key[8] = {P.x - v.position.x, v.position.y - P.y, P.z - v.position.z, -v.normal.x,
                                      v.normal.y,         -v.normal.z,        face.u[c],          face.v[c]};
                const int index = cache.Weld(weld, face.vertexIndex[c], key[0], key[1], key[2], key[3], key[4], key[5],
                                             key[6], key[7]);
                if (index > 0xFFFF) {
                    error = "object " + std::string(o.name) + " has more than 65536 vertices of one material";
                    return false;
                }
                prim.indices.push_back(uint16_t(index));
            }
        }
        prim.vertices.reserve(size_t(weld.Count()));
        for (int k = 0; k < weld.Count(); ++k) {
            const float* x = weld.Key(k).value;
            prim.vertices.push_back(pkg::Vertex{x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7]});
        }
        g.primitives.push_back(std::move(prim));
    }
    return true;
}

pkg::Bound BuildBound(const tObject& o) {
    pkg::Bound b;
    for (int i = 0; i < o.vertices.count; ++i) {
        const tPOINT& p = o.vertices.items[i].position;
        b.vertices.push_back({-p.x, p.y, -p.z});
    }
    for (int f = 0; f < o.faces.count; ++f) {
        const int* c = o.faces.items[f].vertexIndex;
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
    s.opaqueAlpha = r.textureOp[0] != 7;
    return s;
}

void BuildShaders(const CDirect3D& engine, const std::vector<int>& materials, const ExportOptions& options,
                  pkg::Shaders& shaders) {
    const size_t variants = options.paintjobs.size();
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

std::string WrittenPivotName(const std::string& base, const std::string& objectName) {
    std::string name = LowerCase(objectName);
    size_t cut = std::string::npos;
    for (const char* suffix : {"_h", "_m", "_l", "_vl"})
        if ((cut = name.find(suffix)) != std::string::npos) break;
    if (cut == std::string::npos) cut = name.find(PIVOT_MARKER);
    if (cut != std::string::npos) name.resize(cut);
    return SanitizePathComponent(base + "_" + name + ".mtx").value_or("_.mtx");
}

std::string ReadPivotName(const std::string& base, const std::string& part) {
    std::string name = part;
    const size_t last = name.rfind('_');
    if (last != std::string::npos && last > 0) name.resize(last);
    return base + "_" + name + ".mtx";
}

void AddImportedPackage(const pkg::File& file, const PivotLookup& pivots, const std::string& textureFolder,
                        tObjectSet& objects, CDirect3D& engine) {
    const int before = engine.materials.count();
    if (file.hasShaders) AddShaderMaterials(file.shaders, textureFolder, engine);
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
        const tPOINT n = length > 0 ? tPOINT{p.x / length, p.y / length, p.z / length} : tPOINT{0, 0, 0};
        object.vertices.items[int(i)].MakeVertex(p, n);
    }
    for (size_t f = 0; f < bound.triangles.size(); ++f) {
        const auto& t = bound.triangles[f];
        object.faces.items[int(f)].MakeFace(int(t[1]), int(t[0]), int(t[2]));
    }
    object.requireFlags = RQ_REBUILD;
    return object;
}

bool BuildExportPackage(const tObjectSet& objects, const CDirect3D& engine, const ExportOptions& options,
                        const std::string& base, ExportPackage& out, std::string& error) {
    out = ExportPackage{};
    std::map<int, uint32_t> shaderOf;
    std::vector<int> shaderMaterials;
    for (const Taken& t : OrderObjects(objects, options.type)) {
        const tObject& o = objects.objects[t.index];
        const std::string name = o.name;
        if (name == "BOUND" || name == "bound") {
            out.bound = BuildBound(o);
            continue;
        }
        if (name == "UVMapperDATA") continue;
        const size_t marker = FindMarker(name);
        const tPOINT P = marker != std::string::npos ? GetMatrixPosition(o.matrix) : tPOINT{0, 0, 0};
        pkg::Geometry g;
        g.name = name.substr(0, marker);
        if (!BuildGeometry(o, P, engine, shaderOf, shaderMaterials, g, error)) return false;
        if (marker != std::string::npos && t.firstSuffix) AddPivot(o, P, base, out);
        out.file.geometries.push_back(std::move(g));
    }
    out.file.hasShaders = true;
    BuildShaders(engine, shaderMaterials, options, out.file.shaders);
    return true;
}

}  // namespace midtowntwo
