// Whether a file can be handed to the dynamic loader.  The loader maps a
// library's segments straight from the file, so a library cut short (an
// interrupted copy) would fault inside dlopen on the first byte past the
// end; the headers are checked first and such a file is refused with a
// reason instead.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include "sdk/types.h"

namespace platform {

// The file's first bytes that checkModuleHeaders needs (the ELF header).
inline constexpr size_t kModuleHeaderSize = 64;

// Where the header tables of a checked ELF header lie.
struct ModuleLayout {
    uint64_t tableOffset = 0;  // program headers
    uint64_t tableSize = 0;    // count * entry size
    uint64_t sectionsEnd = 0;  // end of the section headers (0: none)
};

// Checks the ELF header in `head` against a file of fileSize bytes: magic,
// 64-bit class, little-endian, this machine, a shared object, and the
// program-header table inside the file.  Empty when sound (layout then says
// where the tables are), else the reason.
QL_API std::string checkModuleHeaders(std::span<const uint8_t> head, uint64_t fileSize, ModuleLayout& layout);
// Checks the program-header table: every loadable segment's bytes lie in the
// file.  Empty when sound, else the reason.
QL_API std::string checkModuleSegments(std::span<const uint8_t> table, uint64_t fileSize);
// Both checks on a file on disk (a regular file only), and the section
// headers inside it.  Empty when the file is a whole shared object for this
// machine, else the reason.
QL_API std::string checkModuleFile(const std::string& path);

}  // namespace platform
