// Creating, finding and deleting materials through the engine, with no
// graphics context.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fennick/direct3d.h"

namespace {

// The default material a new document creates as material 0.
int CreateDefaultMaterial(CDirect3D& engine) {
    // The four empty strings are the texture names in slot order: primary, bump, reflection,
    // fourth. The numbers around them are the colour and alpha (all 1), specular 0.5, power 50,
    // flags 0x40 and, as the last argument, option 1. DefaultMaterialIsRecordZero checks these
    // values, and tMaterialDesc's own defaults have to agree with them, so a change here has to be
    // made in both places.
    return engine.CreateMaterial(1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 50.0f, "", "", "", "", "<default material>", 0x40,
                                 D3DTOP_MODULATE, D3DTOP_DISABLE, D3DTOP_ADD, D3DTOP_DISABLE, D3DBLEND_SRCALPHA,
                                 D3DBLEND_INVSRCALPHA, 0, 0x80, D3DCMP_ALWAYS, 0, 0, 1);
}

// Fixes everything but the name and the primary texture, so materials made here differ in nothing
// else. They all use chrome.bmp as reflection map and alpha kind 1. Modulate, disable, add,
// disable are 4, 1, 7, 1 in Direct3D, the numbers the FindMaterial calls below pass.
int CreateNamed(CDirect3D& engine, const char* name, const char* primary = nullptr) {
    return engine.CreateMaterial(1, 1, 1, 1, 1, 80, primary, nullptr, "chrome.bmp", nullptr, name, 3, D3DTOP_MODULATE,
                                 D3DTOP_DISABLE, D3DTOP_ADD, D3DTOP_DISABLE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 1,
                                 0x80, D3DCMP_GREATEREQUAL, 0, 0, 1);
}

}  // namespace

TEST(Materials, NewEngineHasNoMaterialAndNoTexture) {
    CDirect3D engine;
    EXPECT_EQ(engine.materials.count(), 0);
    // An index outside the list gives a null name, which tells it apart from a material whose name
    // is empty.
    EXPECT_EQ(engine.materials.GetMaterialName(0), nullptr);
    EXPECT_EQ(engine.materials.textures.GetCount(), 0);
}

TEST(Materials, DefaultMaterialIsRecordZero) {
    CDirect3D engine;
    ASSERT_EQ(CreateDefaultMaterial(engine), 0);
    ASSERT_EQ(engine.materials.count(), 1);
    const tMaterialRecord& m = engine.materials.records[0];
    EXPECT_STREQ(m.name, "<default material>");
    // The colour arguments are stored twice, as diffuse and as ambient.
    for (const D3DCOLORVALUE* c : {&m.material.diffuse, &m.material.ambient}) {
        EXPECT_EQ(c->r, 1.0f);
        EXPECT_EQ(c->g, 1.0f);
        EXPECT_EQ(c->b, 1.0f);
        EXPECT_EQ(c->a, 1.0f);
    }
    EXPECT_EQ(m.material.specular.r, 0.5f);
    EXPECT_EQ(m.material.power, 50.0f);
    // The single specular argument, 0.5, ends up in the specular colour and again in shine.
    EXPECT_EQ(m.shine, 0.5f);
    for (int32_t slot : m.textureIndex) EXPECT_EQ(slot, NO_TEXTURE);
    EXPECT_EQ(m.textureOp[0], D3DTOP_MODULATE);
    EXPECT_EQ(m.textureOp[1], D3DTOP_DISABLE);
    EXPECT_EQ(m.textureOp[2], D3DTOP_ADD);
    EXPECT_EQ(m.textureOp[3], D3DTOP_DISABLE);
    EXPECT_EQ(m.blend.source, D3DBLEND_SRCALPHA);
    EXPECT_EQ(m.blend.dest, D3DBLEND_INVSRCALPHA);
    EXPECT_EQ(m.alpha.kind, 0);
    EXPECT_EQ(m.alpha.reference, 0x80);
    EXPECT_EQ(m.alpha.func, D3DCMP_ALWAYS);
    EXPECT_EQ(m.colorKey.low, 0u);
    EXPECT_EQ(m.colorKey.high, 0u);
    // Flags and option are not part of tMaterialRecord; they are read through GetInfo under the
    // same index.
    EXPECT_EQ(engine.materials.GetInfo(0).flags, 0x40u);
    EXPECT_EQ(engine.materials.GetInfo(0).option, 1);
    EXPECT_EQ(engine.materials.textures.GetCount(), 0);  // empty names add no texture
}

// Two materials are the same when their records' bytes and creation data are.
void ExpectSameMaterial(const CDirect3D& a, int i, const CDirect3D& b, int j) {
    const tMaterialRecord& x = a.materials.records[size_t(i)];
    const tMaterialRecord& y = b.materials.records[size_t(j)];
    // A comparison of raw bytes takes in the rest of the name array after its terminator and any
    // padding, so both ways of creating a material must leave the same bytes there too.
    EXPECT_EQ(0, std::memcmp(&x, &y, sizeof x));
    EXPECT_EQ(a.materials.GetInfo(i).flags, b.materials.GetInfo(j).flags);
    EXPECT_EQ(a.materials.GetInfo(i).option, b.materials.GetInfo(j).option);
}

TEST(Materials, DescriptionDefaultsAreTheDefaultMaterial) {
    // Two engines, so that each material is the first of its list and its texture indices start
    // from an empty texture set. In one shared engine the second material would get another index.
    CDirect3D byArguments, byDescription;
    const int i = CreateDefaultMaterial(byArguments);
    // Only the name is set. All other values come from the member defaults of tMaterialDesc, which
    // are what this test holds against the long argument list.
    tMaterialDesc desc;
    desc.name = "<default material>";
    const int j = byDescription.CreateMaterial(desc);
    ExpectSameMaterial(byArguments, i, byDescription, j);
}

TEST(Materials, DescriptionFieldsTakeTheArgumentsPlaces) {
    CDirect3D byArguments, byDescription;
    // Every field differs from its default and from its neighbours.
    const int i = byArguments.CreateMaterial(0.1f, 0.2f, 0.3f, 0.4f, 0.7f, 80.0f, "a.tga", "b.bmp", "c.bmp", "d.tga",
                                             "every field", 3, 7, 2, 10, 13, D3DBLEND_ONE, D3DBLEND_SRCCOLOR,
                                             ALPHA_COLOR_KEY, 0x21, D3DCMP_GREATEREQUAL, 0xFF00FF, 0xFF00FE, 9);
    // Designated initialisers must follow the order in which tMaterialDesc declares its fields, so
    // moving a field there means moving it here as well.
    const int j = byDescription.CreateMaterial({.r = 0.1f,
                                                .g = 0.2f,
                                                .b = 0.3f,
                                                .alpha = 0.4f,
                                                .specular = 0.7f,
                                                .power = 80.0f,
                                                .primary = "a.tga",
                                                .bump = "b.bmp",
                                                .reflection = "c.bmp",
                                                .fourth = "d.tga",
                                                .name = "every field",
                                                .flags = 3,
                                                .ops = {7, 2, 10, 13},
                                                .srcBlend = D3DBLEND_ONE,
                                                .destBlend = D3DBLEND_SRCCOLOR,
                                                .alphaKind = ALPHA_COLOR_KEY,
                                                .alphaRef = 0x21,
                                                .alphaFunc = D3DCMP_GREATEREQUAL,
                                                .colorKeyLow = 0xFF00FF,
                                                .colorKeyHigh = 0xFF00FE,
                                                .option = 9});
    ExpectSameMaterial(byArguments, i, byDescription, j);
}

TEST(Materials, CreateMaterialFillsEveryField) {
    CDirect3D engine;
    // Takes index 0, so the material under test is record 1 and its record and creation data are
    // looked up at an index other than zero.
    CreateDefaultMaterial(engine);
    int i = engine.CreateMaterial(0.1f, 0.2f, 0.3f, 0.4f, 0.7f, 80.0f, "wheel.tga", "bump.bmp", "chrome.bmp",
                                  "dirt.tga", "Textured Material: wheel", 3, 7, 1, 1, 4, D3DBLEND_ONE, D3DBLEND_ONE,
                                  ALPHA_COLOR_KEY, 300, D3DCMP_GREATEREQUAL, 0xFF00FF, 0xFF00FE, 0);
    ASSERT_EQ(i, 1);
    const tMaterialRecord& m = engine.materials.records[1];
    const D3DMATERIAL7& d = m.material;
    EXPECT_EQ(d.diffuse.r, 0.1f);
    EXPECT_EQ(d.diffuse.g, 0.2f);
    EXPECT_EQ(d.diffuse.b, 0.3f);
    EXPECT_EQ(d.diffuse.a, 0.4f);
    // Ambient is a full copy of diffuse, alpha included.
    EXPECT_EQ(0, std::memcmp(&d.ambient, &d.diffuse, sizeof(D3DCOLORVALUE)));
    // The one specular value 0.7 fills red, green and blue, while the alpha of each colour is the
    // material's alpha, 0.4. That holds for emissive as well, whose red stays 0.
    EXPECT_EQ(d.specular.r, 0.7f);
    EXPECT_EQ(d.specular.g, 0.7f);
    EXPECT_EQ(d.specular.b, 0.7f);
    EXPECT_EQ(d.specular.a, 0.4f);
    EXPECT_EQ(d.emissive.r, 0.0f);
    EXPECT_EQ(d.emissive.a, 0.4f);
    EXPECT_EQ(d.power, 80.0f);
    EXPECT_EQ(m.shine, 0.7f);
    EXPECT_STREQ(m.name, "Textured Material: wheel");

    // A reference, so the count at the end of the test includes whatever the second material adds.
    const tTextureSet& t = engine.materials.textures;
    const char* expected[] = {"wheel.tga", "bump.bmp", "chrome.bmp", "dirt.tga"};
    // A slot holds an index into the texture set, not a name. The slots run in the order primary,
    // bump, reflection, fourth, the same as the arguments.
    for (int s = 0; s < TEXTURE_SLOTS; ++s) EXPECT_STREQ(t.GetName(m.textureIndex[s]), expected[s]);
    EXPECT_EQ(m.textureOp[0], 7u);
    EXPECT_EQ(m.textureOp[3], 4u);
    EXPECT_EQ(m.blend.source, D3DBLEND_ONE);
    EXPECT_EQ(m.alpha.kind, ALPHA_COLOR_KEY);
    EXPECT_EQ(m.alpha.reference, 255);  // 300 saturates to the byte's range
    EXPECT_EQ(m.alpha.func, D3DCMP_GREATEREQUAL);
    EXPECT_EQ(m.colorKey.low, 0xFF00FFu);
    EXPECT_EQ(m.colorKey.high, 0xFF00FEu);
    EXPECT_EQ(engine.materials.GetInfo(1).flags, 3u);

    // A second material naming the same files shares their textures.
    const tMaterialRecord first = m;
    // The earlier record was copied to first so that the comparison does not depend on m staying
    // valid once another record is added. WHEEL.TGA finds wheel.tga because texture names compare
    // without regard to case, and chrome.bmp is already there, so the count stays at 4.
    int j = CreateNamed(engine, "again", "WHEEL.TGA");
    EXPECT_EQ(engine.materials.records[size_t(j)].textureIndex[TS_PRIMARY], first.textureIndex[TS_PRIMARY]);
    EXPECT_EQ(engine.materials.records[size_t(j)].textureIndex[TS_REFLECTION], first.textureIndex[TS_REFLECTION]);
    EXPECT_EQ(t.GetCount(), 4);
}

TEST(Materials, LongNameIsCutSafely) {
    CDirect3D engine;
    std::string longName(200, 'n');
    // Position 62 is the last character that fits, since the name keeps 63 characters and a
    // terminator. A cut one character too early would lose the E.
    longName[62] = 'E';
    int i = CreateNamed(engine, longName.c_str());
    const tMaterialRecord& m = engine.materials.records[size_t(i)];
    // The lookup below passes all 200 characters, so FindMaterial has to allow for the same limit
    // of 63 or it would miss the stored name.
    EXPECT_EQ(std::string(m.name), longName.substr(0, 63));
    EXPECT_EQ(m.textureIndex[TS_PRIMARY], NO_TEXTURE);  // the field after the name is intact
    // The same long name finds the material again.
    EXPECT_EQ(
        engine.FindMaterial(FM_NAME, nullptr, nullptr, nullptr, nullptr, 0xFFFFFFFF, longName.c_str(), 4, 1, 7, 1, 0),
        i);
    // A null name is stored as an empty string, so the record's name can be read as a string in
    // either case.
    EXPECT_STREQ(engine.materials.records[size_t(CreateNamed(engine, nullptr))].name, "");
}

TEST(Materials, FindMaterialMatchesTheSelectedProperties) {
    CDirect3D engine;
    CreateDefaultMaterial(engine);
    // The two materials differ in name and primary texture: a has an empty primary slot, b has
    // body.tga.
    int a = CreateNamed(engine, "Matte Material");
    int b = CreateNamed(engine, "Textured", "body.tga");
    struct Case {
        // Selects the properties to compare; the others are ignored. The first case passes alpha
        // kind 0 and still finds a, whose kind is 1, because FM_NAME looks at the name alone.
        DWORD match;
        // A null name stands for an empty slot here: with FM_TEXTURES, null and chrome.bmp find a.
        // Material 0 is passed over because it has no reflection map.
        const char* primary;
        const char* reflection;
        const char* name;
        DWORD op0;
        // Compared as part of FM_OPERATIONS: the same textures and operations find b with kind 1
        // and nothing with kind 0.
        DWORD alphaKind;
        int expected;
    } cases[] = {
        {FM_NAME, nullptr, nullptr, "Matte Material", 4, 0, a},
        {FM_NAME, nullptr, nullptr, "matte material", 4, 0, -1},  // names compare exactly
        {FM_NAME, nullptr, nullptr, "<default material>", 4, 0, 0},
        {FM_TEXTURES | FM_OPERATIONS, "Body.TGA", "chrome.bmp", nullptr, 4, 1, b},
        {FM_TEXTURES | FM_OPERATIONS, "body.tga", "chrome.bmp", nullptr, 4, 0, -1},  // alpha kind differs
        {FM_TEXTURES | FM_OPERATIONS, "body.tga", "chrome.bmp", nullptr, 7, 1, -1},  // operation differs
        {FM_TEXTURES, nullptr, "chrome.bmp", nullptr, 0, 0, a},
        {FM_TEXTURES, "other.tga", "chrome.bmp", nullptr, 0, 0, -1},
        {FM_NAME, nullptr, nullptr, "missing", 4, 0, -1},
    };
    for (const Case& c : cases) {
        // The last three operations are fixed at 1, 7, 1, the values CreateNamed gives, so a case
        // varies only the first operation.
        EXPECT_EQ(engine.FindMaterial(c.match, c.primary, nullptr, c.reflection, nullptr, 0xFFFFFFFF, c.name, c.op0, 1,
                                      7, 1, c.alphaKind),
                  c.expected)
            << c.name << " " << c.primary;
    }
    // All three materials are opaque white, so the answer 0 also shows that the lowest matching
    // index wins. The grey looked up next belongs to none of them.
    EXPECT_EQ(engine.FindMaterial(FM_COLOUR, nullptr, nullptr, nullptr, nullptr, 0xFFFFFFFF, nullptr, 0, 0, 0, 0, 0),
              0);
    EXPECT_EQ(engine.FindMaterial(FM_COLOUR, nullptr, nullptr, nullptr, nullptr, 0xFF808080, nullptr, 0, 0, 0, 0, 0),
              -1);
}

TEST(Materials, DeleteMaterialAndDeleteAll) {
    CDirect3D engine;
    CreateDefaultMaterial(engine);
    CreateNamed(engine, "one", "a.tga");
    CreateNamed(engine, "two");
    CreateNamed(engine, "three");
    tMaterials& list = engine.materials;
    // Selects "three" with no device. The result 1 means the index was accepted; the call further
    // down gets 0 for an index past the end.
    EXPECT_EQ(list.SetCurrentMaterial(nullptr, 3), 1);

    // Removes "two", which lies below the current material. "three" moves from index 3 to 2, and
    // the current index has to move with it or it would point past the end.
    EXPECT_TRUE(list.DeleteMaterial(2));
    ASSERT_EQ(list.count(), 3);
    EXPECT_STREQ(list.GetMaterialName(0), "<default material>");
    EXPECT_STREQ(list.GetMaterialName(1), "one");
    EXPECT_STREQ(list.GetMaterialName(2), "three");
    EXPECT_EQ(list.GetInfo(2).flags, 3u);     // creation data moved with its record
    EXPECT_EQ(list.GetCurrentMaterial(), 2);  // still the material "three"
    // Three materials are left, so 0 to 2 are valid and both neighbours of that range are refused.
    EXPECT_FALSE(list.DeleteMaterial(3));
    EXPECT_FALSE(list.DeleteMaterial(-1));
    EXPECT_EQ(list.SetCurrentMaterial(nullptr, 3), 0);
    EXPECT_EQ(list.GetMaterialName(3), nullptr);

    // Added just before DeleteAll to show that clearing the materials and textures leaves the
    // search paths alone.
    list.textures.AddPath("/tmp/");
    list.DeleteAll();
    EXPECT_EQ(list.count(), 0);
    // -1 stands for no current material.
    EXPECT_EQ(list.GetCurrentMaterial(), -1);
    EXPECT_EQ(list.textures.GetCount(), 0);
    EXPECT_EQ(list.textures.GetPathCount(), 1);  // search paths stay
    EXPECT_EQ(CreateDefaultMaterial(engine), 0);
}

TEST(Materials, TextureIndicesFollowTextureDeleteAndInsert) {
    CDirect3D engine;
    tMaterials& list = engine.materials;
    // Four different names added to an empty set give the slots the indices 0, 1, 2 and 3 in
    // order.
    int m = engine.CreateMaterial(1, 1, 1, 1, 1, 80, "t0.tga", "t1.tga", "t2.tga", "t3.tga", "m", 0, 4, 1, 7, 1, 5, 6,
                                  0, 0, 8, 0, 0, 1);
    // Points straight into the record. It stays usable because no material is added or deleted in
    // the rest of the test.
    int32_t* slot = list.records[size_t(m)].textureIndex;
    // ~3 is -4, and a second NOT gives 3 back, so the texture is still known while the map is off.
    slot[TS_FOURTH] = ~3;  // a disabled map keeps the NOT of its index

    // Deleting from the set and correcting the materials are two steps. The correction must follow
    // with the same index, or the slots would name the wrong textures. With texture 1 gone, 0
    // stays, 1 becomes NO_TEXTURE, 2 becomes 1 and ~3 becomes ~2.
    ASSERT_TRUE(list.textures.DeleteTexture(1));
    list.FixTextureIndicesAfterDelete(1);
    EXPECT_EQ(slot[TS_PRIMARY], 0);
    EXPECT_EQ(slot[TS_BUMP], NO_TEXTURE);
    EXPECT_EQ(slot[TS_REFLECTION], 1);
    EXPECT_EQ(slot[TS_FOURTH], ~2);
    EXPECT_STREQ(list.textures.GetName(slot[TS_REFLECTION]), "t2.tga");
    EXPECT_STREQ(list.textures.GetName(~slot[TS_FOURTH]), "t3.tga");

    // The opposite shift: every index from the insert position up grows by one, so 0 becomes 1, 1
    // becomes 2 and ~2 becomes ~3. NO_TEXTURE is a marker, not an index, and must not be shifted.
    ASSERT_EQ(list.textures.InsertTexture("new.tga", 0), 0);
    list.FixTextureIndicesAfterInsert(0);
    EXPECT_EQ(slot[TS_PRIMARY], 1);
    EXPECT_EQ(slot[TS_BUMP], NO_TEXTURE);
    EXPECT_STREQ(list.textures.GetName(slot[TS_PRIMARY]), "t0.tga");
    EXPECT_STREQ(list.textures.GetName(~slot[TS_FOURTH]), "t3.tga");

    // The set now holds new.tga, t0.tga, t2.tga and t3.tga, so index 3 is the one the disabled
    // slot refers to as ~3.
    ASSERT_TRUE(list.textures.DeleteTexture(3));
    list.FixTextureIndicesAfterDelete(3);
    EXPECT_EQ(slot[TS_FOURTH], NO_TEXTURE);  // its texture is gone
}
