/*
 * Checks that a file is a complete shared object for this machine before anything maps it.
 * checkModuleFile opens the file and passes its first bytes to checkModuleHeaders, which fills a
 * ModuleLayout with the place of the program header table. That table is then read and given to
 * checkModuleSegments, and the end of the section headers is compared with the file size last.
 * Each check returns the text of the problem, or an empty string when there is none.
 */
#include "platform/module_file.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

static_assert(sizeof(void*) == 8, "plug-ins are 64-bit ELF objects");
// The header is read field by field from a block of this size, so the size must match the ELF
// structure.
static_assert(kModuleHeaderSize == sizeof(Elf64_Ehdr));

#if defined(__x86_64__)
constexpr uint16_t kThisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kThisMachine = EM_AARCH64;
#elif defined(__riscv)
constexpr uint16_t kThisMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr uint16_t kThisMachine = EM_PPC64;
#else
#error "the machine number of this build is not known"
#endif

constexpr uint64_t kProgramHeaderSize = sizeof(Elf64_Phdr);  // 56

// Whether [offset, offset + size) lies in a file of fileSize bytes.
bool InFile(uint64_t offset, uint64_t size, uint64_t fileSize) {
    // Subtracts instead of adding because offset + size could wrap. With offset 100, size 2^64 -
    // 50 and a file of 200 bytes the sum would be 50 and pass; here the size is compared with 100
    // and fails.
    return offset <= fileSize && size <= fileSize - offset;
}

std::string Bytes(uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// Uses errno, so call it straight after the failed system call, before another one changes the
// value.
std::string SystemError(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

// Reads exactly size bytes at offset; false on a short read.
bool ReadAt(int fd, uint64_t offset, uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        // A signal interrupted the read before it got any data; try again.
        if (n < 0 && errno == EINTR) continue;
        // 0 means the end of the file, which came before size bytes were read.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads little-endian fields in order from a fixed block of header bytes.
// A read past the end records the failure; every later read yields 0.
class FieldReader {
public:
    // Keeps a view, not a copy: the bytes must outlive the reader.
    explicit FieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    void ReadBytes(uint8_t* out, size_t count) {
        if (!Take(count)) {
            // The caller gets zeros, not uninitialised memory, if it looks at the result before
            // asking Ok().
            std::memset(out, 0, count);
            return;
        }
        // Take has already moved pos_ on, so the block starts count bytes back.
        std::memcpy(out, bytes_.data() + pos_ - count, count);
    }
    void Skip(size_t count) { Take(count); }
    uint16_t ReadU16LE() { return static_cast<uint16_t>(ReadLE(2)); }
    uint32_t ReadU32LE() { return static_cast<uint32_t>(ReadLE(4)); }
    uint64_t ReadU64LE() { return ReadLE(8); }

private:
    // Advances over count bytes when they are all there.
    bool Take(size_t count) {
        // Stopping here keeps the first error and its offset.
        if (!Ok()) return false;
        // pos_ never passes the size, so the subtraction cannot wrap.
        if (count > bytes_.size() - pos_) {
            error_ = "header read of " + Bytes(count) + " at offset " + std::to_string(pos_) + " past its " +
                     Bytes(bytes_.size());
            return false;
        }
        pos_ += count;
        return true;
    }
    uint64_t ReadLE(size_t count) {
        if (!Take(count)) return 0;
        uint64_t value = 0;
        // The first byte is the lowest: 3E 00 gives 0x3E + (0 << 8) = 62, whatever the byte order
        // of the host.
        for (size_t i = 0; i < count; ++i) value |= uint64_t(bytes_[pos_ - count + i]) << (8 * i);
        return value;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    std::string error_;
};

// Owns the descriptor and closes it on every way out of checkModuleFile. Copying is off because
// two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

// Needs at least kModuleHeaderSize bytes in head and ignores what follows them. layout is reset
// first and filled only when all checks pass.
std::string checkModuleHeaders(std::span<const uint8_t> head, uint64_t fileSize, ModuleLayout& layout) {
    layout = {};
    if (fileSize < kModuleHeaderSize || head.size() < kModuleHeaderSize)
        return "file of " + Bytes(fileSize) + " is too short for an ELF header";
    FieldReader r(head.first(kModuleHeaderSize));
    uint8_t ident[EI_NIDENT];
    r.ReadBytes(ident, sizeof ident);
    if (std::memcmp(ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
    if (ident[EI_CLASS] != ELFCLASS64) return "not a 64-bit ELF object";
    if (ident[EI_DATA] != ELFDATA2LSB) return "not a little-endian ELF object";
    if (ident[EI_VERSION] != EV_CURRENT) return "unknown ELF version " + std::to_string(ident[EI_VERSION]);
    // The reader only moves forward, so reads and skips must follow the order and widths of the
    // ELF header.
    const uint16_t type = r.ReadU16LE();
    const uint16_t machine = r.ReadU16LE();
    r.Skip(4 + 8);  // e_version, e_entry
    const uint64_t phoff = r.ReadU64LE();
    const uint64_t shoff = r.ReadU64LE();
    r.Skip(4 + 2);  // e_flags, e_ehsize
    const uint16_t phentsize = r.ReadU16LE();
    const uint16_t phnum = r.ReadU16LE();
    const uint16_t shentsize = r.ReadU16LE();
    const uint16_t shnum = r.ReadU16LE();
    if (!r.Ok()) return r.Error();
    if (type != ET_DYN) return "not a shared object (ELF type " + std::to_string(type) + ")";
    if (machine != kThisMachine)
        return "built for another machine (ELF machine " + std::to_string(machine) + ", this one is " +
               std::to_string(kThisMachine) + ")";
    if (phnum == 0) return "no program headers";
    // PN_XNUM says that the real count is stored in the first section header, which is not read
    // here.
    if (phnum == PN_XNUM) return "too many program headers";
    if (phentsize != kProgramHeaderSize) return "program headers of " + Bytes(phentsize) + " each";
    // Widened to 64 bits first; 11 headers of 56 bytes make 616.
    const uint64_t tableSize = uint64_t(phnum) * phentsize;
    if (!InFile(phoff, tableSize, fileSize))
        return "truncated: the program headers end past the file's " + Bytes(fileSize);
    layout.tableOffset = phoff;
    layout.tableSize = tableSize;
    // Section headers at 1000, 30 of them with 64 bytes each, end at 1000 + 1920 = 2920.
    layout.sectionsEnd = shnum > 0 ? shoff + uint64_t(shnum) * shentsize : 0;
    if (layout.sectionsEnd < shoff) layout.sectionsEnd = UINT64_MAX;  // wrapped: past any file
    return {};
}

std::string checkModuleSegments(std::span<const uint8_t> table, uint64_t fileSize) {
    FieldReader r(table);
    const size_t count = table.size() / kProgramHeaderSize;
    for (size_t i = 0; i < count; ++i) {
        // Reads and skips add up to 56 bytes, so each round starts exactly at the next entry.
        const uint32_t type = r.ReadU32LE();
        r.Skip(4);  // p_flags
        const uint64_t offset = r.ReadU64LE();
        r.Skip(8 + 8);  // p_vaddr, p_paddr
        const uint64_t fileBytes = r.ReadU64LE();
        r.Skip(8 + 8);  // p_memsz, p_align
        if (!r.Ok()) return r.Error();
        // Only PT_LOAD segments are mapped from the file. The size in the file counts, not the
        // size in memory, which may be larger because the rest is filled with zeros.
        if (type == PT_LOAD && !InFile(offset, fileBytes, fileSize))
            return "truncated: loadable segment " + std::to_string(i) + " ends past the file's " + Bytes(fileSize);
    }
    return {};
}

std::string checkModuleFile(const std::string& path) {
    // Non-blocking: a pipe under a plug-in's name must not hang the start-up.
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return SystemError("cannot open", path);
    struct stat info {};
    // Asks the open descriptor, not the path, so the size belongs to the very file that is read
    // below.
    if (fstat(fd.get(), &info) != 0) return SystemError("cannot read", path);
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    const uint64_t fileSize = static_cast<uint64_t>(info.st_size);

    std::vector<uint8_t> head(kModuleHeaderSize);
    if (fileSize < head.size() || !ReadAt(fd.get(), 0, head.data(), head.size()))
        return "file of " + Bytes(fileSize) + " is too short for an ELF header";
    ModuleLayout layout;
    std::string problem = checkModuleHeaders(head, fileSize, layout);
    if (!problem.empty()) return problem;
    // At most 65534 entries of 56 bytes: the table's size is bounded.
    std::vector<uint8_t> table(layout.tableSize);
    if (!ReadAt(fd.get(), layout.tableOffset, table.data(), table.size())) return "cannot read the program headers";
    problem = checkModuleSegments(table, fileSize);
    if (!problem.empty()) return problem;
    // The section headers come last in a linked object: a file cut short by
    // a byte loses them, though its segments are whole.
    if (layout.sectionsEnd > fileSize) return "truncated: the section headers end past the file's " + Bytes(fileSize);
    return {};
}

}  // namespace platform
