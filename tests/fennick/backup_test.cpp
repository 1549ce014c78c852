// Undo of material edits through the undo stack.
#include <gtest/gtest.h>

#include <cstring>

#include "dravel/undo.h"
#include "fennick/backup.h"
#include "fennick/direct3d.h"
#include "sdk/results.h"

namespace {

// Edits a small material list after recording it with BackupMaterials, then checks what undo and
// redo put back into the engine. The tests also cover texture slots after an unload, calls with no
// stack or engine, blocks with another tag, and the release of snapshots. A Scene's params point
// at its own engine and stack, so a copied Scene would still act on the first one's members.
struct Scene {
    CDirect3D engine;
    tUndoStack stack;
    tProcParams params{};
    Scene() {
        params.size = sizeof(params);
        params.engine = &engine;
        params.undoStack = &stack;
        engine.CreateMaterial(1, 1, 1, 1, 0.5f, 50, "", "", "", "", "<default material>", 0x40, 4, 1, 7, 1, 5, 6, 0,
                              0x80, 8, 0, 0, 1);
        engine.CreateMaterial(0.5f, 0.5f, 0.5f, 1, 1, 80, "paint.tga", nullptr, "chrome.bmp", nullptr, "paint", 3, 4, 1,
                              7, 1, 5, 6, 1, 0x80, 7, 0, 0, 1);
    }
    // Returned by value, so a list taken before an edit stays as it was while the live records
    // change.
    std::vector<tMaterialRecord> Records() const { return engine.materials.records; }
};

// The sizes are compared first so that memcmp can't read past the shorter list; the records then
// have to match byte for byte.
bool SameRecords(const std::vector<tMaterialRecord>& a, const std::vector<tMaterialRecord>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(tMaterialRecord)) == 0;
}

}  // namespace

TEST(MaterialsUndo, UndoRestoresTheListAndRedoTheEdit) {
    Scene s;
    const std::vector<tMaterialRecord> before = s.Records();
    BackupMaterials(&s.params);
    ASSERT_STREQ(s.stack.GetUndoName(), MATERIALS_UNDO_NAME);

    // Edits of an open material editor: a colour, a copy, a deleted material.
    s.engine.materials.records[1].material.diffuse.r = 0.9f;
    s.engine.CreateMaterial(0, 0, 0, 1, 1, 80, "new.tga", nullptr, nullptr, nullptr, "copy", 0, 4, 1, 7, 1, 5, 6, 0, 0,
                            8, 0, 0, 0);
    s.engine.materials.DeleteMaterial(0);
    const std::vector<tMaterialRecord> edited = s.Records();

    EXPECT_EQ(s.stack.PerformUndo(&s.params), PR_REBUILD | PR_REDRAW);
    EXPECT_TRUE(SameRecords(s.Records(), before));
    EXPECT_EQ(s.engine.materials.GetInfo(0).flags, 0x40u);
    EXPECT_STREQ(s.engine.materials.textures.GetName(s.engine.materials.records[1].textureIndex[TS_PRIMARY]),
                 "paint.tga");

    ASSERT_STREQ(s.stack.GetRedoName(), MATERIALS_UNDO_NAME);
    // This can match only if the edited list was captured before the undo overwrote it.
    s.stack.PerformRedo(&s.params);
    EXPECT_TRUE(SameRecords(s.Records(), edited));
}

TEST(MaterialsUndo, SlotsFollowTheirTexturesWhenTheSetChanged) {
    Scene s;
    BackupMaterials(&s.params);
    // The texture browser unloads the first texture meanwhile.
    tTextureSet& textures = s.engine.materials.textures;
    ASSERT_STREQ(textures.GetName(0), "paint.tga");
    // The snapshot was taken while paint.tga sat at index 0, so putting the old numbers back would
    // not be enough: after the undo each slot must again lead to its texture by name.
    textures.DeleteTexture(0);
    s.engine.materials.FixTextureIndicesAfterDelete(0);

    s.stack.PerformUndo(&s.params);
    const tMaterialRecord& paint = s.engine.materials.records[1];
    EXPECT_STREQ(textures.GetName(paint.textureIndex[TS_PRIMARY]), "paint.tga");
    EXPECT_STREQ(textures.GetName(paint.textureIndex[TS_REFLECTION]), "chrome.bmp");
}

TEST(MaterialsUndo, NothingIsRecordedWithoutStackOrEngine) {
    Scene s;
    // A copy with one pointer cleared; s.stack stays in view to show that nothing reached it.
    tProcParams noStack = s.params;
    noStack.undoStack = nullptr;
    BackupMaterials(&noStack);
    BackupMaterials(nullptr);
    tProcParams noEngine = s.params;
    noEngine.engine = nullptr;
    BackupMaterials(&noEngine);
    EXPECT_EQ(s.stack.GetUndoName(), nullptr);
    EXPECT_EQ(MaterialsCreateRedo(&noEngine), nullptr);
}

TEST(MaterialsUndo, ForeignBlocksAreLeftAlone) {
    Scene s;
    tDefaultUndoBlock foreign{};
    foreign.tag = UB_MATERIAL_ASSIGN;
    s.engine.materials.records[0].shine = 0.25f;
    // Zero means no rebuild or redraw is asked for, and the shine set above must survive.
    EXPECT_EQ(MaterialsUndo(&foreign, &s.params), 0u);
    EXPECT_EQ(s.engine.materials.records[0].shine, 0.25f);
    EXPECT_EQ(MaterialsUndoRelease(&foreign), 0u);  // not freed: it is not ours
    EXPECT_EQ(MaterialsUndo(nullptr, &s.params), 0u);
}

TEST(MaterialsUndo, ReleasedBlocksFreeTheirList) {
    // Run under ASan: a block discarded by the stack frees its snapshot once.
    Scene s;
    BackupMaterials(&s.params);
    // Two snapshots, so both ways out are taken: one is released from the top, the other goes
    // through an undo before the buffers are cleared.
    BackupMaterials(&s.params);
    s.stack.ReleaseTopBlock();
    s.stack.PerformUndo(&s.params);
    s.stack.ReleaseBuffers();
    EXPECT_EQ(s.stack.GetUndoName(), nullptr);
    EXPECT_EQ(s.stack.GetRedoName(), nullptr);
}
