/*
 * Turns the records of a GEO file into scene objects and engine materials, and scene objects back
 * into such records. On import, Correlate must succeed first: it gives each facet a pair number,
 * which AddImportedScene turns into an engine material before it builds one object per accepted
 * group. On export, PickObjects fixes which object stands for which entry and where its facets
 * start, and BuildGeoFile then adds vertices, facets and groups in that same entry order. Both
 * directions use the same axis turn, V flip and corner swap, each its own inverse, so both sides
 * have to change together.
 */
#include "midtown/scene_adapter.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "dravel/text_chars.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/text.h"
#include "midtown/geo_reader.h"

using filterkit::LowerCase;

namespace midtown {
namespace {

using namespace geo;

// First entry (1-based among the file's) of each lower-cased name.
template <typename T>
std::unordered_map<std::string, int> FirstByName(const std::vector<T>& table) {
    // Counting from 1 leaves 0 free for the default material or no texture. emplace does not
    // replace a name already there, so of "Paint" and "PAINT" the earlier entry is found.
    std::unordered_map<std::string, int> first;
    for (size_t i = 0; i < table.size(); ++i) first.emplace(LowerCase(table[i].name), int(i) + 1);
    return first;
}

// A half turn about the Y axis: lengths stay as they are, and a second turn gives back the input.
// AddObject and Facet write out the same negations for the way back.
tPOINT Turned(float x, float y, float z) { return tPOINT{-x, y, -z}; }

// ---- import ----

std::string TextureFile(const GeoTexture* texture, bool dropPaths) {
    if (!texture || texture->source.empty()) return {};
    if (!dropPaths) return texture->source;
    return MakePathComponent(texture->source).value_or(std::string());
}

// Takes a pair from a successful Correlate on the same file; the entries are not checked here.
// They count from 1, hence the - 1 on each index.
int CreatePairMaterial(CDirect3D& engine, const GeoFile& file, std::pair<int, int> pair, bool dropPaths) {
    static const GeoMaterial kDefault{"default", 1, 1, 1};
    const GeoMaterial& m = pair.first == 0 ? kDefault : file.materials[size_t(pair.first - 1)];
    const GeoTexture* t = pair.second == 0 ? nullptr : &file.textures[size_t(pair.second - 1)];
    const std::string texture = TextureFile(t, dropPaths);
    const std::string name = texture.empty() ? "Color material" : "Textured material: " + texture;
    return engine.CreateMaterial({.r = m.r,
                                  .g = m.g,
                                  .b = m.b,
                                  .power = 1.0f,
                                  .primary = texture.empty() ? nullptr : texture.c_str(),
                                  .name = name.c_str(),
                                  .alphaKind = 1,
                                  .alphaRef = 0x20,
                                  .alphaFunc = D3DCMP_GREATEREQUAL});
}

// Copies just the vertices the group's facets use and renumbers them from 0. With facets (5, 2, 7)
// and (2, 7, 9), file vertices 5, 2, 7 and 9 become 0, 1, 2 and 3. `material` is indexed by file
// facet, not by position in the group.
std::unique_ptr<tObject> BuildObject(const GeoFile& file, const GeoGroup& group, const std::vector<int>& material) {
    // Object vertex numbers by first use, corners in the file's order.
    std::vector<int> number(file.vertices.size(), -1);
    std::vector<int32_t> fileVertex;
    for (int32_t facet : group.facets)
        for (int32_t v : file.facets[size_t(facet)].vertex)
            if (int& n = number[size_t(v)]; n < 0) {
                n = int(fileVertex.size());
                fileVertex.push_back(v);
            }

    auto object = std::make_unique<tObject>(group.name.c_str(), int(fileVertex.size()), int(group.facets.size()));
    object->flags = 0;
    for (size_t i = 0; i < fileVertex.size(); ++i) {
        const Vertex& p = file.vertices[size_t(fileVertex[i])];
        tNormalVertex& v = object->vertices.items[i];
        v.MakeVertex(Turned(p.x, p.y, p.z), tPOINT{0, 0, 0});
        v.flags = 0;
    }
    static constexpr int kFileCorner[3] = {1, 0, 2};  // scene corner k is file corner kFileCorner[k]
    for (size_t i = 0; i < group.facets.size(); ++i) {
        const GeoFacet& f = file.facets[size_t(group.facets[i])];
        tFace& face = object->faces.items[i];
        face.flags = 0;
        for (int k = 0; k < 3; ++k) {
            const int c = kFileCorner[k];
            const int v = number[size_t(f.vertex[c])];
            face.vertexIndex[k] = v;
            face.u[k] = f.s[c];
            face.v[k] = 1.0f - f.t[c];
            // The file has a normal per corner, the scene one per vertex, so the normals of all
            // corners meeting at a vertex are added up here. That is why the vertices started with
            // a zero normal.
            tPOINT& n = object->vertices.items[v].normal;
            const tPOINT add = Turned(f.normal[3 * c], f.normal[3 * c + 1], f.normal[3 * c + 2]);
            n.x += add.x;
            n.y += add.y;
            n.z += add.z;
        }
        face.materialIndex = material[size_t(group.facets[i])];
        face.renderFlags = (f.flags & FACET_CULL) ? 0 : 2;
        if (!(f.flags & FACET_ANTIALIAS)) face.SetFlag(0x10);
        // Set only when the facet has neither depth flag. A facet with just one of them leaves
        // 0x20 clear, and Facet would export it with both.
        if (!(f.flags & (FACET_ZREAD | FACET_ZWRITE))) face.SetFlag(0x20);
    }
    // Has to wait for the last face: only the finished sum gives the averaged direction.
    for (int i = 0; i < object->vertices.count; ++i) object->vertices.items[i].NormalizeNormal();
    return object;
}

// ---- export ----

bool SameName(const std::string& a, const std::string& b) { return LowerCase(a) == LowerCase(b); }

// An object without faces would be an empty group its import passes over:
// it is not picked, so the missing-objects question names its part.
int FindObject(const tObjectSet& objects, const std::string& name) {
    for (int i = 0; i < objects.count; ++i)
        if (objects.objects[i].faces.count > 0 && SameName(MatchedName(objects.objects[i].name), name)) return i;
    return -1;
}

// Faces of objects whose material has no texture and no forced one.
struct TextureChoice {
    std::string source, name;  // empty source: none
};

// The material's own texture wins; the matte steps in where there is none. "taxi cab.bmp" gives
// the stem "taxi cab" and the name "TAXI_CAB"; with forcePath and the folder "maps\" the source is
// "maps\taxi cab.bmp". The folder is joined as it stands, so it has to bring its own separator.
TextureChoice ChooseTexture(const CDirect3D& engine, const tMaterialRecord* record, const ExportOptions& o) {
    std::string found;
    if (record && record->textureIndex[TS_PRIMARY] >= 0)
        if (const char* n = EngineTextureName(engine, record->textureIndex[TS_PRIMARY])) found = n;
    if (found.empty() && o.forceMatte) found = o.matte;
    if (found.empty()) return {};
    const size_t slash = FindLastSeparator(found);
    const std::string file = slash != std::string::npos && slash != 0 ? found.substr(slash + 1) : found;
    if (file.empty()) return {};
    const size_t dot = file.rfind('.');
    // A dot in first place does not start an extension: ".bmp" stays whole, and the stem cannot
    // come out empty.
    const std::string stem = dot != std::string::npos && dot != 0 ? file.substr(0, dot) : file;
    TextureChoice t;
    t.source = o.forcePath ? o.folder + file : found;
    if (o.forceExtension) t.source = stem + "." + o.extension;
    // The name is one token of the file: upper case, blanks as '_'.
    for (char c : stem) {
        const auto u = static_cast<unsigned char>(c);
        t.name += IsBlank(c, kCSpace) ? '_' : char(std::toupper(u));
    }
    return t;
}

// Appends objects to one GeoFile and shares material and texture entries among them, so a whole
// export needs a single builder. It keeps references: engine, options and file have to outlive it.
class FileBuilder {
public:
    FileBuilder(const CDirect3D& engine, const ExportOptions& options, GeoFile& file)
        : engine_(engine), options_(options), file_(file) {}

    // Facets number vertices through the whole file, so an object's own numbers are raised by the
    // count already there: vertex 2 of an object added after 100 vertices becomes 102. On false
    // the file is left partly filled.
    bool AddObject(const tObject& object, std::string& error) {
        const int32_t base = int32_t(file_.vertices.size());
        for (int i = 0; i < object.vertices.count; ++i) {
            const tPOINT& p = object.vertices.items[i].position;
            file_.vertices.push_back(Vertex{-p.x, p.y, -p.z});
        }
        for (int i = 0; i < object.faces.count; ++i) {
            const tFace& face = object.faces.items[i];
            // Has to come before Facet, which reads normals by these vertex numbers without a
            // check.
            if (!filterkit::CornersInside(object, face)) {
                error = "face " + std::to_string(i) + " of object " + object.name + " uses a vertex it does not have";
                return false;
            }
            file_.facets.push_back(Facet(object, face, base));
        }
        return true;
    }

private:
    const CDirect3D& engine_;
    const ExportOptions& options_;
    GeoFile& file_;
    std::unordered_set<std::string> textureNames_;  // lower-cased, as the import keeps them

    // The reverse of the face loop in BuildObject. The flags run the opposite way: a face with 2,
    // 0x10 or 0x20 set lacks the matching words in the file.
    GeoFacet Facet(const tObject& object, const tFace& face, int32_t base) {
        GeoFacet f;
        static constexpr int kSceneCorner[3] = {1, 0, 2};  // file corner c is scene corner kSceneCorner[c]
        for (int c = 0; c < 3; ++c) {
            const int k = kSceneCorner[c];
            f.vertex[c] = base + face.vertexIndex[k];
            f.s[c] = face.u[k];
            f.t[c] = 1.0f - face.v[k];
            const tPOINT& n = object.vertices.items[face.vertexIndex[k]].normal;
            f.normal[3 * c] = -n.x;
            f.normal[3 * c + 1] = n.y;
            f.normal[3 * c + 2] = -n.z;
        }
        f.flags = FACET_SOLID;
        if (!(face.renderFlags & 2)) f.flags |= FACET_CULL;
        if (!face.HasFlag(0x10)) f.flags |= FACET_ANTIALIAS;
        if (!face.HasFlag(0x20)) f.flags |= FACET_ZREAD | FACET_ZWRITE;
        if (options_.mode.dashboard)
            f.userprops = true;
        else
            f.flags |= FACET_SHADE;
        const Entries& entries = EntriesOf(face.materialIndex);
        f.material = entries.material;
        f.texture = entries.texture;
        return f;
    }

    // The material and texture entries of a face's material: the same for
    // every face of it, found (and made) by its first face.
    struct Entries {
        std::string material, texture;
    };
    std::unordered_map<int, Entries> entriesOf_;
    // Points into entriesOf_; an unordered_map does not move its elements when it grows, so the
    // pointer stays good as materials are added.
    const Entries* last_ = nullptr;  // of the face before, whose material was lastIndex_
    int lastIndex_ = 0;

    const Entries& EntriesOf(int materialIndex) {
        // last_ is tested too because lastIndex_ starts at 0, which may be the index of the first
        // face's material.
        if (last_ && materialIndex == lastIndex_) return *last_;
        auto it = entriesOf_.find(materialIndex);
        if (it == entriesOf_.end()) {
            const tMaterialRecord* record = engine_.materials.Get(materialIndex);
            Entries entries;
            entries.material = MaterialEntry(record);
            entries.texture = TextureEntry(ChooseTexture(engine_, record, options_));
            it = entriesOf_.emplace(materialIndex, std::move(entries)).first;
        }
        lastIndex_ = materialIndex;
        last_ = &it->second;
        return *last_;
    }

    // Materials merge by colour: those with exactly equal ambient r, g and b share an entry,
    // whatever else differs. Without a record the colour is white. A new name carries the count
    // before adding, so the first is Diffuse_Material0.
    std::string MaterialEntry(const tMaterialRecord* record) {
        float r = 1, g = 1, b = 1;
        if (record) {
            r = record->material.ambient.r;
            g = record->material.ambient.g;
            b = record->material.ambient.b;
        }
        for (const GeoMaterial& m : file_.materials)
            if (m.r == r && m.g == g && m.b == b) return m.name;
        file_.materials.push_back(GeoMaterial{"Diffuse_Material" + std::to_string(file_.materials.size()), r, g, b});
        return file_.materials.back().name;
    }

    // An entry belongs to a source, not to a name: "a\taxi.bmp" and "b\taxi.bmp" both ask for
    // TAXI, and the second becomes TAXI_2.
    std::string TextureEntry(const TextureChoice& choice) {
        if (choice.source.empty()) return {};
        for (const GeoTexture& t : file_.textures)
            if (t.source == choice.source) return t.name;
        file_.textures.push_back(GeoTexture{UnusedTextureName(choice.name), choice.source, 0});
        return file_.textures.back().name;
    }

    // The import finds a texture by the first entry of its name, ignoring case
    // and as far as it keeps names: a source whose name another source took
    // gets the first free suffix "_2", "_3", ... in place of the name's end.
    std::string UnusedTextureName(const std::string& name) {
        std::string unused = name;
        // insert both tests and reserves a name, so the loop ends at the first free one. Each try
        // starts from the original name, giving TAXI_2, then TAXI_3.
        for (int n = 2; !textureNames_.insert(LowerCase(unused.substr(0, NAME_CHARS))).second; ++n) {
            const std::string suffix = "_" + std::to_string(n);
            // Shortening the name by the suffix's length keeps the number within the NAME_CHARS
            // characters that are compared.
            unused = name.substr(0, NAME_CHARS - suffix.size()) + suffix;
        }
        return unused;
    }
};

}  // namespace

// Facets (paint, TAXI), (Default, none), (paint, TAXI) with one material and one texture give the
// pairs (1, 1) and (0, 0) and the facet numbers 0, 1, 0. On false the correlation covers only the
// facets before badFacet and is not fit for import.
bool Correlate(const GeoFile& file, Correlation& correlation, size_t& badFacet) {
    const auto materials = FirstByName(file.materials);
    const auto textures = FirstByName(file.textures);
    // The pair number of each (material, texture) cell used; cells no facet uses are never made.
    std::unordered_map<uint64_t, int> cell;
    correlation = Correlation{};
    correlation.pairOfFacet.reserve(file.facets.size());
    const GeoFacet* previous = nullptr;  // a facet before with the same names has the same pair
    for (size_t i = 0; i < file.facets.size(); ++i) {
        const GeoFacet& f = file.facets[i];
        if (previous && f.material == previous->material && f.texture == previous->texture) {
            correlation.pairOfFacet.push_back(correlation.pairOfFacet.back());
            continue;
        }
        previous = &f;
        int m = 0, t = 0;
        // Tested before the lookup, so "default" means entry 0 even if the file defines a material
        // of that name.
        if (LowerCase(f.material) != "default") {
            auto it = materials.find(LowerCase(f.material));
            m = it == materials.end() ? -1 : it->second;
        }
        if (!f.texture.empty()) {
            auto it = textures.find(LowerCase(f.texture));
            t = it == textures.end() ? -1 : it->second;
        }
        if (m < 0 || t < 0) {
            badFacet = i;
            return false;
        }
        // Material in the upper 32 bits, texture in the lower: (2, 1) is 0x200000001. The number
        // offered is the current pair count; it is ignored when the cell exists.
        const auto [at, made] =
            cell.emplace((uint64_t(uint32_t(m)) << 32) | uint32_t(t), int(correlation.pairs.size()));
        if (made) correlation.pairs.emplace_back(m, t);
        correlation.pairOfFacet.push_back(at->second);
    }
    return true;
}

namespace {
bool Imported(const GeoGroup& group, const ImportOptions& options) {
    if (group.name.empty() || group.facets.empty()) return false;
    return !(options.skipHierarchy && IsHierarchyName(group.name));
}
}  // namespace

size_t CountImportedGroups(const GeoFile& file, const ImportOptions& options) {
    return size_t(
        std::count_if(file.groups.begin(), file.groups.end(), [&](const GeoGroup& g) { return Imported(g, options); }));
}

int AddImportedScene(const GeoFile& file, const Correlation& correlation, const ImportOptions& options,
                     tObjectSet& objects, CDirect3D& engine) {
    std::vector<int> engineOfPair;
    for (const auto& pair : correlation.pairs)
        engineOfPair.push_back(CreatePairMaterial(engine, file, pair, options.dropPaths));
    std::vector<int> material;
    material.reserve(correlation.pairOfFacet.size());
    for (int pair : correlation.pairOfFacet) material.push_back(engineOfPair[size_t(pair)]);
    int added = 0;
    for (const GeoGroup& group : file.groups) {
        if (!Imported(group, options)) continue;
        // Ownership passes to HandOverObject. A negative result is not counted, so the return
        // value can be below CountImportedGroups.
        if (HandOverObject(&objects, BuildObject(file, group, material)) >= 0) ++added;
    }
    return added;
}

// The first PART_COUNT entries sit at the index equal to their part number, which BuildGeoFile
// relies on to look up hierarchy members. Entries the mode leaves out therefore stay in the list,
// with object -1.
ExportSelection PickObjects(const tObjectSet& objects, const ExportMode& mode) {
    ExportSelection s;
    // Rebuilt hierarchy groups are put together from their members' facets, so no object is looked
    // up for entries 0 to 17.
    const int start = mode.rebuild ? HIERARCHY_COUNT : 0;
    for (int part = 0; part < PART_COUNT; ++part) {
        ExportEntry e;
        e.part = part;
        e.name = PartName(part, mode.trailer);
        e.included = PartIncluded(part, mode);
        s.entries.push_back(std::move(e));
    }
    if (mode.track)
        for (int i = 0; i < objects.count; ++i) {
            const std::string name = MatchedName(objects.objects[i].name);
            for (int part = 0; part < PART_COUNT; ++part)
                if (SameName(name, s.entries[size_t(part)].name)) {
                    // Part numbers of track entries go on from 79. The new entry has its own copy
                    // of the name before push_back can move the vector.
                    s.entries.push_back(ExportEntry{int(s.entries.size()), s.entries[size_t(part)].name, true, -1, 0});
                    break;
                }
        }
    for (size_t i = size_t(start); i < s.entries.size(); ++i) {
        ExportEntry& e = s.entries[i];
        if (!e.included) continue;
        e.object = FindObject(objects, e.name);
        if (e.object < 0) {
            if (e.part >= PART_COUNT || MissingIsReported(e.part)) s.missing.push_back(e.name);
            continue;
        }
        // The facets counted so far are where this object's begin: objects of 10 and 4 faces start
        // at 0 and 10. This holds only while BuildGeoFile adds objects in entry order.
        e.firstFacet = int(s.facets);
        s.vertices += objects.objects[e.object].vertices.count;
        s.facets += objects.objects[e.object].faces.count;
    }
    return s;
}

std::string MissingText(const ExportSelection& selection, const ExportMode& mode) {
    if (selection.missing.empty()) return {};
    std::string text = "These objects are missing or named incorrectly:";
    for (const std::string& name : selection.missing) text += "\n\t" + name;
    if (!mode.rebuild) text += "\nYou should checkmark \"Rebuild Hierarchi\" and try again. ";
    return text + "\nExport anyway?";
}

// The selection has to come from PickObjects with the same mode and unchanged objects, since its
// object indexes and first facets are used unchecked.
bool BuildGeoFile(const tObjectSet& objects, const CDirect3D& engine, const ExportSelection& selection,
                  const ExportOptions& options, GeoFile& file, std::string& error) {
    file = GeoFile{};
    if (selection.vertices > MAX_COUNT || selection.facets > MAX_COUNT) {
        error = "the scene's standard objects hold " + std::to_string(selection.vertices) + " vertices and " +
                std::to_string(selection.facets) + " faces; a GEO file holds at most " + std::to_string(MAX_COUNT) +
                " of each";
        return false;
    }
    // A file without vertices, faces or groups is one the import refuses.
    if (selection.facets == 0) {
        error = "there is nothing to export: no object with faces is named as a part of the chosen kind of vehicle";
        return false;
    }
    for (const ExportEntry& e : selection.entries)
        if (e.object >= 0 && !filterkit::AllFinite(objects.objects[e.object])) {
            error = filterkit::NotFiniteReason(objects.objects[e.object]);
            return false;
        }
    FileBuilder builder(engine, options, file);
    for (const ExportEntry& e : selection.entries)
        if (e.object >= 0 && !builder.AddObject(objects.objects[e.object], error)) return false;
    auto facetsOf = [&](const ExportEntry& e, std::vector<int32_t>& into) {
        if (e.object < 0) return;
        const int n = objects.objects[e.object].faces.count;
        for (int k = 0; k < n; ++k) into.push_back(e.firstFacet + k);
    };
    for (const ExportEntry& e : selection.entries) {
        if (e.object < 0) continue;
        GeoGroup g;
        g.name = e.name;
        facetsOf(e, g.facets);
        file.groups.push_back(std::move(g));
    }
    // Hierarchy groups add no facets; they list those of their members once more. A member without
    // an object adds nothing, and a group that ends up without facets is still put in the file.
    for (const HierarchyGroup& h : HierarchyGroups(options.mode)) {
        GeoGroup g;
        g.name = h.name;
        for (int member : h.members) facetsOf(selection.entries[size_t(member)], g.facets);
        file.groups.push_back(std::move(g));
    }
    return true;
}

}  // namespace midtown
