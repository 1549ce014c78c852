/*
 * Checks ByteReader and ByteWriter against each other and against bytes written out by hand.
 * WriteSample and ReadSample lay out one record in the same field order, so a change to one needs
 * the same change in the other; the round trip and the truncation test rest on that pair. The
 * reader tests pin down byte orders, bounds, count checks and an error state that stays once set.
 * The longer writer tests append the same bytes to a plain vector and compare the two, which holds
 * the writer to its output whatever room it keeps inside.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <random>

#include "dravel/bytes.h"

namespace {

// A record with one field of every kind the reader offers.
struct Sample {
    uint8_t a;
    uint16_t b;
    uint16_t c;
    uint32_t d;
    uint32_t e;
    int32_t f;
    float g;
    double h;
    std::string name;
    std::string text;
    uint32_t count;
};

// The result is 50 bytes long: 37 for the fields up to and including the name padded to 8 bytes, 5
// for "body" and its terminator, 4 for the count and 4 for the two items it announces.
std::vector<uint8_t> WriteSample() {
    ByteWriter w;
    w.WriteU8(0xA5);
    // One value goes out in both byte orders, here and for the 32-bit fields, so a reader that
    // swapped the two forms would return 0x3412 instead of passing unnoticed.
    w.WriteU16LE(0x1234);
    w.WriteU16BE(0x1234);
    w.WriteU32LE(0xDEADBEEF);
    w.WriteU32BE(0xDEADBEEF);
    w.WriteI32LE(-5);
    w.WriteF32LE(1.5f);
    w.WriteF64BE(-0.25);
    w.WriteFixedString("car", 8);
    w.WriteCString("body");
    w.WriteU32LE(2);
    w.WriteU16LE(7);
    w.WriteU16LE(9);
    return w.Take();
}

// Reads the fields without looking at the reader in between: after a failed read the later ones
// give zeros and do not move, so the check of Ok at the end covers them.
std::optional<Sample> ReadSample(ByteReader& r) {
    Sample s;
    s.a = r.ReadU8();
    s.b = r.ReadU16LE();
    s.c = r.ReadU16BE();
    s.d = r.ReadU32LE();
    s.e = r.ReadU32BE();
    s.f = r.ReadI32LE();
    s.g = r.ReadF32LE();
    s.h = r.ReadF64BE();
    s.name = r.ReadFixedString(8);
    s.text = r.ReadCString(16);
    s.count = r.ReadU32LE();
    // The count is checked before the loop uses it, or damaged bytes could ask for up to four
    // billion rounds. In a prefix of 48 bytes the count reads as 2, which needs 4 bytes where 2
    // are left, so the record is refused here.
    if (!r.CheckCount(s.count, 2, "items")) return std::nullopt;
    for (uint32_t i = 0; i < s.count; ++i) r.ReadU16LE();
    if (!r.Ok()) return std::nullopt;
    return s;
}

TEST(IoByteReader, ReadsBackWhatTheWriterWrote) {
    const std::vector<uint8_t> bytes = WriteSample();
    ByteReader r(bytes.data(), bytes.size());
    const auto s = ReadSample(r);
    ASSERT_TRUE(s) << r.Error();
    EXPECT_EQ(s->a, 0xA5);
    EXPECT_EQ(s->b, 0x1234);
    EXPECT_EQ(s->c, 0x1234);
    EXPECT_EQ(s->d, 0xDEADBEEFu);
    EXPECT_EQ(s->e, 0xDEADBEEFu);
    EXPECT_EQ(s->f, -5);
    EXPECT_EQ(s->g, 1.5f);
    EXPECT_EQ(s->h, -0.25);
    EXPECT_EQ(s->name, "car");
    EXPECT_EQ(s->text, "body");
    EXPECT_TRUE(r.AtEnd());
}

// Every prefix of a valid buffer, held in an allocation of exactly that size,
// is refused as truncated without a read past its end.
TEST(IoByteReader, EveryPrefixIsACleanTruncation) {
    const std::vector<uint8_t> bytes = WriteSample();
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::unique_ptr<uint8_t[]> prefix(new uint8_t[n]);
        std::copy(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n), prefix.get());
        ByteReader r(prefix.get(), n);
        EXPECT_FALSE(ReadSample(r)) << "prefix " << n;
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(r.Error().find("truncated"), std::string::npos) << "prefix " << n << ": " << r.Error();
        EXPECT_LE(r.Position(), n);
    }
}

TEST(IoByteReader, EndianForms) {
    const uint8_t b[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    ByteReader r(b, sizeof b);
    EXPECT_EQ(r.ReadU16LE(), 0x3412);
    r.Seek(0);
    EXPECT_EQ(r.ReadU16BE(), 0x1234);
    r.Seek(0);
    EXPECT_EQ(r.ReadU32LE(), 0x78563412u);
    r.Seek(0);
    EXPECT_EQ(r.ReadU32BE(), 0x12345678u);
    r.Seek(0);
    EXPECT_EQ(r.ReadU64LE(), 0xF0DEBC9A78563412ull);
    r.Seek(0);
    EXPECT_EQ(r.ReadU64BE(), 0x123456789ABCDEF0ull);
    r.Seek(4);
    EXPECT_EQ(r.ReadI32BE(), static_cast<int32_t>(0x9ABCDEF0u));
    EXPECT_TRUE(r.Ok());

    const uint8_t one[4] = {0x3F, 0x80, 0x00, 0x00};  // 1.0f big-endian
    ByteReader f(one, 4);
    EXPECT_EQ(f.ReadF32BE(), 1.0f);
    f.Seek(0);
    EXPECT_NE(f.ReadF32LE(), 1.0f);

    ByteWriter w;
    w.WriteU32BE(0x01020304);
    w.WriteU32LE(0x01020304);
    w.WriteI16BE(-2);
    w.WriteF64LE(2.0);
    // After the two 32-bit forms, -2 in two's complement is FF FE, and 2.0 as a double is
    // 0x4000000000000000, so its only nonzero byte comes last in little-endian order.
    const std::vector<uint8_t> expect = {1, 2, 3, 4, 4, 3, 2, 1, 0xFF, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0x40};
    EXPECT_EQ(w.Data(), expect);
}

TEST(IoByteReader, ErrorIsStickyAndKeepsThePosition) {
    const uint8_t b[3] = {1, 2, 3};
    ByteReader r(b, sizeof b);
    EXPECT_EQ(r.ReadU8(), 1);
    // Four bytes are wanted and two are left: the read gives 0 and takes neither of them, so the
    // position still tells where the data ran out.
    EXPECT_EQ(r.ReadU32LE(), 0u);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Position(), 1u);
    EXPECT_EQ(r.ReadU8(), 0);  // would fit, but the reader has failed
    EXPECT_EQ(r.Position(), 1u);
    const std::string first = r.Error();
    r.Fail("later error");
    EXPECT_EQ(r.Error(), first);
}

TEST(IoByteReader, CountChecksRefuseOverflowAndShortData) {
    EXPECT_TRUE(FitsCount(5, 2, 10));
    EXPECT_FALSE(FitsCount(6, 2, 10));
    EXPECT_FALSE(FitsCount(uint64_t(1) << 62, 8, 16));  // product wraps to 0 in 64 bits
    EXPECT_FALSE(FitsCount(std::numeric_limits<uint64_t>::max(), 2, 100));
    // Items of size 0 take no room, so even the largest count fits into nothing; a check that
    // divides by the item size has to treat 0 apart.
    EXPECT_TRUE(FitsCount(std::numeric_limits<uint64_t>::max(), 0, 0));

    const uint8_t b[8] = {};
    ByteReader r(b, sizeof b);
    r.Skip(2);
    EXPECT_TRUE(r.CheckCount(3, 2));
    EXPECT_FALSE(r.CheckCount(0x80000001u, 0x80000000u, "faces"));
    EXPECT_NE(r.Error().find("faces"), std::string::npos);
}

TEST(IoByteReader, BoundedTextsSeekAndSubReaders) {
    const uint8_t b[] = {'a', 'b', 0, 'x', 'y', 'z', 'w', 'q'};
    ByteReader r(b, sizeof b);
    EXPECT_EQ(r.ReadCString(3), "ab");
    EXPECT_EQ(r.Position(), 3u);
    EXPECT_EQ(r.ReadFixedString(2), "xy");
    EXPECT_TRUE(r.Ok());

    ByteReader noNul(b + 3, 5);
    EXPECT_EQ(noNul.ReadCString(3), "");  // no terminator within 3 bytes
    EXPECT_FALSE(noNul.Ok());

    ByteReader shortText(b + 3, 5);
    shortText.ReadCString(64);  // the buffer ends before any terminator
    EXPECT_NE(shortText.Error().find("truncated"), std::string::npos);

    ByteReader s(b, sizeof b);
    EXPECT_TRUE(s.Seek(8));
    EXPECT_TRUE(s.AtEnd());
    EXPECT_FALSE(s.Seek(9));
    ByteReader t(b, sizeof b);
    // The sub-reader gets its own position and error state. The parent moves past the three bytes
    // at once, and a read beyond the part's end fails the part without touching the parent.
    ByteReader sub = t.ReadSub(3);
    EXPECT_EQ(sub.Size(), 3u);
    EXPECT_EQ(t.Position(), 3u);
    sub.Skip(3);
    EXPECT_EQ(sub.ReadU8(), 0);
    EXPECT_FALSE(sub.Ok());
    EXPECT_TRUE(t.Ok());
    ByteReader bad = t.ReadSub(100);
    EXPECT_FALSE(bad.Ok());
    EXPECT_EQ(bad.Size(), 0u);

    uint8_t out[4] = {9, 9, 9, 9};
    ByteReader u(b, 2);
    EXPECT_FALSE(u.ReadBytes(out, 4));
    EXPECT_EQ(out[0], 0);  // a failed copy leaves zeros, not stale bytes

    ByteReader empty(nullptr, 0);
    EXPECT_EQ(empty.ReadU8(), 0);
    EXPECT_FALSE(empty.Ok());
}

TEST(IoByteWriter, PatchesSizesAndRefusesOutsideOffsets) {
    ByteWriter w;
    w.WriteU16LE(0x4D4D);
    const size_t sizeAt = w.Position();
    w.WriteU32LE(0);
    w.WriteFixedString("long name", 4);
    w.WriteCString("");
    // The size is known only after the rest is written, so a placeholder is overwritten: 2 + 4 + 4
    // + 1 gives 11. The fixed text keeps three letters, as its fourth byte is the terminator.
    EXPECT_TRUE(w.PatchU32LE(sizeAt, static_cast<uint32_t>(w.Position())));
    const std::vector<uint8_t> expect = {0x4D, 0x4D, 11, 0, 0, 0, 'l', 'o', 'n', 0, 0};
    EXPECT_EQ(w.Data(), expect);
    // A 32-bit patch at 7 covers bytes 7 to 10, the last four, while one at 8 would reach a byte
    // too far. At the largest offset, adding the field's size would wrap to a small number, so a
    // plain sum cannot serve as the bound check.
    EXPECT_TRUE(w.PatchU32BE(7, 0x01020304));
    EXPECT_EQ(w.Data()[7], 1);
    EXPECT_EQ(w.Data()[10], 4);
    EXPECT_FALSE(w.PatchU32LE(8, 1));
    EXPECT_FALSE(w.PatchU16LE(std::numeric_limits<size_t>::max(), 1));
    EXPECT_EQ(w.Data().size(), 11u);
}

// The writer makes room ahead of its writes: what is looked at or taken is
// exactly what was written, however the room was made, and the room beyond
// the written bytes cannot be patched.
TEST(IoByteWriter, HoldsExactlyWhatWasWrittenAcrossLooksReservesAndTakes) {
    ByteWriter w;
    w.Reserve(64);
    w.WriteU32LE(0x04030201);
    EXPECT_EQ(w.Data(), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_FALSE(w.PatchU32LE(4, 7));  // within the room, beyond the bytes
    std::vector<uint8_t> expect = {1, 2, 3, 4};
    for (int i = 0; i < 1000; ++i) {  // past the reserved room, growing several times
        w.WriteU16BE(uint16_t(i));
        w.WriteZeros(size_t(i % 3));
        expect.push_back(uint8_t(i >> 8));
        expect.push_back(uint8_t(i));
        expect.insert(expect.end(), size_t(i % 3), 0);
        if (i % 97 == 0) {
            ASSERT_EQ(w.Data(), expect);
        }
        ASSERT_EQ(w.Position(), expect.size());
    }
    w.WriteBytes(expect.data(), 5);
    expect.insert(expect.end(), expect.begin(), expect.begin() + 5);
    EXPECT_EQ(w.Take(), expect);
    EXPECT_EQ(w.Position(), 0u);
    w.WriteF32LE(1.0f);
    EXPECT_EQ(w.Take(), (std::vector<uint8_t>{0, 0, 0x80, 0x3F}));
}

// Writes of every size, small fields and long runs, patches anywhere in
// what was written (also across the places where the writer's bytes move on
// as it grows) and looks in between: the bytes are always exactly those
// written, whatever room was reserved.
TEST(IoByteWriter, LongAndShortWritesPatchesAndLooksMatchAPlainVector) {
    // A patch across where the last field went, before and after a look.
    for (const size_t at : {size_t(4091), size_t(4092), size_t(4093), size_t(4094)}) {
        // The single bytes fill offsets 0 to 4093 and the field 4094 to 4097, so a patch at 4091
        // takes in only the field's first byte and one at 4094 covers it whole.
        ByteWriter w;
        std::vector<uint8_t> expect;
        for (int i = 0; i < 4094; ++i) {
            w.WriteU8(uint8_t(i));
            expect.push_back(uint8_t(i));
        }
        w.WriteU32LE(0x44332211);
        expect.insert(expect.end(), {0x11, 0x22, 0x33, 0x44});
        ASSERT_TRUE(w.PatchU32BE(at, 0xA1B2C3D4));
        const uint8_t patched[4] = {0xA1, 0xB2, 0xC3, 0xD4};
        std::copy_n(patched, 4, expect.begin() + long(at));
        ASSERT_EQ(w.Data(), expect) << "patch at " << at;
        ASSERT_TRUE(w.PatchU16LE(at, 0x0201));
        expect[at] = 1;
        expect[at + 1] = 2;
        ASSERT_EQ(w.Take(), expect) << "patch at " << at;
    }
    for (const size_t reserved : {size_t(0), size_t(1000), size_t(200000)}) {
        // The fixed seed, set anew for each reserved size, gives the three runs the same steps, so
        // a difference between them comes from the reserved room alone.
        std::mt19937 random(7);
        ByteWriter w;
        w.Reserve(reserved);
        std::vector<uint8_t> expect;
        for (int step = 0; step < 3000; ++step) {
            const unsigned kind = random() % 8;
            if (kind == 0) {
                const size_t n = random() % 9000;  // longer than the room a field is put in first
                std::vector<uint8_t> bytes(n);
                for (uint8_t& b : bytes) b = uint8_t(random());
                w.WriteBytes(bytes.data(), n);
                expect.insert(expect.end(), bytes.begin(), bytes.end());
            } else if (kind == 1) {
                const size_t n = random() % 6000;
                w.WriteZeros(n);
                expect.insert(expect.end(), n, 0);
            } else if (kind == 2 && expect.size() >= 4) {
                const size_t at = random() % (expect.size() - 3);
                const uint32_t v = random();
                ASSERT_TRUE(w.PatchU32LE(at, v));
                for (int i = 0; i < 4; ++i) expect[at + size_t(i)] = uint8_t(v >> (8 * i));
            } else if (kind == 3) {
                ASSERT_EQ(w.Data(), expect) << "step " << step;
            } else {
                const uint32_t v = random();
                w.WriteU32BE(v);
                w.WriteU8(uint8_t(v));
                for (int i = 3; i >= 0; --i) expect.push_back(uint8_t(v >> (8 * i)));
                expect.push_back(uint8_t(v));
            }
            ASSERT_EQ(w.Position(), expect.size());
            // At the last byte a 16-bit patch needs one byte more than was written, and it must
            // fail even where the writer has room there; an empty writer is tried at offset 0.
            ASSERT_FALSE(w.PatchU16LE(expect.size() - (expect.empty() ? 0 : 1), 0));
        }
        EXPECT_EQ(w.Take(), expect) << "reserved " << reserved;
    }
}

}  // namespace
