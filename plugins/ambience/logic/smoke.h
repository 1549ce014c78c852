// Smoke machines: the settings record of a smoke cloud emitter, its keys,
// its particles, and the per-tick particle animation.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "sdk/types.h"

namespace ambience {

// Keys a record holds; the key count says how many are in use.
inline constexpr uint32_t kMaxKeys = 20;
// Particles a record may hold; a stored record asking for more is refused.
inline constexpr uint32_t kMaxClouds = 4096;
inline constexpr size_t kMaxNameLength = 63;

// A source of non-negative pseudo-random numbers (std::rand by default; the
// tests hand in a fixed sequence).
using tRandom = std::function<int()>;

struct tSmokeKey {
    uint32_t tick = 0;    // age at which the key applies
    uint32_t colour = 0;  // 0x00RRGGBB
    uint32_t reserved = 0;
    float speed = 0;    // along the emission axis
    float density = 0;  // opacity, 0 to 1
    float rotation = 0;
    float expansion = 0;  // size
    float disperse = 0;   // spread along the particle's own direction
};

struct tParticle {
    uint32_t delay = 0;  // ticks before it (re)appears; not moved or drawn meanwhile
    uint32_t age = 0;
    float r = 0;        // 0.5 - 254/255 to 0.5
    tPOINT position{};  // object-local
    tPOINT direction{};
    float speed = 0;
    float angle = 0;  // radians
};

struct tSmokeMachine {
    uint32_t id = 0;
    uint32_t count = 10;      // particles ("Clouds")
    tPOINT axis{0, 1, 0};     // emission axis, object-local
    float size = 1.0f;        // size factor
    uint32_t lifetime = 120;  // ticks ("Durability")
    uint32_t keyCount = 4;    // "Phases", 1 to kMaxKeys
    std::string name = "Standard Smoke";
    std::array<tSmokeKey, kMaxKeys> keys{};
    std::vector<tParticle> particles;
};

// A record with the default keys and no particles yet.
tSmokeMachine DefaultSmoke();

// Respawns one particle / sizes the array to the particle count and
// respawns every particle.
void RespawnParticle(tParticle& p, const tSmokeMachine& m, const tRandom& random);
void RespawnAll(tSmokeMachine& m, const tRandom& random);

// The keys around an age: keys[j] and keys[next] with x the position between
// them (next stays inside the key table; equal ticks give x = 0).
struct tSegment {
    uint32_t j = 0;
    uint32_t next = 0;
    float x = 0;
};
tSegment SmokeSegment(const tSmokeMachine& m, uint32_t age);
// (1 - x) * a + x * b over the segment's two keys.
float Lerp(const tSegment& s, float a, float b);

// One tick of every particle of the record.
void TickMachine(tSmokeMachine& m, const tRandom& random);

// The dialog's number edits (values not above 0 are ignored by the caller).
void SetDurability(tSmokeMachine& m, uint32_t lifetime);
void SetClouds(tSmokeMachine& m, uint32_t count, const tRandom& random);
void SetSmokePhases(tSmokeMachine& m, uint32_t count);
// "<Expansion>" in hundredths: below 5 counts as 5, above 10000 as 1000.
float ExpansionFactor(uint32_t hundredths);

}  // namespace ambience
