// Raw images with ACT palettes turned into 8-bit bitmaps: the layout, the
// engine's own bitmap decoder reading what is written, names kept in the
// current folder and nothing written from incomplete sources.
#include <filesystem>

#include "fennick/imagefile.h"
#include "rawmesh/raw_texture.h"
#include "rawmesh_fixture.h"
#include "support/filter_harness.h"
#include "support/scripted_prompts.h"

using qltest::Bytes;
using Files = qltest::TempFiles;

namespace {

Bytes Palette() {
    Bytes p(768);
    for (size_t i = 0; i < 256; ++i) {
        p[3 * i] = uint8_t(i);
        p[3 * i + 1] = uint8_t(255 - i);
        p[3 * i + 2] = uint8_t(i * 7);
    }
    return p;
}

Bytes Raw(int side) {
    Bytes r(size_t(side) * size_t(side));
    for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(i * 13 + 1);
    return r;
}

uint32_t Le32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

using rawmeshtest::InFolder;

}  // namespace

TEST(RawTexture, FourByFourImageDecodesToTheSourcePixelsAndPalette) {
    const Bytes raw = Raw(4), palette = Palette();
    std::vector<uint8_t> bmp;
    std::string error;
    ASSERT_TRUE(rawtexture::BuildBmp(raw, palette, bmp, error)) << error;
    ASSERT_EQ(bmp.size(), 1078u + 16u);
    EXPECT_EQ(Le32(bmp, 2), 1094u);
    EXPECT_EQ(Le32(bmp, 10), 1078u);
    EXPECT_EQ(Le32(bmp, 18), 4u);
    EXPECT_EQ(Le32(bmp, 38), 2834u);
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(bmp[54 + 4 * i], palette[3 * i + 2]);
        EXPECT_EQ(bmp[54 + 4 * i + 1], palette[3 * i + 1]);
        EXPECT_EQ(bmp[54 + 4 * i + 2], palette[3 * i]);
        EXPECT_EQ(bmp[54 + 4 * i + 3], 0);
    }
    tTextureImage image;
    ASSERT_TRUE(DecodeBmp(bmp, image, error)) << error;
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 4);
    for (size_t i = 0; i < 16; ++i) {
        const uint8_t index = raw[i];
        const DWORD rgb = DWORD(palette[3 * index]) << 16 | DWORD(palette[3 * index + 1]) << 8 | palette[3 * index + 2];
        EXPECT_EQ(image.pixels[i] >> 8, rgb) << i;
    }
}

// A bitmap row takes a whole number of 4-byte words: a square whose side is
// no multiple of 4 gets zeros after each row, so the engine reads every pixel
// where the raw image has it; the sides the games use need none.
TEST(RawTexture, RowsOfAnySideArePaddedToWholeWords) {
    struct Case {
        int side;
        size_t rowBytes;
    } cases[] = {{1, 4}, {3, 4}, {5, 8}, {10, 12}, {16, 16}, {64, 64}};
    const Bytes palette = Palette();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const Bytes raw = Raw(c.side);
        std::vector<uint8_t> bmp;
        std::string error;
        ASSERT_TRUE(rawtexture::BuildBmp(raw, palette, bmp, error)) << error;
        const size_t size = 1078 + c.rowBytes * size_t(c.side);
        ASSERT_EQ(bmp.size(), size);
        EXPECT_EQ(Le32(bmp, 2), size);
        EXPECT_EQ(Le32(bmp, 10), 1078u);
        // The first row in the file is the raw image's last, then zeros.
        const size_t side = size_t(c.side);
        EXPECT_EQ(Bytes(bmp.begin() + 1078, bmp.begin() + 1078 + long(side)), Bytes(raw.end() - long(side), raw.end()));
        EXPECT_EQ(Bytes(bmp.begin() + 1078 + long(side), bmp.begin() + 1078 + long(c.rowBytes)),
                  Bytes(c.rowBytes - side, 0));
        tTextureImage image;
        ASSERT_TRUE(DecodeBmp(bmp, image, error)) << error;
        ASSERT_EQ(image.width, c.side);
        ASSERT_EQ(image.height, c.side);
        for (size_t i = 0; i < raw.size(); ++i) {
            const uint8_t index = raw[i];
            const DWORD rgb =
                DWORD(palette[3 * index]) << 16 | DWORD(palette[3 * index + 1]) << 8 | palette[3 * index + 2];
            EXPECT_EQ(image.pixels[i] >> 8, rgb) << i;
        }
    }
}

TEST(RawTexture, SixtyFourSquareHasTheLayoutsSizeAndRowOrder) {
    const Bytes raw = Raw(64);
    std::vector<uint8_t> bmp;
    std::string error;
    ASSERT_TRUE(rawtexture::BuildBmp(raw, Palette(), bmp, error));
    EXPECT_EQ(bmp.size(), 5174u);
    EXPECT_EQ(Bytes(bmp.begin() + 1078, bmp.begin() + 1078 + 64), Bytes(raw.end() - 64, raw.end()));
    EXPECT_FALSE(rawtexture::BuildBmp(Bytes(15), Palette(), bmp, error));
    EXPECT_FALSE(rawtexture::BuildBmp(raw, Bytes(767), bmp, error));
}

TEST(RawTexture, NamesAreOneComponentInTheCurrentFolder) {
    struct Case {
        const char* texture;
        const char* raw;
        const char* bmp;
    } cases[] = {{"TEX.RAW", "TEX.RAW", "TEX.bmp"},
                 {"..\\..\\evil.RAW", "evil.RAW", "evil.bmp"},
                 {"/etc/passwd.RAW", "passwd.RAW", "passwd.bmp"},
                 {"C:\\cars\\body.raw", "body.raw", "body.bmp"}};
    for (const Case& c : cases) {
        const auto names = rawtexture::NamesFor(c.texture);
        ASSERT_TRUE(names) << c.texture;
        EXPECT_EQ(names->raw, c.raw);
        EXPECT_EQ(names->bmp, c.bmp);
    }
    for (const char* bad : {"", ".RAW", "a/..", "x/", "...RAW"}) EXPECT_FALSE(rawtexture::NamesFor(bad)) << bad;
}

TEST(RawTexture, ConversionWritesOnlyFromCompleteSources) {
    Files files;
    InFolder here(files.path(""));
    files.write("evil.raw", Raw(16));
    files.write("EVIL.ACT", Palette());
    files.write("short.raw", Raw(16));
    files.write("short.act", Bytes(100));
    files.write("odd.raw", Bytes(300));
    files.write("odd.act", Palette());
    files.write("lone.raw", Raw(16));
    files.write("evil.bmp", Bytes{1, 2, 3});  // overwritten
    qltest::ScriptedPrompts prompts;
    // The side files are matched ignoring case; the bitmap replaces the old one.
    EXPECT_EQ(rawtexture::ConvertRawTexture(nullptr, "..\\..\\evil.RAW"), "evil.bmp");
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(files.read("evil.bmp").size(), 1078u + 256u);
    for (const char* texture : {"short.RAW", "odd.RAW", "lone.RAW", "gone.RAW"}) {
        const size_t before = prompts.messages().size();
        EXPECT_EQ(rawtexture::ConvertRawTexture(nullptr, texture), "") << texture;
        ASSERT_EQ(prompts.messages().size(), before + 1) << texture;
        EXPECT_EQ(prompts.messages().back().style, MB_ICONWARNING);
        EXPECT_NE(prompts.messages().back().text.find(texture), std::string::npos);
    }
    EXPECT_EQ(prompts.messages().back().text,
              "Error importing/exporting file: gone.RAW\nPossible caused by: Missing this file or according PAL/ACT "
              "file.");
    // No other bitmap, and no temporary file left behind.
    EXPECT_EQ(files.names(), (std::vector<std::string>{"EVIL.ACT", "evil.bmp", "evil.raw", "lone.raw", "odd.act",
                                                       "odd.raw", "short.act", "short.raw"}));
}

// A raw image too long for any square, its palette present, is reported as
// what it is, not as a missing file: one past the largest square read
// whole, and a very long one.
TEST(RawTexture, AnOverlongRawImageSaysItsLengthNotThatAFileIsMissing) {
    Files files;
    InFolder here(files.path(""));
    qltest::ScriptedPrompts prompts;
    for (size_t length : {size_t(66615), size_t(200000)}) {
        files.write("big.raw", Bytes(length));
        files.write("big.act", Palette());
        const size_t before = prompts.messages().size();
        EXPECT_EQ(rawtexture::ConvertRawTexture(nullptr, "big.RAW"), "");
        ASSERT_EQ(prompts.messages().size(), before + 1);
        EXPECT_EQ(prompts.messages().back().text,
                  "Error importing/exporting file: big.RAW\nPossible caused by: the raw "
                  "image holds " +
                      std::to_string(length) + " bytes, no square of up to 256 pixels");
        EXPECT_FALSE(std::filesystem::exists(files.path("big.bmp")));
    }
}
