// The engine's own image decoders (Windows bitmaps, Targa files) on files
// written by the tests from the formats' layouts, the texture set reading
// them from disk, and bitmap resources made into plug-in textures.
#include <gtest/gtest.h>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "fennick/blocks.h"
#include "fennick/imagefile.h"
#include "fennick/textureset.h"
#include "image_fixture.h"
#include "support/bmp_writer.h"

namespace {

using imagefixture::Direct;
using imagefixture::kTgaPicture;
using imagefixture::Palettised;
using imagefixture::RunLength;
using imagefixture::TgaLayout;
using imagefixture::TgaPixels;
using imagefixture::WriteTga;
using qltest::BmpLayout;
using qltest::PutU16;
using qltest::PutU32;
using qltest::WriteBmp;

// 0xAARRGGBB -> R<<24|G<<16|B<<8|A, as the decoders give pixels.
DWORD Rgba(uint32_t argb) { return argb << 8 | argb >> 24; }

std::vector<DWORD> Expected(const BmpLayout& b) {
    std::vector<DWORD> out;
    if (b.bits <= 8) {
        for (uint8_t i : b.indices) out.push_back(Rgba(0xFF000000 | b.palette[i]));
    } else {
        for (uint32_t c : b.argb) out.push_back(Rgba(b.bits == 32 ? c : (c | 0xFF000000)));
    }
    return out;
}

bool Decode(const std::vector<uint8_t>& bytes, tTextureImage& image, std::string& error) {
    return DecodeBmp(bytes, image, error);
}

TEST(BmpDecoder, EveryDepthAndRowOrderGivesThePixelsFromTheTop) {
    for (bool topDown : {false, true}) {
        std::vector<BmpLayout> layouts = {Palettised(1, topDown), Palettised(4, topDown), Palettised(8, topDown),
                                          Direct(16, topDown),    Direct(24, topDown),    Direct(32, topDown)};
        BmpLayout fields = Direct(16, topDown);
        fields.bitFields = true;  // 5-6-5
        fields.masks[0] = 0xF800;
        fields.masks[1] = 0x07E0;
        fields.masks[2] = 0x001F;
        layouts.push_back(fields);
        for (const BmpLayout& b : layouts) {
            SCOPED_TRACE(std::to_string(b.bits) + " bits" + (topDown ? " top-down" : "") +
                         (b.bitFields ? " bit fields" : ""));
            tTextureImage image;
            std::string error;
            ASSERT_TRUE(Decode(WriteBmp(b), image, error)) << error;
            EXPECT_EQ(image.width, 5);
            EXPECT_EQ(image.height, 3);
            EXPECT_EQ(image.pixels, Expected(b));
        }
    }
}

TEST(BmpDecoder, PlainThirtyTwoBitsWithoutAnyAlphaAreOpaque) {
    BmpLayout b = Direct(32, false);
    for (uint32_t& c : b.argb) c &= 0xFFFFFF;
    tTextureImage image;
    std::string error;
    ASSERT_TRUE(Decode(WriteBmp(b), image, error)) << error;
    for (uint32_t& c : b.argb) c |= 0xFF000000;
    EXPECT_EQ(image.pixels, Expected(b));
}

// Every prefix of a valid file is refused with a message, never read past.
void ExpectEveryPrefixRefused(const std::vector<uint8_t>& file,
                              bool (*decode)(std::span<const uint8_t>, tTextureImage&, std::string&)) {
    for (size_t n = 0; n < file.size(); ++n) {
        // A copy of exactly n bytes, so the sanitizer sees any read past it.
        const std::vector<uint8_t> prefix(file.begin(), file.begin() + std::ptrdiff_t(n));
        tTextureImage image;
        std::string error;
        ASSERT_FALSE(decode(prefix, image, error)) << "prefix of " << n << " bytes";
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(image.pixels.empty());
    }
    tTextureImage image;
    std::string error;
    EXPECT_TRUE(decode(file, image, error)) << error;
}

TEST(BmpDecoder, EveryTruncationIsRefused) {
    for (const BmpLayout& b : {Palettised(8, false), Direct(24, false), Direct(32, true)}) {
        SCOPED_TRACE(std::to_string(b.bits) + " bits");
        ExpectEveryPrefixRefused(WriteBmp(b), DecodeBmp);
    }
}

void SetU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void SetU16(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    bytes[at] = uint8_t(v);
    bytes[at + 1] = uint8_t(v >> 8);
}

TEST(BmpDecoder, LyingHeadersAreRefusedWithAMessage) {
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        int width;  // of the field: 2 or 4 bytes
        const char* message;
    };
    // Offsets: data offset 10, header size 14, width 18, height 22, bits 28,
    // compression 30, colours used 46.
    const Case cases[] = {
        {"huge width", 18, 0x7FFFFFFF, 4, "too large"},
        {"huge negative height", 22, 0x80000000, 4, "too large"},
        {"width times height past the limit", 18, 0x2000000, 4, "too large"},
        {"no width", 18, 0, 4, "0 x"},
        {"no height", 22, 0, 4, "x 0"},
        {"data offset past the end", 10, 0xFFFFFFF0, 4, "past the end"},
        {"header size past the end", 14, 4000, 4, "truncated"},
        {"header size of no known header", 14, 20, 4, "header of 20 bytes"},
        {"header size overflowing", 14, 0xFFFFFFFF, 4, "header of"},
        {"odd bit count", 28, 7, 2, "7 bits"},
        {"run-length compression of 24 bits", 30, 1, 4, "run-length compression 1 in a bitmap of 24 bits"},
        {"embedded PNG", 30, 5, 4, "compressed"},
        {"unknown compression", 30, 77, 4, "unknown"},
        {"bit fields on 24 bits", 30, 3, 4, "bit fields"},
    };
    const std::vector<uint8_t> good = WriteBmp(Direct(24, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        if (c.width == 4)
            SetU32(bytes, c.at, c.value);
        else
            SetU16(bytes, c.at, c.value);
        tTextureImage image;
        std::string error;
        EXPECT_FALSE(Decode(bytes, image, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(image.pixels.empty());
    }

    // A palette that claims 256 colours in a file that holds two, and an
    // index past a short palette.
    BmpLayout short8 = Palettised(8, false);
    short8.palette.resize(2);
    for (uint8_t& i : short8.indices) i %= 2;
    std::vector<uint8_t> bytes = WriteBmp(short8);
    tTextureImage image;
    std::string error;
    ASSERT_TRUE(Decode(bytes, image, error)) << error;
    SetU32(bytes, 46, 0);  // colours used 0: the full 256 entries, past the end
    EXPECT_FALSE(Decode(bytes, image, error));
    EXPECT_NE(error.find("palette"), std::string::npos) << error;
    bytes = WriteBmp(short8);
    bytes[bytes.size() - 4] = 9;  // the top row's last index, past the two colours
    EXPECT_FALSE(Decode(bytes, image, error));
    EXPECT_NE(error.find("past a palette of 2"), std::string::npos) << error;
}

// Seeded byte mutations of valid files: whatever comes back, nothing is
// read out of bounds and a success has a consistent image.
template <typename Decoder>
void MutateAndDecode(const std::vector<uint8_t>& file, Decoder decode) {
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = file;
        const int changes = 1 + int(random() % 4);
        for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = uint8_t(random());
        if (random() % 4 == 0) bytes.resize(random() % bytes.size());
        tTextureImage image;
        std::string error;
        if (decode(bytes, image, error))
            EXPECT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height));
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(BmpDecoder, MutatedFilesNeverReadOutOfBounds) {
    for (const BmpLayout& b : {Palettised(4, false), Direct(16, true), Direct(32, false)})
        MutateAndDecode(WriteBmp(b), DecodeBmp);
}

// A run-length bitmap: the headers and palette of `b` (4 or 8 bits), then
// `data` as its pixel data with compression 2 or 1.
std::vector<uint8_t> RunLengthBmp(BmpLayout b, const std::vector<uint8_t>& data) {
    b.indices.assign(size_t(b.width) * size_t(b.height), 0);
    std::vector<uint8_t> bytes = WriteBmp(b);
    const size_t offset = size_t(bytes[10]) | size_t(bytes[11]) << 8;
    bytes.resize(offset);
    bytes.insert(bytes.end(), data.begin(), data.end());
    SetU32(bytes, 30, b.bits == 8 ? 1 : 2);
    SetU32(bytes, 34, uint32_t(data.size()));
    return bytes;
}

BmpLayout SmallPalette(int width, int height, int bits, int colours) {
    BmpLayout b;
    b.width = width;
    b.height = height;
    b.bits = bits;
    for (int i = 0; i < colours; ++i) b.palette.push_back(uint32_t(0x203040 + 0x102010 * i));
    return b;
}

const std::vector<uint8_t> kRle8Data = {
    4, 1, 0, 0,                    // bottom row: a run of four 1s, end of row
    0, 3, 2, 0, 1, 0, 1, 2, 0, 0,  // three stored colours (padded), a run of one 2
    0, 2, 1, 0, 3, 2, 0, 1,        // jump one right, a run of three 2s, end of image
};

TEST(BmpDecoder, RunLengthBitmapsOfFourAndEightBits) {
    const BmpLayout b8 = SmallPalette(4, 3, 8, 3);
    auto colour = [](const BmpLayout& b, int i) { return Rgba(0xFF000000 | b.palette[size_t(i)]); };
    tTextureImage image;
    std::string error;
    ASSERT_TRUE(DecodeBmp(RunLengthBmp(b8, kRle8Data), image, error)) << error;
    const std::vector<DWORD> expected8 = {
        colour(b8, 0), colour(b8, 2), colour(b8, 2), colour(b8, 2),  // top row: the jumped pixel keeps colour 0
        colour(b8, 2), colour(b8, 0), colour(b8, 1), colour(b8, 2),
        colour(b8, 1), colour(b8, 1), colour(b8, 1), colour(b8, 1),
    };
    EXPECT_EQ(image.pixels, expected8);

    const BmpLayout b4 = SmallPalette(5, 2, 4, 16);
    const std::vector<uint8_t> rle4 = {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 2, 0x67, 0, 1};
    ASSERT_TRUE(DecodeBmp(RunLengthBmp(b4, rle4), image, error)) << error;
    std::vector<DWORD> expected4;
    for (int i : {3, 4, 5, 6, 7, 1, 2, 1, 2, 1}) expected4.push_back(colour(b4, i));
    EXPECT_EQ(image.pixels, expected4);

    // Runs past a row's end are dropped; colours past the palette, rows
    // stored from the top and data without its end mark are refused.
    ASSERT_TRUE(DecodeBmp(RunLengthBmp(b8, {200, 1, 0, 0, 0, 1}), image, error)) << error;
    EXPECT_EQ(image.pixels[8], colour(b8, 1));
    EXPECT_FALSE(DecodeBmp(RunLengthBmp(b8, {1, 7, 0, 1}), image, error));
    EXPECT_NE(error.find("past a palette of 3"), std::string::npos) << error;
    BmpLayout topDown = b8;
    topDown.topDown = true;
    EXPECT_FALSE(DecodeBmp(RunLengthBmp(topDown, kRle8Data), image, error));
    EXPECT_NE(error.find("from the top"), std::string::npos) << error;
    ExpectEveryPrefixRefused(RunLengthBmp(b8, kRle8Data), DecodeBmp);
    MutateAndDecode(RunLengthBmp(b8, kRle8Data), DecodeBmp);
    MutateAndDecode(RunLengthBmp(b4, rle4), DecodeBmp);
}

// A run-length bitmap sets at most 255 pixels for each two bytes of its
// data; an image it cannot fill is refused before its pixels are made, so
// a few bytes cannot stand for a huge image of colour 0.
TEST(BmpDecoder, RunLengthBitmapsLargerThanTheirDataCanFillAreRefused) {
    // 184 bytes: headers, 16 colours and 32 runs of 255 pixels that declare
    // 8192 x 8192 pixels (256 MB of image).
    std::vector<uint8_t> data;
    for (int i = 0; i < 32; ++i) data.insert(data.end(), {255, 0x12});
    data.insert(data.end(), {0, 1});
    std::vector<uint8_t> bomb = RunLengthBmp(SmallPalette(1, 1, 4, 16), data);
    SetU32(bomb, 18, 8192);
    SetU32(bomb, 22, 8192);
    ASSERT_EQ(bomb.size(), 184u);
    tTextureImage image;
    std::string error;
    EXPECT_FALSE(DecodeBmp(bomb, image, error));
    EXPECT_NE(error.find("run-length bitmap of 67108864 pixels in 66 bytes"), std::string::npos) << error;
    EXPECT_TRUE(image.pixels.empty());

    // Four bytes of data (a run of 255 and the end mark) fill at most 510
    // pixels, with 4 bits and with 8.
    struct Case {
        int bits;
        int width;
        bool decodes;
    };
    for (const Case c : {Case{4, 510, true}, Case{4, 511, false}, Case{8, 510, true}, Case{8, 511, false}}) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.width) + " pixels");
        const std::vector<uint8_t> run = {255, uint8_t(c.bits == 4 ? 0x12 : 1), 0, 1};
        EXPECT_EQ(DecodeBmp(RunLengthBmp(SmallPalette(c.width, 1, c.bits, 3), run), image, error), c.decodes) << error;
        if (!c.decodes) {
            EXPECT_NE(error.find("at most 510"), std::string::npos) << error;
        }
    }
}

// ---- Targa ----

std::vector<DWORD> Opaque(std::vector<DWORD> pixels) {
    for (DWORD& p : pixels) p |= 0xFF;
    return pixels;
}

TEST(TgaDecoder, TrueColourGreyAndMappedImagesPlainAndRunLength) {
    struct Case {
        const char* what;
        TgaLayout layout;
        std::vector<DWORD> expected;
    };
    std::vector<Case> cases;
    for (bool top : {false, true}) {
        TgaLayout t24;
        t24.descriptor = top ? 0x20 : 0;
        t24.data = TgaPixels(top, false);
        t24.id = {'i', 'd'};
        cases.push_back({top ? "24 bits from the top" : "24 bits", t24, Opaque(kTgaPicture)});
        TgaLayout t32 = t24;
        t32.depth = 32;
        t32.descriptor |= 8;
        t32.data = TgaPixels(top, true);
        cases.push_back({top ? "32 bits from the top" : "32 bits", t32, kTgaPicture});
        TgaLayout rle = t32;
        rle.type = 10;
        rle.data = RunLength(t32.data, 4);
        cases.push_back({"32 bits run-length", rle, kTgaPicture});
    }
    // One run covering both rows: packets may cross a row's end.
    TgaLayout run;
    run.type = 10;
    run.data = {0x85, 0x30, 0x20, 0x10};
    cases.push_back({"one run over two rows", run, std::vector<DWORD>(6, 0x102030FF)});

    TgaLayout grey;
    grey.type = 3;
    grey.depth = 8;
    grey.data = {10, 20, 30, 40, 50, 60};  // bottom row first
    const std::vector<DWORD> greyPixels = {0x282828FF, 0x323232FF, 0x3C3C3CFF, 0x0A0A0AFF, 0x141414FF, 0x1E1E1EFF};
    cases.push_back({"grey", grey, greyPixels});
    TgaLayout greyRle = grey;
    greyRle.type = 11;
    greyRle.data = RunLength(grey.data, 1);
    cases.push_back({"grey run-length", greyRle, greyPixels});

    TgaLayout mapped;
    mapped.type = 1;
    mapped.depth = 8;
    mapped.mapFirst = 4;
    mapped.mapLength = 2;
    mapped.mapDepth = 24;
    mapped.map = {0, 0, 255, 255, 0, 0};  // red, blue
    mapped.data = {4, 5, 4, 5, 5, 4};
    const std::vector<DWORD> mappedPixels = {0x0000FFFF, 0x0000FFFF, 0xFF0000FF, 0xFF0000FF, 0x0000FFFF, 0xFF0000FF};
    cases.push_back({"colour-mapped", mapped, mappedPixels});
    TgaLayout mappedRle = mapped;
    mappedRle.type = 9;
    mappedRle.data = RunLength(mapped.data, 1);
    cases.push_back({"colour-mapped run-length", mappedRle, mappedPixels});

    TgaLayout mirrored = cases[0].layout;
    mirrored.descriptor = 0x10;  // right to left
    std::vector<DWORD> flipped = Opaque(kTgaPicture);
    std::swap(flipped[0], flipped[2]);
    std::swap(flipped[3], flipped[5]);
    cases.push_back({"right to left", mirrored, flipped});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tTextureImage image;
        std::string error;
        ASSERT_TRUE(DecodeTga(WriteTga(c.layout), image, error)) << error;
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.pixels, c.expected);
    }
}

TEST(TgaDecoder, TruncatedAndLyingFilesAreRefused) {
    TgaLayout plain;
    plain.depth = 32;
    plain.data = TgaPixels(false, true);
    TgaLayout rle = plain;
    rle.type = 10;
    rle.data = RunLength(plain.data, 4);
    TgaLayout mapped;
    mapped.type = 9;
    mapped.depth = 8;
    mapped.mapLength = 2;
    mapped.mapDepth = 32;
    mapped.map = {1, 2, 3, 4, 5, 6, 7, 8};
    mapped.data = {0x85, 1};
    for (const TgaLayout& t : {plain, rle, mapped}) ExpectEveryPrefixRefused(WriteTga(t), DecodeTga);

    struct Case {
        const char* what;
        TgaLayout layout;
        const char* message;
    };
    TgaLayout badIndex = mapped;
    badIndex.data = {0x85, 2};
    TgaLayout mapPastEnd = mapped;
    mapPastEnd.mapLength = 60000;
    TgaLayout noWidth = plain;
    noWidth.width = 0;
    TgaLayout huge = plain;
    huge.width = huge.height = 4000;  // past the pixel data, not past the size limit
    TgaLayout oddDepth = plain;
    oddDepth.depth = 7;
    TgaLayout noImage = plain;
    noImage.type = 0;
    TgaLayout huffman = plain;
    huffman.type = 32;
    TgaLayout mappedWithoutMap = mapped;
    mappedWithoutMap.mapLength = 0;
    const Case cases[] = {
        {"index past the map", badIndex, "colour map"},
        {"map past the end", mapPastEnd, "past the end"},
        {"no width", noWidth, "0 x"},
        {"more pixels than bytes", huge, "truncated"},
        {"odd depth", oddDepth, "7 bits"},
        {"no image", noImage, "type 0"},
        {"compressed kind", huffman, "type 32"},
        {"mapped without a map", mappedWithoutMap, "without a colour map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tTextureImage image;
        std::string error;
        EXPECT_FALSE(DecodeTga(WriteTga(c.layout), image, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    MutateAndDecode(WriteTga(rle), DecodeTga);
    MutateAndDecode(WriteTga(mapped), DecodeTga);
}

// ---- from disk and from resources ----

class ImageFolder {
public:
    ImageFolder() {
        path_ = std::filesystem::temp_directory_path() / ("fennick_images_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~ImageFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(path_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string Folder() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

TEST(EngineImages, TheTextureSetDecodesBitmapsAndTargaFilesWithoutALoader) {
    ImageFolder dir;
    const BmpLayout bmp = Palettised(8, false);
    dir.Write("Wheel.BMP", WriteBmp(bmp));
    TgaLayout tga;
    tga.depth = 32;
    tga.data = TgaPixels(false, true);
    dir.Write("glow.tga", WriteTga(tga));
    std::vector<uint8_t> broken = WriteBmp(Direct(24, false));
    broken.resize(broken.size() - 1);
    dir.Write("broken.bmp", broken);

    tTextureSet set;
    set.AddPath(dir.Folder().c_str());
    const int wheel = set.AddTexture("C:\\car\\wheel.bmp");
    const int glow = set.AddTexture("glow.tga");
    const int bad = set.AddTexture("broken.bmp");
    ASSERT_EQ(set.GetLoaderCount(), 0);
    const tTextureImage* image = set.GetImage(wheel);
    ASSERT_NE(image, nullptr) << set.GetTexture(wheel)->loadError;
    EXPECT_EQ(image->pixels, Expected(bmp));
    image = set.GetImage(glow);
    ASSERT_NE(image, nullptr) << set.GetTexture(glow)->loadError;
    EXPECT_EQ(image->pixels, kTgaPicture);
    EXPECT_EQ(set.GetImage(bad), nullptr);
    EXPECT_NE(set.GetTexture(bad)->loadError.find("truncated"), std::string::npos) << set.GetTexture(bad)->loadError;
}

// The images of one load share one budget: a model that names many
// textures, or one file under many names, takes no more than the budget,
// and the next load starts a fresh one.
TEST(EngineImages, TheImagesOfOneLoadShareOneBudget) {
    EXPECT_EQ(tTextureSet().ImageBudgetLeft(), MAX_LOAD_TEXTURE_PIXELS);

    // A 64 x 64 run-length bitmap: one run of 64 pixels a row.
    std::vector<uint8_t> rows;
    for (int y = 0; y < 64; ++y) rows.insert(rows.end(), {64, 0x12, 0, 0});
    rows.insert(rows.end(), {0, 1});
    ImageFolder dir;
    dir.Write("a.bmp", RunLengthBmp(SmallPalette(64, 64, 4, 16), rows));
    dir.Write("b.png", {});

    tTextureSet set;
    set.AddPath(dir.Folder().c_str());
    set.AddLoader("png", [](const char*) { return new tTextureRecord{2, 1, 32, nullptr, new DWORD[2]()}; });
    const int first = set.AddTexture("a.bmp");
    const int second = set.AddTexture("one\\a.bmp");  // the same file, found by its name
    const int third = set.AddTexture("two\\a.bmp");
    const int loaded = set.AddTexture("b.png");
    set.StartImageBudget(2 * 64 * 64 + 1);
    ASSERT_NE(set.GetImage(first), nullptr) << set.GetTexture(first)->loadError;
    ASSERT_NE(set.GetImage(second), nullptr) << set.GetTexture(second)->loadError;
    EXPECT_EQ(set.ImageBudgetLeft(), 1u);
    EXPECT_EQ(set.GetImage(third), nullptr);
    EXPECT_NE(set.GetTexture(third)->loadError.find("image of 64 x 64 pixels is more than the 1 pixels left"),
              std::string::npos)
        << set.GetTexture(third)->loadError;
    EXPECT_EQ(set.GetImage(loaded), nullptr);  // a loader's image counts as well
    EXPECT_NE(set.GetTexture(loaded)->loadError.find("image of 2 x 1 pixels is more than the 1 pixels left"),
              std::string::npos)
        << set.GetTexture(loaded)->loadError;

    set.StartImageBudget();
    set.ForgetImage(third);
    set.ForgetImage(loaded);
    EXPECT_NE(set.GetImage(third), nullptr) << set.GetTexture(third)->loadError;
    EXPECT_NE(set.GetImage(loaded), nullptr) << set.GetTexture(loaded)->loadError;
    EXPECT_EQ(set.ImageBudgetLeft(), MAX_LOAD_TEXTURE_PIXELS - 64 * 64 - 2);
}

// A loader that refuses a file may say why in a record without pixels: the
// texture's load error gives its reason, and the record is freed.
TEST(EngineImages, ALoadersRefusalGivesItsReason) {
    ImageFolder dir;
    dir.Write("a.png", {});
    tTextureSet set;
    set.AddPath(dir.Folder().c_str());
    set.AddLoader("png", [](const char*) {
        auto* record = new tTextureRecord{};
        std::snprintf(record->refusal, sizeof(record->refusal), "%s", "the image does not decode");
        return record;
    });
    const int index = set.AddTexture("a.png");
    EXPECT_EQ(set.GetImage(index), nullptr);
    EXPECT_EQ(set.GetTexture(index)->loadError, set.GetTexture(index)->filePath + ": the image does not decode");
    EXPECT_EQ(set.ImageBudgetLeft(), MAX_LOAD_TEXTURE_PIXELS);
}

TEST(EngineImages, ABitmapResourceGivesATextureOfItsOwnSize) {
    const BmpLayout bmp = Direct(24, false);
    const std::vector<uint8_t> bytes = WriteBmp(bmp);
    tTextureBlock block{256, 256, nullptr, 0};  // the size asked for does not matter
    ASSERT_EQ(CreateTextureFromBytes(&block, bytes.data(), bytes.size()), 1);
    EXPECT_EQ(block.width, 5);
    EXPECT_EQ(block.height, 3);
    ASSERT_NE(block.pixels, nullptr);
    for (size_t i = 0; i < bmp.argb.size(); ++i) EXPECT_EQ(block.pixels[i], bmp.argb[i]) << i;  // A R G B words

    // Raw pixels that happen to begin with "BM" stay raw pixels (a square).
    block.width = block.height = 0;
    const std::vector<uint8_t> raw = {'B', 'M', 0, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_EQ(CreateTextureFromBytes(&block, raw.data(), raw.size()), 1);
    EXPECT_EQ(block.width, 2);
    EXPECT_EQ(block.pixels[0], 0xFF004D42u);
    ReleaseTextureBlock(&block, nullptr);
}

}  // namespace
