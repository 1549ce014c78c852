// The hand-over of parent links to the real lineage.qlp: import sets them,
// export reads them back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "lostheaven/fourds_codec.h"
#include "lostheaven_fixture.h"
#include "platform/module.h"
#include "sdk/requests.h"
#include "support/temp_folders.h"

using namespace lhtest;

namespace {

// Dispatch is handed over as a plain function pointer and can carry no state, so it finds the
// handlers here. Null while no Lineage is alive.
std::map<DWORD, tSystemRequest>* gHandlers = nullptr;

// Gives 0 for a code without a handler or when no table is set. The empty iterator made for a null
// table is never compared, as gHandlers is tested first.
uintptr_t Dispatch(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    auto it = gHandlers ? gHandlers->find(code) : decltype(gHandlers->end()){};
    return gHandlers && it != gHandlers->end() ? it->second(code, a2, a3, a4, a5) : 0;
}

// lineage.qlp loaded beside the filter, its request codes registered as
// the host registers them.
class Lineage {
public:
    Lineage() {
        std::string error;
        module_ = platform::loadModule(qltest::builtProgramFolder() + "Plugins/lineage.qlp", error);
        EXPECT_NE(module_, nullptr) << error;
        auto map = platform::moduleExportAs<tSystemRequest (*)(DWORD*)>(module_, "SystemRequestMap");
        EXPECT_NE(map, nullptr);
        DWORD code = 0;
        // SystemRequestMap hands out one handler per call, puts its code in `code`, and ends the
        // list with null. If the export is not found, the loop does not run.
        for (tSystemRequest handler = map ? map(&code) : nullptr; handler; handler = map(&code))
            handlers_[code] = handler;
        gHandlers = &handlers_;
    }
    // The order matters: first Dispatch loses the table, then PluginUnload runs while the module's
    // code is still loaded, and only then is the module let go.
    ~Lineage() {
        gHandlers = nullptr;
        tProcParams params{};
        if (auto unload = platform::moduleExportAs<DWORD (*)(tProcParams*)>(module_, "PluginUnload")) unload(&params);
        platform::unloadModule(module_);
    }
    // The request is answered through the pointer passed last; the string is copied before it is
    // freed. A pointer left null, for no parent, reads as "-".
    std::string Parent(const char* child) const {
        char* parent = nullptr;
        Dispatch(SR_HIER_GET_PARENT, 0, 0, reinterpret_cast<uintptr_t>(child), reinterpret_cast<uintptr_t>(&parent));
        const std::string name = parent ? parent : "-";
        std::free(parent);
        return name;
    }

private:
    QLModule module_ = nullptr;
    std::map<DWORD, tSystemRequest> handlers_;
};

}  // namespace

TEST(LostHeavenLineage, ImportSetsTheLinksAndExportWritesThem) {
    // Declared first and so destroyed last: the handlers stay loaded for as long as the filter and
    // the scene exist.
    Lineage lineage;
    qltest::FilterModule filter("lostheaven.qlf");
    qltest::TempFiles files;
    qltest::FilterScene scene;
    ASSERT_EQ(filter.Import(files.write("car.4ds", RichModel()), scene.objects, scene.engine, nullptr, &Dispatch), 3u);
    EXPECT_EQ(lineage.Parent("DWHLFL"), "BODY");
    EXPECT_EQ(lineage.Parent("WHEEL"), "DWHLFL");
    EXPECT_EQ(lineage.Parent("BODY"), "-");

    filter.Export(files.path("out.4ds"), scene.objects, scene.engine, nullptr, &Dispatch);
    const fourds::ReadResult out = fourds::ReadFile(files.read("out.4ds"));
    ASSERT_TRUE(out.ok) << out.error;
    ASSERT_EQ(out.file.frames.size(), 4u);
    std::map<std::string, std::string> parents;
    // Parents are stored as frame numbers from 1, with 0 for none, so a stored 2 means frames[1].
    // Comparing names keeps the check independent of the order of the frames.
    for (const fourds::Frame& f : out.file.frames)
        parents[f.name] = f.parent ? out.file.frames[f.parent - 1].name : "-";
    EXPECT_EQ(parents, (std::map<std::string, std::string>{
                           {"BODY", "-"}, {"COPY", "-"}, {"DWHLFL", "BODY"}, {"WHEEL", "DWHLFL"}}));
    EXPECT_EQ(out.file.frames[0].lods.size(), 3u);
    // The wheel's dummy carries the wheel's width: its box is 1 wide.
    for (const fourds::Frame& f : out.file.frames)
        if (f.name == "DWHLFL") {
            // RichModel() gives this dummy "[40]", so "[100]" can only have been worked out anew
            // on export.
            EXPECT_EQ(f.parameters, "[100]");
        }
}
