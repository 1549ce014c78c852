/*
 * Builds and edits the keys of highlights and finds the pair of keys around an angle value.
 * HighlightSegment walks the keys in array order, so their positions must not fall from one key to
 * the next.
 */
#include "ambience/logic/highlight.h"

#include <algorithm>
#include <cmath>

namespace ambience {

tHighlight DefaultHighlight() {
    tHighlight h;
    for (uint32_t k = 0; k < 5; ++k) {
        const float t = float(k) / 4.0f;
        // Rises slowly at first: t of 0, 0.5 and 1 gives 0, about 0.29 and 1.
        const float curve = std::sin((t - 1.0f) * 3.14159265358979323846f / 2.0f) + 1.0f;
        tHighlightKey& key = h.keys[k];
        key.colour = 0xFFFFFFFF;
        key.opacity = curve;
        key.rotation = t * 0.5f;
        key.expansion = curve * 2.0f;
        key.position = t;
    }
    return h;
}

tSegment HighlightSegment(const tHighlight& h, float a) {
    tSegment s;
    const uint32_t count = std::clamp<uint32_t>(h.keyCount, 1, kMaxKeys);
    while (s.j < count - 1 && a > h.keys[s.j + 1].position) ++s.j;
    s.next = std::min(s.j + 1, kMaxKeys - 1);
    const float span = h.keys[s.next].position - h.keys[s.j].position;
    // With the default keys, 0.6 lies between 0.5 and 0.75, so x is 0.4. Two keys at one position
    // would otherwise divide by zero.
    s.x = span != 0.0f ? (a - h.keys[s.j].position) / span : 0.0f;
    return s;
}

void SetSample(tHighlight& h, uint32_t index) { h.sample = std::min(index, kLastSample); }

void SetHighlightPhases(tHighlight& h, uint32_t n) {
    if (n < 1) return;
    n = std::min(n, kMaxKeys);
    const uint32_t k = std::clamp<uint32_t>(h.keyCount, 1, kMaxKeys);
    if (n > k) {
        // Going from two keys at 0 and 1 to four squeezes them to 0 and 0.5; the copies of the
        // last key follow at 0.75 and 1.
        for (uint32_t i = 0; i < k; ++i) h.keys[i].position = h.keys[i].position * float(k) / float(n);
        const tHighlightKey last = h.keys[k - 1];
        for (uint32_t i = k; i < n; ++i) {
            h.keys[i] = last;
            h.keys[i].position = last.position + float(i - k + 1) / float(n - k) * (1.0f - last.position);
        }
    } else {
        h.keys[n - 1].position = 1.0f;
    }
    h.keyCount = n;
}

}  // namespace ambience
