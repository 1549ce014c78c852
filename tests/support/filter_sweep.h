// The filter kit's damage sweep: a filter's Import run over every prefix of a
// good file and over seeded single-byte changes of it.  Each run starts from
// a scene that already holds an object and a material and checks:
// - a refused import (result other than options.accepted) shows exactly one message box
//   with only an OK button (questions on the way, answered with their
//   default button, are not counted) and leaves the scene and the texture
//   search paths as they were;
// - an accepted import that leaves the scene as it was, or that adds no
//   object where the good file's import adds some, has shown a box or a
//   dialog (a file that yields nothing, or drops what it promised, says so,
//   or a question let the user stop it);
// - an accepted import that keeps fewer faces than the good file's import,
//   of the good file with a number made not finite (NaN, an infinity) or of
//   a prefix of it (a file cut short), has shown a box: what it dropped or
//   left out is said;
// - an accepted import never adds more objects with no faces than the good
//   file's import does, told or not: a mesh whose faces were lost is left
//   out (and said), not kept empty;
// - nothing crashes (the sanitizers of the test build report the rest);
// - accepted or refused, the import never holds more heap at once than a
//   bound proportional to its input (a count the bytes cannot back must not
//   size an allocation); measured where the build counts allocations (see
//   heap_meter.h).
//
//   qltest::SweepResult r = qltest::SweepImport(filter, goodFile, {.fileName = "car.3ds"});
//   EXPECT_TRUE(r.Clean()) << r.Report();
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scripted.h"
#include "support/filter_harness.h"

namespace qltest {

struct SweepOptions {
    // The name the bytes are written under (filters may look at the extension).
    std::string fileName = "sweep.bin";
    // Files written beside it before every run, unchanged (side files a
    // format reads); `importName`, when not empty, is the one handed to
    // Import, so a side file can be the one swept.
    std::vector<std::pair<std::string, Bytes>> besides = {};
    std::string importName = {};
    bool prefixes = true;     // every prefix, 0 to size - 1 bytes
    size_t mutations = 1000;  // single bytes changed at random places
    // Structural damage (structural_damage.h), at most so many runs of each;
    // 0 runs none.
    size_t countChanges = 96;  // count-like words changed
    size_t doubledRuns = 32;   // runs of 16 to 256 bytes doubled
    size_t sideChanges = 16;   // for each file beside: cuts and bit flips
    size_t nonFinite = 48;     // float words set to NaN or an infinity
    // The format's files may end after any whole block (no count or end
    // mark says that more follows), so a prefix that ends there is a whole
    // file of fewer faces: a prefix is then not held to the good file's faces.
    bool cutsMayBeWhole = false;
    unsigned seed = 1;
    // The result word of an accepted import (most filters answer 1).
    DWORD accepted = 1;
    // Queues what each run's prompts need before Import, e.g. the answer
    // that presses a settings dialog's button.
    std::function<void(platform::ScriptedBackend&)> prepare = {};
    // The filter answers `accepted` also for a file it refuses, so that a batch goes
    // on: a run answered 1 that adds nothing then counts as refused.
    bool refusalAnswersOne = false;
    // The most heap an import may hold at once: memoryPerByte for each byte
    // of input (the swept file and the files beside it) plus memoryAllowance
    // for what any import costs.
    size_t memoryPerByte = 32;
    size_t memoryAllowance = size_t(1) << 20;
};

struct SweepResult {
    size_t runs = 0;
    size_t refused = 0;
    // The most heap one import held at once, and that run's input size.
    size_t peakMemory = 0;
    size_t peakInput = 0;
    // One line per faulty run: which input, what was wrong.
    std::vector<std::string> faults;

    bool Clean() const { return faults.empty(); }
    // The first faults, one per line.
    std::string Report() const;
};

SweepResult SweepImport(const FilterModule& filter, const Bytes& file, const SweepOptions& options = {});

}  // namespace qltest
