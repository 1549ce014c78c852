// How a scene material becomes the file's material record: the animation
// suffix, the two sides of a material and the colour presets chosen by name.
#include "fennick/direct3d.h"
#include "paddock/scene_adapter.h"
#include "paddock_fixture.h"

using namespace paddocktest;

namespace {

// Calls the adapter directly, so the tests see the model in memory before it becomes file bytes. A
// failed build is reported with its error but the model is still returned, which is why the tests
// assert the number of materials before they index them.
mts::Model Export(const tObject& object, const CDirect3D& engine, Generation g) {
    mts::Model model;
    std::string error;
    EXPECT_TRUE(paddock::BuildExportModel(object, engine, g, model, error)) << error;
    return model;
}

}  // namespace

// Tyres: TYRE[4-] over WHEEL03.BMP: record TYRE, animated WHEEL, four
// frames in the order 3, 2, 1, 0.
TEST(PaddockMaterialRules, AnimationSuffixNamesTheFramesInOrder) {
    // The suffix gives the count and the direction: [4-] means four frames counted down, from 3 to
    // 0. The texture name loses its digits and extension and is put in upper case, so wheel03.bmp
    // becomes WHEEL.
    for (Generation g : {Generation::V410, Generation::V401}) {
        qltest::FilterHost host(FilterFile(g));
        CDirect3D& engine = host.scene().engine;
        const tObject sheet = Sheet("Tyre", Material(engine, "Tyres: TYRE[4-]", "wheel03.bmp"));
        const mts::Model model = Export(sheet, engine, g);
        ASSERT_EQ(model.materials.size(), 1u);
        const mts::Material& m = model.materials[0];
        EXPECT_EQ(m.name, "TYRE");
        const std::vector<uint32_t> order{3, 2, 1, 0};
        // The generations keep the animation in different places: 4.10 in the texture entry, 4.01
        // in the material's own animation block, with the ordinary name slots left empty.
        if (g == Generation::V410) {
            ASSERT_EQ(m.textures.size(), 1u);
            EXPECT_EQ(m.textures[0].name, "WHEEL");
            EXPECT_EQ(m.textures[0].frameCount, 4u);
            EXPECT_EQ(m.textures[0].frameCount2, 4u);
            EXPECT_EQ(m.textures[0].frameOrder, order);
            EXPECT_EQ(m.textures[0].frameWord, 262u);
        } else {
            EXPECT_TRUE(m.animated);
            EXPECT_TRUE(m.nameSlots.empty());
            EXPECT_EQ(m.animation.frameName, "WHEEL");
            EXPECT_EQ(m.animation.frameName2, "WHEEL");
            EXPECT_EQ(m.animation.frameLimit, 4u);
            EXPECT_EQ(m.animation.frameOrder, order);
        }
    }
}

// Faces of one material with and without render flag 0x20: two parts, the
// flagged one first; 4.10 writes two equal records, 4.01 records that
// differ in the 0x30 bits only (the material has a reflection texture).
TEST(PaddockMaterialRules, TwoSidesOfAMaterialAreTwoParts) {
    for (Generation g : {Generation::V410, Generation::V401}) {
        qltest::FilterHost host(FilterFile(g));
        CDirect3D& engine = host.scene().engine;
        tObject sheet = Sheet("Body", Material(engine, "Textured Material: BODY", "body.bmp", "chrome.bmp"));
        // Only the second face is flagged, so the flagged part can come first only if the export
        // reorders the faces.
        sheet.faces.items[1].renderFlags = 0x20;
        const mts::Model model = Export(sheet, engine, g);
        ASSERT_EQ(model.parts.size(), 2u);
        ASSERT_EQ(model.materials.size(), 2u);
        EXPECT_EQ(model.faces[0].partIndex, 0u);
        // The flagged face uses scene vertices 1, 2 and 3, so a corner numbered 0 shows that
        // vertices are renumbered within their part.
        EXPECT_EQ(model.faces[0].corners[0], 0u);  // face 1 (flagged) comes first, own vertex numbers
        const mts::Material &a = model.materials[0], &b = model.materials[1];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.colours, b.colours);
        if (g == Generation::V410) {
            EXPECT_EQ(a.materialFlags, b.materialFlags);
            ASSERT_EQ(a.textures.size(), 2u);
            EXPECT_EQ(a.textures[1].name, "CHROME.BMP");
            EXPECT_EQ(a.textures[1].mapFlags, 0x800000u);
        } else {
            EXPECT_EQ(a.materialFlags & 0x30, 0u);
            EXPECT_EQ(b.materialFlags & 0x30, 0x30u);
            // Together with the two checks above this proves that no other bit differs: 0x8 and
            // 0x38 would pass, 0x8 and 0x39 would not.
            EXPECT_EQ(a.materialFlags | 0x30, b.materialFlags);
            // In 4.01 the scene's chrome.bmp does not appear as the reflection name, while 4.10
            // keeps it in upper case as the second texture.
            EXPECT_EQ(a.reflectionName, "EMAPRLTM.BMP");
        }
    }
}

// The preset rows by name, one case each.
TEST(PaddockMaterialRules, PresetsByNameSetColoursFlagsAndPower) {
    // Rows are per generation because one name can give different values: WINDSCREEN expects flags
    // 0x48900060 in 4.10 but 0x18 in 4.01, and READOUT expects power 1 against 20. The
    // textureFlags of the 4.01 rows are placeholders that are not compared.
    struct Case {
        const char* scene;
        Generation g;
        uint32_t materialFlags;
        uint32_t textureFlags;  // 4.10: the first texture's
        float colour7, colour12, power;
    } cases[] = {
        {"Textured Material: MIRROR", Generation::V410, 0x48900000, 0x3, 1, 1, 1},
        {"Textured Material: READOUT", Generation::V410, 0, 0x1, 1, 1, 1},
        {"Textured Material: CLEARLED", Generation::V410, 0, 0, 1, 0.68f, 1},
        {"Textured Material: WINDSCREEN", Generation::V410, 0x48900060, 0, 1, 0, 10},
        {"Textured Material: LCD", Generation::V410, 0x40, 0x1, 1, 0.5f, 10},
        {"Textured Material: SIDEMIRROR", Generation::V401, 0x4000, 0, 1, 0.8471f, 8},
        {"Textured Material: WINDSCREEN", Generation::V401, 0x18, 0, 0.33f, 0, 10},
        {"Textured Material: READOUT", Generation::V401, 0, 0, 1, 1, 20},
        {"Textured Material: CLEARLED", Generation::V401, 0x400, 0, 1, 0.6824f, 1},
    };
    for (const Case& c : cases) {
        // A new host for each row starts with a fresh scene, so materials from earlier rows cannot
        // affect the result.
        qltest::FilterHost host(FilterFile(c.g));
        CDirect3D& engine = host.scene().engine;
        const tObject sheet = Sheet("Part", Material(engine, c.scene, "part.bmp"));
        const mts::Model model = Export(sheet, engine, c.g);
        ASSERT_EQ(model.materials.size(), 1u) << c.scene;
        const mts::Material& m = model.materials[0];
        EXPECT_EQ(m.materialFlags, c.materialFlags) << c.scene;
        if (c.g == Generation::V410) {
            EXPECT_EQ(m.textures[0].textureFlags, c.textureFlags) << c.scene;
        }
        EXPECT_FLOAT_EQ(m.colours[7], c.colour7) << c.scene;
        EXPECT_FLOAT_EQ(m.colours[12], c.colour12) << c.scene;
        // The fixture's material has power 10, so an expected 1, 8 or 20 shows that the preset
        // replaced it.
        EXPECT_FLOAT_EQ(m.colours[16], c.power) << c.scene;
    }
}
