/*
 * Turns the records of a .4ds file into engine materials and scene objects, and converts between a
 * frame's quaternion and a matrix. AddImportedScene creates the materials first, since the faces
 * store their engine numbers, then feeds the frames to FrameBuilder in file order, since parents
 * and instances are looked up among the frames before them. The objects stay in the builder until
 * the last frame is done; then they go to the set, and the parent links follow by name.
 * FrameMatrix also serves the export, which uses it to work out the matrix a frame gets back on
 * reading.
 */
#include "lostheaven/scene_adapter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "dravel/file.h"
#include "dravel/log.h"
#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "lostheaven/alpha_tga.h"
#include "sdk/requests.h"

namespace lostheaven {
namespace {

using namespace fourds;

constexpr const char* kMapsFolder = "../Maps";
constexpr const char* kReflection = "chrome.bmp";
// The export tests the same two bits to choose a material's variant, so a changed value has to
// change there as well.
constexpr DWORD kRenderNoEnvironment = 0x20;
constexpr DWORD kRenderStrongEnvironment = 0x40;
constexpr DWORD kSelfLitOperation = 7;

struct MaterialEntry {
    int engineIndex = 0;
    DWORD renderFlags = 0;  // what the faces of the material get
};

tMATRIX Identity() {
    tMATRIX m;
    SetIdentityMatrix(m);
    return m;
}

// ---- materials ----

// A texture name of the file as one file name; "" when absent or unusable.
std::string TextureComponent(const std::string& name) { return MakePathComponent(name).value_or(""); }

// Where a texture of the file lies on disk: the Maps folder beside the model's.
std::string MapsPath(const std::string& modelFolder, const std::string& component) {
    const std::string maps = JoinPath(modelFolder, kMapsFolder);
    return FindFileNoCase(maps, component).value_or(JoinPath(maps, component));
}

MaterialEntry CreateMaterial(const Material& m, CDirect3D& engine, const std::string& modelFolder) {
    const std::string diffuse = TextureComponent(m.diffuseTexture);
    const std::string alpha = TextureComponent(m.alphaTexture);
    const std::string diffusePath = diffuse.empty() ? "" : std::string(kMapsFolder) + "/" + diffuse;
    std::string primary = diffusePath;
    std::string fourth;
    if ((m.flags & MF_ALPHA_TEXTURE) && !alpha.empty()) {
        // The merged TGA lies beside the diffuse bitmap, in the Maps folder;
        // one that is there already is taken as it is.  Without it (no
        // diffuse bitmap, or one that cannot be merged) the alpha bitmap is
        // the fourth texture.
        const std::string maps = JoinPath(modelFolder, kMapsFolder);
        std::string tga = diffuse.empty() ? "" : std::string(RemoveExtension(diffuse)) + ".tga";
        // DOOR.BMP gives DOOR.tga; a file found as door.TGA lends its own spelling, so that the
        // name also fits on a file system that tells case apart.
        if (const auto there = tga.empty() ? std::nullopt : FindFileNoCase(maps, tga))
            tga = std::string(GetFileNamePart(*there));
        if (!tga.empty() &&
            BuildAlphaTga(MapsPath(modelFolder, diffuse), MapsPath(modelFolder, alpha), JoinPath(maps, tga)))
            primary = std::string(kMapsFolder) + "/" + tga;
        else
            fourth = std::string(kMapsFolder) + "/" + alpha;
    }
    DWORD key = 0;
    if ((m.flags & MF_COLOUR_KEY) && !diffuse.empty()) {
        // The first palette entry of the diffuse bitmap.
        CDiskFile file;
        // The palette follows the 14-byte file header and the 40-byte info header, so its first
        // entry is at 54 and ends at 58. It is stored blue, green, red, reserved: FF 00 FF 00
        // becomes 0x00FF00FF. A bitmap that cannot be read that far leaves the key 0.
        uint8_t entry[4] = {};
        if (file.Open(MapsPath(modelFolder, diffuse), CDiskFile::modeRead) && file.GetLength() >= 58 &&
            file.Seek(54, CFile::begin) && file.Read(entry, 4) == 4)
            key = DWORD(entry[0]) | DWORD(entry[1]) << 8 | DWORD(entry[2]) << 16 | DWORD(entry[3]) << 24;
    }
    // Three emissions of 0.5, as the export writes for a self-lit material, average 0.5 and pass
    // the 0.4 limit.
    const bool selfLit = (m.emission.x + m.emission.y + m.emission.z) / 3.0f > 0.4f;
    // Doubling undoes the halving in BuildMaterial: 0.5 in the file is 1.0 in the scene.
    const float r = selfLit ? 0 : m.diffuse.x * 2, g = selfLit ? 0 : m.diffuse.y * 2, b = selfLit ? 0 : m.diffuse.z * 2;
    const DWORD op = selfLit ? kSelfLitOperation : 4;
    const DWORD dest = (m.flags & MF_ADDITIVE) ? 2 : 6;
    const DWORD alphaKind = (m.flags & MF_COLOUR_KEY) ? 3 : (m.flags & MF_ALPHA_TEXTURE) ? 1 : 0;
    const std::string name = "Textured Material: " + diffusePath;
    MaterialEntry entry;
    entry.engineIndex = engine.CreateMaterial({.r = r,
                                               .g = g,
                                               .b = b,
                                               .specular = m.last,
                                               .power = 80,
                                               .primary = primary.empty() ? nullptr : primary.c_str(),
                                               .reflection = kReflection,
                                               .fourth = fourth.empty() ? nullptr : fourth.c_str(),
                                               .name = name.c_str(),
                                               .flags = 3,
                                               .ops = {op, D3DTOP_DISABLE, D3DTOP_ADD, D3DTOP_DISABLE},
                                               .destBlend = dest,
                                               .alphaKind = alphaKind,
                                               .alphaFunc = D3DCMP_GREATEREQUAL,
                                               .colorKeyLow = key,
                                               .colorKeyHigh = key});
    // A string of length 0 is an absent one: no environment texture.
    if (!(m.flags & MF_ENVIRONMENT) || m.envTexture.empty())
        entry.renderFlags = kRenderNoEnvironment;
    else if (m.envRatio >= 0.5f)
        entry.renderFlags = kRenderStrongEnvironment;
    // A ratio below 0.5 leaves the flags 0; the export writes 0.15 for such faces and 0.5 for the
    // strong ones, so the cases can be told apart on reading.
    return entry;
}

// ---- frames ----

DWORD PartKindOf(const std::string& parameters) {
    // The texts must match exactly, and KindText in the export writes the same ones; anything
    // else, also an empty text, is Default.
    if (parameters == "[DEFORM BODY]") return KIND_BODY;
    if (parameters == "[DEFORM BUMPER]") return KIND_BUMPER;
    if (parameters == "[DEFORM LIGHT]") return KIND_LAMP;
    if (parameters == "[DEFORM GLASS]") return KIND_GLASS;
    return KIND_DEFAULT;
}

void Place(tObject& object, const tMATRIX& m) {
    // The vertices are moved out of the frame's space by m, and m is kept because UnTransform
    // needs it to take them back.
    object.Transform(m);
    object.matrix = m;
}

std::unique_ptr<tObject> BuildLevel(const Lod& lod, const std::string& name,
                                    const std::vector<MaterialEntry>& materials) {
    auto object = std::make_unique<tObject>(name.c_str());
    const int n = int(lod.vertices.size());
    int f = 0;
    for (const FaceGroup& g : lod.groups) f += int(g.faces.size());
    object->vertices.Init(n, 0);
    for (int i = 0; i < n; ++i) {
        const Vertex& v = lod.vertices[size_t(i)];
        object->vertices.items[i].MakeVertex(tPOINT{-v.position.x, v.position.y, v.position.z},
                                             tPOINT{-v.normal.x, v.normal.y, v.normal.z});
    }
    object->faces.Init(f, 0);
    int at = 0;
    for (const FaceGroup& g : lod.groups) {
        // Material numbers start at 1, so 1 takes materials[0]; 0 means none and gets engine
        // material 0 without render flags.
        const MaterialEntry entry = g.material >= 1 ? materials[g.material - 1] : MaterialEntry{};
        const int material = g.material >= 1 ? entry.engineIndex : 0;
        for (const auto& corners : g.faces) {
            tFace& face = object->faces.items[at++];
            // The corner order is kept although x is mirrored; BuildLod does the same on writing,
            // so a face comes back with the winding it had.
            face.MakeFace(corners[0], corners[1], corners[2]);
            for (int c = 0; c < 3; ++c) {
                face.u[c] = lod.vertices[corners[size_t(c)]].u;
                face.v[c] = lod.vertices[corners[size_t(c)]].v;
            }
            face.materialIndex = material;
            face.renderFlags = entry.renderFlags;
        }
    }
    return object;
}

std::unique_ptr<tObject> BuildDummyBox(const std::string& name, const Vec3& lo, const Vec3& hi) {
    auto object = std::make_unique<tObject>(name.c_str());
    object->vertices.Init(8, 0);
    for (int k = 0; k < 8; ++k) {
        // Corners 0 to 3 go round the low z side and 4 to 7 repeat them at high z: 0 is (lo.x,
        // lo.y), 1 (hi.x, lo.y), 2 (hi.x, hi.y), 3 (lo.x, hi.y). The x values are not mirrored,
        // and the export writes the box the same way.
        const int q = k % 4;
        const float x = (q == 1 || q == 2) ? hi.x : lo.x;
        const float y = (q >= 2) ? hi.y : lo.y;
        const float z = k < 4 ? lo.z : hi.z;
        object->vertices.items[k].MakeVertex(tPOINT{x, y, z}, tPOINT{0, 0, 0});
    }
    object->faces.Init(12, 0);
    int at = 0;
    for (int k = 0; k < 4; ++k) {
        // The four sides take two triangles each, eight of the twelve; the wrap joins corner 3 to
        // corner 0.
        const int next = (k + 1) % 4;
        object->faces.items[at++].MakeFace(k, k + 4, next);
        object->faces.items[at++].MakeFace(k + 4, next + 4, next);
    }
    object->faces.items[at++].MakeFace(0, 1, 2);
    object->faces.items[at++].MakeFace(2, 3, 0);
    object->faces.items[at++].MakeFace(4, 6, 5);
    object->faces.items[at++].MakeFace(6, 4, 7);
    object->vertices.MarkAll();
    object->CalculateNormals(1, 0, 0);
    object->vertices.UnMarkAll();
    object->Hide();
    return object;
}

struct Link {
    std::string child, parent;
};

size_t FaceCount(const Lod& lod) {
    size_t n = 0;
    for (const FaceGroup& g : lod.groups) n += g.faces.size();
    return n;
}

// The objects of the frames, in file order, before any goes to the set.  A
// level of no faces (a count gone wrong leaves one) becomes no object: it is
// named in `LeftOut`; its frame keeps its place, so that the frames under it
// are placed as the file says (at the top level of the scene, as their
// parent has no object), and a copy of it is left out as well.
class FrameBuilder {
public:
    FrameBuilder(const std::vector<MaterialEntry>& materials) : materials_(materials) {}

    void Add(const Frame& frame) {
        size_t parent = frame.parent;
        // Parent numbers start at 1 and have to name an earlier frame. The fifth frame comes when
        // four are registered, so parent 5, the frame itself, is already too high.
        if (parent > registered_.size()) {
            WriteMessage("\n4DS import: frame " + frame.name + " names the parent " + std::to_string(parent) +
                         ", which does not come before it; it is placed at the top level");
            parent = 0;
        }
        const tMATRIX base = parent ? registered_[parent - 1].matrix : Identity();
        if (frame.kind == FRAME_DUMMY) {
            auto box = BuildDummyBox(frame.name, frame.boxMin, frame.boxMax);
            Place(*box, FrameMatrix(frame, base));
            box->SetMiscFlag(0, KIND_DUMMY);
            Register(Keep(std::move(box), parent));
            return;
        }
        if (frame.instance) {
            const Registered& source = registered_[frame.instance - 1];
            if (source.object < 0) {
                leftOut_.push_back(frame.name);
                // The entry is added even without an object, or the numbers of all later frames
                // would shift.
                registered_.push_back(Registered{-1, FrameMatrix(frame, Identity())});
                return;
            }
            std::unique_ptr<tObject> copy(built_[size_t(source.object)]->GetCopy());
            // The source's vertices are already placed, so the copy is first taken back to frame
            // space with the source's matrix. That works because NormaliseAxes has not run yet and
            // the matrix still holds the scale. The new base is the identity: frame.parent plays
            // no part in placing a copy.
            copy->UnTransform();
            Place(*copy, FrameMatrix(frame, Identity()));
            copy->SetName(frame.name.c_str());
            built_.push_back(std::move(copy));
            Register(long(built_.size()) - 1);
            return;
        }
        const DWORD kind = PartKindOf(frame.parameters);
        const tMATRIX placed = FrameMatrix(frame, base);
        long first = -1;
        for (size_t i = 0; i < frame.lods.size(); ++i) {
            const std::string name = i == 0 ? frame.name : frame.name + ":" + std::to_string(i);
            if (FaceCount(frame.lods[i]) == 0) {
                leftOut_.push_back(name);
                continue;
            }
            auto level = BuildLevel(frame.lods[i], name, materials_);
            Place(*level, placed);
            if (i > 0) level->Hide();
            level->SetMiscFlag(0, kind);
            const long at = Keep(std::move(level), parent);
            // Only level 0 can stand for the frame. If it has no faces, first stays -1 and the
            // frame's children get no link, even when a later level was built.
            if (i == 0) first = at;
        }
        registered_.push_back(Registered{first, placed});
    }

    // The frames' matrices get unit axis rows, every level of a frame as
    // its first (they keep one placement).
    void NormaliseAxes() {
        // Only the matrices change: the vertices keep the size that the scale gave them. A row (0,
        // 2, 0) becomes (0, 1, 0); a row of almost no length stays as it is, to avoid dividing by
        // zero. Run this after the last Add, since making a copy needs the scaled matrix of its
        // source.
        for (auto& object : built_) {
            tMATRIX& m = object->matrix;
            for (int r = 0; r < 3; ++r) {
                const float len = std::sqrt(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] + m.m[r][2] * m.m[r][2]);
                if (len > MINFLOAT)
                    for (int c = 0; c < 3; ++c) m.m[r][c] /= len;
            }
        }
    }

    std::vector<std::unique_ptr<tObject>>& Built() { return built_; }
    const std::vector<Link>& Links() const { return links_; }
    const std::vector<std::string>& LeftOut() const { return leftOut_; }

private:
    // A frame: the object that stands for it (-1 when it has none) and the
    // matrix it places its children by.
    struct Registered {
        long object = -1;
        tMATRIX matrix;
    };

    long Keep(std::unique_ptr<tObject> object, size_t parent) {
        // A parent without an object gives no link, though its matrix was still used for placing
        // the child.
        if (parent && registered_[parent - 1].object >= 0)
            links_.push_back(Link{object->name, built_[size_t(registered_[parent - 1].object)]->name});
        built_.push_back(std::move(object));
        return long(built_.size()) - 1;
    }
    void Register(long index) { registered_.push_back(Registered{index, built_[size_t(index)]->matrix}); }

    const std::vector<MaterialEntry>& materials_;
    std::vector<std::unique_ptr<tObject>> built_;
    std::vector<Registered> registered_;  // frame number - 1
    std::vector<Link> links_;
    std::vector<std::string> leftOut_;
};

}  // namespace

tMATRIX FrameMatrix(const Frame& frame, const tMATRIX& base) {
    const float w = frame.rotation[0], x = frame.rotation[1], y = frame.rotation[2], z = frame.rotation[3];
    // Row i is scaled as a whole, so the scale acts before the rotation; the position row is not
    // scaled. With w = z = 0.7071 and x = y = 0 the first two rows are (0, -1, 0) and (1, 0, 0), a
    // quarter turn. The quaternion is not normalised here and has to come with length 1, though
    // one of four zeros gives no rotation.
    tMATRIX r = Identity();
    const float rows[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                              {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                              {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
    const float scale[3] = {frame.scale.x, frame.scale.y, frame.scale.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = rows[i][j] * scale[i];
    r.m[3][0] = -frame.position.x;
    r.m[3][1] = frame.position.y;
    r.m[3][2] = frame.position.z;
    tMATRIX out;
    MatrixMultiply(out, r, base);
    return out;
}

std::array<float, 4> MatrixToQuaternion(const tMATRIX& matrix) {
    double m[3][3];
    for (int i = 0; i < 3; ++i) {
        const double len = std::sqrt(double(matrix.m[i][0]) * matrix.m[i][0] + double(matrix.m[i][1]) * matrix.m[i][1] +
                                     double(matrix.m[i][2]) * matrix.m[i][2]);
        for (int j = 0; j < 3; ++j) m[i][j] = len > MINFLOAT ? matrix.m[i][j] / len : matrix.m[i][j];
    }
    double w, x, y, z;
    // For the quarter turn with rows (0, -1, 0), (1, 0, 0), (0, 0, 1) the trace is 1, s is 0.354,
    // and w and z both come out as 0.707, the values FrameMatrix makes these rows from.
    const double trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0) {
        const double s = 0.5 / std::sqrt(trace + 1.0);
        w = 0.25 / s;
        x = (m[2][1] - m[1][2]) * s;
        y = (m[0][2] - m[2][0]) * s;
        z = (m[1][0] - m[0][1]) * s;
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        // Near a half turn w goes to 0 and cannot be divided by, so the largest diagonal term
        // picks the component to divide by. The diagonal (1, -1, -1) gives s = 4, x = 1 and w = 0.
        const double s = 2.0 * std::sqrt(std::max(0.0, 1.0 + m[0][0] - m[1][1] - m[2][2]));
        x = s / 4;
        y = (m[1][0] + m[0][1]) / s;
        z = (m[2][0] + m[0][2]) / s;
        w = (m[2][1] - m[1][2]) / s;
    } else if (m[1][1] >= m[2][2]) {
        const double s = 2.0 * std::sqrt(std::max(0.0, 1.0 - m[0][0] + m[1][1] - m[2][2]));
        x = (m[1][0] + m[0][1]) / s;
        y = s / 4;
        z = (m[2][1] + m[1][2]) / s;
        w = (m[0][2] - m[2][0]) / s;
    } else {
        const double s = 2.0 * std::sqrt(std::max(0.0, 1.0 - m[0][0] - m[1][1] + m[2][2]));
        x = (m[2][0] + m[0][2]) / s;
        y = (m[2][1] + m[1][2]) / s;
        z = s / 4;
        w = (m[1][0] - m[0][1]) / s;
    }
    const double len = std::sqrt(w * w + x * x + y * y + z * z);
    // Written as a negated test so that a NaN from the matrix also ends up here, as no rotation.
    if (!(len > 0) || !std::isfinite(len)) return {1, 0, 0, 0};
    return {float(w / len), float(x / len), float(y / len), float(z / len)};
}

std::vector<std::string> AddImportedScene(const File& file, tObjectSet& objects, CDirect3D& engine,
                                          const std::string& modelFolder, tSystemRequest request) {
    std::vector<MaterialEntry> materials;
    materials.reserve(file.materials.size());
    for (const Material& m : file.materials) materials.push_back(CreateMaterial(m, engine, modelFolder));
    FrameBuilder builder(materials);
    for (const Frame& frame : file.frames) builder.Add(frame);
    // The axis rows are made unit only when the frame list reached its count
    // (a list ended by a foreign frame counts that frame as reached).
    const size_t reached = file.frames.size() + (file.endedAtForeignFrame ? 1 : 0);
    // With a count of 10, nine frames and a foreign tenth reach it; a foreign fifth gives 5, and
    // the scale stays in the matrices.
    if (file.frameCount != 0 && reached == file.frameCount) builder.NormaliseAxes();
    for (auto& object : builder.Built()) HandOverObject(&objects, std::move(object));
    // Done after the objects are in the set, because a link names both of its ends. Without a
    // request the objects still stand in the right place, only unlinked.
    if (request)
        for (const Link& link : builder.Links())
            request(SR_HIER_SET_PARENT, reinterpret_cast<uintptr_t>(&objects), 0,
                    reinterpret_cast<uintptr_t>(link.child.c_str()), reinterpret_cast<uintptr_t>(link.parent.c_str()));
    return builder.LeftOut();
}

}  // namespace lostheaven
