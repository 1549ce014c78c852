// The welded-vertex list against the plain pairwise search it replaces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "filtercommon/weldlist.h"

namespace {

using Key = sWeldKey;

int Find(CVertexWeldList& list, const Key& k) {
    const float* f = k.value;
    return list.Find(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
}
int Add(CVertexWeldList& list, const Key& k) {
    const float* f = k.value;
    return list.Add(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
}

// The plain rule: the first earlier key whose eight floats compare equal.
struct PairwiseList {
    std::vector<Key> keys;
    int Find(const Key& k) const {
        for (size_t i = 0; i < keys.size(); ++i) {
            bool same = true;
            for (int j = 0; j < 8 && same; ++j) same = keys[i].value[j] == k.value[j];
            if (same) return static_cast<int>(i);
        }
        return -1;
    }
};

// How the filters use the list: a known corner takes its index, a new one is added.
int Weld(CVertexWeldList& list, const Key& k) {
    const int i = Find(list, k);
    return i >= 0 ? i : Add(list, k);
}
int FindOrAdd(CVertexWeldList& list, const Key& k) {
    const float* f = k.value;
    return list.FindOrAdd(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
}

// Each round fills one list by Find then Add and another by FindOrAdd.
TEST(WeldList, SameVerticesInTheSameOrderAsThePairwiseSearch) {
    // Few distinct values, so corners repeat often; -0 and 0 compare equal,
    // a NaN equals nothing.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, -0.0f, 1.0f, 0.5f, -2.25f, 1e-30f, nan};
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, 6), rare(0, 40), length(0, 600);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        CVertexWeldList list, once;
        PairwiseList plain;
        // Narrow rounds reuse a handful of corners, wide ones few.
        const int spread = 1 + round % 4;
        const int corners = length(rng);
        // Room made ahead, at the start or half-way, changes nothing found.
        if (round % 3 == 1) list.Reserve(corners);
        if (round % 3 == 1) once.Reserve(corners);
        for (int c = 0; c < corners; ++c) {
            if (round % 3 == 2 && c == corners / 2) list.Reserve(2 * corners);
            if (round % 3 == 2 && c == corners / 2) once.Reserve(2 * corners);
            Key k;
            for (int j = 0; j < 8; ++j) {
                int v = pick(rng) % (spread + 1);
                if (j >= spread * 2) v = v % 2;
                k.value[j] = values[v];
            }
            if (rare(rng) == 0) k.value[rare(rng) % 8] = nan;  // now and then
            int want = plain.Find(k);
            if (want < 0) {
                want = static_cast<int>(plain.keys.size());
                plain.keys.push_back(k);
            }
            ASSERT_EQ(Weld(list, k), want) << "corner " << c;
            ASSERT_EQ(FindOrAdd(once, k), want) << "corner " << c;
        }
        ASSERT_EQ(list.Count(), static_cast<int>(plain.keys.size()));
        ASSERT_EQ(once.Count(), static_cast<int>(plain.keys.size()));
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(std::memcmp(list.Key(i).value, plain.keys[i].value, sizeof(Key)), 0) << i;
            EXPECT_EQ(std::memcmp(once.Key(i).value, plain.keys[i].value, sizeof(Key)), 0) << i;
        }
        // Lookups after the filling agree too.
        for (int probe = 0; probe < 50; ++probe) {
            Key k;
            for (float& f : k.value) f = values[pick(rng)];
            EXPECT_EQ(Find(list, k), plain.Find(k));
            EXPECT_EQ(Find(once, k), plain.Find(k));
        }
    }
}

// Corners of a few object vertices (two of them at the same place, one
// with a NaN) with UVs that repeat, -0 beside 0: through the cache each
// takes the index FindOrAdd gives it in a list of its own.
TEST(WeldList, TheVertexUvCacheGivesTheListsIndex) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float vertex[5][6] = {
        {0, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 1, 0}, {2, 0, nan, 0, 1, 0}, {3, 1, 0, 0, 0, 1}};
    const float uvs[] = {0.0f, -0.0f, 0.5f, 1.0f, nan};
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pickVertex(0, 4), pickUv(0, 4);
    CVertexWeldList cached, plain;
    CVertexUvCache cache;
    cache.Reset(5);
    for (int c = 0; c < 400; ++c) {
        const int i = pickVertex(rng);
        const float* p = vertex[i];
        const float u = uvs[pickUv(rng)], v = uvs[pickUv(rng) % 4];
        const int want = plain.FindOrAdd(p[0], p[1], p[2], p[3], p[4], p[5], u, v);
        ASSERT_EQ(cache.Weld(cached, i, p[0], p[1], p[2], p[3], p[4], p[5], u, v), want) << "corner " << c;
    }
    EXPECT_EQ(cached.Count(), plain.Count());
}

// The same corners: what the cache knows of a corner before it is welded is
// nothing or the list's index, and right after a corner without a NaN is
// welded the cache knows it.
TEST(WeldList, TheVertexUvCacheKnowsACornerLikeItsVertexsLast) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float vertex[3][6] = {{0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 1, 0}, {2, 0, nan, 0, 1, 0}};
    const float uvs[] = {0.0f, -0.0f, 0.5f, nan};
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> pickVertex(0, 2), pickUv(0, 3);
    CVertexWeldList cached, plain;
    CVertexUvCache cache;
    cache.Reset(3);
    int known = 0;
    for (int c = 0; c < 300; ++c) {
        const int i = pickVertex(rng);
        const float* p = vertex[i];
        const float u = uvs[pickUv(rng)], v = uvs[pickUv(rng) % 3];
        const int want = plain.FindOrAdd(p[0], p[1], p[2], p[3], p[4], p[5], u, v);
        const int before = cache.Known(i, u, v);
        if (before >= 0) {
            ++known;
            EXPECT_EQ(before, want) << "corner " << c;
        }
        ASSERT_EQ(cache.Weld(cached, i, p[0], p[1], p[2], p[3], p[4], p[5], u, v), want) << "corner " << c;
        const bool hasNaN = std::isnan(p[2]) || std::isnan(u);
        EXPECT_EQ(cache.Known(i, u, v), hasNaN ? -1 : want) << "corner " << c;
    }
    EXPECT_GT(known, 0);
}

TEST(WeldList, AddAppendsFindTakesTheFirstClearEmpties) {
    CVertexWeldList list;
    const Key a = {{1, 2, 3, 0, 0, 1, 0.25f, 0.75f}};
    Key b = a;
    b.value[7] = 0.7500001f;  // one float apart is another vertex
    EXPECT_EQ(Find(list, a), -1);
    EXPECT_EQ(Add(list, a), 0);
    EXPECT_EQ(Add(list, a), 1);  // Add never looks
    EXPECT_EQ(Add(list, b), 2);
    EXPECT_EQ(Find(list, a), 0);
    EXPECT_EQ(Find(list, b), 2);
    Key negZero = {{-0.0f, 0, 0, 0, 0, 0, 0, 0}};
    Key zero = {{0, 0, 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(Add(list, negZero), 3);
    EXPECT_EQ(Find(list, zero), 3);
    Key withNaN = zero;
    withNaN.value[4] = std::nanf("");
    EXPECT_EQ(Add(list, withNaN), 4);
    EXPECT_EQ(Find(list, withNaN), -1);
    EXPECT_EQ(list.Count(), 5);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Find(list, a), -1);
    EXPECT_EQ(Add(list, b), 0);
    EXPECT_EQ(Find(list, b), 0);
}

// A mesh-sized run: a million corners over a quarter million vertices.  The
// pairwise search would take about 10^11 comparisons here; the list has to
// finish it in linear work (no time is asserted: bench/ measures).
TEST(WeldList, AMillionCorners) {
    constexpr int kCorners = 1000000, kVertices = 250000;
    auto keyOf = [](int v) {
        const float f = static_cast<float>(v);
        return Key{{f * 0.01f, -f, 3.0f, 0, 1, 0, f / kVertices, 1.0f - f / kVertices}};
    };
    CVertexWeldList list;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> vertex(0, kVertices - 1);
    std::vector<int> firstIndex(kVertices, -1);
    int next = 0;
    for (int c = 0; c < kCorners; ++c) {
        const int v = c < kVertices ? (c * 7919) % kVertices : vertex(rng);
        if (firstIndex[v] < 0) firstIndex[v] = next++;
        ASSERT_EQ(Weld(list, keyOf(v)), firstIndex[v]);
    }
    EXPECT_EQ(list.Count(), kVertices);
    for (int v = 0; v < kVertices; v += 997)
        EXPECT_EQ(std::memcmp(list.Key(firstIndex[v]).value, keyOf(v).value, sizeof(Key)), 0);
}

}  // namespace
