// Records of the smoke and highlight chunk tests, built in code.
#pragma once
#include <cstdint>
#include <vector>
#include "ambience/logic/effect_chunks.h"

namespace ambience {

// Effects whose random numbers are all 0.
inline tEffects Fresh() {
    tEffects e;
    e.random = [] { return 0; };
    return e;
}

// A chunk's payload, past its id and size.
inline std::vector<uint8_t> PayloadOf(const std::vector<uint8_t>& chunk) {
    return chunk.size() < 8 ? std::vector<uint8_t>{} : std::vector<uint8_t>(chunk.begin() + 8, chunk.end());
}

// Two smoke machines and two highlights, one of each named.
inline tEffects MixedRecords() {
    tEffects source = Fresh();
    CreateSmoke(source).name = "first";
    CreateSmoke(source);
    CreateHighlight(source);
    CreateHighlight(source).name = "second";
    return source;
}

}  // namespace ambience
