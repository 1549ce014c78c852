#include "support/filter_sweep.h"

#include <random>

#include "platform/prompt.h"
#include "support/heap_meter.h"

namespace qltest {
namespace {

// The scene every run starts from: something to keep.
void FillScene(FilterScene& scene) {
    AddMaterial(scene.engine, "Kept", 0.5f, 0.5f, 0.5f, 1.0f, "kept.png");
    tObject kept = MakeQuad("Kept");
    scene.objects.AddObject(&kept);
}

std::string Describe(const std::string& input, const std::string& fault) { return input + ": " + fault; }

// One import of `bytes`; a fault found is added to `result`.
void RunOnce(const FilterModule& filter, const TempFiles& files, const SweepOptions& options, const Bytes& bytes,
             const std::string& which, SweepResult& result) {
    FilterScene scene;
    FillScene(scene);
    const SceneSnapshot before = SnapshotFilterScene(scene);
    const int pathsBefore = scene.engine.materials.textures.GetPathCount();
    std::string path = files.write(options.fileName, bytes);
    for (const auto& [name, content] : options.besides) files.write(name, content);
    if (!options.importName.empty()) path = files.path(options.importName);

    platform::ScriptedBackend prompts;
    platform::BackendScope scope(&prompts);
    if (options.prepare) options.prepare(prompts);
    size_t input = bytes.size();
    for (const auto& side : options.besides) input += side.second.size();
    const HeapMeter meter;
    const DWORD answer = filter.Import(path, scene.objects, scene.engine, &scene.unrecognized);
    const size_t peak = meter.peak();
    ++result.runs;
    if (peak > result.peakMemory) {
        result.peakMemory = peak;
        result.peakInput = input;
    }
    const size_t bound = input * options.memoryPerByte + options.memoryAllowance;
    if (peak > bound)
        result.faults.push_back(Describe(which, "held " + std::to_string(peak) + " bytes of heap for " +
                                                    std::to_string(input) + " bytes of input (at most " +
                                                    std::to_string(bound) + ")"));
    const ::testing::AssertionResult same = SameScene(before, SnapshotFilterScene(scene));
    if (answer == options.accepted) {
        if (!same) return;
        // Accepted, and nothing came of it: the user must have been told or
        // asked something.
        if (prompts.messages().empty() && prompts.dialogs().empty()) {
            result.faults.push_back(
                Describe(which, "answered " + std::to_string(answer) + ", but added nothing and showed nothing"));
            return;
        }
        if (!options.refusalAnswersOne) return;
    }
    ++result.refused;

    int boxes = 0;
    for (const auto& m : prompts.messages())
        if ((m.style & MB_TYPEMASK) == MB_OK) ++boxes;
    if (boxes != 1)
        result.faults.push_back(Describe(which, "refused with " + std::to_string(boxes) + " message boxes"));
    if (!same)
        result.faults.push_back(Describe(which, std::string("refused, but the scene changed: ") + same.message()));
    if (scene.engine.materials.textures.GetPathCount() != pathsBefore)
        result.faults.push_back(Describe(which, "refused, but a texture search path was added"));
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
    if (options.prefixes)
        for (size_t n = 0; n < file.size(); ++n)
            RunOnce(filter, files, options, Bytes(file.begin(), file.begin() + std::ptrdiff_t(n)),
                    "prefix of " + std::to_string(n) + " bytes", result);
    if (file.empty()) return result;
    std::mt19937 random(options.seed);
    for (size_t k = 0; k < options.mutations; ++k) {
        Bytes changed = file;
        const size_t at = random() % changed.size();
        const uint8_t value = uint8_t(changed[at] + 1 + random() % 255);  // never the byte it was
        changed[at] = value;
        RunOnce(filter, files, options, changed, "byte " + std::to_string(at) + " set to " + std::to_string(value),
                result);
    }
    return result;
}

}  // namespace qltest
