/*
 * Puts one set of read, write and seek checks to both CMemFile and CDiskFile through their common
 * CFile interface, then checks what is particular to either. The boolean test parameter picks the
 * file in SetUp, and each shared test starts with an empty one that it fills itself. ReadAll moves
 * the position to the end, so the tests that use it call it last.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "dravel/file.h"
#include "io_tempdir.h"

namespace {

std::string ReadAll(CFile& f) {
    f.SeekToBegin();
    std::string out(static_cast<size_t>(f.GetLength()), '\0');
    // The string is cut to the count Read returned, so a short read shows as a shorter text
    // instead of trailing zeros.
    out.resize(f.Read(out.data(), out.size()));
    return out;
}

// The same behaviour is asked of the memory file and the disk file.
class IoFileBehaviour : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            auto disk = std::make_unique<CDiskFile>();
            ASSERT_TRUE(disk->Open(dir_.File("f.bin"), CDiskFile::modeCreate)) << disk->GetError();
            file_ = std::move(disk);
        } else {
            file_ = std::make_unique<CMemFile>();
        }
    }
    // Members are destroyed in reverse order, so the file object goes before the folder its file
    // lies in; keep this order.
    IoTempDir dir_;
    std::unique_ptr<CFile> file_;
};

TEST_P(IoFileBehaviour, WriteReadSeekLength) {
    CFile& f = *file_;
    ASSERT_TRUE(f.Write("hello", 5));
    EXPECT_EQ(f.GetLength(), 5u);  // counted before any flush
    EXPECT_EQ(f.GetPosition(), 5u);
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);  // at the end
    ASSERT_TRUE(f.Seek(1, CFile::begin));
    EXPECT_EQ(f.Read(buf, 0), 0u);
    EXPECT_EQ(f.Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "el");
    // The read left the position at 3, so L replaces the second l and the next read finds only the
    // o at 4. No seek stands between the two, which a plain C stream would require.
    ASSERT_TRUE(f.Write("L", 1));   // a write right after a read
    EXPECT_EQ(f.Read(buf, 8), 1u);  // a read right after a write
    EXPECT_EQ(buf[0], 'o');
    ASSERT_TRUE(f.Seek(-2, CFile::end));
    EXPECT_EQ(f.GetPosition(), 3u);
    ASSERT_TRUE(f.Seek(1, CFile::current));
    EXPECT_EQ(f.GetPosition(), 4u);
    EXPECT_EQ(ReadAll(f), "helLo");
}

TEST_P(IoFileBehaviour, BeyondTheEndReadsNothingAndWritesFillTheGap) {
    CFile& f = *file_;
    ASSERT_TRUE(f.Write("ab", 2));
    ASSERT_TRUE(f.Seek(6, CFile::begin));
    EXPECT_EQ(f.GetLength(), 2u);
    char c = 0;
    EXPECT_EQ(f.Read(&c, 1), 0u);
    ASSERT_TRUE(f.Write("z", 1));
    EXPECT_EQ(f.GetLength(), 7u);
    EXPECT_EQ(ReadAll(f), std::string("ab\0\0\0\0z", 7));
}

TEST_P(IoFileBehaviour, RefusedSeeksLeaveThePosition) {
    CFile& f = *file_;
    ASSERT_TRUE(f.Write("abc", 3));
    ASSERT_TRUE(f.Seek(1, CFile::begin));
    EXPECT_FALSE(f.Seek(-1, CFile::begin));
    EXPECT_FALSE(f.Seek(-4, CFile::end));
    EXPECT_FALSE(f.Seek(std::numeric_limits<int64_t>::min(), CFile::current));
    // From position 1 the largest offset would overflow a signed 64-bit sum, so the range has to
    // be checked before adding.
    EXPECT_FALSE(f.Seek(std::numeric_limits<int64_t>::max(), CFile::current));
    EXPECT_EQ(f.GetPosition(), 1u);
    EXPECT_FALSE(f.GetError().empty());
}

// Reads of every size, and writes between them, see the bytes as they are.
TEST_P(IoFileBehaviour, MixedReadsAndWritesStayCoherent) {
    CFile& f = *file_;
    std::string expect(200000, '\0');
    // The second term shifts the pattern with every 251 bytes, so bytes 256 or 65536 apart differ
    // and a read from the wrong block shows up.
    for (size_t i = 0; i < expect.size(); ++i) expect[i] = static_cast<char>(i * 7 + i / 251);
    ASSERT_TRUE(f.Write(expect.data(), expect.size()));
    f.SeekToBegin();
    std::string got;
    const size_t sizes[] = {1, 3, 70000, 5, 65536, 2};
    for (size_t k = 0; got.size() < expect.size(); ++k) {
        std::string part(sizes[k % 6], '\0');
        part.resize(f.Read(part.data(), part.size()));
        ASSERT_FALSE(part.empty());
        got += part;
        // Four reads have given 70009 bytes. Going back 2 and writing 4 replaces offsets 70007 to
        // 70010 and leaves the position at 70011, so got is cut by 2 and extended by 4 to match
        // where the next read begins.
        if (k == 3) {  // overwrite bytes just read and bytes ahead, then go on reading
            ASSERT_TRUE(f.Seek(-2, CFile::current));
            ASSERT_TRUE(f.Write("XYZW", 4));
            expect.replace(got.size() - 2, 4, "XYZW");
            got.resize(got.size() - 2);
            got += "XYZW";
        }
    }
    EXPECT_EQ(got.size(), expect.size());
    EXPECT_TRUE(got == expect);
    EXPECT_TRUE(ReadAll(f) == expect);
}

INSTANTIATE_TEST_SUITE_P(MemoryAndDisk, IoFileBehaviour, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Disk" : "Memory"; });

TEST(IoMemFile, HandsOutItsBytes) {
    CMemFile f(std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(f.GetLength(), 3u);
    f.SeekToEnd();
    const uint8_t four = 4;
    f.Write(&four, 1);
    EXPECT_EQ(f.Data(), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(f.TakeData(), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(f.GetLength(), 0u);
    EXPECT_EQ(f.GetPosition(), 0u);

    // A position the memory cannot address is refused on write, not wrapped.
    CMemFile g;
    // Seeking far past the end is allowed on its own; the refusal comes when a write would have to
    // reach there.
    ASSERT_TRUE(g.Seek(std::numeric_limits<int64_t>::max(), CFile::begin));
    EXPECT_FALSE(g.Write("x", 1));
    EXPECT_EQ(g.GetLength(), 0u);
}

TEST(IoDiskFile, OpenModesAndErrors) {
    IoTempDir dir;
    CDiskFile missing;
    EXPECT_FALSE(missing.Open(dir.File("none.bin"), CDiskFile::modeRead));
    EXPECT_NE(missing.GetError().find("none.bin"), std::string::npos);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.Read(nullptr, 0), 0u);
    EXPECT_FALSE(missing.Open(dir.Path(), CDiskFile::modeRead));  // a folder is no file

    IoTempDir::Write(dir.File("a.bin"), "0123456789");
    {
        // The inner block destroys the object, which has to bring the two written bytes to the
        // disk before the file is read back by name.
        CDiskFile rw(dir.File("a.bin"), CDiskFile::modeReadWrite);
        ASSERT_TRUE(rw.IsOpen());
        EXPECT_EQ(rw.GetLength(), 10u);  // not truncated
        rw.Seek(2, CFile::begin);
        rw.Write("xy", 2);
    }
    EXPECT_EQ(IoTempDir::Read(dir.File("a.bin")), "01xy456789");

    CDiskFile ro(dir.File("a.bin"), CDiskFile::modeRead);
    ASSERT_TRUE(ro.IsOpen());
    EXPECT_FALSE(ro.Write("q", 1));
    EXPECT_FALSE(ro.GetError().empty());
    EXPECT_TRUE(ro.Close());

    CDiskFile create(dir.File("a.bin"), CDiskFile::modeCreate);
    EXPECT_EQ(create.GetLength(), 0u);  // truncated
}

}  // namespace
