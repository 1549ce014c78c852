// Highlight records: a glare sprite's keys along the eye-corner axis.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "ambience/logic/smoke.h"

namespace ambience {

// Samples of the highlight texture: a 3 x 3 grid.
inline constexpr uint32_t kLastSample = 8;

struct tHighlightKey {
    uint32_t colour = 0xFFFFFFFF;  // 0xAARRGGBB; the alpha byte is not used
    float opacity = 0;             // 0 to 1
    float rotation = 0;            // times pi: radians
    float expansion = 0;
    float position = 0;  // on the angle axis, 0 to 1
};

struct tHighlight {
    uint32_t id = 0;
    uint32_t keyCount = 5;  // "Phases", 1 to kMaxKeys
    std::string name = "Highlight";
    uint32_t sample = 0;  // texture sample: column index % 3, row index / 3
    float size = 1.0f;    // size factor
    std::array<tHighlightKey, kMaxKeys> keys{};
};

tHighlight DefaultHighlight();

// The keys around the eye-corner value a (0 to 1).
tSegment HighlightSegment(const tHighlight& h, float a);

// The dialog's edits.
void SetSample(tHighlight& h, uint32_t index);
void SetHighlightPhases(tHighlight& h, uint32_t count);

}  // namespace ambience
