// The scene as .4ds records: the frame list, the material variants and the
// frames' meshes, all computed from copies (the scene's objects never change).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/hierarchy.h"
#include "filtercommon/weldlist.h"
#include "lostheaven/scene_adapter.h"

namespace lostheaven {
namespace {

using namespace fourds;

constexpr int kMaxLevels = 9;
constexpr float kLevelRange = 4000.0f;

// parentFrame points to an earlier entry, as BuildExportFile needs the parent's matrix first;
// levels holds the set indices of NAME:1, NAME:2 and so on, in that order.
struct ExportFrame {
    int object = 0;
    int parentFrame = -1;  // index into the list
    DWORD kind = 0;
    std::vector<int> levels;
};

int VariantOf(DWORD renderFlags) {
    // 0 is the plain variant, 1 the one without environment, 2 the strong one, matching the bits
    // CreateMaterial gives the faces.
    switch (renderFlags & 0x60) {
        case 0: return 0;
        case 0x20: return 1;
        case 0x40: return 2;
        default: return -1;  // both bits: written in no group
    }
}

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The parent-first order of the frames; frames no pass reaches follow at
// the top level.
std::vector<ExportFrame> BuildFrameList(const tObjectSet& set, tSystemRequest request,
                                        std::vector<std::string>& notes) {
    std::vector<int> frames, parentOf(size_t(set.count), -1);
    for (int i = 0; i < set.count; ++i) {
        // Level objects are folded into their frame later; a name like WHEEL:0 counts as a frame,
        // since its suffix number is 0.
        if (LodSuffixNumber(set.objects[i].name) != 0) continue;
        frames.push_back(i);
        parentOf[size_t(i)] = FindParentObjectIndex(&set, set.objects[i].name, request);
    }
    std::vector<ExportFrame> list;
    std::vector<int> frameOfObject(size_t(set.count), -1);
    auto append = [&](int object, int parentFrame) {
        ExportFrame f;
        f.object = object;
        f.parentFrame = parentFrame;
        frameOfObject[size_t(object)] = int(list.size());
        list.push_back(f);
    };
    for (int object : frames)
        if (parentOf[size_t(object)] < 0 || parentOf[size_t(object)] == object) append(object, -1);
    // The list grows while it is walked, so its size is read again on each pass. With C under B
    // under A, pass 0 adds B and pass 1 adds C; a parent thus gets in before its children, whose
    // matrices are worked out from its own.
    for (size_t pass = 0; pass < list.size(); ++pass)
        for (int object : frames)
            if (frameOfObject[size_t(object)] < 0 && parentOf[size_t(object)] == list[pass].object)
                append(object, int(pass));
    // What is left lies on a cycle or somewhere under a level object. The walk is over, so nothing
    // is hung below these any more: a child of another left object also becomes a top-level frame
    // with its own note.
    for (int object : frames)
        if (frameOfObject[size_t(object)] < 0) {
            notes.push_back(std::string("\n4DS export: ") + set.objects[object].name +
                            " has a parent that is no frame of the file; it is written at the top level");
            append(object, -1);
        }
    for (ExportFrame& f : list) {
        const tObject& object = set.objects[f.object];
        f.kind = object.GetMiscFlag(0);
        const std::string base = object.name;
        // One pass over the set looks for the next number only, so NAME:2 is found once NAME:1 has
        // been; the import adds them in that order.
        for (int i = 0; i < set.count && int(f.levels.size()) < kMaxLevels; ++i)
            if (base + ":" + std::to_string(f.levels.size() + 1) == set.objects[i].name) f.levels.push_back(i);
    }
    return list;
}

// variants[3 * material + v]: the 1-based file material, 0 when unused.
std::vector<int> MapMaterialVariants(const tObjectSet& set, const std::vector<ExportFrame>& list, int materials) {
    // Uses are marked with 1 first and numbered afterwards. Material 0 used plain and strong and
    // material 1 used without environment mark {1, 0, 1, 0, 1, 0}, which becomes {1, 0, 2, 0, 3,
    // 0}. BuildExportFile adds the materials in the same order, so that each number fits its place
    // in the file.
    std::vector<int> variants(size_t(materials) * 3, 0);
    auto mark = [&](const tObject& object) {
        for (int i = 0; i < object.faces.count; ++i) {
            const tFace& face = object.faces.items[i];
            if (face.materialIndex < 0 || face.materialIndex >= materials) continue;
            const DWORD r = face.renderFlags;
            if (!(r & 0x60)) variants[size_t(face.materialIndex) * 3] = 1;
            if (r & 0x20) variants[size_t(face.materialIndex) * 3 + 1] = 1;
            if (r & 0x40) variants[size_t(face.materialIndex) * 3 + 2] = 1;
        }
    };
    for (const ExportFrame& f : list) {
        if (f.kind == KIND_DUMMY) continue;
        mark(set.objects[f.object]);
        for (int level : f.levels) mark(set.objects[level]);
    }
    int next = 0;
    for (int& v : variants)
        if (v) v = ++next;
    return variants;
}

std::string TextureName(const CDirect3D& engine, int index) {
    const char* name = EngineTextureName(engine, index);
    return name ? Upper(std::string(GetFileNamePart(name))) : std::string();
}

Material BuildMaterial(const CDirect3D& engine, const tMaterialRecord& r, int variant) {
    Material m;
    m.flags = MF_BASE;
    m.ambient = Vec3{0.1f, 0.1f, 0.1f};
    m.diffuse = Vec3{r.material.diffuse.r * 0.5f, r.material.diffuse.g * 0.5f, r.material.diffuse.b * 0.5f};
    // CreateMaterial takes a mean emission above 0.4 for self-lit, so 0.5 brings operation 7 back.
    const float e = r.textureOp[TS_PRIMARY] == 7 ? 0.5f : 0.0f;
    m.emission = Vec3{e, e, e};
    m.last = r.shine;
    const bool textured = r.textureIndex[TS_PRIMARY] != NO_TEXTURE;
    if (textured) {
        m.diffuseTexture = TextureName(engine, r.textureIndex[TS_PRIMARY]);
        // The import may put a merged TGA in place of the diffuse bitmap, and the file has to name
        // the bitmap again. The name is in capitals already, so one spelling of the ending is
        // enough.
        if (m.diffuseTexture.ends_with(".TGA")) m.diffuseTexture.replace(m.diffuseTexture.size() - 4, 4, ".BMP");
        m.flags |= MF_DIFFUSE;
    }
    if (variant != 1 && r.textureIndex[TS_REFLECTION] != NO_TEXTURE) {
        m.envTexture = TextureName(engine, r.textureIndex[TS_REFLECTION]);
        if (m.envTexture == "CHROME.BMP") m.envTexture = "ENV2.BMP";
        m.flags |= MF_ENVIRONMENT | MF_ENV_OVERLAY;
        m.envRatio = variant == 2 ? 0.5f : 0.15f;
    }
    if (textured && r.alpha.kind != 0) {
        m.flags |= MF_ALPHA;
        if (r.alpha.kind == 1 && r.blend.dest == 2) {
            m.flags |= MF_ADDITIVE | MF_ADDITIVE_LOW;
        } else if (r.alpha.kind == 1) {
            // DOOR.BMP gives DOOR+.BMP; a name without a dot is taken whole, as substr accepts
            // npos for the length.
            const size_t dot = m.diffuseTexture.rfind('.');
            m.alphaTexture = m.diffuseTexture.substr(0, dot) + "+.BMP";
            m.flags |= MF_ALPHA_TEXTURE;
        } else if (r.alpha.kind == 3) {
            // The key colour itself is not written; CreateMaterial reads it from the bitmap's
            // palette.
            m.flags = (m.flags | MF_COLOUR_KEY) & ~MF_NO_COLOUR_KEY_BIT;
        }
    }
    return m;
}

// The object's vertices in the frame `placed`, on a copy.
tObject LocalCopy(const tObject& object, const tMATRIX& placed) {
    tObject copy(object);
    // The object's own matrix is replaced first, because UnTransform works with the matrix the
    // copy holds.
    copy.matrix = placed;
    copy.UnTransform();
    return copy;
}

// The object's vertices in the frame `placed`, as LocalCopy turns them
// (normals keep their length), without copying its faces.
std::vector<tNormalVertex> LocalVertices(const tObject& object, const tMATRIX& placed) {
    std::vector<tNormalVertex> local(object.vertices.items, object.vertices.items + std::max(object.vertices.count, 0));
    tMATRIX inverse;
    // A matrix without an inverse leaves the vertices in scene space.
    if (!MatrixInvert(inverse, placed)) return local;
    for (tNormalVertex& v : local) {
        TransformPoint(v.position, v.position, inverse);
        // The inverse may change a normal's length, so it is scaled back by len / now; normals of
        // almost no length are left alone to avoid dividing by zero.
        const float len = VectLen(v.normal);
        if (len >= MINFLOAT) {
            TransformVector(v.normal, v.normal, inverse);
            const float now = VectLen(v.normal);
            if (now >= MINFLOAT) v.normal = v.normal * (len / now);
        }
    }
    return local;
}

// `placed` is the matrix the frame gets back on reading: every level is
// written in it, whatever matrix (a scale, another level's) the object has.
Lod BuildLod(const tObject& object, const tMATRIX& placed, const std::vector<int>& variants, int materials,
             float distance) {
    const std::vector<tNormalVertex> local = LocalVertices(object, placed);
    Lod lod;
    lod.distance = distance;
    // The faces of each (material, variant) pair, in face order; last, those
    // of a material the scene does not have, in a group of material 0 (none).
    // One list, a run for each pair: pair p's faces are at [begin[p], begin[p + 1]).
    const size_t pairs = size_t(materials) * 3 + 1;
    const int faceCount = std::max(object.faces.count, 0);
    std::vector<int> pairOf(static_cast<size_t>(faceCount));
    // A counting sort: begin first holds each pair's count one place on, then the running sums.
    // With one material and faces of pairs 0, 2, 0 the counts are {0, 2, 0, 1, 0} and the sums {0,
    // 2, 2, 3, 3}, so pair 0 has places 0 and 1, pair 2 has place 2, and listed is {0, 2, 1}. A
    // face of pair -1 is not counted and so not written.
    std::vector<int> begin(pairs + 1, 0);
    for (int i = 0; i < faceCount; ++i) {
        const tFace& face = object.faces.items[i];
        const int variant = VariantOf(face.renderFlags);
        int pair = -1;
        if (face.materialIndex < 0 || face.materialIndex >= materials)
            pair = int(pairs) - 1;
        else if (variant >= 0)
            pair = face.materialIndex * 3 + variant;
        pairOf[size_t(i)] = pair;
        if (pair >= 0) ++begin[size_t(pair) + 1];
    }
    for (size_t p = 0; p < pairs; ++p) begin[p + 1] += begin[p];
    std::vector<int> listed(size_t(begin[pairs]));
    {
        // A copy of the starts moves on as faces are placed, since begin is needed unchanged
        // below.
        std::vector<int> at(begin.begin(), begin.end() - 1);
        for (int i = 0; i < faceCount; ++i)
            if (const int pair = pairOf[size_t(i)]; pair >= 0) listed[size_t(at[size_t(pair)]++)] = i;
    }
    // Shared by all groups of the level, as the corners number the level's vertices. A scene
    // vertex used with two different UVs becomes two file vertices.
    CVertexWeldList weld;
    weld.Reserve(object.vertices.count);  // as many as the object's, where each has one UV
    CVertexUvCache cache;
    cache.Reset(object.vertices.count);
    for (int pair = 0; pair <= materials * 3; ++pair) {
        const bool none = pair == materials * 3;
        const int first = begin[size_t(pair)], end = begin[size_t(pair) + 1];
        if ((!none && !variants[size_t(pair)]) || first == end) continue;
        FaceGroup group;
        group.material = none ? 0 : uint16_t(variants[size_t(pair)]);
        group.faces.reserve(size_t(end - first));
        for (int at = first; at < end; ++at) {
            const tFace& face = object.faces.items[listed[size_t(at)]];
            std::array<uint16_t, 3> corners{};
            bool valid = true;
            for (int c = 0; c < 3 && valid; ++c) {
                const int vi = face.vertexIndex[c];
                if (!object.vertices.Valid(vi)) {
                    valid = false;
                    break;
                }
                const tNormalVertex& v = local[size_t(vi)];
                const int number = cache.Weld(weld, vi, -v.position.x, v.position.y, v.position.z, -v.normal.x,
                                              v.normal.y, v.normal.z, face.u[c], face.v[c]);
                // Held at 65535, because a plain cast would wrap: 70000 would become 4464 and name
                // an unrelated vertex.
                corners[size_t(c)] = uint16_t(std::min(number, 0xFFFF));
            }
            if (valid) group.faces.push_back(corners);
        }
        if (!group.faces.empty()) lod.groups.push_back(std::move(group));
    }
    lod.vertices.reserve(size_t(weld.Count()));
    for (int i = 0; i < weld.Count(); ++i) {
        // The key has the order of the values given to Weld: position, normal, UV, with x mirrored
        // already.
        const float* k = weld.Key(i).value;
        lod.vertices.push_back(Vertex{Vec3{k[0], k[1], k[2]}, Vec3{k[3], k[4], k[5]}, k[6], k[7]});
    }
    return lod;
}

// The frame's transform from the object's matrix, relative to the matrix
// the parent frame gets back on reading (`parent`); returns the matrix this
// frame gets back (scale 1: the reader's own product).
tMATRIX SetTransform(Frame& frame, const tObject& object, const tMATRIX* parent) {
    tMATRIX local = object.matrix;
    if (parent) {
        tMATRIX inverse;
        // With row vectors, the object's matrix times the parent's inverse leaves the part the
        // frame itself has to add. An unturned parent at x = 10 and an object at x = 12 give 2,
        // stored as -2; the reader gets 12 again. A parent without an inverse leaves the object's
        // own matrix.
        if (MatrixInvert(inverse, *parent)) MatrixMultiply(local, object.matrix, inverse);
    }
    frame.position = Vec3{-local.m[3][0], local.m[3][1], local.m[3][2]};
    frame.scale = Vec3{1, 1, 1};
    // The scale is dropped here but not lost: BuildLod expresses the vertices in the returned
    // matrix, so they carry the size themselves.
    frame.rotation = MatrixToQuaternion(local);
    tMATRIX base;
    SetIdentityMatrix(base);
    return FrameMatrix(frame, parent ? *parent : base);
}

const char* KindText(DWORD kind) {
    switch (kind) {
        case KIND_BODY: return "[DEFORM BODY]";
        case KIND_BUMPER: return "[DEFORM BUMPER]";
        case KIND_GLASS: return "[DEFORM GLASS]";
        case KIND_LAMP: return "[DEFORM LIGHT]";
        default: return "";
    }
}

void LocalBox(const tObject& object, const tMATRIX& placed, tPOINT& lo, tPOINT& hi) {
    LocalCopy(object, placed).GetMaxMinPoints(&hi, &lo);
}

std::string DummyText(const tObjectSet& set, const std::vector<ExportFrame>& list, size_t at, const std::string& name) {
    if (name == "PROJECTOR") return "[both.bmp,left.bmp,right.bmp]";
    if (name.find("DWHL") == std::string::npos && name.find("DWHR") == std::string::npos) return "";
    // Children come behind their parent in the list, so the search starts after it; the first
    // child found decides.
    for (size_t j = at + 1; j < list.size(); ++j) {
        if (list[j].parentFrame != int(at)) continue;
        const tObject& child = set.objects[list[j].object];
        tPOINT lo, hi;
        LocalBox(child, child.matrix, lo, hi);
        char text[32];
        // The child's width in x times 100, cut to a whole number: from -0.25 to 0.25 gives [50].
        std::snprintf(text, sizeof text, "[%li]", long((hi.x - lo.x) * 100.0f));
        return text;
    }
    return "";
}

}  // namespace

long LodSuffixNumber(const char* name) {
    const char* colon = name ? std::strrchr(name, ':') : nullptr;
    // DOOR:2 gives 2 and CAR:1:3 gives 3; DOOR:, DOOR:A and DOOR:0 give 0, so BuildFrameList takes
    // them for frames.
    if (!colon || !std::isdigit(static_cast<unsigned char>(colon[1]))) return 0;
    return std::strtol(colon + 1, nullptr, 10);
}

void BuildExportFile(const tObjectSet& set, const CDirect3D& engine, tSystemRequest request, File& file,
                     std::vector<std::string>& notes) {
    file = File{};
    const std::vector<ExportFrame> list = BuildFrameList(set, request, notes);
    const int materials = engine.materials.count();
    const std::vector<int> variants = MapMaterialVariants(set, list, materials);
    for (int pair = 0; pair < materials * 3; ++pair)
        if (variants[size_t(pair)])
            file.materials.push_back(BuildMaterial(engine, engine.materials.records[size_t(pair / 3)], pair % 3));
    std::vector<tMATRIX> placed(list.size());  // what each frame's matrix is on reading
    for (size_t at = 0; at < list.size(); ++at) {
        const ExportFrame& f = list[at];
        const tObject& object = set.objects[f.object];
        Frame frame;
        // Parent numbers start at 1 in the file, so -1 becomes 0, the top level.
        frame.parent = uint16_t(f.parentFrame + 1);
        placed[at] = SetTransform(frame, object, f.parentFrame >= 0 ? &placed[size_t(f.parentFrame)] : nullptr);
        if (f.kind == KIND_DUMMY) {
            frame.kind = FRAME_DUMMY;
            // The capitals come before DummyText, whose comparisons expect them.
            frame.name = Upper(object.name);
            frame.parameters = DummyText(set, list, at, frame.name);
            tPOINT lo, hi;
            LocalBox(object, placed[at], lo, hi);
            frame.boxMin = Vec3{lo.x, lo.y, lo.z};
            frame.boxMax = Vec3{hi.x, hi.y, hi.z};
        } else {
            frame.name = object.name;
            frame.parameters = KindText(f.kind);
            const size_t n = f.levels.size();
            frame.lods.push_back(
                BuildLod(object, placed[at], variants, materials, n ? kLevelRange / float(n) : kLevelRange));
            // Every level is written in the first one's placement, as the reader places them all
            // by the one frame matrix.
            for (size_t i = 1; i <= n; ++i)
                frame.lods.push_back(BuildLod(set.objects[f.levels[i - 1]], placed[at], variants, materials,
                                              i == n ? 0.0f : float(i) * kLevelRange / float(n)));
        }
        file.frames.push_back(std::move(frame));
    }
}

}  // namespace lostheaven
