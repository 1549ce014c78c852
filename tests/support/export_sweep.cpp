/*
 * Exports a fixed list of awkward scenes through one format filter and gathers, as text, the ways
 * in which the outcome breaks the rules set by the options. For each scene RunScene resets the
 * folder, builds and chooses the objects, calls the export under scripted prompts and hands the
 * outcome to CheckRefusal, CheckReadBack or the empty-file check. One Folder serves the whole
 * sweep; the older files planted in it before each export tell a kept file from a rewritten one.
 * AnswerChoices has to set the host's replies before the first scene runs, since an export may ask
 * which objects to write.
 */
#include "support/export_sweep.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "platform/prompt.h"
#include "sdk/requests.h"

namespace qltest {
namespace {

using Writes = ExportSweepOptions::Writes;
using Match = ExportSweepOptions::Match;

struct SweepScene {
    std::string name;
    std::function<void(FilterScene&)> build;
    // Set where the geometry holds NaN or infinity: an accepted export must then have shown a
    // message, unless the format writes an empty file.
    bool nonFinite = false;
};

void Add(FilterScene& scene, tObject object) { scene.objects.AddObjectMove(std::move(object)); }

void Paint(FilterScene& scene) { AddMaterial(scene.engine, "Paint", 0.6f, 0.2f, 0.2f); }

// Names a user can type: empty, one letter, path parts, a drive colon,
// spaces, letters outside ASCII, 64 and 300 characters (an object's name
// holds 255, a material's 63).
std::vector<std::string> HostileNames() {
    // The UTF-8 name is split into adjacent literals because a hex escape takes in the hex digits
    // after it: \x9F joined to the e would become the single value 0x9FE, too large for a char.
    // The last two names go past the limits: 64 is one over a material's 63, and 300 is over both.
    return {"",
            "a",
            "../escape",
            "..\\escape",
            "back\\slash",
            "c:colon",
            "with space",
            "Gr\xC3\xBC\xC3\x9F"
            "e \xC3\x9C"
            "berf\xC3\xBChrung",
            "name/with/slashes",
            std::string(64, 'm'),
            std::string(300, 'x')};
}

// The two bad positions are the kind HoldsNonFinite looks for after the import; the bad texture
// coordinate tries the export alone.
tObject WithBadNumbers() {
    tObject object = MakeQuad("Bad numbers");
    object.vertices.items[1].position.x = std::numeric_limits<float>::quiet_NaN();
    object.vertices.items[2].position.y = std::numeric_limits<float>::infinity();
    object.faces.items[0].u[1] = std::numeric_limits<float>::quiet_NaN();
    return object;
}

// A quad, two faces with a repeated corner and one of three corners on a line.
tObject WithDegenerateFaces() {
    tObject object = MakeQuad("Degenerate");
    // The third face below has three different indices but no area, so a test for repeated corners
    // does not catch it.
    const int middle = object.vertices.AddVertex(tPOINT{1, 0, 0}, tPOINT{0, 1, 0});
    const int corners[3][3] = {{0, 0, 1}, {1, 2, 2}, {0, middle, 1}};
    for (const auto& c : corners) {
        tFace face;
        face.MakeFace(c[0], c[1], c[2]);
        object.faces.AddFace(face);
    }
    return object;
}

// The builders run later, once per export, so each run starts from a scene of its own. The names
// are matched letter for letter by the sweep's filter and open each fault's text.
std::vector<SweepScene> Scenes() {
    return {
        {"empty scene", [](FilterScene& s) { Paint(s); }},
        {"only an object without faces",
         [](FilterScene& s) {
             Paint(s);
             Add(s, MakeFaceless("Empty"));
         }},
        {"an object without faces after one with faces",
         [](FilterScene& s) {
             Paint(s);
             Add(s, MakeQuad("Body"));
             Add(s, MakeFaceless("Empty"));
         }},
        {"65,536+ corners",
         [](FilterScene& s) {
             // A 16-bit count of 65,536 corners would wrap to 0.
             Paint(s);
             Add(s, MakeGrid("Big", 256));
         }},
        {"300 objects and materials",
         [](FilterScene& s) {
             // A one-byte count of 300 would wrap to 44. The colours repeat every ten materials,
             // while the names run from 1 to 300 without repeating.
             for (int i = 0; i < 300; ++i) {
                 const std::string n = std::to_string(i + 1);
                 AddMaterial(s.engine, ("Paint " + n).c_str(), float(i % 10) / 10, 0.5f, 0.5f);
                 Add(s, MakeQuad(("Piece " + n).c_str(), i, i));
             }
         }},
        {"long and hostile names",
         [](FilterScene& s) {
             const std::vector<std::string> names = HostileNames();
             // Each name goes to a material and an object alike. The grid's size argument grows
             // from 1 to 11 with the name's place, which helps tell the objects apart by their
             // face counts; the blue value ends at 10 / 16, within the colour range.
             for (size_t i = 0; i < names.size(); ++i) {
                 AddMaterial(s.engine, names[i].c_str(), 0.5f, 0.5f, float(i) / 16);
                 Add(s, MakeGrid(names[i].c_str(), int(i) + 1, int(i)));
             }
         }},
        {"NaN and infinity",
         [](FilterScene& s) {
             Paint(s);
             Add(s, WithBadNumbers());
         },
         true},
        {"degenerate faces",
         [](FilterScene& s) {
             Paint(s);
             Add(s, WithDegenerateFaces());
         }},
    };
}

// For formats that drop faces with a repeated corner, counts the faces whose three indices all
// differ. The degenerate scene has 2 + 3 faces, of which {0, 0, 1} and {1, 2, 2} go, leaving 3;
// the face on a line still counts.
int FacesKept(const tObject& object, const ExportSweepOptions& options) {
    if (!options.dropsRepeatedCorners) return object.faces.count;
    int n = 0;
    for (int f = 0; f < object.faces.count; ++f) {
        const int* c = object.faces.items[f].vertexIndex;
        n += c[0] != c[1] && c[1] != c[2] && c[0] != c[2];
    }
    return n;
}

// The faces of each object the format should bring back, sorted.
std::vector<int> Expected(const tObjectSet& objects, const ExportSweepOptions& options) {
    std::vector<int> faces;
    // Follows the same rule as Choose: the first object or all of them. The min keeps an empty
    // scene at 0 objects.
    const int last = options.writes == Writes::firstChosen ? std::min(objects.count, 1) : objects.count;
    for (int i = 0; i < last; ++i) {
        const int n = FacesKept(objects.objects[i], options);
        // An object left without faces is not expected back at all, rather than expected with a
        // count of 0.
        if (n > 0) faces.push_back(n);
    }
    std::sort(faces.begin(), faces.end());
    return faces;
}

// Unlike Expected, this keeps objects with 0 faces, so a quad and an empty object read back as {0,
// 2} do not match an expected {2} when counts are compared per object.
std::vector<int> ReadBack(const tObjectSet& objects) {
    std::vector<int> faces;
    for (int i = 0; i < objects.count; ++i) faces.push_back(objects.objects[i].faces.count);
    std::sort(faces.begin(), faces.end());
    return faces;
}

// Lists at most eight counts to keep a fault readable: 300 quads give "300 objects of faces {2 2 2
// 2 2 2 2 2 ...}".
std::string Counts(const std::vector<int>& faces) {
    std::string text = std::to_string(faces.size()) + " objects of faces {";
    for (size_t i = 0; i < faces.size() && i < 8; ++i) text += (i ? " " : "") + std::to_string(faces[i]);
    return text + (faces.size() > 8 ? " ...}" : "}");
}

// Comparing per object relies on both lists being sorted, as Expected and ReadBack leave them.
// Otherwise only the totals count, for formats that join or split objects: {2, 2} then matches
// {4}.
bool SameCounts(std::vector<int> expected, std::vector<int> got, Match match) {
    if (match == Match::facesPerObject) return expected == got;
    return std::accumulate(expected.begin(), expected.end(), 0) == std::accumulate(got.begin(), got.end(), 0);
}

bool HoldsNonFinite(const tObjectSet& objects) {
    for (int i = 0; i < objects.count; ++i) {
        const tObject& o = objects.objects[i];
        for (int v = 0; v < o.vertices.count; ++v) {
            const tPOINT& p = o.vertices.items[v].position;
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return true;
        }
    }
    return false;
}

std::string Texts(const platform::ScriptedBackend& prompts) {
    std::string text;
    for (const auto& m : prompts.messages()) text += (text.empty() ? "\"" : " / \"") + m.text + "\"";
    return text.empty() ? "no message" : text;
}

// The folder of one sweep: files are exported into out/ of it, so that a
// name taken as a path shows as a file outside.
class Folder {
public:
    Folder() { QDir(Q(root())).mkpath("out"); }
    std::string root() const { return files_.path(""); }
    std::string out(const std::string& name) const { return files_.path("out/" + name); }
    // Nothing but out/, emptied, with an older file at each name.
    void Reset(const ExportSweepOptions& options) const {
        QDir(Q(out(""))).removeRecursively();
        // Outside gives names without saying which are folders, so each is removed as a folder and
        // then as a file; the call that does not apply changes nothing.
        for (const std::string& name : Outside()) {
            QDir(Q(files_.path(name))).removeRecursively();
            QFile::remove(Q(files_.path(name)));
        }
        QDir(Q(root())).mkpath("out");
        for (const std::string& name : Names(options)) files_.write("out/" + name, Older(name));
    }
    // The text holds the file's own name, so an older file replaced by a copy of another one also
    // shows as changed.
    static Bytes Older(const std::string& name) {
        const std::string text = "an older file of its own: " + name + "\n";
        return Bytes(text.begin(), text.end());
    }
    static std::vector<std::string> Names(const ExportSweepOptions& options) {
        std::vector<std::string> names = {options.fileName};
        names.insert(names.end(), options.besides.begin(), options.besides.end());
        return names;
    }
    Bytes Read(const std::string& name) const { return files_.read("out/" + name); }
    // Reset clears these entries, so one found after an export came from that export.
    std::vector<std::string> Outside() const {
        std::vector<std::string> names = files_.names();
        std::erase(names, std::string("out"));
        return names;
    }
    std::vector<std::string> Inside() const {
        // Folders and hidden entries are listed too, so a temporary dot file left behind is
        // noticed.
        const QStringList entries =
            QDir(Q(out(""))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        std::vector<std::string> names;
        for (const QString& e : entries) names.push_back(e.toStdString());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    static QString Q(const std::string& path) { return QString::fromStdString(path); }
    TempFiles files_;
};

// Every object, or only the first where the format writes one.
void Choose(tObjectSet& objects, Writes writes) {
    if (writes == Writes::allChosen) {
        objects.SelectAll();
        return;
    }
    // Clears first, so that a selection made while the scene was built does not add to the one
    // object.
    objects.UnSelectAll();
    if (objects.count > 0) objects.objects[0].Select();
}

void AnswerChoices(FilterHost& host, Writes writes) {
    // The replies outlive this call, so they capture the mode by value. They repeat the choice
    // RunScene makes, which keeps the selection in step with what Expected counts.
    for (DWORD request : {DWORD(SR_SELECT_OBJECTS), DWORD(SR_OBJECTS_DIALOG)})
        host.requests().Respond(request, [writes](const RequestCall& call) -> uintptr_t {
            if (auto* objects = reinterpret_cast<tObjectSet*>(call.a2)) Choose(*objects, writes);
            return IDOK;
        });
}

// A refusal is no fault in itself. It must show a message, leave the older files byte for byte as
// they were and add nothing beside them.
void CheckRefusal(const Folder& folder, const ExportSweepOptions& options, const platform::ScriptedBackend& prompts,
                  const std::string& which, SweepResult& result) {
    ++result.refused;
    if (prompts.messages().empty()) result.faults.push_back(which + ": refused and showed no message");
    for (const std::string& name : Folder::Names(options))
        if (folder.Read(name) != Folder::Older(name))
            result.faults.push_back(which + ": refused (" + Texts(prompts) + "), but the older " + name + " changed");
    const std::vector<std::string> names = Folder::Names(options);
    for (const std::string& name : folder.Inside())
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            // One leftover is enough to report, so the loop stops at the first.
            result.faults.push_back(which + ": refused, but left \"" + name + "\" beside the older files");
            break;
        }
}

void CheckReadBack(FilterHost& host, const Folder& folder, const ExportSweepOptions& options,
                   const std::vector<int>& expected, const std::string& which, SweepResult& result) {
    FilterScene back;
    // A backend of its own keeps the import's messages apart from the export's, so the fault below
    // quotes only what the import said.
    platform::ScriptedBackend prompts;
    platform::BackendScope scope(&prompts);
    if (options.prepareImport) options.prepareImport(prompts);
    // The import name serves formats whose readable file is not the one passed to the export.
    const std::string path = folder.out(options.importName.empty() ? options.fileName : options.importName);
    const bool read = options.readBack ? options.readBack(path, back.objects)
                                       : host.filter().Import(path, back.objects, back.engine, &back.unrecognized,
                                                              host.requestFunction()) == options.imported;
    // Stops here, as counts from a refused import would only add a second fault for the same
    // cause.
    if (!read) {
        result.faults.push_back(which + ": answered success, but its import refused the file (" + Texts(prompts) + ")");
        return;
    }
    const std::vector<int> got = ReadBack(back.objects);
    if (!SameCounts(expected, got, options.match))
        result.faults.push_back(which + ": answered success, but its import read " + Counts(got) + " for " +
                                Counts(expected));
    if (HoldsNonFinite(back.objects))
        result.faults.push_back(which + ": answered success, and its import read back a non-finite position");
}

void RunScene(FilterHost& host, const Folder& folder, const ExportSweepOptions& options, const SweepScene& sweepScene,
              SweepResult& result) {
    const std::string& which = sweepScene.name;
    folder.Reset(options);
    FilterScene scene;
    sweepScene.build(scene);
    Choose(scene.objects, options.writes);
    const std::vector<int> expected = Expected(scene.objects, options);
    platform::ScriptedBackend prompts;
    DWORD answer = 0;
    {
        // The scope ends right after the export, before CheckReadBack puts its own backend in
        // place.
        platform::BackendScope scope(&prompts);
        if (options.prepare) options.prepare(prompts);
        answer = host.filter().Export(folder.out(options.fileName), scene.objects, scene.engine, &scene.unrecognized,
                                      host.requestFunction());
    }
    ++result.runs;
    const std::vector<std::string> outside = folder.Outside();
    if (!outside.empty())
        result.faults.push_back(which + ": wrote \"" + outside.front() + "\" outside the folder it exported into");
    // Some filters give the success answer even when they refuse. With refusalAnswersOne set, an
    // untouched older file together with a message counts as a refusal; without a message the run
    // goes on as a success, and the import is tried on what stands there.
    const bool kept = folder.Read(options.fileName) == Folder::Older(options.fileName);
    if (answer != options.accepted || (options.refusalAnswersOne && kept && !prompts.messages().empty())) {
        CheckRefusal(folder, options, prompts, which, result);
        return;
    }
    if (sweepScene.nonFinite && !options.writesEmptyFile && prompts.messages().empty())
        result.faults.push_back(which + ": answered success over non-finite numbers and said nothing");
    if (!options.writesEmptyFile) {
        CheckReadBack(host, folder, options, expected, which, result);
        return;
    }
    const size_t written = folder.Read(options.fileName).size();
    // The names are checked along with the size, so the file has to be there, empty and alone in
    // the folder.
    if (written != 0 || folder.Inside() != std::vector<std::string>{options.fileName})
        result.faults.push_back(which + ": answered success, but wrote " + std::to_string(written) +
                                " bytes where the format writes an empty file");
}

}  // namespace

// Lists the names in the order the sweep runs them, without building a scene.
std::vector<std::string> ExportSweepScenes() {
    std::vector<std::string> names;
    for (const SweepScene& s : Scenes()) names.push_back(s.name);
    return names;
}

// An empty list runs every scene. A name that matches none is passed over without a fault, so the
// count of runs is what shows it.
SweepResult SweepExport(FilterHost& host, const ExportSweepOptions& options, const std::vector<std::string>& only) {
    SweepResult result;
    AnswerChoices(host, options.writes);
    const Folder folder;
    for (const SweepScene& scene : Scenes())
        if (only.empty() || std::find(only.begin(), only.end(), scene.name) != only.end())
            RunScene(host, folder, options, scene, result);
    return result;
}

}  // namespace qltest
