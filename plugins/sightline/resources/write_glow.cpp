// Writes the glow texture resource of sightline.qlp to the path given.
#include <cstdio>

#include "sightline/logic/glow_pixels.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::vector<uint8_t> bytes = sightline::GlowPixels();
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) return 1;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
