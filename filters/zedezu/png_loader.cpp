#include "zedezu/png_loader.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zedezu {
namespace {

// What the decoder fills; plain data only, so that libpng's long jump out
// of an error leaves nothing to destroy.  The pixel block and the row table
// are freed by the caller whatever happened.
struct PngDecode {
    FILE* file;
    png_structp png;
    png_infop info;
    uint64_t mostPixels;
    png_uint_32 width;
    png_uint_32 height;
    DWORD* pixels;  // width x height words, rows from the top, first as R, G, B, A bytes
    png_bytep* rows;
    char error[sizeof(tTextureRecord::refusal)];
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* d = static_cast<PngDecode*>(png_get_error_ptr(png));
    std::snprintf(d->error, sizeof(d->error), "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Asks libpng for 8-bit RGBA whatever the file holds.
void RequestRgba(png_structp png, png_infop info) {
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    const png_byte colour = png_get_color_type(png, info);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque alpha where the file has none
    png_set_interlace_handling(png);
}

// The declared size against the limits, before any pixel is made.
bool SizeAllowed(PngDecode* d) {
    const uint64_t pixels = uint64_t(d->width) * d->height;
    const unsigned long long w = d->width, h = d->height;
    if (pixels > MAX_TEXTURE_PIXELS) {
        std::snprintf(d->error, sizeof(d->error), "image of %llu x %llu pixels is too large", w, h);
        return false;
    }
    if (pixels > d->mostPixels) {
        std::snprintf(d->error, sizeof(d->error),
                      "image of %llu x %llu pixels is more than the %llu pixels left to the textures of this load", w,
                      h, static_cast<unsigned long long>(d->mostPixels));
        return false;
    }
    return true;
}

// libpng's setjmp frame: a C-style function with no objects that have
// destructors.  Returns 1 with d->pixels filled.
int DecodePng(PngDecode* d) {
    d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, d, OnPngError, OnPngWarning);
    if (!d->png) return 0;
    d->info = png_create_info_struct(d->png);
    if (!d->info) return 0;
    if (setjmp(png_jmpbuf(d->png))) return 0;
    png_set_user_limits(d->png, 0x10000, 0x10000);
    png_init_io(d->png, d->file);
    png_read_info(d->png, d->info);
    d->width = png_get_image_width(d->png, d->info);
    d->height = png_get_image_height(d->png, d->info);
    if (!SizeAllowed(d)) return 0;
    RequestRgba(d->png, d->info);
    png_read_update_info(d->png, d->info);
    const size_t rowBytes = png_get_rowbytes(d->png, d->info);
    if (rowBytes != size_t(d->width) * 4) {
        std::snprintf(d->error, sizeof(d->error), "unexpected row size");
        return 0;
    }
    d->pixels = new (std::nothrow) DWORD[size_t(d->width) * d->height];
    d->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * d->height));
    if (!d->pixels || !d->rows) {
        std::snprintf(d->error, sizeof(d->error), "not enough memory for the image");
        return 0;
    }
    for (png_uint_32 y = 0; y < d->height; ++y)
        d->rows[y] = reinterpret_cast<png_bytep>(d->pixels + size_t(y) * d->width);
    png_read_image(d->png, d->rows);
    png_read_end(d->png, nullptr);
    return 1;
}

bool HasPngSignature(FILE* file) {
    png_byte signature[8];
    if (std::fread(signature, 1, 8, file) != 8) return false;
    return png_sig_cmp(signature, 0, 8) == 0;
}

tTextureRecord* NewRecord(const char* path) {
    auto* record = new tTextureRecord{};
    record->bits = 32;
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/') name = c + 1;
    std::snprintf(record->ownName, sizeof(record->ownName), "%s", name);
    record->name = record->ownName;
    return record;
}

tTextureRecord* Refusal(const char* path, const char* why, DWORD width = 0, DWORD height = 0) {
    tTextureRecord* record = NewRecord(path);
    record->width = width;
    record->height = height;
    std::snprintf(record->refusal, sizeof(record->refusal), "%s", why);
    return record;
}

// Turns the decoded R, G, B, A bytes of each word into R<<24|G<<16|B<<8|A
// in place.
void ToWords(DWORD* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(pixels + i);
        pixels[i] = DWORD(p[0]) << 24 | DWORD(p[1]) << 16 | DWORD(p[2]) << 8 | DWORD(p[3]);
    }
}

}  // namespace

tTextureRecord* LoadPngTextureWithin(const char* path, uint64_t mostPixels) {
    if (!path) return nullptr;
    FILE* file = std::fopen(path, "rb");
    if (!file) return Refusal(path, "the file does not open");
    if (!HasPngSignature(file)) {
        std::fclose(file);
        return Refusal(path, "not a PNG file");
    }
    std::rewind(file);
    PngDecode d;
    std::memset(&d, 0, sizeof(d));
    d.file = file;
    d.mostPixels = mostPixels;
    const int ok = DecodePng(&d);
    png_destroy_read_struct(d.png ? &d.png : nullptr, d.info ? &d.info : nullptr, nullptr);
    std::fclose(file);
    std::free(d.rows);
    if (!ok) {
        delete[] d.pixels;
        return Refusal(path, d.error[0] ? d.error : "the image does not decode", d.width, d.height);
    }
    tTextureRecord* record = NewRecord(path);
    record->width = d.width;
    record->height = d.height;
    record->pixels = d.pixels;
    ToWords(record->pixels, size_t(d.width) * d.height);
    return record;
}

tTextureRecord* LoadPngTexture(const char* path) {
    tTextureRecord* record = LoadPngTextureWithin(path, MAX_TEXTURE_PIXELS);
    if (record && !record->pixels) {
        delete record;
        return nullptr;
    }
    return record;
}

}  // namespace zedezu
