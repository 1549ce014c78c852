/*
 * Turns the records of a car model into scene objects and materials, and turns scene objects back
 * into such records. On import, materials are made first, because faces carry their numbers; then
 * each mesh with faces becomes an object at its accumulated translation, linked to its parent by
 * name. On export, the objects to write are chosen, sorted into record order, linked and given
 * translations, and then their textures are numbered and their meshes welded. Both directions
 * share two rules: records without a mesh come before those with one, and vectors swap X and Z.
 * PartTranslations serves both sides, so an export measures vertices from the same origins its
 * import will compute.
 */
#include "rallytwo/scene_adapter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/marker.h"
#include "filtercommon/material_lookup.h"
#include "filtercommon/text.h"
#include "filtercommon/weldlist.h"
#include "sdk/requests.h"

using filterkit::LowerCase;

namespace rallytwo {
namespace {

using namespace c3d;

constexpr int kLightsPart = 14;
constexpr int kRootPart = 0;
// On import a clear kNotTwoSided bit becomes this render flag, and FaceFlags turns it back. The
// file's bit has the opposite sense, so both places negate it.
constexpr DWORD kRenderTwoSided = 0x20;
constexpr uint32_t kNotTwoSided = 0x100;
// Set on every face an export writes, whatever the face's misc flag held.
constexpr uint32_t kFaceAlways = 0x8000;
constexpr uint32_t kMeshMisc = 9821;
constexpr float kRootRadius = 0.05f;
// Part indices that store a translation of their own. Any other part is written with zero and so
// lands where its parent's scaled translation puts it; its object's matrix position is not read.
constexpr int kTranslatedParts[] = {0, 1, 2, 3, 4, 22, 23, 26, 27, 28, 29};

bool IsTranslatedPart(int q) {
    return std::find(std::begin(kTranslatedParts), std::end(kTranslatedParts), q) != std::end(kTranslatedParts);
}

std::string Upper(std::string s) {
    // The cast matters: toupper is undefined for a negative char, which accented letters can be.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// trunc(value * diagonal / 65536), as the reader adds a parent's translation.
int64_t Scaled(int64_t value, int32_t diagonal) { return value * diagonal / FIXED_ONE; }
// A translation word after an addition: 32 bits, as the record holds it.
int64_t Word32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

// Links go by object name, not by pointer or index, and without a request callback no link is
// made.
void PostParent(tSystemRequest request, tObjectSet& objects, const char* child, const char* parent) {
    if (!request) return;
    request(SR_HIER_SET_PARENT, reinterpret_cast<uintptr_t>(&objects), 0, reinterpret_cast<uintptr_t>(child),
            reinterpret_cast<uintptr_t>(parent));
}

// ---- import ----

// The translations with their parents' added, in part order.
std::vector<std::array<int64_t, 3>> PartTranslations(const Model& model) {
    // 64-bit sums keep value * diagonal from overflowing before the division by 65536.
    std::vector<std::array<int64_t, 3>> t(model.parts.size());
    for (size_t i = 0; i < model.parts.size(); ++i)
        for (int c = 0; c < 3; ++c) t[i][size_t(c)] = model.parts[i].translation[size_t(c)];
    // One pass in record order, so the result depends on where the parent stands: an earlier
    // parent already has its own parents added, a later one still has its stored value.
    // Translations::Resolve mirrors this, and the two must change together.
    for (size_t i = 0; i < model.parts.size(); ++i) {
        const int32_t parent = model.parts[i].parent;
        if (parent == NONE) continue;
        // Parent links are byte offsets into the part table, so dividing by the record size gives
        // the index.
        const size_t p = size_t(parent) / PART_SIZE;
        for (int c = 0; c < 3; ++c)
            t[i][size_t(c)] = Word32(t[i][size_t(c)] + Scaled(t[p][size_t(c)], model.parts[p].diagonal[size_t(c)]));
    }
    return t;
}

// Marks the textures used by the last part record with the lights index, variants included, so
// that CreateMaterials can make them glow. Earlier records with the same index are not looked at.
std::vector<bool> LightsTextures(const Model& model) {
    std::vector<bool> lights(model.textures.size(), false);
    // Records without a mesh come first, so mesh k belongs to part withoutMesh + k. With 5 parts
    // and 4 meshes, part 3 owns mesh 2.
    const size_t withoutMesh = model.parts.size() - model.meshes.size();
    for (size_t i = model.parts.size(); i-- > 0;) {
        if (model.parts[i].nameIndex != kLightsPart) continue;
        // A lights part without a mesh has no faces to read, and the subtraction below would wrap
        // around.
        if (i < withoutMesh) break;
        const Mesh& mesh = model.meshes[i - withoutMesh];
        for (uint32_t j = 0; j < mesh.faceCount; ++j) {
            const Face& f = model.faces[mesh.firstFace + j];
            auto mark = [&](int32_t t) {
                // Unused variant slots hold a negative number, which must not become an index.
                if (t >= 0 && size_t(t) < lights.size()) lights[size_t(t)] = true;
            };
            mark(f.texture);
            for (int32_t v : f.variants) mark(v);
        }
        break;
    }
    return lights;
}

// Gives the lower-cased file name for a texture entry, reduced to a single path component so that
// it cannot name another folder. An entry that yields no component ends as ".tga".
std::string TextureFileName(const std::string& entry) {
    std::string name = LowerCase(entry);
    std::optional<std::string> component = MakePathComponent(name);
    name = component ? *component : std::string();
    if (name.find('.') == std::string::npos) name += ".tga";
    return name;
}

// The result is indexed by texture record and holds engine material numbers, which is how
// BuildObject translates a face's texture.
std::vector<int> CreateMaterials(const Model& model, const std::string& fileName, CDirect3D& engine) {
    const std::vector<bool> lights = LightsTextures(model);
    std::vector<int> material(model.textures.size());
    // Textures are looked for in a folder named after the first five characters of the model's
    // file name: "car12.c3d" gives "car12". A shorter name is taken whole.
    const std::string folder = fileName.substr(0, 5);
    for (size_t t = 0; t < model.textures.size(); ++t) {
        const std::string name = TextureFileName(model.names[model.textures[t].nameIndex]);
        const std::string path = folder + "\\" + name;
        const bool l = lights[t];
        // Black is neutral for the add operation and white for the modulate one. Lights textures
        // also blend with ONE and ONE, which adds them to what is already drawn, and go without
        // the reflection map.
        const float colour = l ? 0.0f : 1.0f;
        material[t] = engine.CreateMaterial(
            {.r = colour,
             .g = colour,
             .b = colour,
             .specular = 1.0f,
             .power = 100.0f,
             .primary = path.c_str(),
             .reflection = l ? nullptr : "chrome.bmp",
             .name = name.c_str(),
             .flags = 3,
             .ops = {l ? D3DTOP_ADD : D3DTOP_MODULATE, D3DTOP_DISABLE, l ? D3DTOP_DISABLE : D3DTOP_ADD, D3DTOP_DISABLE},
             .srcBlend = l ? D3DBLEND_ONE : D3DBLEND_SRCALPHA,
             .destBlend = l ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA,
             .alphaKind = 1,
             .alphaFunc = D3DCMP_GREATEREQUAL});
    }
    return material;
}

// Element 2 of a file vector is scene X and element 0 is scene Z. A stored 98304 becomes 1.5; the
// division is done in double because a float cannot hold every 32-bit value.
tPOINT ScenePoint(const std::array<int64_t, 3>& t) {
    return tPOINT{float(double(t[2]) / FIXED_ONE), float(double(t[1]) / FIXED_ONE), float(double(t[0]) / FIXED_ONE)};
}

// Applies the diagonal before swapping the axes, so each element meets its own factor. (1, 2, 3)
// with the diagonal (-65536, 65536, -65536) becomes x = -3, y = 2, z = -1.
tPOINT SceneVector(const std::array<float, 3>& v, const std::array<int32_t, 3>& d) {
    auto f = [](float x, int32_t diagonal) { return float(double(x) * diagonal / FIXED_ONE); };
    return tPOINT{f(v[2], d[2]), f(v[1], d[1]), f(v[0], d[0])};
}

// Builds the object for mesh k. Vertices are first made relative to the part; the matrix gets its
// position only afterwards and is then applied through Transform. BuildMesh subtracts the origin
// again on export.
std::unique_ptr<tObject> BuildObject(const Model& model, size_t k, const std::vector<int>& material,
                                     const tPOINT& position) {
    const Mesh& mesh = model.meshes[k];
    const Part& part = model.parts[model.parts.size() - model.meshes.size() + k];
    auto object = std::make_unique<tObject>(kPartNames[part.nameIndex], int(mesh.vertexCount), int(mesh.faceCount));
    object->SetMiscFlag(0, mesh.misc);
    for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
        const Vertex& v = model.vertices[mesh.firstVertex + i];
        object->vertices.items[i].MakeVertex(SceneVector(v.position, part.diagonal),
                                             SceneVector(v.normal, part.diagonal));
    }
    for (uint32_t j = 0; j < mesh.faceCount; ++j) {
        const Face& src = model.faces[mesh.firstFace + j];
        tFace& face = object->faces.items[j];
        face.MakeFace(src.corners[0], src.corners[1], src.corners[2]);
        for (int c = 0; c < 3; ++c) {
            // Corner numbers count from the mesh's own first vertex. The file keeps texture
            // coordinates per vertex and the scene per face corner, so they are copied to each
            // corner here.
            const Vertex& v = model.vertices[mesh.firstVertex + src.corners[size_t(c)]];
            face.u[c] = v.u;
            face.v[c] = v.v;
        }
        face.materialIndex = material[size_t(src.texture)];
        // The remaining flag bits are kept with the face so that FaceFlags can write them back.
        face.SetMiscFlag(0, src.flags & ~kNotTwoSided);
        if (!(src.flags & kNotTwoSided)) face.renderFlags |= kRenderTwoSided;
    }
    SetMatrixPosition(object->matrix, position);
    object->Transform(object->matrix);
    return object;
}

// ---- export ----

struct Exported {
    // Index in the object set. The position within a vector of these is something else: after
    // OrderParts it is the record number.
    int object = -1;
    int part = -1;        // part index
    int parentPart = -1;  // the parent's part index, -1 none
};

// Asks the host for the parent's name; an empty result means no parent, or no callback to ask.
std::string ParentName(const tObjectSet& objects, const char* name, tSystemRequest request) {
    if (!request) return {};
    char* parent = nullptr;
    request(SR_HIER_GET_PARENT, reinterpret_cast<uintptr_t>(&objects), 0, reinterpret_cast<uintptr_t>(name),
            reinterpret_cast<uintptr_t>(&parent));
    std::string text = parent ? parent : "";
    // The returned string belongs to the caller, so it is copied before it is released. Freeing
    // null does nothing.
    std::free(parent);
    return text;
}

// An object is written when it is named after a part of the table (entries
// 0 to 31), not "dummy..." nor "camera...", and is not disabled.
bool IsWritten(const tObject& o) {
    // These two comparisons are case-sensitive; a name such as "Dummy:ab" gets past them and is
    // left to the table lookup below.
    if (std::strncmp(o.name, "dummy", 5) == 0 || std::strncmp(o.name, "camera", 6) == 0 || o.Disabled()) return false;
    const int q = FindPartIndex(o.name);
    return q >= 0 && q <= 31;
}

std::vector<Exported> ChooseObjects(const tObjectSet& objects, tSystemRequest request) {
    std::vector<Exported> chosen;
    for (int i = 0; i < objects.count; ++i) {
        const tObject& o = objects.objects[i];
        if (!IsWritten(o)) continue;
        const int q = FindPartIndex(o.name);
        Exported e;
        e.object = i;
        e.part = q;
        // The root has no parent.
        if (q != kRootPart) {
            const std::string parent = ParentName(objects, o.name, request);
            // Only the parent's part index is kept here. LinkParents later decides which record
            // that means, since several objects can share one part index.
            e.parentPart = parent.empty() ? -1 : FindPartIndex(parent.c_str());
        }
        chosen.push_back(e);
    }
    return chosen;
}

// Records in the file's order: by parent part index, then part index, then
// set order.
std::vector<Exported> OrderParts(const std::vector<Exported>& chosen) {
    std::vector<Exported> order;
    std::vector<bool> placed(chosen.size(), false);
    // Root parts have parent -1 and index 0, so they come out first. BuildParts and the import's
    // mesh numbering depend on that. Parts without a parent follow, then the children of part 0,
    // of part 1 and so on; records of one parent part index stay together, as the sibling links
    // need.
    for (int p = -1; p < 32; ++p)
        for (int q = 0; q < 32; ++q)
            for (size_t i = 0; i < chosen.size(); ++i)
                if (!placed[i] && chosen[i].parentPart == p && chosen[i].part == q) {
                    placed[i] = true;
                    order.push_back(chosen[i]);
                }
    return order;
}

// Parent links: the first record bearing the parent's part index; none
// when no record does, or when following the links would come back to the
// record itself.
std::vector<int> LinkParents(const std::vector<Exported>& order) {
    // Works on record numbers, so the input must already be in file order.
    std::vector<int> parent(order.size(), -1);
    for (size_t r = 0; r < order.size(); ++r) {
        if (order[r].parentPart < 0) continue;
        for (size_t s = 0; s < order.size(); ++s)
            if (order[s].part == order[r].parentPart) {
                parent[r] = int(s);
                break;
            }
    }
    // Cuts loops, which would otherwise send Translations::Resolve into endless recursion. If
    // records 0 and 1 name each other, record 0 loses its parent first; record 1 then finds a
    // chain that ends and keeps its link.
    for (size_t r = 0; r < order.size(); ++r) {
        int at = parent[r];
        // The step limit is for a chain that runs into a loop further on without passing through
        // record r; that loop is cut when one of its own records has its turn.
        for (size_t steps = 0; at >= 0 && steps <= order.size(); ++steps) {
            if (at == int(r)) {
                parent[r] = -1;
                break;
            }
            at = parent[size_t(at)];
        }
    }
    return parent;
}

// A part without faces is written as a mesh without faces, which its import
// leaves out, its children coming back without a parent: a line for each.
std::vector<std::string> FacelessPartNotes(const tObjectSet& objects, const std::vector<Exported>& order) {
    const std::vector<int> parent = LinkParents(order);
    // Quoted names of each record's children, separated by commas and gathered first so that a
    // note can list them in one piece.
    std::vector<std::string> children(order.size());
    for (size_t r = 0; r < order.size(); ++r)
        if (parent[r] >= 0) {
            std::string& list = children[size_t(parent[r])];
            list += (list.empty() ? "\"" : ", \"") + std::string(objects.objects[order[r].object].name) + "\"";
        }
    std::vector<std::string> notes;
    for (size_t r = 0; r < order.size(); ++r) {
        const tObject& o = objects.objects[order[r].object];
        // A root is written without any mesh, and its import makes a marker for it, so its lack of
        // faces loses nothing.
        if (order[r].part == kRootPart || o.faces.count > 0) continue;
        std::string note = "the part \"" + std::string(o.name) + "\" has no faces: its import leaves it out";
        if (!children[r].empty()) note += ", and its children " + children[r] + " come back without a parent";
        notes.push_back(note);
    }
    return notes;
}

// Converts a scene coordinate to 16.16 fixed point: 1.5 becomes 98304. Returns false, leaving the
// output untouched, when the value does not fit 32 bits, that is from 32768 units on.
bool ToFixed(float value, int64_t& fixed) {
    const double scaled = double(value) * FIXED_ONE;
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(scaled > -2147483648.0 && scaled < 2147483648.0)) return false;
    fixed = int64_t(scaled);  // toward zero
    return true;
}

// The stored translations, chosen so that the reader's adding of parent
// translations (in record order, a later parent with its stored value)
// gives back each part's origin.  `origin` is the part's origin as the
// reader will see it (file order).
class Translations {
public:
    // The three vectors are held by reference and must outlive this object.
    Translations(const std::vector<Part>& parts, const std::vector<int>& parent,
                 const std::vector<std::array<int64_t, 3>>& wanted)
        : parts_(parts),
          parent_(parent),
          wanted_(wanted),
          stored_(parts.size()),
          seen_(parts.size()),
          done_(parts.size(), false) {}

    // The range is checked again here because a difference can overflow although both origins fit:
    // a part at 30000 whose parent is at -30000 needs 60000, beyond the limit of 32768.
    bool Run(std::string& error) {
        for (size_t r = 0; r < parts_.size(); ++r) Resolve(r);
        for (const auto& s : stored_)
            for (int64_t v : s)
                if (v < INT32_MIN || v > INT32_MAX) {
                    error = "a part lies too far from its parent";
                    return false;
                }
        return true;
    }
    // Meaningful only after Run has returned true, which also guarantees that each value fits 32
    // bits.
    const std::array<int64_t, 3>& Stored(size_t r) const { return stored_[r]; }
    const std::array<int64_t, 3>& Origin(size_t r) const { return seen_[r]; }

private:
    // Resolves the parent first, whatever its record number. The recursion ends because
    // LinkParents leaves no loops.
    void Resolve(size_t r) {
        if (done_[r]) return;
        std::array<int64_t, 3> base{0, 0, 0};
        if (parent_[r] >= 0) {
            const size_t p = size_t(parent_[r]);
            Resolve(p);
            // An earlier parent will have its full origin by the time the reader reaches this
            // record; a later one will still have its stored value.
            const std::array<int64_t, 3>& value = p < r ? seen_[p] : stored_[p];
            for (int c = 0; c < 3; ++c) base[size_t(c)] = Scaled(value[size_t(c)], parts_[p].diagonal[size_t(c)]);
        }
        for (int c = 0; c < 3; ++c) {
            const size_t i = size_t(c);
            // Stores what is left after the parent's share. With the part wanted at 5 and its
            // parent at 2, that is 3; if the parent's diagonal is negative on this axis, the share
            // is -2 and 7 is stored.
            stored_[r][i] = parts_[r].translationWritten ? wanted_[r][i] - base[i] : 0;
            seen_[r][i] = stored_[r][i] + base[i];
        }
        done_[r] = true;
    }

    const std::vector<Part>& parts_;
    const std::vector<int>& parent_;
    const std::vector<std::array<int64_t, 3>>& wanted_;
    std::vector<std::array<int64_t, 3>> stored_, seen_;
    std::vector<bool> done_;
};

// Fills the part records, first the names, diagonals and links, then the translations, which need
// all of these. May leave the model partly filled when it fails.
bool BuildParts(const tObjectSet& objects, const std::vector<Exported>& order, Model& model, std::string& error) {
    const std::vector<int> parent = LinkParents(order);
    std::vector<std::array<int64_t, 3>> wanted(order.size(), {0, 0, 0});
    int roots = 0;
    // Counted up front because mesh offsets are numbered as if the roots were not there.
    for (const Exported& e : order) roots += e.part == kRootPart ? 1 : 0;
    model.parts.resize(order.size());
    for (size_t r = 0; r < order.size(); ++r) {
        Part& p = model.parts[r];
        const Exported& e = order[r];
        p.nameIndex = uint8_t(e.part);
        // These two parts are stored turned half round about the vertical axis. BuildMesh
        // multiplies their vertices by the same diagonal, and the second multiplication on import
        // cancels it.
        if (e.part == 2 || e.part == 4) p.diagonal = {-FIXED_ONE, FIXED_ONE, -FIXED_ONE};
        p.translationWritten = IsTranslatedPart(e.part);
        if (p.translationWritten) {
            const tPOINT at = GetMatrixPosition(objects.objects[e.object].matrix);
            // Wanted origins are in file order: Z, Y, X.
            if (!ToFixed(at.z, wanted[r][0]) || !ToFixed(at.y, wanted[r][1]) || !ToFixed(at.x, wanted[r][2])) {
                error = std::string("object ") + objects.objects[e.object].name + " lies too far from the origin";
                return false;
            }
        }
        p.parent = parent[r] < 0 ? NONE : int32_t(size_t(parent[r]) * PART_SIZE);
        // Relies on the roots being the first records. With one root, record 1 gets mesh offset 0
        // and record 2 gets MESH_SIZE, matching the order in which meshes are appended later.
        p.mesh = e.part == kRootPart ? NONE : int32_t((int(r) - roots) * int(MESH_SIZE));
    }
    // Siblings: the records written for one parent part index follow one
    // another; the last of them has none.  First children.
    for (size_t r = 0; r < order.size(); ++r) {
        if (r + 1 < order.size() && order[r + 1].parentPart == order[r].parentPart)
            model.parts[r].nextSibling = int32_t((r + 1) * PART_SIZE);
        // Records are visited in rising order, so the first one to claim the empty slot is the
        // parent's first child.
        if (parent[r] >= 0 && model.parts[size_t(parent[r])].firstChild == NONE)
            model.parts[size_t(parent[r])].firstChild = int32_t(r * PART_SIZE);
    }
    Translations translations(model.parts, parent, wanted);
    if (!translations.Run(error)) return false;
    for (size_t r = 0; r < order.size(); ++r)
        for (int c = 0; c < 3; ++c) model.parts[r].translation[size_t(c)] = int32_t(translations.Stored(r)[size_t(c)]);
    return true;
}

// Maps engine materials to texture records. Variants are kept as material numbers because a
// variant's texture number may not be assigned yet when it is found.
struct TextureTable {
    std::vector<int> index;                                // per material, -1 none
    std::vector<std::array<int, VARIANT_SLOTS>> variants;  // material indices
    int count = 0;
};

// Variant slot suffixes; slot 1 has none, slot 5 depends on the stem.
const char* VariantSuffix(int slot, bool dark) {
    static const char* kSuffixes[VARIANT_SLOTS] = {"BU", nullptr, "D2", "B2", "D3", nullptr, "B3", "D4", "B4"};
    if (slot == 5) return dark ? "BL" : "RU";
    return kSuffixes[slot];
}

// Takes the upper-cased word after the last blank, up to its first dot: "Metal car1_xdf.tga" gives
// "CAR1_XDF". A blank or dot in first place does not cut.
std::string Stem(const char* name) {
    std::string stem = Upper(name);
    const size_t blank = stem.rfind(' ');
    if (blank != std::string::npos && blank > 0) stem = stem.substr(blank + 1);
    const size_t dot = stem.find('.');
    if (dot != std::string::npos && dot > 0) stem = stem.substr(0, dot);
    return stem;
}

// Numbers the textures from 0 in material order, each material's otherwise unused variants right
// after it. If materials 0 and 3 are used and 5 is a variant of 0, then 0, 5 and 3 become textures
// 0, 1 and 2.
TextureTable AssignTextures(const tObjectSet& objects, const std::vector<Exported>& chosen, const CDirect3D& engine) {
    const int materials = engine.materials.count();
    std::vector<bool> used(size_t(materials), false);
    for (const Exported& e : chosen) {
        // Roots are written without a mesh, so their materials need no texture record.
        if (e.part < 1) continue;
        const tObject& o = objects.objects[e.object];
        for (int j = 0; j < o.faces.count; ++j)
            if (engine.materials.IsValid(o.faces.items[j].materialIndex))
                used[size_t(o.faces.items[j].materialIndex)] = true;
    }
    TextureTable table;
    table.index.assign(size_t(materials), -1);
    table.variants.assign(size_t(materials), {-1, -1, -1, -1, -1, -1, -1, -1, -1});
    for (int m = 0; m < materials; ++m) {
        if (!used[size_t(m)]) continue;
        if (table.index[size_t(m)] < 0) table.index[size_t(m)] = table.count++;
        const std::string stem = Stem(engine.materials.records[size_t(m)].name);
        // Only an eight-character stem ending in DF or BR has variants; the first six characters
        // are what the variant names share.
        const bool dark = stem.size() == 8 && stem.compare(6, 2, "DF") == 0;
        const bool bright = stem.size() == 8 && stem.compare(6, 2, "BR") == 0;
        if (!dark && !bright) continue;
        for (int s = 0; s < VARIANT_SLOTS; ++s) {
            // For the stem "CAR1_XDF", slot 0 looks for a material whose name contains "CAR1_XBU".
            // A slot without a suffix, or without a match, stays at -1.
            const char* suffix = VariantSuffix(s, dark);
            if (suffix)
                table.variants[size_t(m)][size_t(s)] =
                    FindMaterialContaining((stem.substr(0, 6) + suffix).c_str(), &engine);
        }
        // A variant that faces also use directly is skipped, as it gets its number on its own turn
        // in the outer loop.
        for (int v : table.variants[size_t(m)])
            if (v >= 0 && table.index[size_t(v)] < 0 && !used[size_t(v)]) table.index[size_t(v)] = table.count++;
    }
    return table;
}

// The reverse of the flag handling in BuildObject. A one-sided face with misc flag 0 gives 0x8100;
// a two-sided one gives 0x8000 even if its misc flag held 0x100.
uint32_t FaceFlags(const tFace& face) {
    uint32_t flags = (face.GetMiscFlag(0) & ~(kNotTwoSided | kFaceAlways)) | kFaceAlways;
    if (!(face.renderFlags & kRenderTwoSided)) flags |= kNotTwoSided;
    return flags;
}

// Neighbours across the edges (0,1), (0,2), (2,1): the last other face of
// the object whose corners hold both ends.
class EdgeIndex {
public:
    // Vertex numbers serve only as keys here and read no vertex, so the index can be built before
    // BuildMesh checks them.
    explicit EdgeIndex(const tObject& o) {
        for (int j = 0; j < o.faces.count; ++j) {
            const int* v = o.faces.items[j].vertexIndex;
            for (int a = 0; a < 3; ++a) {
                Note(vertexFaces_, Key(v[a], v[a]), j);
                for (int b = a + 1; b < 3; ++b) Note(edgeFaces_, Key(v[a], v[b]), j);
            }
        }
    }
    // The neighbour of face j across the edge (a, b); -1 when none.
    int Neighbour(int j, int a, int b) const {
        // When both ends are the same vertex, any other face touching that vertex counts, hence
        // the separate map.
        const auto& map = a == b ? vertexFaces_ : edgeFaces_;
        auto it = map.find(Key(a, b));
        if (it == map.end()) return -1;
        // Two entries are enough: if the latest face is j itself, the one before it is the answer.
        // For an edge shared by faces 2, 5 and 9 the entry is {9, 5}, so 2 and 5 get 9, and 9 gets
        // 5.
        return it->second[0] != j ? it->second[0] : it->second[1];
    }

private:
    using Last = std::array<int, 2>;  // the last two faces, latest first
    static uint64_t Key(int a, int b) {
        // Sorting the ends makes an edge the same key in either direction, as neighbouring faces
        // usually run along it opposite ways.
        if (a > b) std::swap(a, b);
        return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
    }
    static void Note(std::unordered_map<uint64_t, Last>& map, uint64_t key, int j) {
        auto [it, added] = map.try_emplace(key, Last{j, -1});
        // A face that repeats a vertex notes the same key twice; without this test it would push
        // out the older face and then find itself as its neighbour.
        if (!added && it->second[0] != j) it->second = Last{j, it->second[0]};
    }
    std::unordered_map<uint64_t, Last> edgeFaces_, vertexFaces_;
};

// Appends one object's vertices, faces, links and mesh record. The file has one set of texture
// coordinates per vertex, so a scene vertex whose corners differ in them becomes several file
// vertices.
bool BuildMesh(const tObject& o, const Part& part, const std::array<int64_t, 3>& origin, const TextureTable& table,
               const CDirect3D& engine, Model& model, std::string& error) {
    Mesh mesh;
    mesh.firstVertex = uint32_t(model.vertices.size());
    mesh.firstFace = uint32_t(model.faces.size());
    mesh.faceCount = uint32_t(o.faces.count);
    mesh.misc = kMeshMisc;
    // Links store face numbers in 16 bits, so 65535 is the highest usable number.
    if (o.faces.count > 0x10000) {
        error = std::string("object ") + o.name + " has more than 65536 faces";
        return false;
    }
    CVertexWeldList list;
    EdgeIndex edges(o);
    for (int j = 0; j < o.faces.count; ++j) {
        const tFace& face = o.faces.items[j];
        Face f;
        for (int c = 0; c < 3; ++c) {
            const int vi = face.vertexIndex[c];
            if (!o.vertices.Valid(vi)) {
                error = std::string("face ") + std::to_string(j) + " of object " + o.name +
                        " uses a vertex it does not have";
                return false;
            }
            const tNormalVertex& v = o.vertices.items[vi];
            // The order of these eight values is fixed: the vertex loop below reads them back from
            // the key by position.
            int n = list.Find(v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, face.u[c],
                              face.v[c]);
            if (n < 0)
                n = list.Add(v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, face.u[c],
                             face.v[c]);
            // Numbers start at 0, so 0xFFFF is the 65536th vertex and still fits a corner.
            if (n > 0xFFFF) {
                error = std::string("object ") + o.name + " has more than 65536 different vertices";
                return false;
            }
            f.corners[size_t(c)] = uint16_t(n);
        }
        const int m = face.materialIndex;
        if (!engine.materials.IsValid(m) || table.index[size_t(m)] < 0) {
            error = std::string("face ") + std::to_string(j) + " of object " + o.name + " has no material";
            return false;
        }
        f.flags = FaceFlags(face);
        f.texture = table.index[size_t(m)];
        auto nameTexture = [&](int material) {
            std::string name = engine.materials.records[size_t(material)].name;
            // The stored name has a leading backslash and no extension: "car.tga" becomes "\car".
            // It is then cut to leave room for a terminator.
            name = "\\" + name.substr(0, name.find('.'));
            model.names[size_t(table.index[size_t(material)])] = name.substr(0, TEXTURE_NAME_SIZE - 1);
        };
        nameTexture(m);
        for (int s = 0; s < VARIANT_SLOTS; ++s) {
            const int v = table.variants[size_t(m)][size_t(s)];
            // By now the whole table is numbered, so material numbers can be turned into texture
            // numbers.
            f.variants[size_t(s)] = v >= 0 ? table.index[size_t(v)] : -1;
            if (v >= 0 && table.index[size_t(v)] >= 0) nameTexture(v);
        }
        FaceLinks links;
        const int* vi = face.vertexIndex;
        const int ends[3][2] = {{vi[0], vi[1]}, {vi[0], vi[2]}, {vi[2], vi[1]}};
        for (int e = 0; e < 3; ++e) {
            const int n = edges.Neighbour(j, ends[e][0], ends[e][1]);
            // Zero stands both for face 0 and for no neighbour; the present field tells them
            // apart.
            links.face[size_t(e)] = n < 0 ? 0 : uint16_t(n);
            links.present[size_t(e)] = n < 0 ? 0 : 1;
        }
        model.faces.push_back(f);
        model.links.push_back(links);
    }
    // The origin is in file order, so its element 2 is scene X.
    const double ox = double(origin[2]) / FIXED_ONE, oy = double(origin[1]) / FIXED_ONE,
                 oz = double(origin[0]) / FIXED_ONE;
    auto times = [](double x, int32_t d) { return float(x * d / FIXED_ONE); };
    for (int i = 0; i < list.Count(); ++i) {
        const sWeldKey& k = list.Key(i);
        Vertex v;
        // The origin is subtracted in double before the result is rounded to float, which keeps
        // precision for small parts far from the centre. Normals take the diagonal but no origin.
        v.position = {times(k.value[2] - oz, part.diagonal[0]), times(k.value[1] - oy, part.diagonal[1]),
                      times(k.value[0] - ox, part.diagonal[2])};
        v.normal = {times(k.value[5], part.diagonal[0]), times(k.value[4], part.diagonal[1]),
                    times(k.value[3], part.diagonal[2])};
        v.u = k.value[6];
        v.v = k.value[7];
        model.vertices.push_back(v);
    }
    mesh.vertexCount = uint32_t(list.Count());
    model.meshes.push_back(mesh);
    return true;
}

}  // namespace

// The text must already be upper case, since only the material names are converted. Without an
// engine the answer is -1.
int FindMaterialContaining(const char* text, const CDirect3D* engine) {
    return engine ? filterkit::FindMaterialByName(*engine, text, filterkit::NameMatch::UpperCaseContains) : -1;
}

std::string AddImportedModel(const Model& model, const std::string& fileName, tObjectSet& objects, CDirect3D& engine,
                             tSystemRequest request, std::vector<std::string>& leftOut) {
    const std::vector<int> material = CreateMaterials(model, fileName, engine);
    const auto translation = PartTranslations(model);
    const size_t withoutMesh = model.parts.size() - model.meshes.size();
    std::string markerParent;
    // One marker stands for all records without a mesh, placed at the first record's translation.
    if (withoutMesh > 0) {
        markerParent = kPartNames[kRootPart];
        const tPOINT at = ScenePoint(translation[0]);
        HandOverObject(&objects, MakeMarkerObject(at.x, at.y, at.z, kRootRadius, kPartNames[kRootPart], 0, 0));
    } else if (!model.parts.empty()) {
        markerParent = kPartNames[model.parts[0].nameIndex];
    }
    // A mesh without faces gives no object, and no parent to its children.
    auto faceless = [&](size_t p) { return p >= withoutMesh && model.meshes[p - withoutMesh].faceCount == 0; };
    for (size_t k = 0; k < model.meshes.size(); ++k) {
        const size_t p = withoutMesh + k;
        if (faceless(p)) {
            leftOut.push_back("the part \"" + std::string(kPartNames[model.parts[p].nameIndex]) +
                              "\" has a mesh without faces");
            continue;
        }
        std::unique_ptr<tObject> object = BuildObject(model, k, material, ScenePoint(translation[p]));
        const int32_t parent = model.parts[p].parent;
        // Copied because the object has been handed over by the time the link needs the name.
        const std::string name = object->name;
        HandOverObject(&objects, std::move(object));
        // A parent may come later in the file; the link is still requested, by name.
        if (parent != NONE && !faceless(size_t(parent) / PART_SIZE))
            PostParent(request, objects, name.c_str(), kPartNames[model.parts[size_t(parent) / PART_SIZE].nameIndex]);
    }
    return markerParent;
}

void DisableObjectsNotExported(tObjectSet& objects) {
    // Uses the same test as ChooseObjects, so what stays enabled is what an export writes.
    for (int i = 0; i < objects.count; ++i)
        if (!IsWritten(objects.objects[i])) objects.objects[i].Disable();
}

// Checks everything that can be judged from the objects alone before filling any records. When it
// returns false, the model may hold part of the result and must not be written.
bool BuildExportModel(const tObjectSet& objects, const CDirect3D& engine, tSystemRequest request, Model& model,
                      std::vector<std::string>& notes, std::string& error) {
    model = Model{};
    notes.clear();
    const std::vector<Exported> chosen = ChooseObjects(objects, request);
    bool anyFaces = false;
    for (const Exported& e : chosen) {
        const tObject& o = objects.objects[e.object];
        // Checked before any conversion, and for roots as well.
        if (!filterkit::AllFinite(o)) {
            error = filterkit::NotFiniteReason(o);
            return false;
        }
        anyFaces = anyFaces || (e.part != kRootPart && o.faces.count > 0);
    }
    // A model of no mesh with faces is one its import reads as nothing.
    if (!anyFaces) {
        error =
            "there is nothing to export: no object with faces is named as a part of the car (\"Body\", "
            "\"LFWhl\", ...)";
        return false;
    }
    const std::vector<Exported> order = OrderParts(chosen);
    if (order.size() > 0xFFFF) {
        error = "the scene has more than 65535 parts";
        return false;
    }
    if (!BuildParts(objects, order, model, error)) return false;
    notes = FacelessPartNotes(objects, order);
    const TextureTable table = AssignTextures(objects, chosen, engine);
    // Texture records refer to names by a 16-bit index.
    if (table.count > 0xFFFF) {
        error = "the scene uses more than 65535 textures";
        return false;
    }
    model.textures.resize(size_t(table.count));
    // Texture t uses name t. The names start empty and are filled by BuildMesh as it meets the
    // faces that use them.
    for (int t = 0; t < table.count; ++t) model.textures[size_t(t)].nameIndex = uint16_t(t);
    model.names.assign(size_t(table.count), std::string());
    // The origins as the reader will compute them.
    const auto origins = PartTranslations(model);
    // Meshes are appended in record order without the roots, which is the numbering BuildParts has
    // already written into the mesh offsets.
    for (size_t r = 0; r < order.size(); ++r) {
        if (order[r].part == kRootPart) continue;
        if (!BuildMesh(objects.objects[order[r].object], model.parts[r], origins[r], table, engine, model, error))
            return false;
    }
    return true;
}

}  // namespace rallytwo
