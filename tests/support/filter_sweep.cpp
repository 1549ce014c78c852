#include "support/filter_sweep.h"

#include <random>

#include "platform/prompt.h"
#include "support/heap_meter.h"
#include "support/structural_damage.h"

namespace qltest {
namespace {

using Besides = std::vector<std::pair<std::string, Bytes>>;

// The scene every run starts from: something to keep.
void FillScene(FilterScene& scene) {
    AddMaterial(scene.engine, "Kept", 0.5f, 0.5f, 0.5f, 1.0f, "kept.png");
    tObject kept = MakeQuad("Kept");
    scene.objects.AddObject(&kept);
}
constexpr int kKeptObjects = 1;

// What an import added to the scene FillScene made.
struct Added {
    int objects = 0;
    int faceless = 0;  // objects with no faces
    long faces = 0;    // faces of every object added
    std::string firstFaceless;
    std::string firstOutside;  // the first object with a face naming a vertex it does not have
};

bool FaceNamesAMissingVertex(const tObject& object) {
    for (int f = 0; f < object.faces.count; ++f)
        for (int corner : object.faces.items[f].vertexIndex)
            if (!object.vertices.Valid(corner)) return true;
    return false;
}

Added AddedTo(const FilterScene& scene) {
    Added added;
    added.objects = scene.objects.count - kKeptObjects;
    for (int i = kKeptObjects; i < scene.objects.count; ++i) {
        const tObject& object = scene.objects.objects[i];
        added.faces += object.faces.count;
        if (object.faces.count == 0 && added.faceless++ == 0) added.firstFaceless = object.name;
        if (added.firstOutside.empty() && FaceNamesAMissingVertex(object)) added.firstOutside = object.name;
    }
    return added;
}

std::string Describe(const std::string& input, const std::string& fault) { return input + ": " + fault; }

// One import: the file written under options.fileName, `besides` beside it.
struct Run {
    FilterScene scene;
    platform::ScriptedBackend prompts;
    DWORD answer = 0;
    size_t input = 0;
    size_t peak = 0;
};

void Import(const FilterModule& filter, const TempFiles& files, const SweepOptions& options, const Bytes& bytes,
            const Besides& besides, Run& run) {
    std::string path = files.write(options.fileName, bytes);
    for (const auto& [name, content] : besides) files.write(name, content);
    if (!options.importName.empty()) path = files.path(options.importName);
    platform::BackendScope scope(&run.prompts);
    if (options.prepare) options.prepare(run.prompts);
    run.input = bytes.size();
    for (const auto& side : besides) run.input += side.second.size();
    const HeapMeter meter;
    run.answer = filter.Import(path, run.scene.objects, run.scene.engine, &run.scene.unrecognized);
    run.peak = meter.peak();
}

// The faults of an accepted run that changed the scene and said nothing,
// against what the good file's import added.
void CheckWhatCameIn(const Added& added, const Added& good, bool wholeFaces, const std::string& which, DWORD answer,
                     SweepResult& result) {
    const std::string answered = "answered " + std::to_string(answer) + ", but ";
    if (added.objects <= 0 && good.objects > 0)
        result.faults.push_back(Describe(which, answered + "added no object and showed nothing"));
    // A file cut short, or one whose numbers are not all finite, that keeps
    // part of what the whole file holds says what it dropped or left out.
    else if (wholeFaces && added.faces < good.faces)
        result.faults.push_back(Describe(which, answered + "kept " + std::to_string(added.faces) + " of the " +
                                                    std::to_string(good.faces) + " faces and showed nothing"));
}

// One import of `bytes`; a fault found is added to `result`.
void RunOnce(const FilterModule& filter, const TempFiles& files, const SweepOptions& options, const Bytes& bytes,
             const Besides& besides, const Added& good, bool wholeFaces, const std::string& which,
             SweepResult& result) {
    Run run;
    FillScene(run.scene);
    const SceneSnapshot before = SnapshotFilterScene(run.scene);
    const int pathsBefore = run.scene.engine.materials.textures.GetPathCount();
    Import(filter, files, options, bytes, besides, run);
    ++result.runs;
    if (run.peak > result.peakMemory) {
        result.peakMemory = run.peak;
        result.peakInput = run.input;
    }
    const size_t bound = run.input * options.memoryPerByte + options.memoryAllowance;
    if (run.peak > bound)
        result.faults.push_back(Describe(which, "held " + std::to_string(run.peak) + " bytes of heap for " +
                                                    std::to_string(run.input) + " bytes of input (at most " +
                                                    std::to_string(bound) + ")"));
    const ::testing::AssertionResult same = SameScene(before, SnapshotFilterScene(run.scene));
    const bool told = !run.prompts.messages().empty() || !run.prompts.dialogs().empty();
    if (run.answer == options.accepted) {
        if (!same) {
            // Something came in: unless the user was told or asked,
            // it is what the file holds.  Told or not, every face of it
            // names vertices of its own object.
            const Added added = AddedTo(run.scene);
            if (!added.firstOutside.empty())
                result.faults.push_back(Describe(which, "added the object \"" + added.firstOutside +
                                                            "\" with a face naming a vertex it does not have"));
            if (added.faceless > good.faceless)
                result.faults.push_back(Describe(which, "added the object \"" + added.firstFaceless +
                                                            "\" with no faces (" + std::to_string(added.faceless) +
                                                            " such, the good file " + std::to_string(good.faceless) +
                                                            ")" + (told ? "" : " and showed nothing")));
            if (!told) CheckWhatCameIn(added, good, wholeFaces, which, run.answer, result);
            return;
        }
        // Accepted, and nothing came of it: the user must have been told or
        // asked something.
        if (!told) {
            result.faults.push_back(
                Describe(which, "answered " + std::to_string(run.answer) + ", but added nothing and showed nothing"));
            return;
        }
        if (!options.refusalAnswersOne) return;
    }
    ++result.refused;

    int boxes = 0;
    for (const auto& m : run.prompts.messages())
        if ((m.style & MB_TYPEMASK) == MB_OK) ++boxes;
    if (boxes != 1)
        result.faults.push_back(Describe(which, "refused with " + std::to_string(boxes) + " message boxes"));
    if (!same)
        result.faults.push_back(Describe(which, std::string("refused, but the scene changed: ") + same.message()));
    if (run.scene.engine.materials.textures.GetPathCount() != pathsBefore)
        result.faults.push_back(Describe(which, "refused, but a texture search path was added"));
}

// What the good file's import adds, the measure of the damaged ones.
Added GoodImport(const FilterModule& filter, const TempFiles& files, const SweepOptions& options, const Bytes& file) {
    Run run;
    FillScene(run.scene);
    Import(filter, files, options, file, options.besides, run);
    return AddedTo(run.scene);
}

}  // namespace

std::string SweepResult::Report() const {
    std::string text = std::to_string(faults.size()) + " faults in " + std::to_string(runs) + " runs";
    for (size_t i = 0; i < faults.size() && i < 20; ++i) text += "\n  " + faults[i];
    return text;
}

SweepResult SweepImport(const FilterModule& filter, const Bytes& file, const SweepOptions& options) {
    SweepResult result;
    TempFiles files;
    const Added good = GoodImport(filter, files, options, file);
    // `wholeFaces`: the input holds every face of the good file, or says
    // that it does not.
    auto run = [&](const Bytes& bytes, const Besides& besides, const std::string& which, bool wholeFaces = false) {
        RunOnce(filter, files, options, bytes, besides, good, wholeFaces, which, result);
    };
    if (options.prefixes)
        for (size_t n = 0; n < file.size(); ++n)
            run(Bytes(file.begin(), file.begin() + std::ptrdiff_t(n)), options.besides,
                "prefix of " + std::to_string(n) + " bytes", !options.cutsMayBeWhole);
    if (file.empty()) return result;
    std::mt19937 random(options.seed);
    for (size_t k = 0; k < options.mutations; ++k) {
        Bytes changed = file;
        const size_t at = random() % changed.size();
        const uint8_t value = uint8_t(changed[at] + 1 + random() % 255);  // never the byte it was
        changed[at] = value;
        run(changed, options.besides, "byte " + std::to_string(at) + " set to " + std::to_string(value));
    }
    for (const Edit& edit : CountChanges(file, options.countChanges, options.seed))
        run(Applied(file, edit), options.besides, edit.which);
    for (const Edit& edit : DoubledRuns(file, options.doubledRuns, options.seed))
        run(Applied(file, edit), options.besides, edit.which);
    for (const Edit& edit : NonFiniteNumbers(file, options.nonFinite, options.seed))
        run(Applied(file, edit), options.besides, edit.which, true);
    for (size_t i = 0; i < options.besides.size(); ++i) {
        const auto& [name, content] = options.besides[i];
        for (const Edit& edit : CutsAndFlips(content, options.sideChanges, options.seed + unsigned(i))) {
            Besides damaged = options.besides;
            damaged[i].second = Applied(content, edit);
            run(file, damaged, name + " " + edit.which);
        }
    }
    return result;
}

}  // namespace qltest
