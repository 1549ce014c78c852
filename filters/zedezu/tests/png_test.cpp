// The PNG texture loader: images written here by libpng in several kinds
// come back as the source pixels in the 32-bit record.
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <functional>

#include "fennick/textureset.h"
#include "support/heap_meter.h"
#include "zedezu/png_loader.h"
#include "zedezu_fixture.h"

using namespace zedtest;

namespace {

constexpr int kW = 5, kH = 3;

// Writes a PNG of colour type `type`, depth `depth`; `row(y, bytes)` fills
// each row; `setup` adds chunks (palette, transparency).
void WritePng(const std::string& path, int type, int depth, bool interlaced,
              const std::function<void(int, std::vector<uint8_t>&)>& row,
              const std::function<void(png_structp, png_infop)>& setup = nullptr) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, kW, kH, depth, type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (setup) setup(png, info);
    png_write_info(png, info);
    std::vector<std::vector<uint8_t>> rows(kH);
    std::vector<png_bytep> pointers;
    for (int y = 0; y < kH; ++y) {
        row(y, rows[size_t(y)]);
        pointers.push_back(rows[size_t(y)].data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

DWORD Rgba(int r, int g, int b, int a) { return DWORD(r) << 24 | DWORD(g) << 16 | DWORD(b) << 8 | DWORD(a); }

struct Loaded {
    std::vector<DWORD> pixels;
    std::string name;
    DWORD width = 0, height = 0, bits = 0;
    bool ok = false;
};

Loaded Load(std::string path) {
    Loaded out;
    tTextureRecord* r = zedezu::LoadPngTexture(path.c_str());
    if (!r) return out;
    out.ok = true;
    out.width = r->width;
    out.height = r->height;
    out.bits = r->bits;
    path.assign(path.size(), '#');  // the record keeps its own name
    out.name = r->name;
    out.pixels.assign(r->pixels, r->pixels + size_t(r->width) * r->height);
    delete[] r->pixels;
    delete r;
    return out;
}

}  // namespace

TEST(PngLoader, ImageKindsBecomeTheSourcePixels) {
    qltest::TempFiles files;
    std::vector<DWORD> rgba, palette, grey, interlaced;
    const std::string a = files.path("rgba.png"), p = files.path("palette.png"), g = files.path("grey.png"),
                      i = files.path("adam7.png");
    WritePng(a, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, [&](int y, std::vector<uint8_t>& row) {
        for (int x = 0; x < kW; ++x) {
            const int c[4] = {x * 50, y * 80, 255 - x * 10, 40 + x * y * 10};
            row.insert(row.end(), c, c + 4);
            rgba.push_back(Rgba(c[0], c[1], c[2], c[3]));
        }
    });
    png_color colours[3] = {{255, 0, 0}, {0, 255, 0}, {10, 20, 30}};
    png_byte alpha[2] = {0, 128};
    WritePng(
        p, PNG_COLOR_TYPE_PALETTE, 8, false,
        [&](int y, std::vector<uint8_t>& row) {
            for (int x = 0; x < kW; ++x) {
                const int k = (x + y) % 3;
                row.push_back(uint8_t(k));
                palette.push_back(Rgba(colours[k].red, colours[k].green, colours[k].blue, k < 2 ? alpha[k] : 255));
            }
        },
        [&](png_structp png, png_infop info) {
            png_set_PLTE(png, info, colours, 3);
            png_set_tRNS(png, info, alpha, 2, nullptr);
        });
    WritePng(g, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, [&](int y, std::vector<uint8_t>& row) {
        for (int x = 0; x < kW; ++x) {
            const int v = x * 60, al = 255 - y * 100;
            row.push_back(uint8_t(v));
            row.push_back(uint8_t(al));
            grey.push_back(Rgba(v, v, v, al));
        }
    });
    WritePng(i, PNG_COLOR_TYPE_RGB, 16, true, [&](int y, std::vector<uint8_t>& row) {
        for (int x = 0; x < kW; ++x) {
            const int c[3] = {x * 40, y * 90, 200};
            for (int v : c) {
                row.push_back(uint8_t(v));  // the 16-bit sample v * 257
                row.push_back(uint8_t(v));
            }
            interlaced.push_back(Rgba(c[0], c[1], c[2], 255));
        }
    });
    const struct {
        const std::string& path;
        const std::vector<DWORD>& expected;
    } cases[] = {{a, rgba}, {p, palette}, {g, grey}, {i, interlaced}};
    for (const auto& c : cases) {
        const Loaded image = Load(c.path);
        ASSERT_TRUE(image.ok) << c.path;
        EXPECT_EQ(image.width, DWORD(kW));
        EXPECT_EQ(image.height, DWORD(kH));
        EXPECT_EQ(image.bits, 32u);
        EXPECT_EQ(image.pixels, c.expected) << c.path;
        EXPECT_EQ(image.name, c.path.substr(c.path.rfind('/') + 1));
    }
}

TEST(PngLoader, DamagedAndForeignFilesAreRefused) {
    qltest::TempFiles files;
    const std::string good = files.path("good.png");
    WritePng(good, PNG_COLOR_TYPE_RGB, 8, false,
             [](int y, std::vector<uint8_t>& row) { row.assign(kW * 3, uint8_t(y * 20)); });
    const Bytes bytes = files.read("good.png");
    size_t refused = 0;
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::string path = files.write("cut.png", Bytes(bytes.begin(), bytes.begin() + long(n)));
        refused += Load(path).ok ? 0 : 1;
    }
    EXPECT_EQ(refused, bytes.size());
    EXPECT_FALSE(Load(files.write("other.png", ToBytes("GIF89a not a png file"))).ok);
    EXPECT_FALSE(Load(files.path("missing.png")).ok);
    EXPECT_TRUE(Load(good).ok);
}

namespace {

// A PNG that declares w x h RGB pixels: a 1 x 1 image as libpng writes it,
// its header's size made w x h (and its check sum made again).  A reader
// learns the size from it; decoding it fails past the first row.
std::string WriteBigPngStart(const qltest::TempFiles& files, const std::string& name, png_uint_32 w, png_uint_32 h) {
    const std::string path = files.path(name);
    WritePng(path, PNG_COLOR_TYPE_RGB, 8, false, [](int, std::vector<uint8_t>& row) { row.assign(kW * 3, 0x40); });
    Bytes bytes = files.read(name);
    // Signature (8), IHDR length and id (8), then width and height big-endian.
    const uint8_t size[8] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                             uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h)};
    std::copy(size, size + 8, bytes.begin() + 16);
    const uLong crc = crc32(0, bytes.data() + 12, 17);  // id and the 13 header bytes
    for (int k = 0; k < 4; ++k) bytes[size_t(29 + k)] = uint8_t(crc >> (24 - 8 * k));
    return files.write(name, bytes);
}

}  // namespace

// The size the file declares is weighed before anything is decoded: an
// image past the pixels left, or past the largest image, is refused with
// its reason and without its pixels ever being made.
TEST(PngLoader, TheDeclaredSizeIsRefusedBeforeDecoding) {
    qltest::TempFiles files;
    const std::string full = WriteBigPngStart(files, "full.png", 65536, 1024);  // MAX_TEXTURE_PIXELS
    const std::string over = WriteBigPngStart(files, "over.png", 65536, 1025);
    EXPECT_LT(files.read("full.png").size(), 8192u);
    const struct {
        const std::string& path;
        uint64_t left;
        const char* why;
    } cases[] = {
        {full, 0, "image of 65536 x 1024 pixels is more than the 0 pixels left to the textures of this load"},
        {full, MAX_TEXTURE_PIXELS - 1,
         "image of 65536 x 1024 pixels is more than the 67108863 pixels left to the textures of this load"},
        {over, MAX_TEXTURE_PIXELS, "image of 65536 x 1025 pixels is too large"},
    };
    for (const auto& c : cases) {
        qltest::HeapMeter meter;
        tTextureRecord* r = zedezu::LoadPngTextureWithin(c.path.c_str(), c.left);
        const size_t used = meter.peak();
        ASSERT_NE(r, nullptr) << c.why;
        EXPECT_EQ(r->pixels, nullptr) << c.why;
        EXPECT_STREQ(r->refusal, c.why);
        EXPECT_EQ(r->width, 65536u);
        if (qltest::HeapMeterWorks()) {
            EXPECT_LT(used, size_t(4) << 20) << c.why;  // no room for 2^26 pixels
        }
        delete[] r->pixels;
        delete r;
    }
    // Within the budget the decoding starts, and the cut file is refused
    // for what libpng finds.
    tTextureRecord* cut = zedezu::LoadPngTextureWithin(full.c_str(), MAX_TEXTURE_PIXELS);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->pixels, nullptr);
    EXPECT_NE(std::string(cut->refusal), "");
    delete cut;
    // The texture set words the refusal.
    tTextureSet set;
    set.AddPath(files.path("").c_str());
    set.AddLoader("png", [](const char* path) { return zedezu::LoadPngTextureWithin(path, MAX_TEXTURE_PIXELS); });
    const int index = set.AddTexture("over.png");
    EXPECT_EQ(set.GetImage(index), nullptr);
    EXPECT_EQ(set.GetTexture(index)->loadError, over + ": image of 65536 x 1025 pixels is too large");
    // LoadTexture's own form answers NULL.
    EXPECT_EQ(zedezu::LoadPngTexture(over.c_str()), nullptr);
}

// The pixels are decoded into the record's own block: the load holds the
// image once, not once decoded and once again as words.
TEST(PngLoader, ThePixelsAreHeldOnce) {
    if (!qltest::HeapMeterWorks()) GTEST_SKIP() << "this build cannot count the heap";
    qltest::TempFiles files;
    const std::string path = files.path("big.png");
    constexpr png_uint_32 kSide = 1024;
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<uint8_t> row(size_t(kSide) * 4);
        for (png_uint_32 y = 0; y < kSide; ++y) {
            for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i * 7 + y);
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
    }
    qltest::HeapMeter meter;
    tTextureRecord* r = zedezu::LoadPngTexture(path.c_str());
    const size_t used = meter.peak();
    ASSERT_NE(r, nullptr);
    const size_t image = size_t(kSide) * kSide * 4;
    EXPECT_LT(used, image + image / 4);
    // The last pixel: R, G, B, A of row kSide - 1, column kSide - 1.
    const size_t i = size_t(kSide - 1) * 4;
    const DWORD last = Rgba(uint8_t(i * 7 + kSide - 1), uint8_t((i + 1) * 7 + kSide - 1),
                            uint8_t((i + 2) * 7 + kSide - 1), uint8_t((i + 3) * 7 + kSide - 1));
    EXPECT_EQ(r->pixels[size_t(kSide) * kSide - 1], last);
    delete[] r->pixels;
    delete r;
}
