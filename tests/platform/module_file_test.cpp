// The checks that keep a damaged library away from the dynamic loader: each
// header field that makes a file unloadable here, a segment past the end,
// and files that are no libraries at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/module_file.h"
#include "support/temp_folders.h"

namespace {

using platform::checkModuleFile;
using platform::checkModuleHeaders;
using platform::checkModuleSegments;
using platform::kModuleHeaderSize;

std::string LibraryPath() { return std::string(QUILLON_BIN_DIR) + "/libplatform.so"; }

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which the size check in the caller catches.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The string must hold at least kModuleHeaderSize bytes; the caller asserts its size before the
// first call.
std::vector<uint8_t> Head(const std::string& bytes) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + kModuleHeaderSize);
}

// Writes sizeof(T) bytes in the machine's own byte order, and offset plus that size must stay
// inside the vector. The calls name T because the field's width matters: a plain 0 would be
// deduced as int and clear four bytes where a 16-bit field has two.
template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

TEST(ModuleFile, BuiltLibraryPasses) { EXPECT_EQ(checkModuleFile(LibraryPath()), ""); }

// Every case spoils one field in a fresh copy of a good header, so the reason returned can only
// come from that field. The offsets are those of the 64-bit ELF header.
TEST(ModuleFile, EachHeaderFaultIsNamed) {
    const std::string whole = ReadWhole(LibraryPath());
    ASSERT_GT(whole.size(), 4096u);
    const uint64_t size = whole.size();
    struct Case {
        const char* what;
        // The second argument is the file size, which the "table past end" case needs to place the
        // table relative to the end.
        void (*patch)(std::vector<uint8_t>&, uint64_t);
        const char* reason;
    };
    // An offset of n - 100 leaves room for one 56-byte program header but not for two. The
    // wrapping case starts at 2^64 - 9, where adding even 56 bytes comes round to 47, so a check
    // on the plain sum would accept it.
    const Case cases[] = {
        {"magic", [](std::vector<uint8_t>& h, uint64_t) { h[1] = 'X'; }, "not an ELF file"},
        {"class", [](std::vector<uint8_t>& h, uint64_t) { h[4] = 1; }, "not a 64-bit ELF object"},
        {"byte order", [](std::vector<uint8_t>& h, uint64_t) { h[5] = 2; }, "not a little-endian ELF object"},
        {"executable", [](std::vector<uint8_t>& h, uint64_t) { Put<uint16_t>(h, 16, 2); }, "not a shared object"},
        {"machine", [](std::vector<uint8_t>& h, uint64_t) { Put<uint16_t>(h, 18, 3); }, "another machine"},
        {"entry size", [](std::vector<uint8_t>& h, uint64_t) { Put<uint16_t>(h, 54, 32); }, "program headers of 32"},
        {"no headers", [](std::vector<uint8_t>& h, uint64_t) { Put<uint16_t>(h, 56, 0); }, "no program headers"},
        {"table past end", [](std::vector<uint8_t>& h, uint64_t n) { Put<uint64_t>(h, 32, n - 100); },
         "program headers end past"},
        {"table wraps", [](std::vector<uint8_t>& h, uint64_t) { Put<uint64_t>(h, 32, ~uint64_t(0) - 8); },
         "program headers end past"},
    };
    platform::ModuleLayout layout;
    // The unpatched header has to pass first, or the failures below would prove nothing.
    ASSERT_EQ(checkModuleHeaders(Head(whole), size, layout), "");
    EXPECT_GT(layout.tableSize, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> head = Head(whole);
        c.patch(head, size);
        const std::string reason = checkModuleHeaders(head, size, layout);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    // The header bytes are intact here. Only the stated file size is wrong, one byte less than the
    // 64 of an ELF header.
    EXPECT_NE(checkModuleHeaders(Head(whole), 63, layout).find("too short"), std::string::npos);
}

TEST(ModuleFile, LoadableSegmentsMustLieInTheFile) {
    // One PT_LOAD entry: type 1, flags, offset, vaddr, paddr, filesz, memsz, align.
    auto table = [](uint32_t type, uint64_t offset, uint64_t fileBytes) {
        std::vector<uint8_t> t(56, 0);
        Put<uint32_t>(t, 0, type);
        Put<uint64_t>(t, 8, offset);
        Put<uint64_t>(t, 32, fileBytes);
        return t;
    };
    // A segment may end exactly at the end of the file: 4000 + 96 = 4096 is allowed, and one byte
    // more is not.
    EXPECT_EQ(checkModuleSegments(table(1, 4000, 96), 4096), "");
    EXPECT_NE(checkModuleSegments(table(1, 4000, 97), 4096).find("segment 0 ends past"), std::string::npos);
    // 2^64 - 2 plus 4 comes to 2 in 64 bits, which looks like a place inside the file.
    EXPECT_NE(checkModuleSegments(table(1, ~uint64_t(0) - 1, 4), 4096), "");  // would wrap
    EXPECT_EQ(checkModuleSegments(table(4, 9000, 10), 4096), "");             // not loaded: not checked
}

TEST(ModuleFile, OnlyRegularFilesAreRead) {
    qltest::TempProgramFolder dir;
    ASSERT_TRUE(dir.valid());
    EXPECT_NE(checkModuleFile(dir.file("missing.qlp")).find("missing.qlp"), std::string::npos);
    EXPECT_EQ(checkModuleFile(dir.path()), "not a regular file");
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
    // blocking open before the type check would hang the test.
    ASSERT_EQ(mkfifo(dir.file("pipe.qlp").c_str(), 0600), 0);
    EXPECT_EQ(checkModuleFile(dir.file("pipe.qlp")), "not a regular file");  // does not block
    // 200 bytes are more than a full header, so the file gets past the length check and is refused
    // for its content.
    ASSERT_TRUE(dir.writeFile("text.qlp", QByteArray(200, 'x')));
    EXPECT_EQ(checkModuleFile(dir.file("text.qlp")), "not an ELF file");
}

}  // namespace
