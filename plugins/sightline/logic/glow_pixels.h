// The pixels of the glow texture (resource 106): 256 x 256 little-endian
// 0xAARRGGBB words, a soft white spot in each of the four samples (the two
// halves of the upper half, the two left quarters of the lower half).
// Written into the plug-in's resources at build time; also the texture of
// a module that has no such resource.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace sightline {

inline std::vector<uint8_t> GlowPixels() {
    constexpr int n = 256;
    std::vector<uint8_t> bytes(size_t(n) * n * 4, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float cx, cy, radius;
            if (y < n / 2) {
                radius = n / 4.0f;
                cx = x < n / 2 ? n / 4.0f : 3 * n / 4.0f;
                cy = n / 4.0f;
            } else {
                if (x >= n / 2) continue;
                radius = n / 8.0f;
                cx = x < n / 4 ? n / 8.0f : 3 * n / 8.0f;
                cy = 5 * n / 8.0f;
            }
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy) / radius;
            const float k = d >= 1 ? 0.0f : (1 - d) * (1 - d);
            const auto v = static_cast<uint8_t>(k * 255.0f + 0.5f);
            uint8_t* p = &bytes[(size_t(y) * n + size_t(x)) * 4];
            p[0] = p[1] = p[2] = p[3] = v;  // B, G, R, A
        }
    return bytes;
}

}  // namespace sightline
