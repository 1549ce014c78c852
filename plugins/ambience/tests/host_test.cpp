// ambience.qlp as the program runs it: found and started by the plug-in
// manager, its records carried through the document's Save, Open, New and
// Merge with the real scene file.
#include <gtest/gtest.h>

#include <cstring>

#include "ambience/logic/effect_chunks.h"
#include "core/plugins/discovery.h"
#include "core/plugins/plugin_manager.h"
#include "core/scenefile/chunk_plugins.h"
#include "core_document/doc_fixture.h"
#include "core_plugins/probe_fixtures.h"
#include "dravel/file.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "dravel/visual.h"
#include "sdk/eventlists.h"
#include "sdk/plugin.h"

namespace {

using namespace ambience;

// Runs the module under the real plug-in manager and attaches it to the document, so that a save
// or open reaches its chunks through tPluginRecordChunks. Offer and Written go round the document:
// one puts records straight into the plug-in, the other reads back what it holds.
class AmbienceHostTest : public docfx::DocumentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.valid());
        ASSERT_FALSE(folder_.copyPlugin("Plugins", "ambience.qlp").empty());
        DiscoverPlugins(manager_, folder_.path(), nullptr, &CurrentState.params);
        ASSERT_EQ(manager_.Count(), 1);
        manager_.SafeLoadAll(&CurrentState.params);
        std::vector<sPlugin*> records = {manager_.Plugin(0)};
        chunks_ = std::make_unique<tPluginRecordChunks>(records);
        doc.SetChunkPlugins(chunks_.get());
        // The resident procedure, placed as the procedure loader places it.
        ASSERT_NE(CurrentState.params.procLists, nullptr);
        CurrentState.params.procLists->AddProc(HM_NEW_DOCUMENT | HM_LOAD_DOCUMENT, "CleanUpRenderEffects",
                                               Export<tProcedure>("CleanUpRenderEffectsPre"), nullptr, nullptr, nullptr,
                                               &CurrentState.params, manager_.Plugin(0)->module);
    }
    void TearDown() override {
        // Removed while the module is still loaded, since the list was given the address of a
        // procedure inside it.
        CurrentState.params.procLists->RemoveProc(HM_NEW_DOCUMENT | HM_LOAD_DOCUMENT, "CleanUpRenderEffects",
                                                  &CurrentState.params);
        manager_.UnloadAll(&CurrentState.params);
        // chunks_ goes away with this fixture, so doc must not keep a pointer to it.
        doc.SetChunkPlugins(nullptr);
    }
    template <class T>
    T Export(const char* name) {
        // The cast is unchecked: T has to be the export's real signature.
        return reinterpret_cast<T>(manager_.Plugin(0)->GetProc(name));
    }
    // Hands the plug-in a chunk as the scene reader does.
    DWORD Offer(const std::vector<uint8_t>& chunk) {
        CMemFile file(std::vector<uint8_t>(chunk.begin() + 8, chunk.end()));
        // A copy, so the pointer to the local file stays out of the shared params.
        tProcParams p = CurrentState.params;
        p.file = &file;
        p.intArg = int(chunk[0] | chunk[1] << 8);
        p.chunkSize = int(chunk.size() - 8);
        return Export<tProcedure>("ReadChunk")(&p);
    }
    // What the plug-in holds, as it writes it.
    std::vector<uint8_t> Written() {
        CMemFile file;
        tProcParams p = CurrentState.params;
        p.file = &file;
        Export<tProcedure>("WriteChunks")(&p);
        return file.Data();
    }

    qltest::TempProgramFolder folder_;
    CPluginManager manager_;
    std::unique_ptr<tPluginRecordChunks> chunks_;
};

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(AmbienceHostTest, ProbedWithItsDescriptorsAndPresets) {
    sPlugin& p = *manager_.Plugin(0);
    EXPECT_EQ(p.supports, SUP_TOOLS | SUP_CHUNKS | SUP_RENDERS);
    auto descriptor = Export<tRenderDescProc>("GetRenderingDescriptor");
    auto preset = Export<tPresetDescProc>("GetRenderingPresets");
    tProcParams params = CurrentState.params;
    const char* names[] = {"Smoke generator", "Smoke generator", "Highlights"};
    // Index 3 is one past the last descriptor and must give null. Indices 0 and 1 share a name,
    // yet the second carries NULL_RENDERER_ID instead of 32.
    for (int i = 0; i < 4; ++i) {
        params.intArg = i;
        std::unique_ptr<qlmVisualRenderDescriptor> d(descriptor(&params));
        if (i == 3) {
            EXPECT_EQ(d, nullptr);
            continue;
        }
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(d->name, names[i]);
        EXPECT_EQ(RenderIdentity(d->render), i == 0 ? 32u : i == 1 ? NULL_RENDERER_ID : 38u);
    }
    // Presets are numbered apart from the descriptors: the highlight is preset 1 but descriptor 2,
    // and preset 2 is already past the end.
    params.intArg = 1;
    std::unique_ptr<qlmRenderPresetDescriptor> highlight(preset(&params));
    ASSERT_NE(highlight, nullptr);
    EXPECT_STREQ(highlight->name, "Highlight");
    EXPECT_EQ(highlight->visual.presetId, 38u);
    EXPECT_EQ(highlight->visual.prePass, 4);
    params.intArg = 2;
    EXPECT_EQ(preset(&params), nullptr);
}

TEST_F(AmbienceHostTest, RecordsSurviveSaveAndOpen) {
    CurrentState.options = 0;  // uncompressed, so the chunks' bytes can be seen
    tEffects made;
    made.random = [] { return 0; };
    CreateSmoke(made).name = "exhaust";
    CreateHighlight(made).name = "lamp";
    const std::vector<uint8_t> smoke = EncodeSmokeChunk(made.smoke);
    const std::vector<uint8_t> glare = EncodeHighlightChunk(made.highlights);
    // ReadChunk reports the payload bytes it took, so the 8-byte header is left out.
    EXPECT_EQ(Offer(smoke), smoke.size() - 8);
    EXPECT_EQ(Offer(glare), glare.size() - 8);
    AddTriangle("car", 0);
    ASSERT_TRUE(doc.OnSaveDocument(File("fx.qlm")));
    const std::vector<uint8_t> file = docfx::ReadBytes(File("fx.qlm"));
    // The plug-in's chunks are expected last in the file, smoke before highlights, in the same
    // bytes that were offered.
    const std::vector<uint8_t> tail = Join(smoke, glare);
    ASSERT_GE(file.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), file.end() - std::ptrdiff_t(tail.size())));

    // Emptying the plug-in first matters: records left in memory could otherwise pass for loaded
    // ones below.
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(Written().empty()) << "a new document has no records";
    ASSERT_TRUE(doc.OnOpenDocument(File("fx.qlm")));
    // A single record of each kind lets the bytes match; with more, reading would reverse the
    // order within each list.
    EXPECT_EQ(Written(), tail);
}

TEST_F(AmbienceHostTest, MergedRecordsKeepIdsUnique) {
    tEffects made;
    made.random = [] { return 0; };
    CreateSmoke(made);
    // The record stays in the plug-in after the save, so merging that same file brings in an id
    // that is already taken.
    Offer(EncodeSmokeChunk(made.smoke));
    AddTriangle("car", 0);
    ASSERT_TRUE(doc.OnSaveDocument(File("one.qlm")));
    // The merge asks for a file, so the answer has to be ready beforehand.
    prompts.answerFile({File("one.qlm")});
    doc.OnMerge();
    const std::vector<uint8_t> bytes = Written();
    tEffects back;
    back.random = [] { return 0; };
    // Taking subspan(8) of fewer than 8 bytes is undefined, so the test stops here in that case.
    ASSERT_GE(bytes.size(), 8u);
    DecodeSmokeChunk(std::span<const uint8_t>(bytes).subspan(8), back);
    ASSERT_EQ(back.smoke.size(), 2u);
    EXPECT_NE(back.smoke.front().id, back.smoke.back().id);
}

}  // namespace
