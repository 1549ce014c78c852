// Chunks 0x1021 and 0x1026: the bytes written, records read back, and what
// the reader makes of damaged or crafted payloads.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include "ambience/logic/effect_chunks.h"

#include "dravel/bytes.h"
#include "effects_fixture.h"

namespace ambience {
namespace {

// One key and a four-letter name keep the record small enough to count by hand: 8 bytes of chunk
// id and size, 33 fixed bytes, 5 for the name with its zero, 32 for the key.
TEST(EffectChunks, SmokeBytesAreTheLayout) {
    tEffects e = Fresh();
    tSmokeMachine m = DefaultSmoke();
    m.id = 7;
    m.name = "Puff";
    m.keyCount = 1;
    e.smoke.push_back(m);
    const std::vector<uint8_t> chunk = EncodeSmokeChunk(e.smoke);
    ASSERT_EQ(chunk.size(), 8u + 33 + 5 + 32);
    ByteReader in(chunk);
    EXPECT_EQ(in.ReadU32LE(), CH_SMOKE_MACHINES);
    EXPECT_EQ(in.ReadU32LE(), 33u + 5 + 32);
    EXPECT_EQ(in.ReadU32LE(), 7u);   // id
    EXPECT_EQ(in.ReadU32LE(), 10u);  // clouds
    // The axis, three floats. With id, clouds, size factor, lifetime and key count at 4 bytes each
    // and one length byte it makes up the 33.
    in.Skip(12);
    EXPECT_EQ(in.ReadF32LE(), 1.0f);  // size factor
    EXPECT_EQ(in.ReadU32LE(), 120u);  // lifetime
    EXPECT_EQ(in.ReadU32LE(), 1u);    // keys
    // The length counts the closing zero, so four letters are stored as 5.
    EXPECT_EQ(in.ReadU8(), 5u);
    EXPECT_EQ(in.ReadCString(5), "Puff");
    EXPECT_EQ(in.ReadU32LE(), 0u);         // tick
    EXPECT_EQ(in.ReadU32LE(), 0xFFFFFFu);  // colour
    // No records means no chunk at all, not a header with an empty payload.
    EXPECT_TRUE(EncodeSmokeChunk({}).empty());
    EXPECT_TRUE(EncodeHighlightChunk({}).empty());
}

TEST(EffectChunks, RecordsSurviveAndJoinTheFront) {
    tEffects e = Fresh();
    CreateSmoke(e).name = "first";
    CreateSmoke(e).name = "second";
    tHighlight& h = CreateHighlight(e);
    h.name = "glare";
    h.sample = 4;
    h.size = 2.5f;
    h.keys[2].colour = 0xFF102030;
    // Key 2 got its colour before the phase count changes, so the colour has to come through this
    // call as well as the chunk.
    SetHighlightPhases(h, 7);
    const auto smoke = PayloadOf(EncodeSmokeChunk(e.smoke));
    const auto glare = PayloadOf(EncodeHighlightChunk(e.highlights));

    tEffects loaded = Fresh();
    const tChunkRead s = DecodeSmokeChunk(smoke, loaded);
    const tChunkRead g = DecodeHighlightChunk(glare, loaded);
    EXPECT_EQ(s.consumed, smoke.size());
    EXPECT_EQ(g.consumed, glare.size());
    ASSERT_EQ(loaded.smoke.size(), 2u);
    EXPECT_EQ(loaded.smoke.front().name, "first");  // read newest first, each put in front
    // Particles are not among the stored bytes, so the reader has to rebuild them from the default
    // count of 10.
    EXPECT_EQ(loaded.smoke.front().particles.size(), 10u);
    ASSERT_EQ(loaded.highlights.size(), 1u);
    const tHighlight& back = loaded.highlights.front();
    EXPECT_EQ(back.name, "glare");
    EXPECT_EQ(back.id, h.id);
    EXPECT_EQ(back.sample, 4u);
    EXPECT_EQ(back.keyCount, 7u);
    EXPECT_FLOAT_EQ(back.size, 2.5f);
    EXPECT_EQ(back.keys[2].colour, 0xFF102030u);
    EXPECT_FLOAT_EQ(back.keys[6].position, 1.0f);
    // The counter has to keep up with the loaded ids, or a later Create could hand out one in use.
    EXPECT_GE(loaded.smokeCounter, 2u);
}

// A merged file's records whose ids are taken get fresh ones.
TEST(EffectChunks, MergedIdsStayUnique) {
    tEffects e = Fresh();
    CreateSmoke(e);
    CreateSmoke(e);
    const auto payload = PayloadOf(EncodeSmokeChunk(e.smoke));
    // Reading the payload into the same effects that produced it makes both stored ids collide.
    DecodeSmokeChunk(payload, e);
    ASSERT_EQ(e.smoke.size(), 4u);
    std::set<uint32_t> ids;
    for (const tSmokeMachine& m : e.smoke) EXPECT_TRUE(ids.insert(m.id).second) << m.id;
    // SharedRecord returns 0 for no record, so no record may carry that id.
    EXPECT_EQ(ids.count(0), 0u);
    ids.clear();
    // An id handed out after the merge must avoid the replaced ones too, so the check runs again
    // over all five records.
    CreateSmoke(e);
    for (const tSmokeMachine& m : e.smoke) EXPECT_TRUE(ids.insert(m.id).second) << m.id;
}

TEST(EffectChunks, DamagedRecordsAreRefusedAndTheGoodOnesKept) {
    tEffects source = Fresh();
    CreateSmoke(source).name = "good";
    const auto good = PayloadOf(EncodeSmokeChunk(source.smoke));
    struct Case {
        const char* what;
        size_t offset;  // in the second record
        std::vector<uint8_t> bytes;
    };
    // Offsets follow the record layout: clouds at 4, key count at 28 (4 + 4 + 12 + 4 + 4), name
    // length at 32, name from 33, which puts the closing zero of "good" at 37. The limits are 20
    // keys and 64 name bytes with the zero.
    const std::vector<Case> cases = {
        {"key count 21", 28, {21, 0, 0, 0}},
        {"key count 0", 28, {0, 0, 0, 0}},
        {"clouds beyond the limit", 4, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"name length 65", 32, {65}},
        {"name length 0", 32, {0}},
        {"name without its zero", 32 + 5, {'x'}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> payload = good;
        payload.insert(payload.end(), good.begin(), good.end());
        // The first copy stays intact and the damage lands in the second, so reading should stop
        // at good.size() with one record and one note.
        std::copy(c.bytes.begin(), c.bytes.end(), payload.begin() + std::ptrdiff_t(good.size() + c.offset));
        tEffects e = Fresh();
        const tChunkRead read = DecodeSmokeChunk(payload, e);
        EXPECT_EQ(read.consumed, good.size()) << c.what;
        EXPECT_EQ(e.smoke.size(), 1u) << c.what;
        EXPECT_EQ(read.notes.size(), 1u) << c.what;
    }
    tHighlight h = DefaultHighlight();
    h.sample = 9;
    tEffects bad = Fresh();
    bad.highlights.push_back(h);
    tEffects e = Fresh();
    EXPECT_EQ(DecodeHighlightChunk(PayloadOf(EncodeHighlightChunk(bad.highlights)), e).records, 0u);
}

// Cuts each payload at every length short of the full one, 0 included. The reader must stay within
// the prefix and report as many records as it added.
TEST(EffectChunks, EveryPrefixEndsCleanly) {
    tEffects source = Fresh();
    CreateSmoke(source);
    CreateSmoke(source);
    CreateHighlight(source);
    const auto smoke = PayloadOf(EncodeSmokeChunk(source.smoke));
    const auto glare = PayloadOf(EncodeHighlightChunk(source.highlights));
    for (const auto* payload : {&smoke, &glare}) {
        for (size_t n = 0; n < payload->size(); ++n) {
            tEffects e = Fresh();
            const std::span<const uint8_t> prefix(payload->data(), n);
            const tChunkRead read = payload == &smoke ? DecodeSmokeChunk(prefix, e) : DecodeHighlightChunk(prefix, e);
            EXPECT_LE(read.consumed, n);
            EXPECT_EQ(read.records, e.smoke.size() + e.highlights.size());
        }
    }
}

// Seeded byte mutations of valid payloads: whatever is read is written
// again the same way (the list back to front, as the reader puts each
// record in front).
TEST(EffectChunks, MutatedPayloadsReadAndWriteAgree) {
    const tEffects source = MixedRecords();
    const std::vector<uint8_t> payloads[2] = {PayloadOf(EncodeSmokeChunk(source.smoke)),
                                              PayloadOf(EncodeHighlightChunk(source.highlights))};
    std::mt19937 random(20261215);
    for (int round = 0; round < 2000; ++round) {
        const bool smoke = round % 2 == 0;
        std::vector<uint8_t> bytes = payloads[smoke ? 0 : 1];
        // 1 to 4 bytes are overwritten per round. Smoke takes the even rounds, so it gets 1 or 3;
        // highlights get 2 or 4.
        for (int n = 0; n < 1 + round % 4; ++n) bytes[random() % bytes.size()] = uint8_t(random());
        tEffects first = Fresh();
        const tChunkRead read = smoke ? DecodeSmokeChunk(bytes, first) : DecodeHighlightChunk(bytes, first);
        ASSERT_LE(read.consumed, bytes.size());
        const auto rewrite = [smoke](const tEffects& e) {
            return smoke ? EncodeSmokeChunk(std::list<tSmokeMachine>(e.smoke.rbegin(), e.smoke.rend()))
                         : EncodeHighlightChunk(std::list<tHighlight>(e.highlights.rbegin(), e.highlights.rend()));
        };
        // The comparison is between two rewrites, not with the mutated bytes, since reading may
        // stop at a damaged record or replace an id.
        const std::vector<uint8_t> written = rewrite(first);
        tEffects second = Fresh();
        // If nothing was readable the chunk is empty, PayloadOf gives an empty payload, and the
        // second read must report 0 consumed and 0 records.
        const auto payload = PayloadOf(written);
        const tChunkRead again = smoke ? DecodeSmokeChunk(payload, second) : DecodeHighlightChunk(payload, second);
        ASSERT_EQ(again.consumed, payload.size()) << "round " << round;
        ASSERT_EQ(again.records, read.records) << "round " << round;
        ASSERT_EQ(rewrite(second), written) << "round " << round;
    }
}

}  // namespace
}  // namespace ambience
