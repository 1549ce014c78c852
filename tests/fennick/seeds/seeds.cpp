// The fuzz seeds of the engine's image decoders: the image tests' bitmaps
// and Targa files, as their layouts write them.
#include "image_fixture.h"
#include "seed_writer.h"

namespace {

using namespace imagefixture;

std::vector<uint8_t> BitFieldBmp() {
    BmpLayout b = Direct(16, false);
    b.bitFields = true;  // 5-6-5
    // The masks stand in the order red, green, blue: the top 5 bits, the middle 6 and the low 5.
    // Together they cover the 16 bits of a pixel without overlap.
    b.masks[0] = 0xF800;
    b.masks[1] = 0x07E0;
    b.masks[2] = 0x001F;
    return qltest::WriteBmp(b);
}

std::vector<uint8_t> Tga(bool alpha, bool runLength) {
    TgaLayout t;
    t.id = {'i', 'd'};
    t.data = TgaPixels(false, alpha);
    // Pixels with alpha take 4 bytes, so the depth must say 32. The low bits of a Targa descriptor
    // count the alpha bits, here 8.
    if (alpha) {
        t.depth = 32;
        t.descriptor = 8;
    }
    if (runLength) {
        // Type 10 is run-length encoded true colour. Runs repeat whole pixels, so the pixel size
        // passed must match the depth: 4 bytes with alpha, 3 without.
        t.type = 10;
        t.data = RunLength(t.data, alpha ? 4 : 3);
    }
    return WriteTga(t);
}

}  // namespace

int main(int argc, char** argv) {
    using qltest::WriteBmp;
    return qlfuzz::WriteSeeds(argc, argv,
                              {
                                  {"imagefile", "bmp_4_bits", WriteBmp(Palettised(4, false))},
                                  {"imagefile", "bmp_8_bits_top_down", WriteBmp(Palettised(8, true))},
                                  {"imagefile", "bmp_16_bit_fields", BitFieldBmp()},
                                  {"imagefile", "bmp_24_bits", WriteBmp(Direct(24, false))},
                                  {"imagefile", "bmp_32_bits_top_down", WriteBmp(Direct(32, true))},
                                  {"imagefile", "tga_24_bits", Tga(false, false)},
                                  {"imagefile", "tga_32_bits", Tga(true, false)},
                                  {"imagefile", "tga_32_bits_run_length", Tga(true, true)},
                              });
}
