/*
 * Turns scene objects into the files of a vehicle. A path holding ".fff" takes one chosen object
 * to one mesh file, and any other path goes to the export dialog. For a whole vehicle,
 * GroupSceneObjects sorts the objects into parts and levels, BuildVehicleExport makes every file
 * as bytes in memory, and WriteExportFiles puts them on disk. Both routes build meshes through
 * FffBytesOf. Slots refer to objects by 1-based index, so the object set must keep its order
 * between grouping and building.
 */
#include "zedezu/vehicle_export.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "dravel/atomic_file.h"
#include "dravel/numbers.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "dravel/text_chars.h"
#include "fennick/direct3d.h"
#include "filtercommon/choice.h"
#include "filtercommon/finite.h"
#include "filtercommon/message.h"
#include "sdk/navigation.h"
#include "sdk/requests.h"
#include "zedezu/export_dialog.h"
#include "zedezu/fff_scene.h"
#include "zedezu/fff_writer.h"
#include "zedezu/physics_scene.h"
#include "zedezu/text.h"
#include "zedezu/vht.h"

namespace zedezu {
namespace {

// Zero, negative and too large numbers give null, so a slot's "none" can be passed in unchecked.
// Number 1 is objects[0].
const tObject* ObjectAt(const tObjectSet& objects, int oneBased) {
    return oneBased >= 1 && oneBased <= objects.count ? &objects.objects[oneBased - 1] : nullptr;
}

// The part word of an object name: letters and digits after a leading "(",
// or the name's first word; lower case.
std::string PartWordOf(const char* name) {
    std::string word;
    // "(Body)shell:2" gives "body". The cast matters because isalnum is undefined for negative
    // char values.
    if (name[0] == '(')
        for (const char* p = name + 1; *p && std::isalnum(static_cast<unsigned char>(*p)); ++p) word += *p;
    if (word.empty()) {
        // No letters or digits after a "(" (an object of a single mesh file,
        // "()hood:127"): the name's first word.
        const char* p = name;
        while (*p && IsBlank(*p, kCSpace)) ++p;
        for (; *p && !IsBlank(*p, kCSpace); ++p) word += *p;
    }
    return LowerCase(word);
}

// A root object is exported with a null pivot and gets no placement line. "body" must be the whole
// part name, while "dash" and "inter" may stand anywhere in it.
bool IsRoot(const ExportPart& part, const tObject& object) {
    return part.name == "body" || part.name.find("dash") != std::string::npos ||
           part.name.find("inter") != std::string::npos || object.HasFlag(AF_MISC1);
}

// One file name from a name the scene gives.
std::string FileNameOf(const std::string& name) { return SanitizePathComponent(name).value_or("unnamed"); }

// X and z change sign and the scale is divided out; LoadVehiclePart applies the opposite scaling
// with the same signs. A pivot.x of 2 * fff::kUnit is written as -2.000.
std::string PlacementLine(const std::string& name, const tPOINT& pivot) {
    return name + " " + FormatFixed(-pivot.x / fff::kUnit, 3) + " " + FormatFixed(pivot.y / fff::kUnit, 3) + " " +
           FormatFixed(-pivot.z / fff::kUnit, 3) + "\r\n";
}

// The file title must be built exactly as the key of the mesh in BuildVehicleExport, or the list
// would name a file that was not written.
std::string GemPath(const std::string& vehicle, const tObject& object) {
    return "data\\vehicles\\" + vehicle + "\\" + FileNameOf(DisplayName(object.name)) + ".fff";
}

}  // namespace

// "(body)hood{shadow}:16" first becomes "hood{shadow}:16" and then "hood", so a shadow can share
// its display name with the visible mesh.
std::string DisplayName(const char* name) {
    std::string text = name;
    const size_t close = text.find(')');
    if (close != std::string::npos) text = text.substr(close + 1);
    const size_t cut = text.find_first_of("{:");
    if (cut != std::string::npos) text.resize(cut);
    return text;
}

int LodNumberOf(const char* name) {
    const char* colon = std::strrchr(name, ':');
    if (!colon) return 4;
    int n = 0;
    // The bound on n stops the loop before the int can overflow: the result is at most 9999999. A
    // colon without digits after it gives 0.
    for (const char* p = colon + 1; *p >= '0' && *p <= '9' && n < 1000000; ++p) n = n * 10 + (*p - '0');
    return n;
}

// From 6 upward each lower bound is the number in kSlotNumbers. An object numbered 20 falls in
// slot 2 and is therefore listed as 16; negative numbers go to the coarsest slot.
int SlotOfLod(int n) {
    if (n < 0 || n >= 127) return 4;
    if (n < 6) return 0;
    if (n < 16) return 1;
    return n < 64 ? 2 : 3;
}

// The levels start empty, so BuildVehicleExport writes nothing for this part until
// levels[0].instance is set, the one slot it reads for KIND_FFF.
ExportPart NewFffPart(const std::string& name) {
    ExportPart part;
    part.name = name;
    part.kind = KIND_FFF;
    part.fileName = name.substr(0, kValueLength);
    return part;
}

std::vector<ExportPart> GroupSceneObjects(const tObjectSet& objects) {
    std::vector<ExportPart> parts;
    // Slots hold i + 1 in 16 bits. The last index taken, 65534, is stored as 65535; one more would
    // wrap to 0, which means none.
    for (int i = 0; i < objects.count && i < 0xFFFF; ++i) {
        const tObject& object = objects.objects[i];
        const std::string word = PartWordOf(object.name);
        ExportPart* part = nullptr;
        for (ExportPart& p : parts)
            if (p.name == word) part = &p;
        if (!part) {
            ExportPart fresh;
            fresh.name = word;
            // The first object met decides the kind of the part; later objects with the same word
            // do not change it.
            fresh.kind = LowerCase(object.name).find("vhd") != std::string::npos ? KIND_VHD : KIND_GEM;
            fresh.fileName = word.substr(0, kValueLength);
            parts.push_back(fresh);
            // Taken after push_back, since growing the vector may move the parts. The pointer is
            // looked up afresh for each object for the same reason.
            part = &parts.back();
        }
        // When two objects fall in the same part, level and role, the later one replaces the
        // earlier. A shadow alone also makes its level available.
        const int s = SlotOfLod(LodNumberOf(object.name));
        ExportSlot& slot = part->levels[size_t(s)];
        slot.available = 1;
        slot.number = kSlotNumbers[size_t(s)];
        if (std::strstr(object.name, "{shadow}"))
            slot.shadow = uint16_t(i + 1);
        else
            slot.instance = uint16_t(i + 1);
    }
    return parts;
}

bool FffBytesOf(const tObject& object, const tObject* reference, const CDirect3D& engine, tPOINT* pivot,
                std::vector<uint8_t>& bytes, std::vector<std::string>& notes) {
    if (object.faces.count == 0) {
        // A file of no triangles is no mesh its import reads.
        notes.push_back(std::string(object.name) + ": the object has no faces");
        return false;
    }
    if (!filterkit::AllFinite(object)) {
        notes.push_back(filterkit::NotFiniteReason(object));
        return false;
    }
    // BuildFffMesh gets the same note list, so a refusal by WriteMesh is appended after it to keep
    // the reason last.
    const fff::Mesh mesh = BuildFffMesh(object, reference, engine, pivot, notes);
    std::string error;
    if (!fff::WriteMesh(mesh, bytes, error)) {
        notes.push_back(std::string(object.name) + ": " + error);
        return false;
    }
    return true;
}

// The parts are taken by value because missing shadows are filled in below; the caller's own parts
// stay as they were.
ExportFiles BuildVehicleExport(std::vector<ExportPart> parts, const tObjectSet& objects, const CDirect3D& engine,
                               const std::string& chosenPath) {
    ExportFiles out;
    std::vector<bool> marked(size_t(objects.count) + 1, false);
    const ExportPart* physicsPart = nullptr;
    for (const ExportPart& p : parts)
        if (p.kind == KIND_VHD) {
            physicsPart = &p;
            break;
        }
    // The physics object is looked up even when its part is switched off, because it still serves
    // as the reference for the meshes. Only level 0 counts; a name without a colon lands there, as
    // its number is 4.
    const tObject* physics = physicsPart ? ObjectAt(objects, physicsPart->levels[0].instance) : nullptr;
    // A shadow set for a coarser level also serves the finer ones.
    for (ExportPart& p : parts) {
        if (!p.available) continue;
        uint16_t shadow = 0;
        // Runs from coarsest to finest. With shadow 9 on level 3 alone, available levels 2, 1 and
        // 0 also get 9, while level 4 stays without one.
        for (int s = kSlots - 1; s >= 0; --s) {
            ExportSlot& slot = p.levels[size_t(s)];
            if (slot.shadow)
                shadow = slot.shadow;
            else if (slot.available)
                slot.shadow = shadow;
        }
    }
    if (physics && physicsPart->available) {
        PhysicsTexts texts;
        std::string error;
        const std::string vhd = FileNameOf(physicsPart->fileName) + ".vhd";
        // Both texts are stored or neither is. A refusal becomes a note and the meshes are still
        // exported.
        if (WritePhysicsTexts(PhysicsModelOf(*physics), texts, error)) {
            out.files[AtfPathOf(vhd)] = texts.atf;
            out.files[vhd] = texts.vhd;
        } else {
            out.notes.push_back(vhd + ": " + error);
        }
    }
    std::string placements;
    // Indexed by 1-based object number. Entry 0 is never set, so the .gem loop maps numbers out of
    // range to it and reads "not written".
    std::vector<bool> written(size_t(objects.count) + 1, false);
    for (const ExportPart& p : parts) {
        if (!p.available || p.kind == KIND_VHD) continue;
        // Even k is a level's instance and odd k its shadow: k = 5 is the shadow of level 2. A
        // KIND_FFF part stops after k = 0.
        for (int k = 0; k < 2 * kSlots; ++k) {
            if (p.kind == KIND_FFF && k > 0) break;
            const ExportSlot& slot = p.levels[size_t(k / 2)];
            const int o = (k % 2) ? slot.shadow : slot.instance;
            const tObject* object = ObjectAt(objects, o);
            // An object can be named by several slots, above all a spread shadow. Marking it
            // before the attempt also keeps a failure from being noted twice.
            if (!object || marked[size_t(o)]) continue;
            marked[size_t(o)] = true;
            const bool root = IsRoot(p, *object);
            const std::string name = FileNameOf(DisplayName(object->name));
            tPOINT pivot{0, 0, 0};
            std::vector<uint8_t> mesh;
            if (!FffBytesOf(*object, physics, engine, root ? nullptr : &pivot, mesh, out.notes)) continue;
            std::string bytes(mesh.begin(), mesh.end());
            const auto same = out.files.find(name + ".fff");
            if (same != out.files.end() && same->second != bytes) {
                // Two meshes of one display name (one mesh placed twice is
                // one file): the first one keeps the file.
                out.notes.push_back(std::string(object->name) + ": " + name + ".fff is written for another object");
                continue;
            }
            written[size_t(o)] = true;
            out.files[name + ".fff"] = std::move(bytes);
            // Objects with identical mesh bytes share a file, but each adds its own line here with
            // its own pivot.
            if (!root) placements += PlacementLine(name, pivot);
        }
    }
    std::string vehicle = std::string(GetFileNamePart(chosenPath));
    // Cut at the first dot, so "car.two.txt" gives "car" as the folder name in the .gem paths.
    // Without a dot the whole name stays.
    vehicle = vehicle.substr(0, vehicle.find('.'));
    for (const ExportPart& p : parts) {
        if (!p.available || p.kind != KIND_GEM) continue;
        std::vector<GemLine> lines;
        // A line names only meshes that were written.
        auto writtenObject = [&](int o) { return written[size_t(o >= 0 && o <= objects.count ? o : 0)]; };
        for (const ExportSlot& slot : p.levels) {
            const tObject* instance = ObjectAt(objects, slot.instance);
            if (!slot.available || !instance || !writtenObject(slot.instance)) continue;
            const tObject* shadow = writtenObject(slot.shadow) ? ObjectAt(objects, slot.shadow) : nullptr;
            // A missing or unwritten shadow becomes the word "null", which LoadGemList skips.
            lines.push_back(GemLine{slot.number, GemPath(vehicle, *instance),
                                    shadow ? GemPath(vehicle, *shadow) : std::string("null")});
        }
        if (!lines.empty()) out.files[FileNameOf(p.fileName) + ".gem"] = WriteGemText(lines);
    }
    if (out.files.empty()) {
        // Neither a mesh nor the physics pair: the export writes nothing.
        out.notes.insert(out.notes.begin(), "no object of the parts has faces and no physics object was chosen");
        out.refused = true;
        return out;
    }
    // Added after the emptiness test, so the list alone never counts as an export. It is empty
    // text when no placed mesh was written.
    out.files[std::string(GetFileNamePart(chosenPath))] = placements;
    return out;
}

void ShowExportNotes(QWidget* frame, const std::vector<std::string>& notes, bool nothingWritten) {
    if (notes.empty()) return;
    std::string why = notes.front();
    // Three notes show the first one followed by " (and 2 more)".
    if (notes.size() > 1) why += " (and " + std::to_string(notes.size() - 1) + " more)";
    filterkit::ShowFilterMessage(
        frame, nothingWritten ? "Nothing was written." : "Not everything was written as asked.", why.c_str(), 0x40);
}

void WriteExportFiles(const std::string& chosenPath, ExportFiles& files) {
    const std::string folder(GetFolderPart(chosenPath));
    for (const auto& [name, bytes] : files.files) {
        std::string error;
        // One failed file does not stop the others, so the folder may end up with part of the set.
        if (!WriteFileAtomically(JoinPath(folder, name), bytes, error)) files.notes.push_back(name + ": " + error);
    }
}

namespace {

void ExportOneMesh(const std::string& path, QWidget* frame, tObjectSet& objects, CDirect3D& engine,
                   tSystemRequest request) {
    // Clears any earlier selection first, so that it cannot be taken for the choice made in the
    // dialog.
    objects.UnSelectAll();
    if (!request) return;
    if (!filterkit::ChooseInObjectsDialog(request, objects, "Select an object in the list to export:")) return;
    const tObject* chosen = nullptr;
    const tObject* reference = nullptr;
    for (int i = 0; i < objects.count; ++i) {
        const tObject& o = objects.objects[i];
        // The first selected object wins. The reference is the first object whose name begins with
        // "vhd" in either case.
        if (!chosen && o.Selected()) chosen = &o;
        if (!reference && LowerCase(o.name).rfind("vhd", 0) == 0) reference = &o;
    }
    if (!chosen) {
        ShowExportNotes(frame, {objects.count ? "no object was chosen" : "the scene has no object"}, true);
        return;
    }
    const std::string name = LowerCase(chosen->name);
    // Here the words are sought in the whole object name, not in the part word as IsRoot does. The
    // pivot is not used after the mesh is built, since there is no placement list.
    const bool root = name.find("body") != std::string::npos || name.find("dash") != std::string::npos ||
                      name.find("inter") != std::string::npos || chosen->HasFlag(AF_MISC1);
    tPOINT pivot{0, 0, 0};
    std::vector<uint8_t> bytes;
    std::string error;
    std::vector<std::string> notes;
    // Each failure of FffBytesOf leaves at least one note, which the rotation relies on. Notes a,
    // b, c become c, a, b.
    if (!FffBytesOf(*chosen, reference, engine, root ? nullptr : &pivot, bytes, notes)) {
        // The reason the mesh was not written comes first.
        std::rotate(notes.begin(), notes.end() - 1, notes.end());
        ShowExportNotes(frame, notes, true);
        return;
    }
    const bool written = WriteFileAtomically(path, bytes, error);
    if (!written) notes.insert(notes.begin(), error);
    ShowExportNotes(frame, notes, !written);
}

}  // namespace

void ExportVehicleFile(const std::string& path, QWidget* frame, tObjectSet& objects, CDirect3D& engine,
                       tSystemRequest request) {
    // The test ignores case and finds ".fff" anywhere in the path, not just at its end.
    if (LowerCase(path).find(".fff") != std::string::npos) {
        ExportOneMesh(path, frame, objects, engine, request);
        return;
    }
    RunExportDialog(path, frame, objects, engine, request);
}

}  // namespace zedezu
