/*
 * Regroups the faces of objects by material. Splitting turns a qualifying object into one object
 * per material it uses, named from a form the user can edit, and replaces the whole object array;
 * extracting moves the faces of one material out of all qualifying objects into a single new
 * object. The click handlers check the level and the input, then leave the work to functions that
 * need only the set and a few options. Both operations copy vertices into new tables, so face
 * corners are renumbered through maps from old to new index in which -1 means not copied.
 */
#include "shapeforge/logic/material_tools.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "shapeforge/logic/tool_common.h"

namespace shapeforge {

namespace {

constexpr const char* kDefaultForm = "%obj%_%mat%";
constexpr const char* kFormPrompt = "Name form: (%obj%=object's name; %mat%=mat's name)";
constexpr int kFormSize = 64;

// Selected mode goes by the selection and the other mode by the marks; an object closed to
// low-level editing fails in both.
bool Qualifies(const tObject& o, bool selectedMode) {
    return o.AllowLowLevelEdit() && (selectedMode ? o.Selected() : o.Marked());
}

// The faces of each material index the object's faces use, in face order.
std::map<int, std::vector<int>> FacesByMaterial(const tObject& o) {
    // The map is sorted, so the parts of an object come out by rising material index. An object
    // without faces gives an empty map, which SplitObjects treats like an object that does not
    // qualify.
    std::map<int, std::vector<int>> by;
    for (int f = 0; f < o.faces.count; ++f) by[o.faces.items[f].materialIndex].push_back(f);
    return by;
}

std::string MaterialName(const tMaterials* materials, int material) {
    const char* name = materials ? materials->GetMaterialName(material) : nullptr;
    if (name) {
        // Reading stops after MATERIAL_NAME_SIZE characters, and the extra zeroed byte ends the
        // copy even when the name fills the whole field without a terminator.
        char bounded[MATERIAL_NAME_SIZE + 1] = {};
        std::memcpy(bounded, name, strnlen(name, MATERIAL_NAME_SIZE));
        return ShortMaterialName(bounded);
    }
    return "Material " + std::to_string(material);
}

// Copies the given faces and just the vertices they use, leaving the source as it is. A vertex
// gets its new number on first use, so shared corners stay shared: faces 4, 7, 9 and 7, 9, 2
// become 0, 1, 2 and 1, 2, 3.
tObject MakePart(const tObject& source, const std::vector<int>& faces, const std::string& name) {
    tObject part;
    part.SetName(name.c_str());
    std::vector<int> remap(source.vertices.count, -1);
    for (int f : faces) {
        tFace face = source.faces.items[f];
        bool valid = true;
        // All three corners are checked before the first is copied, so a skipped face leaves no
        // stray vertices in the part and remap is not indexed out of range.
        for (int c = 0; c < 3; ++c) valid = valid && source.vertices.Valid(face.vertexIndex[c]);
        if (!valid) continue;
        for (int c = 0; c < 3; ++c) {
            int& vi = face.vertexIndex[c];
            if (remap[vi] < 0) remap[vi] = part.vertices.AddVertex(source.vertices.items[vi]);
            vi = remap[vi];
        }
        part.faces.AddFace(face);
    }
    part.UpdateBox();
    part.requireFlags = RQ_REBUILD;
    part.matrix = source.matrix;
    for (int i = 0; i < 4; ++i) part.miscFlags[i] = source.miscFlags[i];
    part.visual = source.visual;
    return part;
}

}  // namespace

// Removes a type label from the front together with one space after it: "Textured Material: Brick"
// becomes "Brick". Each cut is the length of its label including the colon, and 0 means that no
// label was found and the name is returned unchanged. Null gives an empty string.
std::string ShortMaterialName(const char* name) {
    std::string s = name ? name : "";
    size_t cut = 0;
    if (s.find("Textured Material:") != std::string::npos)
        cut = 18;
    else if (s.find("Matte Material:") != std::string::npos)
        cut = 15;
    else if (s.find("Textured:") != std::string::npos)
        cut = 9;
    else if (s.find("Matte:") != std::string::npos)
        cut = 6;
    if (!cut) return s;
    s.erase(0, cut);
    if (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
}

std::string FillNameForm(const std::string& form, const char* objectName, const std::string& materialName) {
    // Both positions are taken from the form before anything is inserted, so an object name that
    // itself contains %mat% is not expanded. Only the first copy of each token is replaced, and a
    // missing one gives npos, which i cannot reach. The form "%obj%_%mat%" with Hull and Brick
    // gives "Hull_Brick".
    const size_t obj = form.find("%obj%"), mat = form.find("%mat%");
    std::string out;
    for (size_t i = 0; i < form.size();) {
        if (i == obj) {
            out += objectName ? objectName : "";
            i += 5;
        } else if (i == mat) {
            out += materialName;
            i += 5;
        } else {
            out += form[i++];
        }
    }
    return out;
}

// Builds a single part and leaves the source unchanged. If no face uses the material, the result
// is a named object without faces.
tObject SplitObjectByMaterial(const tObject& source, int material, const tMaterials* materials,
                              const std::string& form) {
    std::vector<int> faces;
    for (int f = 0; f < source.faces.count; ++f)
        if (source.faces.items[f].materialIndex == material) faces.push_back(f);
    return MakePart(source, faces, FillNameForm(form, source.name, MaterialName(materials, material)));
}

// Returns false with the set untouched unless at least one qualifying object uses two or more
// materials.
bool SplitObjects(tObjectSet& set, const tMaterials* materials, const std::string& form, bool selectedMode) {
    std::vector<std::map<int, std::vector<int>>> parts(set.count);
    long long total = 0;
    for (int i = 0; i < set.count; ++i) {
        if (Qualifies(set.objects[i], selectedMode)) parts[i] = FacesByMaterial(set.objects[i]);
        // An object that is kept whole takes one slot. Three qualifying objects with 3 materials,
        // 1 material and no faces need 3 + 1 + 1 = 5 slots, which is more than 3, so the split
        // goes ahead.
        total += parts[i].empty() ? 1 : static_cast<long long>(parts[i].size());
    }
    if (total <= set.count) return false;
    tObject* slots = new tObject[total];
    int filled = 0;
    for (int i = 0; i < set.count; ++i) {
        tObject& o = set.objects[i];
        if (parts[i].empty()) {
            slots[filled++].TakeAway(&o);
            continue;
        }
        // Once a split goes ahead, qualifying objects with a single material pass through here
        // too: they yield one part, rebuilt and named from the form.
        for (const auto& [material, faces] : parts[i])
            slots[filled++] = MakePart(o, faces, FillNameForm(form, o.name, MaterialName(materials, material)));
    }
    // The old array has to last until here because the parts are read from it. Pointers and
    // references to the set's objects are invalid afterwards.
    delete[] set.objects;
    set.objects = slots;
    set.count = filled;
    return true;
}

// Counts a vertex once per object however many faces of the material share it, including vertices
// that other materials use as well. ExtractMaterialFaces copies these same vertices into the new
// object.
int MaterialVertexCount(const tObjectSet& set, int material, bool selectedMode) {
    int total = 0;
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        if (!o.AllowLowLevelEdit() || !ObjectQualifies(o, selectedMode)) continue;
        std::vector<char> used(static_cast<size_t>(o.vertices.count), 0);
        for (int f = 0; f < o.faces.count; ++f) {
            const tFace& face = o.faces.items[f];
            if (face.materialIndex != material) continue;
            for (int c = 0; c < 3; ++c) {
                const int v = face.vertexIndex[c];
                if (o.vertices.Valid(v) && !used[static_cast<size_t>(v)]) {
                    used[static_cast<size_t>(v)] = 1;
                    ++total;
                }
            }
        }
    }
    return total;
}

// Returns the number of faces moved, or 0 when no object was added. Vertices on the border between
// the material and the rest are duplicated, so that both sides keep their outline.
int ExtractMaterialFaces(tObjectSet& set, int material, bool selectedMode) {
    tObject extracted;
    const int existing = set.count;
    for (int i = 0; i < existing; ++i) {
        tObject& o = set.objects[i];
        if (!o.AllowLowLevelEdit() || !ObjectQualifies(o, selectedMode)) continue;
        const int n = o.vertices.count;
        // 1: used by a face of the material only; 2: by such a face and
        // another one; 0: by other faces only, or unused.
        std::vector<char> use(n, 0);
        bool any = false;
        for (int f = 0; f < o.faces.count; ++f) {
            const tFace& face = o.faces.items[f];
            if (face.materialIndex != material) continue;
            for (int c = 0; c < 3; ++c)
                if (o.vertices.Valid(face.vertexIndex[c])) use[face.vertexIndex[c]] = 1;
            any = true;
        }
        if (!any) continue;
        // This pass needs the first one complete: it raises a vertex to 2 only if a face of the
        // material has already claimed it.
        for (int f = 0; f < o.faces.count; ++f) {
            const tFace& face = o.faces.items[f];
            if (face.materialIndex == material) continue;
            for (int c = 0; c < 3; ++c)
                if (o.vertices.Valid(face.vertexIndex[c]) && use[face.vertexIndex[c]]) use[face.vertexIndex[c]] = 2;
        }
        // New numbers: in the object for the vertices that stay, in the new
        // object for the ones that are copied or leave.
        std::vector<int> stay(n, -1), moved(n, -1);
        tVertexTable kept;
        // Say face 0, 1, 2 has the material and face 2, 1, 3 has another. Then use is 1, 2, 2, 0:
        // vertices 1, 2, 3 stay as 0, 1, 2, while 0, 1, 2 are copied out, and the remaining face
        // becomes 1, 0, 2. The numbers in moved continue after the vertices collected from earlier
        // objects.
        for (int v = 0; v < n; ++v) {
            if (use[v] != 1) stay[v] = kept.AddVertex(o.vertices.items[v]);
            if (use[v] != 0) moved[v] = extracted.vertices.AddVertex(o.vertices.items[v]);
        }
        tFaceTable keptFaces;
        for (int f = 0; f < o.faces.count; ++f) {
            tFace face = o.faces.items[f];
            const bool out = face.materialIndex == material;
            bool valid = true;
            for (int c = 0; c < 3; ++c) {
                int& vi = face.vertexIndex[c];
                if (!o.vertices.Valid(vi)) {
                    valid = false;
                    continue;
                }
                // The map read here has a number for each valid corner: those of a moving face
                // have use 1 or 2, those of a staying face 0 or 2.
                vi = out ? moved[vi] : stay[vi];
            }
            if (out) {
                if (valid) extracted.faces.AddFace(face);
            } else {
                // A corner outside the table stays as it was read.
                if (!valid)
                    for (int c = 0; c < 3; ++c) face.vertexIndex[c] = o.faces.items[f].vertexIndex[c];
                keptFaces.AddFace(face);
            }
        }
        o.vertices = std::move(kept);
        o.faces = std::move(keptFaces);
        o.requireFlags |= RQ_REBUILD;
        o.UpdateBox();
    }
    const int moved = extracted.faces.count;
    if (!moved) return 0;
    extracted.requireFlags |= RQ_REBUILD;
    extracted.UpdateBox();
    // Added once the loop is over, so that no reference into set.objects is held while the set
    // grows.
    set.AddObjectMove(std::move(extracted));
    return moved;
}

DWORD SplitClick(tProcParams* p) {
    const tEvent ev = ReadEvent(p);
    if (!ev.set || !CurrentState.IsLevel(LV_OBJECTS) || !p->systemRequest) return 0;
    // The buffer goes to the input request holding the default form and is read back from the same
    // place as the user's answer.
    char form[kFormSize];
    std::snprintf(form, sizeof form, "%s", kDefaultForm);
    if (static_cast<int>(p->systemRequest(SR_INPUT_TEXT, 0, reinterpret_cast<uintptr_t>(kFormPrompt),
                                          reinterpret_cast<uintptr_t>(form), 0)) == IDCANCEL)
        return 0;
    form[kFormSize - 1] = 0;
    // Comes after the question, so that cancelling leaves no snapshot, and before SplitObjects
    // replaces the objects it has to record.
    TakeSnapshot(BT_OBJECTS, "Split by material", p);
    // Without an engine there are no material names, and MaterialName falls back to names such as
    // "Material 3".
    const tMaterials* materials = p->engine ? &p->engine->materials : nullptr;
    if (!SplitObjects(*ev.set, materials, form, ev.selectedMode)) return 0;
    return PR_REDRAW;
}

DWORD MergeStart(tProcParams*) {
    if (CurrentState.IsLevel(LV_OBJECTS) && CurrentState.toolLevel == LV_OBJECTS) {
        ShowMessage("Not implemented yet");
        return PR_REDRAW;
    }
    CurrentState.SetLevel(LV_OBJECTS);
    CurrentState.toolLevel = LV_OBJECTS;
    return PR_REBUILD | PR_LEVEL_CHANGED;
}

DWORD ExtractClick(tProcParams* p) {
    const tEvent ev = ReadEvent(p);
    if (!ev.set || !CurrentState.IsLevel(LV_OBJECTS)) return 0;
    // No question, no name and no undo step: the faces of material 1 move,
    // and two boxes show how many vertices go with them.
    ShowMessage(std::to_string(MaterialVertexCount(*ev.set, kExtractMaterial, ev.selectedMode)).c_str());
    // Nothing of material 1: no object without faces is added.
    if (!ExtractMaterialFaces(*ev.set, kExtractMaterial, ev.selectedMode)) return 0;
    // The new object is read as the last one of the set, which holds only because the extraction
    // has just reported moved faces.
    ShowMessage(std::to_string(ev.set->objects[ev.set->count - 1].vertices.count).c_str());
    return PR_REDRAW;
}

}  // namespace shapeforge
