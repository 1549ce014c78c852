// Damage a file suffers beyond a cut or a changed byte, as the filter kit's
// sweep applies it to a good fixture: a count set to nothing, to all ones or
// to one more than the file holds, a block doubled, a side file cut or with a
// bit flipped.  Nothing here knows a format: a count is any small number in
// a little-endian word at a 4-byte offset.  Every choice is seeded, so the
// same file and seed give the same edits.
//
//   for (const qltest::Edit& e : qltest::CountChanges(file, 64, 1))
//       Import(qltest::Applied(file, e));  // e.which: "32-bit word at 8 set to 0"
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qltest {

// The bytes [at, at + erase) of a file put in place of `insert`.
struct Edit {
    size_t at = 0;
    size_t erase = 0;
    std::vector<uint8_t> insert = {};
    std::string which = {};  // what was done, e.g. "bytes 16 to 47 doubled"
};

std::vector<uint8_t> Applied(const std::vector<uint8_t>& file, const Edit& edit);

// The largest value taken for a count.
constexpr uint32_t kCountLike = 4096;

// Count-like words set to 0, all ones and one more: a 32-bit value at a
// 4-byte offset from 1 to kCountLike takes the three, and its low 16 bits
// 0xFFFF; where only the 16-bit value there is count-like, it takes 0, 0xFFFF
// and one more.  At most `limit` edits, spread over the words: each word's
// first change before any word's second.
std::vector<Edit> CountChanges(const std::vector<uint8_t>& file, size_t limit, unsigned seed);

// `count` runs of 16 to 256 bytes doubled in place (the copy right behind
// the run); every other one starts at a 4-byte offset and is a multiple of
// 4 bytes long, as the records of most binary formats are.  None for a file
// shorter than 16 bytes.
std::vector<Edit> DoubledRuns(const std::vector<uint8_t>& file, size_t count, unsigned seed);

// Numbers made not finite: a 32-bit float at a 4-byte offset whose value is
// a plain number (normal, of a size from 0.001 to 1e6, as coordinates and
// texture coordinates are) and not four printable characters (a tag) set to
// NaN, +Inf or -Inf in turn.  At most
// `limit` edits, over words chosen by the seed.
std::vector<Edit> NonFiniteNumbers(const std::vector<uint8_t>& file, size_t limit, unsigned seed);

// `count` edits of a file, taking turns: cut to a shorter length, one bit
// of one byte flipped.
std::vector<Edit> CutsAndFlips(const std::vector<uint8_t>& file, size_t count, unsigned seed);

}  // namespace qltest
