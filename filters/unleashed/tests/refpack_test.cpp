// The RefPack decoder on hand-made streams: every command form, the end
// marker, and streams that are cut or lie about their size.
#include <gtest/gtest.h>

#include <fstream>

#include "crp_fixture.h"
#include "unleashed/crp_parser.h"
#include "unleashed/refpack.h"

using namespace crptest;

namespace {

// The pack code and then the unpacked size in three bytes, high byte first: 1029 ends the header
// with 00 04 05. Bits above the 24th are dropped.
Bytes Header(size_t size) { return {0x10, 0xFB, uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)}; }

Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }

// n bytes that never repeat within 251 (so a wrong distance shows).
Bytes Pattern(size_t n) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(i % 251);
    return out;
}

// The unpacked bytes of `prefix` followed by a copy of `length` bytes from
// `distance` back.
Bytes WithCopy(Bytes prefix, size_t distance, size_t length) {
    // Fixed before the loop while prefix grows: when length exceeds distance, the later reads hit
    // bytes just pushed, which repeats the tail as an overlapping copy does. A distance above the
    // prefix's size would wrap the subtraction.
    const size_t from = prefix.size() - distance;
    for (size_t i = 0; i < length; ++i) prefix.push_back(prefix[from + i]);
    return prefix;
}

// A packed stream of `prefix` as literals (no end marker) and then `command`.
Bytes LiteralsThen(const Bytes& prefix, size_t size, const Bytes& command) {
    // The prefix's length has to be a multiple of 4, as the callers' 1024, 16384 and 131072 are,
    // so that one closing byte can be cut off. size covers prefix and copy together, such as 1024
    // + 10 = 1034.
    const Bytes packed = PackLiterals(prefix);
    // Its literals without its own header and the end marker of an exact multiple of 4.
    return Cat({Header(size), Bytes(packed.begin() + 5, packed.end() - 1), command});
}

}  // namespace

// The command bytes carry the counts. 0x0E 0x01 takes 2 literals and copies 3 + 3 = 6 bytes from 2
// back. 0x81 0xC0 0x02 takes 3 and copies 1 + 4 = 5 from 3 back. 0xC5 0x00 0x00 0x27 takes 1 and
// copies 256 + 39 + 5 = 300 from 1 back. 0xFB is a run of 27 * 4 + 4 = 112 literals. The far cases
// use the largest distance of their form, 768 + 255 + 1 = 1024 for the short one.
TEST(RefPack, HandMadeStreamsUnpackToTheirBytes) {
    struct Case {
        const char* what;
        Bytes packed;
        Bytes expected;
    } cases[] = {
        {"literal run", Cat({Header(4), U8s({0xE0}), Str("ABCD"), U8s({0xFC})}), Str("ABCD")},
        {"longest literal run", Cat({Header(112), U8s({0xFB}), Pattern(112), U8s({0xFC})}), Pattern(112)},
        {"end marker with literals", Cat({Header(3), U8s({0xFF}), Str("xyz")}), Str("xyz")},
        {"short copy, overlapping", Cat({Header(8), U8s({0x0E, 0x01}), Str("ab"), U8s({0xFC})}), Str("abababab")},
        {"medium copy", Cat({Header(8), U8s({0x81, 0xC0, 0x02}), Str("xyz"), U8s({0xFC})}), Str("xyzxyzxy")},
        {"long copy", Cat({Header(301), U8s({0xC5, 0x00, 0x00, 0x27}), Str("q"), U8s({0xFC})}), Bytes(301, 'q')},
        {"longest long copy", Cat({Header(1029), U8s({0xCD, 0x00, 0x00, 0xFF}), Str("r"), U8s({0xFC})}),
         Bytes(1029, 'r')},
        {"run, copy, final literal",
         Cat({Header(8), U8s({0xE0}), Str("abcd"), U8s({0x00, 0x03}), U8s({0xFD}), Str("z")}), Str("abcdabcz")},
        {"end marker ignored when full", Cat({Header(4), U8s({0xE0}), Str("abcd"), U8s({0xFF})}), Str("abcd")},
        {"stream ends when full", Cat({Header(4), U8s({0xE0}), Str("abcd")}), Str("abcd")},
        {"empty image", Cat({Header(0), U8s({0xFC})}), {}},
        // The distance bits above the low byte of each form.
        {"short copy, far", LiteralsThen(Pattern(1024), 1034, U8s({0x7C, 0xFF})), WithCopy(Pattern(1024), 1024, 10)},
        {"medium copy, far", LiteralsThen(Pattern(16384), 16451, U8s({0xBF, 0x3F, 0xFF})),
         WithCopy(Pattern(16384), 16384, 67)},
        {"long copy, far", LiteralsThen(Pattern(131072), 131077, U8s({0xD0, 0xFF, 0xFF, 0x00})),
         WithCopy(Pattern(131072), 131072, 5)},
    };
    for (const Case& c : cases) {
        const refpack::UnpackResult r = refpack::Unpack(c.packed);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_EQ(r.file, c.expected) << c.what;
    }
}

// The exact text shows which check refused the stream. 0xE4 asks for 4 * 4 + 4 = 20 literals, more
// than the input holds and more than the size of 8; the text expected is the one for the cut
// input. 0x0C 0x02 copies 6 bytes from 3 back while nothing is unpacked yet, and a size of 6 keeps
// the size check out of it.
TEST(RefPack, CutAndLyingStreamsAreRefused) {
    struct Case {
        const char* what;
        Bytes packed;
        const char* error;
    } cases[] = {
        {"no pack code", Cat({U8s({0x11, 0xFB, 0, 0, 4, 0xE0}), Str("ABCD")}), "Invalid pack code"},
        {"cut header", U8s({0x10, 0xFB, 0, 0}), "The packed file ends inside its header"},
        {"size too small", Cat({Header(3), U8s({0xE0}), Str("ABCD"), U8s({0xFC})}),
         "The packed data runs past the unpacked size of 3 bytes"},
        {"copy past the size", Cat({Header(5), U8s({0x0E, 0x01}), Str("ab"), U8s({0xFC})}),
         "The packed data runs past the unpacked size of 5 bytes"},
        {"size too large", Cat({Header(5), U8s({0xE0}), Str("ABCD"), U8s({0xFC})}),
         "The packed data ends after 4 of 5 unpacked bytes"},
        {"copy before the start", Cat({Header(6), U8s({0x0C, 0x02}), Str("ab"), U8s({0xFC})}),
         "The packed data copies from before the start of the unpacked data"},
        {"cut literal run", Cat({Header(8), U8s({0xE4}), Str("ABCD")}),
         "The packed data ends inside a run of literal bytes"},
        {"cut command", Cat({Header(8), U8s({0xE0}), Str("ABCD"), U8s({0xC0, 0x00})}),
         "The packed data ends inside a command"},
    };
    for (const Case& c : cases) {
        const refpack::UnpackResult r = refpack::Unpack(c.packed);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
        // A refusal hands out no partly unpacked bytes.
        EXPECT_TRUE(r.file.empty()) << c.what;
    }
}

TEST(RefPack, EveryCutOfAStreamIsRefused) {
    // 14 bytes, so the loop cuts at 0 to 13. The cut after 12 ends on a whole command but with 7
    // of 8 bytes unpacked; the cut after 13 leaves 0xFD without its literal.
    const Bytes packed = Cat({Header(8), U8s({0xE0}), Str("abcd"), U8s({0x00, 0x03}), U8s({0xFD}), Str("z")});
    for (size_t n = 0; n < packed.size(); ++n)
        EXPECT_FALSE(refpack::Unpack(Bytes(packed.begin(), packed.begin() + std::ptrdiff_t(n))).ok) << n << " bytes";
}

TEST(RefPack, LiteralPackingOfTheTestsUnpacks) {
    // 0, 1 and 3 bytes are less than the shortest run, 4 is exactly that run, 113 is one more than
    // the longest run, and 500 needs several.
    for (size_t n : {0u, 1u, 3u, 4u, 113u, 500u}) {
        const refpack::UnpackResult r = refpack::Unpack(PackLiterals(Pattern(n)));
        ASSERT_TRUE(r.ok) << n;
        EXPECT_EQ(r.file, Pattern(n));
    }
}

TEST(CrpParser, UnpacksAFileAndReportsItsFailures) {
    qltest::TempFiles files;
    const std::string packed = files.write("car.crp", PackLiterals(Str("unpacked image")));
    CRPParser parser(packed);
    std::vector<uint8_t> image;
    EXPECT_FALSE(parser.CopyImage(image));
    EXPECT_EQ(parser.Error(), "CRPParser hasn't been initialized");
    ASSERT_TRUE(parser.Unpack()) << parser.Error();
    EXPECT_EQ(parser.UnpackedSize(), 14u);
    ASSERT_TRUE(parser.CopyImage(image));
    EXPECT_EQ(image, Str("unpacked image"));

    CRPParser missing(files.path("gone.crp"));
    EXPECT_FALSE(missing.Unpack());
    EXPECT_EQ(missing.Error(), "File " + files.path("gone.crp") + " couldn't be opened");

    // The text starts with 0x20 0x72 instead of the pack code, so the file opens and its header is
    // what fails.
    CRPParser plain(files.write("plain.crp", Str(" raC plain")));
    EXPECT_FALSE(plain.Unpack());
    EXPECT_EQ(plain.Error(), "Invalid pack code");
    EXPECT_FALSE(plain.CopyImage(image));
}
