// Writes ambience's two sprite textures at build time as raw 32-bit pixel
// resources (little-endian words 0xAARRGGBB, rows from the top):
//   smoke.raw      64 x 64, a white puff whose alpha falls off from the centre
//   highlight.raw  256 x 256, a 3 x 3 grid of glare samples
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool Write(const std::string& path, const std::vector<uint32_t>& pixels) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (uint32_t w : pixels) {
        const char bytes[4] = {char(w & 0xFF), char((w >> 8) & 0xFF), char((w >> 16) & 0xFF), char(w >> 24)};
        out.write(bytes, 4);
    }
    return bool(out);
}

uint32_t Grey(double level, double alpha) {
    const auto byte = [](double v) { return uint32_t(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255)); };
    const uint32_t g = byte(level);
    return byte(alpha) << 24 | g << 16 | g << 8 | g;
}

std::vector<uint32_t> Smoke() {
    std::vector<uint32_t> px;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double d = std::hypot(x - 31.5, y - 31.5) / 32.0;
            px.push_back(Grey(1.0, d >= 1.0 ? 0.0 : (1.0 - d) * (1.0 - d)));
        }
    return px;
}

// Sample i: a glow with 2 + i rays.
std::vector<uint32_t> Highlight() {
    std::vector<uint32_t> px(256 * 256, 0);
    const double cell = 256.0 / 3.0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int c = std::min(int(x / cell), 2), r = std::min(int(y / cell), 2);
            const double dx = (x - (c + 0.5) * cell) / (cell / 2), dy = (y - (r + 0.5) * cell) / (cell / 2);
            const double d = std::hypot(dx, dy);
            if (d >= 1.0) continue;
            const int rays = 2 + r * 3 + c;
            const double ray = std::pow(std::fabs(std::cos(std::atan2(dy, dx) * rays / 2.0)), 8.0);
            const double glow = (1.0 - d) * (1.0 - d);
            const double level = std::fmin(1.0, glow + ray * (1.0 - d) * 0.6);
            px[size_t(y) * 256 + size_t(x)] = Grey(level, level);
        }
    return px;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    return Write(argv[1], Smoke()) && Write(argv[2], Highlight()) ? 0 : 1;
}
