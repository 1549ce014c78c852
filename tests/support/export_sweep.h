// The filter kit's export sweep: a filter's Export run over scenes a user
// can make and a format may not hold (an empty scene, an object without
// faces, more than 65,536 corners, 300 objects and materials, long and
// hostile names, NaN and infinity, degenerate faces), each written over an
// older file, and every file it answers success for read back by the
// filter's own Import.  A run is faulty when:
// - the export answers success and its import refuses the file, adds
//   nothing, or reads back other counts of faces than the scene holds
//   (within what ExportSweepOptions says the format may change);
// - the export answers success over non-finite numbers without a message
//   (they are refused, or replaced and said), or its import reads back a
//   non-finite position;
// - the export refuses without a message, or the older file changed, or a
//   file was left beside it;
// - a file appears outside the folder exported into (a name taken as a path).
// Every object is selected (only the first, for a format that writes one);
// the host's questions for the objects to write (SR_SELECT_OBJECTS,
// SR_OBJECTS_DIALOG) are answered with the same choice and IDOK, and prompts
// get their default answers, as in the damage sweep (filter_sweep.h).
//
//   qltest::FilterHost host("chunkmesh.qlf");
//   qltest::SweepResult r = qltest::SweepExport(host, {.fileName = "car.3ds"});
//   EXPECT_TRUE(r.Clean()) << r.Report();
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/scripted.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"

namespace qltest {

struct ExportSweepOptions {
    // The name exported to; `importName`, when not empty, the one handed to
    // Import to read it back.
    std::string fileName = "sweep.bin";
    std::string importName = {};
    // Files the export writes beside it: an older one stands at each name
    // (and at fileName) before every run and must be whole after a refusal.
    std::vector<std::string> besides = {};
    // Which objects the format writes: every chosen one, or only the first.
    enum class Writes { allChosen, firstChosen };
    Writes writes = Writes::allChosen;
    // How the objects read back are compared: each object's faces (in any
    // order), or only the sum of them (a format that merges or splits
    // objects, e.g. to fit a vertex limit).
    enum class Match { facesPerObject, totalFaces };
    Match match = Match::facesPerObject;
    // The format drops faces with a repeated corner (the scene's own clean-up
    // does too); otherwise every face comes back.
    bool dropsRepeatedCorners = false;
    // The format's export writes an empty file whatever the scene holds
    // (its import refuses one): a run that answers success must have left
    // exactly that, and nothing is read back.
    bool writesEmptyFile = false;
    // The result words of a successful export and import.
    DWORD accepted = 1;
    DWORD imported = 1;
    // The export answers `accepted` also when it refuses: a run answered so
    // that showed a box and left the older file as it was counts as refused.
    bool refusalAnswersOne = false;
    // Queues what the prompts of an export, and of the import that reads
    // its file back, need before each call.
    std::function<void(platform::ScriptedBackend&)> prepare = {};
    std::function<void(platform::ScriptedBackend&)> prepareImport = {};
    // For a format the filter only writes: reads the file at `path` into
    // `objects` in place of the filter's import, true when it could.
    std::function<bool(const std::string& path, tObjectSet& objects)> readBack = {};
};

// The scenes of the sweep, by name ("empty scene", "300 objects and
// materials", ...), for a test that runs one of them.
std::vector<std::string> ExportSweepScenes();

// Runs Export of the host's filter over every scene (or only those named in
// `only`).  Replaces the host's responders to SR_SELECT_OBJECTS and
// SR_OBJECTS_DIALOG.
SweepResult SweepExport(FilterHost& host, const ExportSweepOptions& options = {},
                        const std::vector<std::string>& only = {});

}  // namespace qltest
