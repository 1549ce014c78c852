// Smoke machines and highlights: defaults, the dialog's edits, the particle
// animation with a fixed random source, and the ids of new records.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ambience/logic/effects.h"

namespace ambience {
namespace {

// rand() that always answers the same: delay 0, r = 0.5 - v / 255.
tRandom Constant(int v) {
    // The lambda keeps its own copy of v, so the source stays usable after Constant returns.
    return [v] { return v; };
}

TEST(SmokeRecord, DefaultKeysAndParticleLife) {
    tSmokeMachine m = DefaultSmoke();
    EXPECT_EQ(m.keys[1].tick, 40u);
    EXPECT_EQ(m.keys[3].tick, 120u);
    EXPECT_FLOAT_EQ(m.keys[0].density, 0.0f);
    EXPECT_FLOAT_EQ(m.keys[0].expansion, 0.5f);
    EXPECT_FLOAT_EQ(m.keys[3].expansion, 3.0f);
    EXPECT_EQ(m.keys[1].colour, 0xE0D0A0u);
    RespawnAll(m, Constant(0));
    ASSERT_EQ(m.particles.size(), 10u);
    const tParticle& p = m.particles[0];
    EXPECT_EQ(p.delay, 0u);
    EXPECT_FLOAT_EQ(p.r, 0.5f);
    // (1, 1, 1) turned half a turn about Y.
    EXPECT_NEAR(p.direction.x, -1.0f, 1e-5);
    EXPECT_NEAR(p.direction.y, 1.0f, 1e-5);
    EXPECT_NEAR(p.direction.z, -1.0f, 1e-5);
    EXPECT_FLOAT_EQ(p.speed, 0.6f);
    int ticks = 0;
    // Age must equal the number of ticks made so far, so a skipped or doubled step ends the loop
    // early. The 119th call brings the age back to 0 instead of 119, and the break leaves ticks at
    // 119. The limit of 200 bounds the loop whatever the ages do.
    while (m.particles[0].age == uint32_t(ticks) && ticks < 200) {
        TickMachine(m, Constant(0));
        ++ticks;
        if (m.particles[0].age == 0) break;
    }
    EXPECT_EQ(ticks, 119) << "a particle lives 119 ticks, then respawns";
}

TEST(SmokeRecord, TicksFollowTheKeys) {
    tSmokeMachine m = DefaultSmoke();
    m.count = 1;
    RespawnAll(m, Constant(0));
    TickMachine(m, Constant(0));
    const tParticle& p = m.particles[0];
    // Age 0: x = 0, disperse 0, so only the axis at the spawn speed moves it.
    EXPECT_NEAR(p.position.x, 0.0f, 1e-6);
    // The first step still uses the spawn speed: 0.6 * 0.05 = 0.03, the height the second step
    // starts from. The speed becomes the key's 0.5 only after the move.
    EXPECT_NEAR(p.position.y, 0.6f * 0.05f, 1e-6);
    EXPECT_NEAR(p.angle, 0.5f * 3.14159265f + 0.5f * 0.5f * 0.2f, 1e-5);
    EXPECT_FLOAT_EQ(p.speed, 0.5f);
    TickMachine(m, Constant(0));
    // Age 1: x = 1/40 between keys 0 and 1.
    const float x = 1.0f / 40.0f;
    // x = 0.025 gives a disperse of about 0.00417. The direction's x is -1 and its y is 1, so x
    // moves by about -0.00021, while y gains (0.00417 + 0.5) * 0.05, about 0.0252, and ends near
    // 0.0552.
    const float disperse = x * (0.5f / 3.0f);
    EXPECT_NEAR(p.position.x, -disperse * 0.05f, 1e-6);
    EXPECT_NEAR(p.position.y, 0.03f + (disperse + 0.5f) * 0.05f, 1e-6);
    EXPECT_NEAR(p.speed, 0.5f - x * (0.5f / 3.0f), 1e-6);
    EXPECT_EQ(p.age, 2u);
}

TEST(SmokeRecord, DelayedParticlesWaitWithoutMoving) {
    tSmokeMachine m = DefaultSmoke();
    m.count = 1;
    RespawnAll(m, Constant(7));  // delay 7 % 120
    EXPECT_EQ(m.particles[0].delay, 7u);
    // Seven ticks use up the delay one by one. Age and height are still 0 afterwards, so the tick
    // that ends the wait is not yet a step of the particle's life.
    for (int i = 0; i < 7; ++i) TickMachine(m, Constant(7));
    EXPECT_EQ(m.particles[0].delay, 0u);
    EXPECT_EQ(m.particles[0].age, 0u);
    EXPECT_FLOAT_EQ(m.particles[0].position.y, 0.0f);
}

TEST(SmokeRecord, LifetimeZeroNeverDividesByZero) {
    tSmokeMachine m = DefaultSmoke();
    m.lifetime = 0;
    for (uint32_t k = 0; k < 4; ++k) m.keys[k].tick = 0;
    // With a lifetime of 120 this source would give a delay of 12345 % 120 = 105. The expected 0
    // therefore comes from the zero lifetime, which cannot serve as a modulus.
    RespawnAll(m, Constant(12345));
    EXPECT_EQ(m.particles[0].delay, 0u);
    for (int i = 0; i < 3; ++i) TickMachine(m, Constant(12345));
    // Growing from 0 to 60 leaves no usable ratio between the new and the old lifetime, so the
    // edit has to cope without one.
    SetDurability(m, 60);
    EXPECT_EQ(m.lifetime, 60u);
    // A float division by zero does not stop the program; it would show up here as an infinite or
    // NaN position.
    for (const tParticle& p : m.particles) EXPECT_TRUE(std::isfinite(p.position.y));
}

TEST(SmokeRecord, SegmentsStayInsideTheKeyTable) {
    tSmokeMachine m = DefaultSmoke();
    m.keyCount = kMaxKeys;
    for (uint32_t k = 0; k < kMaxKeys; ++k) m.keys[k].tick = k;
    // Tick 500 is meant to lie past the last key while the table is full. Both indexes must still
    // name real slots, because callers read keys[j] and keys[next] without a check of their own.
    const tSegment s = SmokeSegment(m, 500);
    EXPECT_EQ(s.j, kMaxKeys - 1);
    EXPECT_LT(s.next, kMaxKeys);
    m.keyCount = 1;
    // The second slot is read even though keyCount does not include it, so its contents matter for
    // a record with one key.
    EXPECT_EQ(SmokeSegment(m, 5).next, 1u) << "one key animates towards the second slot";
    tHighlight h = DefaultHighlight();
    h.keyCount = kMaxKeys;
    // Every key sits at 0, so position 1 is past all of them and the search runs to the end of the
    // full table.
    for (uint32_t k = 0; k < kMaxKeys; ++k) h.keys[k].position = 0;
    EXPECT_LT(HighlightSegment(h, 1.0f).next, kMaxKeys);
}

TEST(SmokeRecord, DialogEdits) {
    tSmokeMachine m = DefaultSmoke();
    SetDurability(m, 240);
    // Going from 120 to 240 ticks doubles each key: 40 becomes 80 and 120 becomes 240.
    EXPECT_EQ((std::vector<uint32_t>{m.keys[0].tick, m.keys[1].tick, m.keys[2].tick, m.keys[3].tick}),
              (std::vector<uint32_t>{0, 80, 160, 240}));
    tSmokeMachine p = DefaultSmoke();
    SetSmokePhases(p, 6);
    std::vector<uint32_t> ticks;
    for (uint32_t k = 0; k < 6; ++k) ticks.push_back(p.keys[k].tick);
    // The four old keys shrink by 4/6, rounded down: 40 gives 26, 80 gives 53 and 120 gives 80.
    // The two added keys divide the rest evenly at 100 and 120.
    EXPECT_EQ(ticks, (std::vector<uint32_t>{0, 26, 53, 80, 100, 120}));
    // Both inputs fall outside the accepted range and come back as its limits, 10 and 0.05.
    EXPECT_FLOAT_EQ(ExpansionFactor(20000), 10.0f);
    EXPECT_FLOAT_EQ(ExpansionFactor(3), 0.05f);
    SetClouds(m, 3, Constant(0));
    EXPECT_EQ(m.particles.size(), 3u);
}

TEST(HighlightRecord, DefaultsAndEdits) {
    tHighlight h = DefaultHighlight();
    EXPECT_NEAR(h.keys[1].opacity, 0.076f, 1e-3);
    EXPECT_NEAR(h.keys[3].opacity, 0.617f, 1e-3);
    EXPECT_FLOAT_EQ(h.keys[4].expansion, 2.0f);
    // The two ends of the range: at 1 the interpolation must reach the last key's full opacity
    // rather than stop just short of it.
    const tSegment none = HighlightSegment(h, 0.0f), full = HighlightSegment(h, 1.0f);
    EXPECT_FLOAT_EQ(Lerp(none, h.keys[none.j].opacity, h.keys[none.next].opacity), 0.0f);
    EXPECT_FLOAT_EQ(Lerp(full, h.keys[full.j].opacity, h.keys[full.next].opacity), 1.0f);
    tHighlight six = DefaultHighlight();
    SetHighlightPhases(six, 6);
    const float expected[6] = {0, 0.208f, 0.417f, 0.625f, 0.833f, 1.0f};
    // The five old positions shrink by 5/6, so 0.25 becomes 0.208 and the old end 1 becomes 0.833;
    // the added key takes 1.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(six.keys[k].position, expected[k], 1e-3) << k;
    tHighlight three = DefaultHighlight();
    SetHighlightPhases(three, 3);
    // Cutting to three keys keeps key 1 at 0.25 but moves the new last key to 1, so the keys still
    // span the whole range.
    EXPECT_FLOAT_EQ(three.keys[2].position, 1.0f);
    EXPECT_FLOAT_EQ(three.keys[1].position, 0.25f);
    SetSample(h, 9);
    EXPECT_EQ(h.sample, kLastSample) << "the sample stays inside the 3 x 3 grid";
}

TEST(EffectIds, NewRecordsNeverTakeAnIdInUse) {
    tEffects e;
    e.random = Constant(0);
    EXPECT_EQ(CreateSmoke(e).id, 1u);
    // Ids are unique but not consecutive: 2 is passed over here.
    EXPECT_EQ(CreateSmoke(e).id, 3u) << "the counter follows the newest record's id";
    // Records as a file left them: the newest with a low id, an older one
    // with the id the counter reaches next.
    tSmokeMachine& old = e.smoke.emplace_back(DefaultSmoke());
    old.id = 5;
    tSmokeMachine& low = e.smoke.emplace_front(DefaultSmoke());
    low.id = 2;
    e.smokeCounter = 2;
    // After this the counter continues from a low id while 1, 2, 3 and 5 are all taken, so the
    // next creation has to step around existing records. The test requires no particular number,
    // only one that is free.
    AdoptSmokeId(e, low);
    const uint32_t made = CreateSmoke(e).id;
    EXPECT_NE(made, 5u);
    std::set<uint32_t> ids;
    // insert reports false in second for a value already in the set, so a repeated id fails and is
    // printed.
    for (const tSmokeMachine& m : e.smoke) EXPECT_TRUE(ids.insert(m.id).second) << m.id;
    EXPECT_NE(CopySmoke(e, e.smoke.back()).id, e.smoke.back().id);
    // This removes the record that old refers to, so old must not be used from here on.
    EXPECT_TRUE(DeleteSmoke(e, 5));
    EXPECT_EQ(FindSmoke(e, 5), nullptr);

    // Highlights count their ids apart from smoke: the first one gets 1 although a smoke machine
    // already has it.
    EXPECT_EQ(CreateHighlight(e).id, 1u);
    EXPECT_EQ(CopyHighlight(e, e.highlights.front()).id, 2u);
}

}  // namespace
}  // namespace ambience
