// The 188-byte material record and the byte images of its two blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dravel/bytes.h"
#include "fennick/material.h"

namespace {

// Gives nearly every field its own value, so a field written at the wrong place, or swapped with
// its neighbour, shows up in the byte checks below.
tMaterialRecord SampleRecord() {
    tMaterialRecord m;
    std::memset(&m, 0, sizeof(m));
    m.material.diffuse = {1.0f, 0.5f, 0.25f, 0.75f};
    m.material.ambient = {0.1f, 0.2f, 0.3f, 0.4f};
    m.material.specular = {0.5f, 0.6f, 0.7f, 0.8f};
    m.material.emissive = {-1.0f, 2.0f, 3.0f, 4.0f};
    m.material.power = 50.0f;
    SetMaterialName(m, "sample");
    m.textureIndex[0] = -1;
    // Four different bytes, so the byte order can be read off the written block: 0x04 must come
    // first and 0x01 last.
    m.textureIndex[1] = 0x01020304;
    m.textureIndex[2] = 7;
    m.textureIndex[3] = ~5;
    m.shine = 0.5f;
    m.textureOp[0] = D3DTOP_MODULATE;
    m.textureOp[1] = D3DTOP_DISABLE;
    m.textureOp[2] = D3DTOP_ADD;
    // Not one of the named operations: the word has to pass through the block unchanged, high bit
    // included.
    m.textureOp[3] = 0xA1B2C3D4;
    m.blend.source = D3DBLEND_SRCALPHA;
    m.blend.dest = D3DBLEND_INVSRCALPHA;
    m.alpha.kind = ALPHA_TEST;
    m.alpha.reference = 0x80;
    m.alpha.func = BYTE(D3DCMP_ALWAYS);
    // Non-zero, so a pad byte that is written out can be told from one left at zero.
    m.alpha.pad = 0x55;
    m.colorKey.low = 0x00FF00FF;
    m.colorKey.high = 0x11223344;
    return m;
}

// Builds the word from its bytes, so the result does not depend on the host's byte order. The
// caller makes sure that at + 3 is inside `b`; the tests assert the block's size first.
uint32_t WordAt(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Comparing bit patterns makes the float checks exact, also for values such as 0.1f that have no
// exact binary form.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

}  // namespace

// The fields follow each other without gaps: the name ends at 68 + 64 = 132, four indices reach
// 148, and the pad byte at 179 fills the space between alpha.func and colorKey.
TEST(MaterialRecord, LayoutIsTheSceneFileImage) {
    EXPECT_EQ(sizeof(tMaterialRecord), 188u);
    EXPECT_EQ(sizeof(D3DMATERIAL7), 68u);
    struct Case {
        size_t actual;
        size_t expected;
    } cases[] = {
        {offsetof(tMaterialRecord, material), 0},        {offsetof(tMaterialRecord, material.power), 64},
        {offsetof(tMaterialRecord, name), 68},           {offsetof(tMaterialRecord, textureIndex), 132},
        {offsetof(tMaterialRecord, shine), 148},         {offsetof(tMaterialRecord, textureOp), 152},
        {offsetof(tMaterialRecord, blend.source), 168},  {offsetof(tMaterialRecord, blend.dest), 172},
        {offsetof(tMaterialRecord, alpha.kind), 176},    {offsetof(tMaterialRecord, alpha.reference), 177},
        {offsetof(tMaterialRecord, alpha.func), 178},    {offsetof(tMaterialRecord, colorKey.low), 180},
        {offsetof(tMaterialRecord, colorKey.high), 184},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
    EXPECT_EQ(sizeof(tMaterialRecord::name), 64u);
}

// The texture block stores operations and blend factors as plain numbers, so a changed constant
// would give stored records another meaning.
TEST(MaterialRecord, DirectXNumbersAreKept) {
    EXPECT_EQ(D3DTOP_DISABLE, 1u);
    EXPECT_EQ(D3DTOP_MODULATE, 4u);
    EXPECT_EQ(D3DTOP_ADD, 7u);
    EXPECT_EQ(D3DTOP_SUBTRACT, 10u);
    EXPECT_EQ(D3DBLEND_ZERO, 1u);
    EXPECT_EQ(D3DBLEND_ONE, 2u);
    EXPECT_EQ(D3DBLEND_SRCALPHA, 5u);
    EXPECT_EQ(D3DBLEND_INVSRCALPHA, 6u);
    EXPECT_EQ(D3DBLEND_BOTHINVSRCALPHA, 13u);
    EXPECT_EQ(D3DCMP_NEVER, 1u);
    EXPECT_EQ(D3DCMP_GREATEREQUAL, 7u);
    EXPECT_EQ(D3DCMP_ALWAYS, 8u);
}

// Four colours of 16 bytes start at 0, 16, 32 and 48, and power follows at 64. Specular a is the
// fourth float of the third colour: 32 + 3 * 4 = 44.
TEST(MaterialRecord, ColourBlockIs17LittleEndianFloats) {
    tMaterialRecord m = SampleRecord();
    ByteWriter w;
    WriteColourBlock(w, m);
    const std::vector<uint8_t>& b = w.Data();
    ASSERT_EQ(b.size(), MATERIAL_COLOUR_BLOCK_SIZE);
    EXPECT_EQ(b[0], 0x00);  // 1.0f = 0x3F800000, low byte first
    EXPECT_EQ(b[3], 0x3F);
    EXPECT_EQ(WordAt(b, 0), Bits(1.0f));
    EXPECT_EQ(WordAt(b, 16), Bits(0.1f));   // ambient r
    EXPECT_EQ(WordAt(b, 44), Bits(0.8f));   // specular a
    EXPECT_EQ(WordAt(b, 48), Bits(-1.0f));  // emissive r
    EXPECT_EQ(WordAt(b, 64), Bits(50.0f));  // power
}

// An offset here is the field's record offset less 132, where textureIndex starts: shine is at 148
// - 132 = 16, alpha.kind at 176 - 132 = 44.
TEST(MaterialRecord, TextureBlockFieldsInOrderAndPadKept) {
    tMaterialRecord m = SampleRecord();
    ByteWriter w;
    WriteTextureBlendBlock(w, m);
    const std::vector<uint8_t>& b = w.Data();
    ASSERT_EQ(b.size(), MATERIAL_TEXTURE_BLOCK_SIZE);
    EXPECT_EQ(WordAt(b, 0), 0xFFFFFFFFu);
    EXPECT_EQ(b[4], 0x04);
    EXPECT_EQ(b[7], 0x01);
    EXPECT_EQ(WordAt(b, 12), uint32_t(~5));
    EXPECT_EQ(WordAt(b, 16), Bits(0.5f));
    EXPECT_EQ(WordAt(b, 20), D3DTOP_MODULATE);
    EXPECT_EQ(WordAt(b, 32), 0xA1B2C3D4u);
    EXPECT_EQ(WordAt(b, 36), D3DBLEND_SRCALPHA);
    EXPECT_EQ(WordAt(b, 40), D3DBLEND_INVSRCALPHA);
    EXPECT_EQ(b[44], ALPHA_TEST);
    EXPECT_EQ(b[45], 0x80);
    EXPECT_EQ(b[46], D3DCMP_ALWAYS);
    EXPECT_EQ(b[47], 0x55);
    EXPECT_EQ(WordAt(b, 48), 0x00FF00FFu);
    EXPECT_EQ(WordAt(b, 52), 0x11223344u);
}

// The blocks are read back in the order they were written. The name lies between them in the
// record but belongs to neither, so reading must leave it alone.
TEST(MaterialRecord, BlocksRoundTripAndKeepTheName) {
    tMaterialRecord m = SampleRecord();
    ByteWriter w;
    WriteColourBlock(w, m);
    WriteTextureBlendBlock(w, m);

    tMaterialRecord back;
    std::memset(&back, 0, sizeof(back));
    SetMaterialName(back, "kept");
    ByteReader r(w.Data().data(), w.Data().size());
    ASSERT_TRUE(ReadColourBlock(r, back));
    ASSERT_TRUE(ReadTextureBlendBlock(r, back));
    // Both readers together took exactly the bytes that the writers produced.
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(SameColourBlock(m, back));
    EXPECT_TRUE(SameTextureBlendBlock(m, back));  // pad 0x55 vs 0 is ignored
    // The colour block is also the first 68 bytes of the record, so this compares it bit for bit
    // and stops just before the names, which differ.
    EXPECT_EQ(0, std::memcmp(&m, &back, MATERIAL_COLOUR_BLOCK_SIZE));
    EXPECT_STREQ(back.name, "kept");
}

// Each block lacks only its last byte, so the fields before it can still be read. A reader that
// stored them as it went would have changed the target before failing.
TEST(MaterialRecord, TruncatedBlockIsRefusedAndLeavesTheRecord) {
    tMaterialRecord m = SampleRecord();
    ByteWriter w;
    WriteColourBlock(w, m);
    WriteTextureBlendBlock(w, m);
    const std::vector<uint8_t>& b = w.Data();

    tMaterialRecord untouched;
    std::memset(&untouched, 0, sizeof(untouched));
    tMaterialRecord target = untouched;
    ByteReader shortColour(b.data(), MATERIAL_COLOUR_BLOCK_SIZE - 1);
    EXPECT_FALSE(ReadColourBlock(shortColour, target));
    EXPECT_FALSE(shortColour.Ok());
    // Starts at the first byte after the colour block and cuts off the last byte of colorKey.high.
    ByteReader shortTexture(b.data() + MATERIAL_COLOUR_BLOCK_SIZE, MATERIAL_TEXTURE_BLOCK_SIZE - 1);
    EXPECT_FALSE(ReadTextureBlendBlock(shortTexture, target));
    EXPECT_EQ(0, std::memcmp(&target, &untouched, sizeof(target)));
}

TEST(MaterialRecord, BlockComparisonsSeeEveryField) {
    const tMaterialRecord base = SampleRecord();
    tMaterialRecord power = base;
    power.material.power = 51.0f;
    EXPECT_FALSE(SameColourBlock(base, power));
    EXPECT_TRUE(SameTextureBlendBlock(base, power));

    tMaterialRecord keyHigh = base;
    // Flips one bit in the block's last field, 0x11223344 to 0x11223345, which only the texture
    // block comparison may notice.
    keyHigh.colorKey.high ^= 1;
    EXPECT_TRUE(SameColourBlock(base, keyHigh));
    EXPECT_FALSE(SameTextureBlendBlock(base, keyHigh));

    tMaterialRecord func = base;
    // A single byte beside the ignored pad: the comparison may skip the pad but not the rest of
    // that word.
    func.alpha.func = BYTE(D3DCMP_LESS);
    EXPECT_FALSE(SameTextureBlendBlock(base, func));
}

TEST(MaterialRecord, NameIsCutTo63CharactersAndPadded) {
    tMaterialRecord m;
    // A non-zero fill makes missing padding and writes outside the name visible.
    std::memset(&m, 0x7A, sizeof(m));
    std::string longName(100, 'x');
    SetMaterialName(m, longName.c_str());
    EXPECT_EQ(std::strlen(m.name), 63u);
    EXPECT_EQ(m.name[63], '\0');
    EXPECT_EQ(m.textureIndex[0], 0x7A7A7A7A);  // nothing written past the field
    // Null counts as an empty name. The x characters of the long name must go as well, which the
    // loop checks over all 64 bytes, since the string comparison stops at the first zero.
    SetMaterialName(m, nullptr);
    EXPECT_STREQ(m.name, "");
    for (char c : m.name) EXPECT_EQ(c, '\0');
}
