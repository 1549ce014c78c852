// The multiple-export entries driven as the multiple-file export calls them
// (one open file per object), and the hand-over of parent links to the real
// lineage.qlp.
#include <cstdlib>
#include <cstring>
#include <map>

#include "coaster_fixture.h"
#include "dravel/file.h"
#include "dravel/names.h"
#include "platform/module.h"
#include "sdk/requests.h"
#include "support/temp_folders.h"

using namespace coastertest;

namespace {

using MultipleExportEntry = DWORD (*)(CFile* file, tObject* object, CDirect3D* engine);

uintptr_t W(const void* p) { return reinterpret_cast<uintptr_t>(p); }

template <typename F>
F ExportOf(const qltest::FilterModule& module, const char* name) {
    return platform::moduleExportAs<F>(module.module(), name);
}

// Every code unanswered, as a host without the hierarchy plug-in answers.
uintptr_t NoServer(DWORD, uintptr_t, uintptr_t, uintptr_t, uintptr_t) { return 0; }

// The entry's export name, as the multiple-file export builds it from the title.
MultipleExportEntry EntryOf(const qltest::FilterModule& filter) {
    auto title = filter.entry<tIndexTextProc>("MultipleExportTitle");
    if (!title || !title(0)) return nullptr;
    return ExportOf<MultipleExportEntry>(filter, ("MultipleExport" + GetValidProcName(title(0))).c_str());
}

// One file per object named after it, lower-cased, with the first extension.
std::vector<std::string> ExportEach(MultipleExportEntry entry, tObjectSet& set, CDirect3D& engine, const Files& files) {
    std::vector<std::string> names;
    for (int i = 0; i < set.count; ++i) {
        std::string name = set.objects[i].name;
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        names.push_back(name + ".mx");
        CDiskFile file(files.path(names.back()), CDiskFile::modeCreate);
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(entry(&file, &set.objects[i], &engine), 0u);
        EXPECT_TRUE(file.Close());
    }
    return names;
}

}  // namespace

TEST(CoasterMultipleExport, OffersOneFormat) {
    Filter filter;
    auto info = filter.entry<tIndexWordProc>("MultipleExportInfo");
    auto title = filter.entry<tIndexTextProc>("MultipleExportTitle");
    auto hint = filter.entry<tIndexTextProc>("MultipleExportHint");
    ASSERT_TRUE(info && title && hint);
    EXPECT_EQ(info(0), 0x5Cu);
    EXPECT_EQ(info(1), 0u);
    EXPECT_STREQ(title(0), "Ultimate Ride");
    EXPECT_EQ(title(1), nullptr);
    EXPECT_STREQ(hint(0), "Select object(s) for exporting.");
    EXPECT_EQ(filter.entry<tIndexTextProc>("MultipleExportMask"), nullptr);
    EXPECT_NE(EntryOf(filter), nullptr);
    EXPECT_EQ(ExportOf<void*>(filter, "MultipleExportUltimateRideFinal"), nullptr);
}

// Before any Export of the loading: hierarchy files, each object's node
// alone under a fresh header, no request function to ask for children.
TEST(CoasterMultipleExport, EachObjectGetsAFileOfItsOwn) {
    qltest::FilterHost host("coaster.qlf");
    qltest::FilterScene& scene = host.scene();
    AddMaterial(scene.engine, "Plain", 0.5f, 0.5f, 0.5f);
    for (const char* name : {"Chassis", "Wheel"}) {
        tObject quad = MakeQuad(name);
        scene.objects.AddObject(&quad);
    }
    host.requestFunction()(SR_HIER_SET_PARENT, 0, 0, W("Wheel"), W("Chassis"));
    MultipleExportEntry entry = EntryOf(host.filter());
    ASSERT_NE(entry, nullptr);
    Files files;
    const std::vector<std::string> names = ExportEach(entry, scene.objects, scene.engine, files);
    EXPECT_TRUE(host.requests().Calls().size() == 1u);  // only the link set above
    for (size_t i = 0; i < names.size(); ++i) {
        const Bytes bytes = files.read(names[i]);
        ASSERT_GT(bytes.size(), 12u);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), Cat({Header(2), Bytes{'M', 'H', 'I', 'E'}}));
        qltest::FilterScene back;
        ASSERT_EQ(host.filter().Import(files.path(names[i]), back.objects, back.engine), kImported);
        EXPECT_EQ(Names(back.objects), std::vector<std::string>{scene.objects.objects[i].name});
        EXPECT_FLOAT_EQ(back.objects.objects[0].vertices.items[2].position.z, 4);
    }
    EXPECT_TRUE(host.prompts().messages().empty());
}

// After an Export to ".mx" the entry writes mesh-only files; after one to
// ".mhx" hierarchy files with the children that the request function names.
TEST(CoasterMultipleExport, FollowsTheModeAndRequestsOfTheLastExport) {
    qltest::FilterHost host("coaster.qlf");
    qltest::FilterScene& scene = host.scene();
    AddMaterial(scene.engine, "Plain", 0.5f, 0.5f, 0.5f);
    for (const char* name : {"Chassis", "Wheel"}) {
        tObject quad = MakeQuad(name);
        scene.objects.AddObject(&quad);
    }
    host.requestFunction()(SR_HIER_SET_PARENT, 0, 0, W("Wheel"), W("Chassis"));
    MultipleExportEntry entry = EntryOf(host.filter());
    Files files;

    // Each Export writes the chosen root (an Export with nothing to write is refused).
    scene.objects.objects[0].Select();
    ASSERT_EQ(host.exportFile(files.path("first.mx")), kExported);
    ExportEach(entry, scene.objects, scene.engine, files);
    const Bytes meshOnly = files.read("chassis.mx");
    ASSERT_GT(meshOnly.size(), 8u);
    EXPECT_EQ(Bytes(meshOnly.begin(), meshOnly.begin() + 8), Header(128));

    scene.objects.objects[0].Select();
    ASSERT_EQ(host.exportFile(files.path("first.mhx")), kExported);
    ExportEach(entry, scene.objects, scene.engine, files);
    qltest::FilterScene back;
    ASSERT_EQ(host.filter().Import(files.path("chassis.mx"), back.objects, back.engine), kImported);
    EXPECT_EQ(Names(back.objects), (std::vector<std::string>{"Wheel", "Chassis"}));
}

// A host without the hierarchy plug-in answers 0 and names no child: the
// Export and the entry write each object's node without children.
TEST(CoasterMultipleExport, WithoutLineageNodesAreWrittenFlat) {
    Filter filter;
    qltest::FilterScene scene;
    AddMaterial(scene.engine, "Plain", 0.5f, 0.5f, 0.5f);
    for (const char* name : {"Chassis", "Wheel"}) {
        tObject quad = MakeQuad(name);
        quad.Select();
        scene.objects.AddObject(&quad);
    }
    Files files;
    qltest::ScriptedPrompts prompts;
    ASSERT_EQ(filter.Export(files.path("all.mhx"), scene.objects, scene.engine, nullptr, &NoServer), kExported);
    MultipleExportEntry entry = EntryOf(filter);
    ExportEach(entry, scene.objects, scene.engine, files);
    EXPECT_TRUE(prompts.messages().empty());
    struct Case {
        const char* file;
        std::vector<std::string> names;
    } cases[] = {{"all.mhx", {"Chassis", "Wheel", "#ROOT#"}}, {"wheel.mx", {"Wheel"}}};
    for (const Case& c : cases) {
        qltest::FilterScene back;
        ASSERT_EQ(filter.Import(files.path(c.file), back.objects, back.engine, nullptr, &NoServer), kImported);
        EXPECT_EQ(Names(back.objects), c.names) << c.file;
    }
}

#ifdef QUILLON_HAS_LINEAGE
namespace {

// lineage.qlp loaded beside the filter; its request codes answer through
// Dispatch as the host's request function would.
std::map<DWORD, tSystemRequest> gHandlers;

uintptr_t Dispatch(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    auto it = gHandlers.find(code);
    return it == gHandlers.end() ? 0 : it->second(code, a2, a3, a4, a5);
}

class LineageHandOver : public ::testing::Test {
protected:
    void SetUp() override {
        auto map = ExportOf<tSystemRequestMapProc>(lineage_, "SystemRequestMap");
        ASSERT_NE(map, nullptr);
        DWORD code = 0;
        for (tSystemRequest handler = map(&code); handler; handler = map(&code)) gHandlers[code] = handler;
        ASSERT_EQ(gHandlers.count(SR_HIER_IS_ANCESTOR), 1u);
    }
    void TearDown() override {
        if (auto unload = ExportOf<DWORD (*)(tProcParams*)>(lineage_, "PluginUnload")) unload(nullptr);
        gHandlers.clear();
    }

    std::string Parent(const char* child) {
        char* out = nullptr;
        if (Dispatch(SR_HIER_GET_PARENT, 0, 0, W(child), W(&out)) != 0) return "(no link)";
        const std::string text = out ? out : "(root)";
        std::free(out);
        return text;
    }

    qltest::FilterModule lineage_{qltest::builtProgramFolder() + "Plugins/lineage.qlp"};
    Filter filter_;
};

}  // namespace

TEST_F(LineageHandOver, ImportSetsLinksAndExportWritesThem) {
    const Bytes file = Cat(
        {Header(2),
         Chunk("MHIE",
               {Chunk("HLEV",
                      {Chunk("NNAM", Text("Car")), TriangleFragment(),
                       Chunk("HLEV",
                             {Chunk("NNAM", Text("Axle")), Translation(0, 1, 0), TriangleFragment(),
                              Chunk("HLEV", {Chunk("NNAM", Text("Wheel")), Translation(0, 0, 2), TriangleFragment()}),
                              Chunk("HLEV", {Chunk("NNAM", Text("Hub")), Translation(0, 0, -2)})})})})});
    Files files;
    qltest::ScriptedPrompts prompts;
    qltest::FilterScene scene;
    ASSERT_EQ(filter_.Import(files.write("car.mhx", file), scene.objects, scene.engine, nullptr, &Dispatch), kImported);
    EXPECT_EQ(Names(scene.objects), (std::vector<std::string>{"Wheel", "Hub", "Axle", "Car"}));
    EXPECT_EQ(Parent("Wheel"), "Axle");
    EXPECT_EQ(Parent("Hub"), "Axle");
    EXPECT_EQ(Parent("Axle"), "Car");
    EXPECT_EQ(Parent("Car"), "(no link)");

    // The tree written from lineage's links, the root and a child chosen.
    scene.objects.objects[3].Select();
    scene.objects.objects[2].Select();
    ASSERT_EQ(filter_.Export(files.path("out.mhx"), scene.objects, scene.engine, nullptr, &Dispatch), kExported);
    if (auto unload = ExportOf<DWORD (*)(tProcParams*)>(lineage_, "PluginUnload")) unload(nullptr);
    qltest::FilterScene back;
    ASSERT_EQ(filter_.Import(files.path("out.mhx"), back.objects, back.engine, nullptr, &Dispatch), kImported);
    // Children come in the order lineage lists them (the newest link first).
    EXPECT_EQ(Names(back.objects), (std::vector<std::string>{"Hub", "Wheel", "Axle", "Car"}));
    EXPECT_EQ(Parent("Wheel"), "Axle");
    EXPECT_EQ(Parent("Hub"), "Axle");
    EXPECT_EQ(Parent("Axle"), "Car");
    EXPECT_TRUE(back.objects.objects[0].HasFlag(AF_MISC1));
    for (int i = 0; i < back.objects.count; ++i) {
        const tObject& read = back.objects.objects[i];
        const tObject& was = scene.objects.objects[scene.objects.FindObject(read.name)];
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(read.matrix.m[k / 4][k % 4], was.matrix.m[k / 4][k % 4], 1e-6) << read.name;
    }
    EXPECT_TRUE(prompts.messages().empty());
}
#endif
