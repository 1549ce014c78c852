// The material editor's logic: opening shows and changes nothing, each
// control writes only its own fields, OK and Cancel with the undo stack,
// the plain mode's presets, the expert mode's capability fallbacks, maps,
// delete, copy and assignment.
#include <cmath>
#include <functional>
#include <vector>

#include "editor_fixture.h"
#include "fennick/textureset.h"
#include "sdk/requests.h"
#include "sdk/results.h"

using qlm::CMaterialEditorLogic;

namespace materials_test {
namespace {

// Plays editor sessions against the fixture's engine, objects and undo stack, with direct calls in
// place of widgets. A session runs Setup, Show, the edits, then OnOK or OnCancel. Edits go
// straight into the engine's records while the session is open, so Cancel has to put them back and
// OK has only to leave them. The view is held by reference and follows the edits. Two further
// tests check the alpha bar and highlight curve on their own, and the closing ones count the
// callbacks that report a change or refresh the Edit menu.
TEST_F(EditorTest, OpeningAndRepeatedOKChangeNoMaterialAndShowTheDefaultFirst) {
    // Several rounds, because a rounded value written back would show: red 0.3 sits at slider 77,
    // and 77 / 255 is 0.302.
    for (int round = 0; round < 5; ++round) {
        // The editor starts on material 0 whatever index comes in, and OK returns the current
        // material, so 3 becomes 0.
        int index = 3;
        CMaterialEditorLogic editor(Environment(), &index);
        ASSERT_TRUE(editor.Setup());
        editor.Show();
        const tMaterialEditorView& v = editor.View();
        EXPECT_EQ(editor.Current(), 0);
        EXPECT_EQ(v.materialSelection, 0);
        EXPECT_EQ(v.name, "<default material>");
        // The nearest slider positions of the stored values.
        EXPECT_EQ(v.red, 77);       // 0.3 x 255 = 76.5
        EXPECT_EQ(v.green, 31);     // 31.4
        EXPECT_EQ(v.blue, 198);     // 198.1
        EXPECT_EQ(v.opacity, 140);  // 140.25
        // 0.333 x 100 = 33.3
        EXPECT_EQ(v.shine, 33);
        EXPECT_EQ(v.size, 80);  // (10 - ln 7.3) x 10 = 80.1
        // Selecting a material loads the controls; that must not count as the user moving them, or
        // the rounded positions would be stored.
        for (int m = 1; m < 5; ++m) editor.SelectMaterial(m);
        editor.SelectMaterial(0);
        EXPECT_EQ(editor.OnOK(), IDOK);
        EXPECT_EQ(index, 0);
    }
    EXPECT_TRUE(RecordsAsOpened());
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(EditorTest, EachSliderWritesOnlyTheFieldsItStandsFor) {
    int index = 0;
    CMaterialEditorLogic editor(Environment(), &index);
    editor.Setup();
    editor.Show();
    editor.SelectMaterial(2);
    // A copy, since the live record changes under the sliders.
    const tMaterialRecord before = Record(2);
    // A colour slider writes its channel in both diffuse and ambient: 51 / 255 = 0.2. The other
    // channels, alpha and emissive stay.
    editor.SetSlider(IDC_MAT_RED, 51);
    // Refers to the live record, so it sees each later slider move. It holds only while no
    // material is added or deleted.
    const D3DMATERIAL7& m = Record(2).material;
    EXPECT_FLOAT_EQ(m.diffuse.r, 51 / 255.0f);
    EXPECT_FLOAT_EQ(m.ambient.r, 51 / 255.0f);
    EXPECT_EQ(m.ambient.g, before.material.ambient.g);
    EXPECT_EQ(m.ambient.b, before.material.ambient.b);
    EXPECT_EQ(m.emissive.r, 0.2f);
    EXPECT_EQ(m.power, before.material.power);
    EXPECT_EQ(m.ambient.a, before.material.ambient.a);

    // Shine runs to 100, so 60 is stored as 0.6, both in the record's own field and in the
    // specular colour.
    editor.SetSlider(IDC_MAT_SHINE, 60);
    EXPECT_FLOAT_EQ(Record(2).shine, 0.6f);
    EXPECT_FLOAT_EQ(m.specular.g, 0.6f);
    // The scale is logarithmic and reversed: power = exp(10 - position / 10), so 30 gives exp(7),
    // about 1097, and a higher position gives a lower power.
    editor.SetSlider(IDC_MAT_SIZE, 30);
    EXPECT_FLOAT_EQ(m.power, float(std::exp(7.0)));
    // Opacity is kept in the alpha of all four colours, which must stay equal.
    editor.SetSlider(IDC_MAT_OPACITY, 255);
    for (float a : {m.diffuse.a, m.ambient.a, m.specular.a, m.emissive.a}) EXPECT_EQ(a, 1.0f);
    editor.SetSlider(IDC_MAT_ALPHA_REF, 7);
    EXPECT_EQ(Record(2).alpha.reference, 7);
    EXPECT_EQ(m.emissive.r, 0.2f);
    // Read back, the touched values are the slider positions.
    editor.SelectMaterial(2);
    // Selecting the same material again reloads the view from the record, so these are converted
    // values and not remembered positions.
    EXPECT_EQ(editor.View().red, 51);
    EXPECT_EQ(editor.View().size, 30);
    EXPECT_EQ(editor.View().shine, 60);
}

TEST_F(EditorTest, CancelPutsBackEveryChangeAndRemovesTheSessionsBlocks) {
    int index = 1;
    CMaterialEditorLogic editor(Environment(), &index);
    editor.Setup();
    editor.Show();
    // The older block and the session's own "Materials" block, which is there before any edit.
    EXPECT_EQ(stack.UndoCount(), 2);
    // Nothing has been selected yet, so this changes material 0.
    editor.SetSlider(IDC_MAT_RED, 255);
    editor.SelectMaterial(2);
    // Gives the five faces of the selected object material 2 and adds a block of its own.
    editor.AssignToSelection();
    EXPECT_EQ(stack.UndoCount(), 3);
    editor.SetName("Windscreen");
    // Queued ahead for the question that Delete asks.
    prompts.answer(IDYES);
    editor.SelectMaterial(3);
    editor.Delete();
    // After the deletion the copy brings the count back to five, so the comparison below depends
    // on the contents and not only on the count.
    editor.Copy();
    // Makes sure the faces really changed; otherwise the check after Cancel would prove nothing.
    EXPECT_NE(FaceMaterials(), (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
    EXPECT_EQ(editor.OnCancel(), IDCANCEL);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(RecordsAsOpened());
    EXPECT_EQ(FaceMaterials(), (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
    // Both session blocks are gone and only the block from before the session is left.
    EXPECT_EQ(stack.UndoCount(), 1);
    EXPECT_STREQ(stack.GetUndoName(), "Older");
}

TEST_F(EditorTest, OKKeepsTheChangesAndTheBlocksWhichUndoInTurn) {
    int index = 0;
    CMaterialEditorLogic editor(Environment(), &index);
    editor.Setup();
    editor.Show();
    editor.SelectMaterial(4);
    editor.SetSlider(IDC_MAT_GREEN, 0);
    editor.AssignToSelection();
    EXPECT_EQ(editor.OnOK(), IDOK);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(Record(4).material.ambient.g, 0.0f);
    // The second object is not selected and keeps its materials.
    EXPECT_EQ(FaceMaterials(), (std::vector<int>{4, 4, 4, 4, 4, 0, 1, 2, 3, 4}));
    // The older block, "Materials" and "Assign Material", the last on top.
    ASSERT_EQ(stack.UndoCount(), 3);
    EXPECT_STREQ(stack.GetUndoName(), "Assign Material");
    // A selected object the block does not name keeps its faces through
    // Undo and Redo.
    tObject later("later", 3, 2);
    later.faces.items[0].materialIndex = later.faces.items[1].materialIndex = 9;
    later.Select();
    objects.AddObject(&later);
    params.intArg = 2;
    EXPECT_EQ(stack.PerformUndo(&params), PR_REDRAW | PR_REBUILD);
    EXPECT_EQ(FaceMaterials(), (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 9, 9}));
    stack.PerformRedo(&params);
    EXPECT_EQ(FaceMaterials(), (std::vector<int>{4, 4, 4, 4, 4, 0, 1, 2, 3, 4, 9, 9}));
    // Takes the redone assignment back, so that the "Materials" block is next once the extra
    // object is gone.
    stack.PerformUndo(&params);
    objects.DeleteObject(2);
    EXPECT_EQ(FaceMaterials(), (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
    EXPECT_STREQ(stack.GetUndoName(), "Materials");
    // The colour change has no block of its own: the session's "Materials" block restores all the
    // records at once.
    stack.PerformUndo(&params);
    EXPECT_TRUE(RecordsAsOpened());
}

TEST_F(EditorTest, PlainModePresetsStoreTheirPairsAndTheKeepingItemsKeep) {
    // Must be set before Environment(), which copies the flag.
    expert = false;
    int index = 0;
    CMaterialEditorLogic editor(Environment(), &index);
    ASSERT_TRUE(editor.Setup());
    editor.Show();
    const tMaterialEditorView& v = editor.View();
    EXPECT_EQ(v.blendTypeLabel, "Apply As:");
    EXPECT_EQ(v.sourceLabel, "Use Alpha:");
    EXPECT_FALSE(v.sourceBlend.visible);
    EXPECT_FALSE(v.destBlend.visible);
    EXPECT_FALSE(v.destLabelVisible);
    EXPECT_EQ(v.alphaType.items[1], "Glowing");
    // The selection is derived from the stored pair of factors, here the one the fixture gave the
    // material.
    EXPECT_EQ(v.useAlpha.selection, 1);  // SRCALPHA, INVSRCALPHA
    EXPECT_TRUE(v.useAlpha.enabled);

    struct Case {
        int item;
        DWORD source, dest;
    };
    // The order matters. Item 0 follows item 2 to show that ONE, ONE survives it, and each other
    // item differs from the pair before it, so a missing write would be noticed.
    const Case cases[] = {
        {2, D3DBLEND_ONE, D3DBLEND_ONE},         {0, D3DBLEND_ONE, D3DBLEND_ONE},  // "Disabled blending" keeps the pair
        {3, D3DBLEND_SRCALPHA, D3DBLEND_ONE},    {4, D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR},
        {5, D3DBLEND_ONE, D3DBLEND_INVSRCCOLOR}, {1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    };
    for (const Case& c : cases) {
        editor.SelectListItem(IDC_MAT_USE_ALPHA, c.item);
        EXPECT_EQ(Record(0).blend.source, c.source) << c.item;
        EXPECT_EQ(Record(0).blend.dest, c.dest) << c.item;
    }
    // Every preset names a real pair of factors and is found again on loading.
    for (size_t i = 1; i < kBlendPresets.size(); ++i) {
        // The loop starts at 1 because item 0 stores no pair and could not be found again.
        EXPECT_NE(kBlendPresets[i].source, 0u);
        EXPECT_NE(kBlendPresets[i].dest, 0u);
        editor.SelectListItem(IDC_MAT_USE_ALPHA, int(i));
        // Reloading looks the preset up by its pair, so two presets with the same pair would fail
        // here.
        editor.SelectMaterial(0);
        EXPECT_EQ(editor.View().useAlpha.selection, int(i));
    }

    // "Apply As": "Unknown" is shown for another operation and keeps it.
    EXPECT_EQ(v.mapOps[1].selection, 0);  // reflection holds ADDSMOOTH
    editor.SelectListItem(IDC_MAT_OP_PRIMARY + 1, 0);
    EXPECT_EQ(Record(0).textureOp[TS_REFLECTION], D3DTOP_ADDSMOOTH);
    // Unlike item 0, this one stands for an operation and replaces ADDSMOOTH.
    editor.SelectListItem(IDC_MAT_OP_PRIMARY + 1, 3);
    EXPECT_EQ(Record(0).textureOp[TS_REFLECTION], D3DTOP_ADD);
    EXPECT_EQ(v.mapOps[0].selection, 2);  // MODULATE: "Mix with color"

    // The alpha type decides which controls are shown: testing swaps the blend presets for the
    // alpha bar and the compare list, and the colour key then takes the place of the bar.
    editor.SelectListItem(IDC_MAT_ALPHA_TYPE, ALPHA_TEST);
    EXPECT_FALSE(v.useAlpha.visible);
    EXPECT_TRUE(v.alphaBarVisible);
    EXPECT_TRUE(v.compare.enabled);
    editor.SelectListItem(IDC_MAT_ALPHA_TYPE, ALPHA_COLOR_KEY);
    EXPECT_TRUE(v.colorKeyVisible);
    EXPECT_FALSE(v.alphaBarVisible);
    EXPECT_EQ(Record(0).alpha.kind, ALPHA_COLOR_KEY);
}

TEST_F(EditorTest, ExpertListsStoreTheFallbackForUnsupportedItems) {
    // Changed before Environment() copies the capabilities. The bits follow the blend factors in
    // order: bit 4, 0x10, belongs to list item 4, SRCALPHA.
    caps.sourceBlend &= ~0x10u;          // no SRCALPHA: "Zero" stands in
    caps.destBlend &= ~(0x1u | 0x100u);  // no ZERO, no DESTCOLOR: "One" stands in
    caps.compare &= ~0x1u;               // no NEVER: "Always"
    int index = 0;
    CMaterialEditorLogic editor(Environment(), &index);
    ASSERT_TRUE(editor.Setup());
    editor.Show();
    EXPECT_EQ(editor.View().sourceBlend.items.size(), 12u);
    editor.SelectListItem(IDC_MAT_SRC_BLEND, 4);
    EXPECT_EQ(Record(0).blend.source, D3DBLEND_ZERO);
    // Item 8 is DESTCOLOR, bit 0x100. "Zero" is missing too, so the fallback goes on to "One".
    editor.SelectListItem(IDC_MAT_DEST_BLEND, 8);
    EXPECT_EQ(Record(0).blend.dest, D3DBLEND_ONE);
    // A list position is not always the factor less one: item 8 is factor 9, but item 11 is factor
    // 13.
    editor.SelectListItem(IDC_MAT_DEST_BLEND, 11);
    EXPECT_EQ(Record(0).blend.dest, D3DBLEND_BOTHINVSRCALPHA);
    editor.SelectListItem(IDC_MAT_COMPARE, 0);
    EXPECT_EQ(Record(0).alpha.func, D3DCMP_ALWAYS);
    // A stored value no item names leaves the list without a selection.
    EXPECT_EQ(editor.View().mapOps[1].selection, -1);  // ADDSMOOTH
    EXPECT_EQ(editor.View().mapOps[0].selection, 3);   // MODULATE
    // Falling back is silent; a box appears only when no fallback is left.
    EXPECT_TRUE(prompts.messages().empty());
}

// Each case takes away the fallbacks of one list, so Setup must fail with exactly one warning that
// names that list.
TEST_F(EditorTest, AListWithoutAnySupportedFallbackStopsTheSetUpWithItsBox) {
    struct Case {
        tMaterialCaps caps;
        const char* start;
    };
    tMaterialCaps noCompare, noDest, noOps;
    noCompare.compare = 0x7E;  // neither "Never" nor "Always"
    // Bits 0 and 1 are clear: neither "Zero" nor "One".
    noDest.destBlend = 0x1FFC;
    // Bits 0 to 2 are clear: no DISABLE, SELECTARG1 or SELECTARG2. MODULATE, bit 3, is still there
    // but does not serve as a fallback.
    noOps.textureOps = 0x3F8;
    for (const Case& c : {Case{noCompare, "Your device doesn't support any of alpha compare functions"},
                          Case{noDest, "Your device doesn't support any of Destination Blend factors"},
                          Case{noOps, "Your device doesn't support any of Texture Blend factors"}}) {
        caps = c.caps;
        // Drops the previous case's box, so that the count of one belongs to this case.
        prompts.backend().clear();
        int index = 0;
        CMaterialEditorLogic editor(Environment(), &index);
        EXPECT_FALSE(editor.Setup());
        ASSERT_EQ(prompts.messages().size(), 1u);
        // rfind from position 0 can match only at the start, so this is a prefix test and the rest
        // of the text is free.
        EXPECT_EQ(prompts.last()->text.rfind(c.start, 0), 0u) << prompts.last()->text;
        EXPECT_EQ(prompts.last()->caption, "3D rendering capabilities error:");
        EXPECT_EQ(prompts.last()->style & MB_ICONMASK, MB_ICONWARNING);
        // The session is closed with Cancel even though its set-up failed.
        editor.OnCancel();
    }
}

TEST_F(EditorTest, MapChecksKeepTheTextureAndTheTexturesPickerFillsTheSlot) {
    int index = 0;
    CMaterialEditorLogic editor(Environment(), &index);
    editor.Setup();
    editor.Show();
    const tMaterialEditorView& v = editor.View();
    EXPECT_FALSE(v.mapChecked[0]);
    EXPECT_EQ(v.mapButtonText[0], "Load Map...");
    editor.SetMapChecked(0, true);  // a map without texture gets texture 0
    EXPECT_EQ(Record(0).textureIndex[TS_PRIMARY], 0);
    EXPECT_TRUE(v.mapOps[0].enabled);
    // The button shows the file name in lower case, without folder and extension: "Maps\Wood.BMP"
    // becomes "wood".
    EXPECT_EQ(v.mapButtonText[0], "wood");

    editor.SelectMaterial(1);
    const int wood = Record(1).textureIndex[TS_PRIMARY];
    EXPECT_EQ(wood, 0);
    // Forward slashes must be handled as well: the folder has to go from this name too.
    const int tyre = engine.materials.textures.AddTexture("Maps/TYRE_side.tga");
    // The stubbed picker writes this index into the slot's variable when LoadMap sends its
    // request.
    pickedTexture = tyre;
    editor.LoadMap(0);
    EXPECT_EQ(requests, (std::vector<DWORD>{SR_PICK_TEXTURE}));
    EXPECT_EQ(requestCaptions, (std::vector<std::string>{"Select or load texture"}));
    EXPECT_EQ(Record(1).textureIndex[TS_PRIMARY], tyre);
    EXPECT_EQ(v.mapButtonText[0], "tyre_side");
    editor.SetMapChecked(0, false);
    // Unchecking stores the complement of the index, so texture 1 becomes -2. The value is
    // negative, which means off, yet the texture is not lost. Texture 0 becomes -1, where a plain
    // minus sign could not mark it.
    EXPECT_EQ(Record(1).textureIndex[TS_PRIMARY], ~tyre);
    EXPECT_FALSE(v.mapOps[0].enabled);
    EXPECT_EQ(v.mapButtonText[0], "tyre_side");
    editor.SetMapChecked(0, true);
    // A second complement gives the old index back.
    EXPECT_EQ(Record(1).textureIndex[TS_PRIMARY], tyre);
}

TEST_F(EditorTest, DeleteRenumbersTheFacesAndRefusesTheDefaultMaterial) {
    int index = 0;
    CMaterialEditorLogic editor(Environment(), &index);
    editor.Setup();
    editor.Show();
    // Material 0 is current, and it is refused with a message before any question is asked.
    editor.Delete();
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"The Default Material Can not be Deleted!"}));
    editor.SelectMaterial(3);
    // Answering No must leave all five materials.
    prompts.answer(IDNO);
    editor.Delete();
    EXPECT_EQ(engine.materials.count(), 5);
    prompts.answer(IDYES);
    editor.Delete();
    EXPECT_EQ(prompts.last()->caption, "Delete");
    EXPECT_EQ(engine.materials.count(), 4);
    // Faces on the deleted material 3 fall back to 0, and those on 4 move down to 3, following
    // their material.
    EXPECT_EQ(FaceMaterials(), (std::vector<int>{0, 1, 2, 0, 3, 0, 1, 2, 0, 3}));
    // The position stays at 3, which now holds the material that was at 4.
    EXPECT_EQ(editor.Current(), 3);
    EXPECT_EQ(editor.View().name, "tyre");
    editor.SelectMaterial(3);
    prompts.answer(IDYES);
    editor.Delete();  // the last one: the list goes to the new last
    EXPECT_EQ(editor.Current(), 2);
    EXPECT_EQ(editor.View().materialNames.size(), 3u);
    editor.OnOK();
    // Undo takes the renumbering back before the material list: every face
    // is on its own material again.
    EXPECT_STREQ(stack.GetUndoName(), "Delete Material");
    // One block for each of the two deletions. After both are undone, faces name materials 3 and 4
    // again while the list still has three, so the "Materials" block must be undone as well.
    stack.PerformUndo(&params);
    stack.PerformUndo(&params);
    EXPECT_STREQ(stack.GetUndoName(), "Materials");
    stack.PerformUndo(&params);
    EXPECT_TRUE(RecordsAsOpened());
    EXPECT_EQ(FaceMaterials(), (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
}

TEST_F(EditorTest, CopyAppendsTheMaterialAndStaysOnTheSource) {
    int index = 0;
    CMaterialEditorLogic editor(Environment(), &index);
    editor.Setup();
    editor.Show();
    editor.SelectMaterial(1);
    editor.Copy();
    ASSERT_EQ(engine.materials.count(), 6);
    // The copy goes to the end at 5, so the numbers of the other materials, and with them the
    // faces, stay valid.
    EXPECT_EQ(editor.Current(), 1);
    EXPECT_EQ(editor.View().materialNames[5], "red");
    const tMaterialRecord& copy = Record(5);
    // The copy uses the same texture as its source; no second one is loaded.
    EXPECT_EQ(copy.textureIndex[TS_PRIMARY], Record(1).textureIndex[TS_PRIMARY]);
    EXPECT_EQ(copy.material.ambient.r, Record(1).material.ambient.r);
    EXPECT_EQ(copy.blend.source, D3DBLEND_SRCALPHA);
    EXPECT_EQ(copy.alpha.func, D3DCMP_GREATER);
    EXPECT_EQ(copy.colorKey.low, 0u);
}

TEST_F(EditorTest, AssignWithoutItsExportsOrUndoLevels) {
    int index = 0;
    CMaterialEditorLogic::tEnvironment env = Environment();
    // Stands for a program that exports none of the callbacks an undo block needs.
    env.findExport = [](const char*) -> void* { return nullptr; };
    CMaterialEditorLogic editor(env, &index);
    editor.Setup();
    editor.Show();
    EXPECT_TRUE(editor.View().assignEnabled);
    editor.SelectMaterial(2);
    editor.AssignToSelection();
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"No undo proc address!!!"}));
    // The assignment itself still goes ahead; only its undo block is missing, so the stack stays
    // at two.
    EXPECT_EQ(FaceMaterials(), (std::vector<int>{2, 2, 2, 2, 2, 0, 1, 2, 3, 4}));
    EXPECT_EQ(stack.UndoCount(), 2);
    editor.OnCancel();
    // Cancel brings the faces back without a block, so it does not depend on the stack for this.
    EXPECT_EQ(FaceMaterials(), (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));

    // With no undo levels the assignment is not carried out at all, unlike the case above, and the
    // faces keep their materials.
    CurrentState.undoDepth = 0;
    CMaterialEditorLogic again(Environment(), &index);
    again.Setup();
    again.Show();
    again.SelectMaterial(3);
    again.AssignToSelection();
    EXPECT_EQ(FaceMaterials(), (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
    again.OnOK();
}

TEST(MaterialIndicators, AlphaBarMarksTheRejectedRange) {
    struct Case {
        DWORD compare;
        std::vector<RECT> marks;
    };
    const int r = 100;
    // Each rectangle is left, top, right, bottom. EQUAL gives the marks of GREATER and LESS
    // together, 0 to 100 and 102 to 257. NOTEQUAL rejects a single value and gives a line of no
    // width at 100. ALWAYS rejects nothing and has no mark.
    const Case cases[] = {
        {D3DCMP_NEVER, {{0, 1, 256, 13}}},
        {D3DCMP_LESS, {{102, 1, 257, 13}}},
        {D3DCMP_EQUAL, {{0, 1, 100, 13}, {102, 1, 257, 13}}},
        {D3DCMP_LESSEQUAL, {{101, 1, 257, 13}}},
        {D3DCMP_GREATER, {{0, 1, 100, 13}}},
        {D3DCMP_NOTEQUAL, {{100, 0, 100, 12}}},
        {D3DCMP_GREATEREQUAL, {{0, 1, 101, 13}}},
        {D3DCMP_ALWAYS, {}},
    };
    for (const Case& c : cases) {
        const std::vector<RECT> got = AlphaBarMarks(c.compare, r);
        // Must stop the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(got.size(), c.marks.size()) << c.compare;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].left, c.marks[i].left) << c.compare;
            EXPECT_EQ(got[i].right, c.marks[i].right) << c.compare;
            EXPECT_EQ(got[i].top, c.marks[i].top) << c.compare;
            EXPECT_EQ(got[i].bottom, c.marks[i].bottom) << c.compare;
        }
    }
}

TEST(MaterialIndicators, HighlightCurveIsMirroredAndFallsFromItsPeak) {
    const tHighlightCurve c = HighlightCurve(100, 50);
    ASSERT_EQ(c.right.size(), 49u);
    EXPECT_EQ(c.right[0].x, 25);
    // y grows downwards, so the peak has the smallest value: 47 - 45 - 1 = 1.
    EXPECT_EQ(c.right[0].y, 47 - 45 - 1);
    for (size_t i = 0; i < c.right.size(); ++i) {
        EXPECT_EQ(c.left[i].y, c.right[i].y);
        // This is 50 less the right x, a mirror about x = 25, so both halves start at the same
        // point.
        EXPECT_EQ(c.left[i].x, 48 - c.right[i].x + 2);
    }
    EXPECT_EQ(c.right.back().y, 46);  // cos(47/48 x pi/2) leaves almost nothing
    const tHighlightCurve flat = HighlightCurve(0, 50);
    // Without shine the height is 0 everywhere, and 47 - 0 - 1 = 46 is the base line.
    for (const POINT& p : flat.right) EXPECT_EQ(p.y, 46);
}

}  // namespace
}  // namespace materials_test

namespace materials_test {
namespace {

// How a session ends: whether the scene is marked changed and whether the
// Edit menu is shown as the stack stands.
struct EndCase {
    const char* what = "";
    // Runs between Show and the end of the session, in place of the user.
    std::function<void(CMaterialEditorLogic&)> act;
    // Ends the session with OnOK when true, with OnCancel when false.
    bool ok = true;
    // Whether notifyChanged is expected to be called at least once.
    bool changed = false;
};

class EditorEndTest : public EditorTest {
protected:
    int notified = 0;
    int undoShown = 0;
    // Adds the two callbacks that the base environment leaves unset. They count into the fixture,
    // which must outlive the editor.
    qlm::CMaterialEditorLogic::tEnvironment Counting() {
        qlm::CMaterialEditorLogic::tEnvironment env = Environment();
        env.notifyChanged = [this] { ++notified; };
        env.showUndoState = [this] { ++undoShown; };
        return env;
    }
};

TEST_F(EditorEndTest, ARenameOrANewTextureMarksTheSceneChangedAndTheEditMenuShowsTheStack) {
    const std::vector<EndCase> cases = {
        {.what = "OK after looking", .act = [](CMaterialEditorLogic& e) { e.SelectMaterial(3); }},
        {.what = "OK after a rename",
         .act =
             [](CMaterialEditorLogic& e) {
                 e.SelectMaterial(2);
                 e.SetName("Windscreen");
             },
         .changed = true},
        {.what = "OK after a new texture",
         .act =
             [this](CMaterialEditorLogic& e) {
                 e.SelectMaterial(2);
                 // The texture is added inside the action, after the loop has noted the texture
                 // count, so the clean-up finds it.
                 pickedTexture = engine.materials.textures.AddTexture("Maps/tyre_new.tga");
                 e.LoadMap(0);
             },
         .changed = true},
        {.what = "Cancel after a rename", .act = [](CMaterialEditorLogic& e) { e.SetName("Windscreen"); }, .ok = false},
        {.what = "Cancel after a new texture, which stays",
         .act =
             [this](CMaterialEditorLogic& e) {
                 // Cancel takes the slot's texture index back but not the texture itself, so the
                 // scene still counts as changed.
                 pickedTexture = engine.materials.textures.AddTexture("Maps/tyre_new.tga");
                 e.LoadMap(0);
             },
         .ok = false,
         .changed = true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        notified = undoShown = 0;
        const int textures = engine.materials.textures.GetCount();
        int index = 0;
        {
            // The editor lives in its own block, so it is gone before the stack is unwound below.
            CMaterialEditorLogic editor(Counting(), &index);
            ASSERT_TRUE(editor.Setup());
            editor.Show();
            c.act(editor);
            c.ok ? editor.OnOK() : editor.OnCancel();
        }
        // Only whether it was called is compared; the number of calls is left open.
        EXPECT_EQ(notified > 0, c.changed);
        // Either callback will do, so a session that changed nothing must still refresh the menu
        // through showUndoState.
        EXPECT_EQ(notified > 0 || undoShown > 0, true) << "the Edit menu is left as it was before the session";
        // Each session starts from the scene as it was: the materials put back.
        while (stack.UndoCount() > 1) stack.PerformUndo(&params);
        // Runs from the end, so that a deletion does not shift the indices still to come. It
        // follows the undo steps, when the records have already given up the new texture.
        for (int i = engine.materials.textures.GetCount(); i > textures; --i)
            engine.materials.textures.DeleteTexture(i - 1);
        // Back to leaving the index alone, so that the next case does not pick a deleted texture.
        pickedTexture = -2;
    }
}

}  // namespace
}  // namespace materials_test
