/*
 * Animates a record's particles by blending between timed keys, and edits those keys while keeping
 * their ticks in step with the lifetime. A tick finds the keys around a particle's age, blends
 * their values with Lerp, moves the particle and respawns it near the end of its life.
 * DefaultSmoke leaves the particle array empty, so a record has nothing to animate until
 * RespawnAll has filled it.
 */
#include "ambience/logic/smoke.h"

#include <algorithm>
#include <cmath>
#include "dravel/math.h"

namespace ambience {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr uint32_t kDefaultColours[4] = {0xFFFFFF, 0xE0D0A0, 0x404040, 0x000000};

// Clearing the top bit keeps a negative number from the source out of the remainders below.
uint32_t Next(const tRandom& random) { return static_cast<uint32_t>(random()) & 0x7FFFFFFFu; }

}  // namespace

tSmokeMachine DefaultSmoke() {
    tSmokeMachine m;
    for (uint32_t k = 0; k < 4; ++k) {
        tSmokeKey& key = m.keys[k];
        const float t = float(k) / 3.0f;
        key.tick = k * 120 / 3;
        key.colour = kDefaultColours[k];
        key.speed = 0.5f - t * 0.5f;
        key.density = k == 0 ? 0.0f : 1.0f - t;
        key.rotation = float(k) / 6.0f + 0.5f;
        key.expansion = t * 2.5f + 0.5f;
        key.disperse = t * 0.5f;
    }
    return m;
}

void RespawnParticle(tParticle& p, const tSmokeMachine& m, const tRandom& random) {
    p.age = 0;
    // A lifetime of 0 would take a remainder by 0.
    p.delay = m.lifetime ? Next(random) % m.lifetime : 0;
    // r is reused for the turn of the direction, the starting speed and the angle, and TickMachine
    // scales the spin by it, so a negative r reverses the spin.
    p.r = 0.5f - float(Next(random) % 255) / 255.0f;
    tPOINT d;
    d.x = 1.0f - 2.0f * float(Next(random) % 65535) / 65535.0f;
    d.y = 1.0f - 2.0f * float(Next(random) % 65535) / 65535.0f;
    d.z = 1.0f - 2.0f * float(Next(random) % 65535) / 65535.0f;
    RotateAround(d, m.axis, p.r * 2.0f * kPi, nullptr);
    p.direction = d;
    p.position = {0, 0, 0};
    p.speed = p.r * 0.2f + m.keys[0].speed;
    p.angle = p.r * kPi;
}

void RespawnAll(tSmokeMachine& m, const tRandom& random) {
    m.particles.assign(std::min(m.count, kMaxClouds), tParticle{});
    for (tParticle& p : m.particles) RespawnParticle(p, m, random);
}

tSegment SmokeSegment(const tSmokeMachine& m, uint32_t age) {
    tSegment s;
    const uint32_t count = std::clamp<uint32_t>(m.keyCount, 1, kMaxKeys);
    // Strictly below: with ticks 0, 40, 80, 120 an age of 40 stays in the first segment with x =
    // 1, and an age of 60 gives j = 1, x = 0.5.
    if (count > 1)
        while (s.j < count - 1 && m.keys[s.j + 1].tick < age) ++s.j;
    // With one key the second slot ends the segment; past the last key of a
    // full table the last key stands alone.
    s.next = std::min(s.j + 1, kMaxKeys - 1);
    const float span = float(m.keys[s.next].tick) - float(m.keys[s.j].tick);
    s.x = span != 0.0f ? (float(age) - float(m.keys[s.j].tick)) / span : 0.0f;
    return s;
}

float Lerp(const tSegment& s, float a, float b) { return (1.0f - s.x) * a + s.x * b; }

void TickMachine(tSmokeMachine& m, const tRandom& random) {
    for (tParticle& p : m.particles) {
        if (p.delay > 0) {
            --p.delay;
            continue;
        }
        const tSegment s = SmokeSegment(m, p.age);
        const tSmokeKey& a = m.keys[s.j];
        const tSmokeKey& b = m.keys[s.next];
        const float disperse = Lerp(s, a.disperse, b.disperse);
        // Moves with the speed left by the previous tick; the newly blended one counts from the
        // next.
        p.position += (p.direction * disperse + m.axis * p.speed) * 0.05f;
        p.angle += p.r * Lerp(s, a.rotation, b.rotation) * 0.2f;
        p.speed = Lerp(s, a.speed, b.speed);
        ++p.age;
        // Widened so that the sum cannot wrap. With a lifetime of 120 the particle respawns once
        // its age reaches 119.
        if (uint64_t(p.age) + 1 >= m.lifetime) RespawnParticle(p, m, random);
    }
}

void SetDurability(tSmokeMachine& m, uint32_t lifetime) {
    // From a lifetime of 0 the ticks cannot be scaled; they stay.
    if (m.lifetime > 0)
        for (tSmokeKey& key : m.keys)
            key.tick = static_cast<uint32_t>(double(lifetime) / double(m.lifetime) * double(key.tick));
    m.lifetime = lifetime;
}

void SetClouds(tSmokeMachine& m, uint32_t count, const tRandom& random) {
    m.count = std::min(count, kMaxClouds);
    RespawnAll(m, random);
}

void SetSmokePhases(tSmokeMachine& m, uint32_t n) {
    n = std::clamp<uint32_t>(n, 1, kMaxKeys);
    const uint32_t k = std::clamp<uint32_t>(m.keyCount, 1, kMaxKeys);
    if (n > k) {
        // Growing 4 phases to 5 at lifetime 120 squeezes ticks 0, 40, 80, 120 to 0, 32, 64, 96,
        // and the copied fifth key lands on 120.
        for (uint32_t i = 0; i < k; ++i)
            m.keys[i].tick = static_cast<uint32_t>(float(k) / float(n) * float(m.keys[i].tick));
        const tSmokeKey last = m.keys[k - 1];
        for (uint32_t i = k; i < n; ++i) {
            m.keys[i] = last;
            const float step = float(i - k + 1) / float(n - k);
            m.keys[i].tick = static_cast<uint32_t>(float(last.tick) + step * (float(m.lifetime) - float(last.tick)));
        }
    } else {
        // Going from 4 phases to 3 gives 0, 40, 120: the last kept key moves to the end of the
        // lifetime.
        m.keys[n - 1].tick = m.lifetime;
    }
    m.keyCount = n;
}

float ExpansionFactor(uint32_t hundredths) {
    if (hundredths < 5) hundredths = 5;
    if (hundredths > 10000) hundredths = 1000;
    return float(hundredths) * 0.01f;
}

}  // namespace ambience
