// coaster.qlf under the kit's export sweep: every scene it answers done for
// reads back through its own import, or a refusal leaves the older file.
#include <cstring>

#include "coaster_fixture.h"
#include "dravel/objectset.h"
#include "support/export_sweep.h"

namespace {

// Reads `path` through the filter's import.  A hierarchy file keeps several
// roots as "HLEV" nodes of one top level, and the reader stands a top level
// with more than one child as a dummy named "#ROOT#" above them: that dummy
// is the file's frame, not one of the objects written, and is set aside.
bool ReadBackWithoutRootDummy(qltest::FilterHost& host, const std::string& path, tObjectSet& objects) {
    qltest::FilterScene back;
    if (host.filter().Import(path, back.objects, back.engine, &back.unrecognized, host.requestFunction()) !=
        coastertest::kImported)
        return false;
    const bool severalRoots = back.objects.count > 2;
    for (int i = 0; i < back.objects.count; ++i) {
        tObject& o = back.objects.objects[i];
        if (severalRoots && o.HasFlag(AF_MISC1) && std::strcmp(o.name, "#ROOT#") == 0) continue;
        objects.AddObject(&o);
    }
    return true;
}

}  // namespace

TEST(CoasterFilter, ExportSweepReadsBackWhatItWritesOrRefuses) {
    for (const char* name : {"car.mx", "car.mhx"}) {
        qltest::FilterHost host("coaster.qlf");
        qltest::ExportSweepOptions options{
            .fileName = name, .accepted = coastertest::kExported, .imported = coastertest::kImported};
        if (std::strcmp(name, "car.mhx") == 0)
            options.readBack = [&host](const std::string& path, tObjectSet& objects) {
                return ReadBackWithoutRootDummy(host, path, objects);
            };
        const qltest::SweepResult r = qltest::SweepExport(host, options);
        EXPECT_TRUE(r.Clean()) << name << ": " << r.Report();
    }
}
