/*
 * Derives damaged variants of a file as small edits, each holding an offset, a number of bytes to
 * erase, the bytes to insert and a description. The generators only read the file, and Applied
 * builds the changed copy. Offsets refer to the undamaged file, so each edit is meant to be
 * applied to it separately, not on top of another. Random choices come from the caller's seed, so
 * a failing case can be drawn again from the same file, seed and limit.
 */
#include "support/structural_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <utility>

namespace qltest {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads little-endian, so the bytes 34 12 (hex) give 0x1234. The caller must make sure that
// `width` bytes are there; nothing is checked here.
uint32_t Word(const Bytes& file, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= uint32_t(file[at + i]) << (8 * i);
    return value;
}

Edit SetWord(size_t at, size_t width, uint32_t old, uint32_t value) {
    // As many bytes are inserted as erased, so the file keeps its length and later offsets stay
    // put. Only the low `width` bytes of the value are written.
    Edit edit{.at = at, .erase = width};
    for (size_t i = 0; i < width; ++i) edit.insert.push_back(uint8_t(value >> (8 * i)));
    edit.which = std::to_string(8 * width) + "-bit word at " + std::to_string(at) + " set to " + std::to_string(value) +
                 " (was " + std::to_string(old) + ")";
    return edit;
}

// Zero is excluded, so setting a chosen word to zero is a real change.
bool CountLike(uint32_t value) { return value >= 1 && value <= kCountLike; }

// The changes of the word at `at`, if it holds a count-like value.
std::vector<Edit> ChangesOfWord(const Bytes& file, size_t at) {
    // The 32-bit reading is tried first and the low 16 bits only when it is not count-like or runs
    // past the end. A 32-bit 5 becomes 0, 0xFFFFFFFF, 6 and, by overwriting just its low half,
    // 65535.
    if (at + 4 <= file.size()) {
        const uint32_t value = Word(file, at, 4);
        if (CountLike(value))
            return {SetWord(at, 4, value, 0), SetWord(at, 4, value, 0xFFFFFFFF), SetWord(at, 4, value, value + 1),
                    SetWord(at, 2, value, 0xFFFF)};
    }
    const uint32_t value = Word(file, at, 2);
    if (!CountLike(value)) return {};
    return {SetWord(at, 2, value, 0), SetWord(at, 2, value, 0xFFFF), SetWord(at, 2, value, value + 1)};
}

// Draws up to `count` distinct edits from `draw`, giving up after a few
// draws for each edit wanted (a small file has few distinct ones).
template <class Draw>
std::vector<Edit> Distinct(size_t count, unsigned seed, Draw draw) {
    std::mt19937 random(seed);
    std::vector<Edit> edits;
    std::set<std::pair<size_t, size_t>> seen;  // where, and how much or which bit
    // The draw is given the number of edits accepted so far, not the number of tries. A duplicate
    // is thus redrawn as the same kind, which keeps the alternation of kinds intact. Ten wanted
    // edits allow at most 40 draws.
    for (size_t tries = 0; edits.size() < count && tries < 4 * count; ++tries) {
        auto [key, edit] = draw(random, edits.size());
        if (seen.insert(key).second) edits.push_back(std::move(edit));
    }
    return edits;
}

}  // namespace

// Needs at + erase to lie within the file. For the bytes ABCD, erasing 2 at offset 1 and inserting
// X gives AXD; an erase of 0 is a pure insertion.
Bytes Applied(const Bytes& file, const Edit& edit) {
    Bytes out(file.begin(), file.begin() + std::ptrdiff_t(edit.at));
    out.insert(out.end(), edit.insert.begin(), edit.insert.end());
    out.insert(out.end(), file.begin() + std::ptrdiff_t(edit.at + edit.erase), file.end());
    return out;
}

std::vector<Edit> CountChanges(const Bytes& file, size_t limit, unsigned seed) {
    std::vector<std::vector<Edit>> words;
    // Steps over 4-byte offsets but asks for only two bytes, so a 16-bit word at the very end is
    // still considered.
    for (size_t at = 0; at + 2 <= file.size(); at += 4) {
        std::vector<Edit> changes = ChangesOfWord(file, at);
        if (!changes.empty()) words.push_back(std::move(changes));
    }
    std::mt19937 random(seed);
    std::shuffle(words.begin(), words.end(), random);
    std::vector<Edit> edits;
    // Pass p gives each word its change p places after the word's own turn,
    // so the kinds of change are spread over the words too.
    for (size_t pass = 0; pass < 4; ++pass)
        for (size_t w = 0; w < words.size(); ++w) {
            if (edits.size() >= limit) return edits;
            // The modulo lets each word run through its own list once, from a different start.
            // Word 1 with four changes gives changes 1, 2, 3, 0 over the passes; with three it
            // gives 1, 2, 0 and sits out the last pass.
            if (pass < words[w].size()) edits.push_back(words[w][(w + pass) % words[w].size()]);
        }
    return edits;
}

std::vector<Edit> NonFiniteNumbers(const Bytes& file, size_t limit, unsigned seed) {
    std::vector<size_t> numbers;
    for (size_t at = 0; at + 4 <= file.size(); at += 4) {
        const uint32_t bits = uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
                              uint32_t(file[at + 3]) << 24;
        float value;
        std::memcpy(&value, &bits, 4);
        const float size = std::fabs(value);
        // Four printable characters are a chunk's tag or a name, not a number.
        const bool text = std::all_of(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(at + 4),
                                      [](uint8_t c) { return c >= 0x20 && c < 0x7F; });
        // Zeros, subnormals and values already infinite or NaN fail isnormal. Small integers drop
        // out too, as their bits read as subnormal floats.
        if (std::isnormal(value) && size >= 0.001f && size <= 1e6f && !text) numbers.push_back(at);
    }
    std::mt19937 random(seed);
    std::shuffle(numbers.begin(), numbers.end(), random);
    constexpr uint32_t kValues[] = {0x7FC00000u, 0x7F800000u, 0xFF800000u};
    constexpr const char* kNames[] = {"NaN", "+Inf", "-Inf"};
    std::vector<Edit> edits;
    for (size_t k = 0; k < numbers.size() && k < limit; ++k) {
        const uint32_t v = kValues[k % 3];
        Edit edit{.at = numbers[k], .erase = 4};
        edit.insert = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        edit.which = "float at " + std::to_string(numbers[k]) + " set to " + kNames[k % 3];
        edits.push_back(std::move(edit));
    }
    return edits;
}

std::vector<Edit> DoubledRuns(const Bytes& file, size_t count, unsigned seed) {
    // A shorter file cannot hold the shortest run, and the unsigned subtraction below would wrap
    // around.
    if (file.size() < 16) return {};
    return Distinct(count, seed, [&file](std::mt19937& random, size_t k) {
        const bool aligned = k % 2 == 0;
        const size_t step = aligned ? 4 : 1;
        // Even-numbered edits use 4-byte steps for both start and length, odd ones single bytes.
        // In a 100-byte file an aligned start falls between 0 and 84, so at least 16 bytes remain;
        // from 84 the length can only be 16, from 0 it can reach 100.
        const size_t at = step * (random() % ((file.size() - 16) / step + 1));
        const size_t longest = std::min<size_t>(256, file.size() - at);
        const size_t length = 16 + step * (random() % ((longest - 16) / step + 1));
        // The copy goes in right behind the run and nothing is erased, so the file grows by the
        // run's length.
        Edit edit{.at = at + length, .erase = 0};
        edit.insert.assign(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(at + length));
        edit.which = "bytes " + std::to_string(at) + " to " + std::to_string(at + length - 1) + " doubled";
        return std::pair{std::pair{at, length}, std::move(edit)};
    });
}

std::vector<Edit> CutsAndFlips(const Bytes& file, size_t count, unsigned seed) {
    if (file.empty()) return {};
    return Distinct(count, seed, [&file](std::mt19937& random, size_t k) {
        if (k % 2 == 0) {
            // The length is below the file's size, so a cut removes at least one byte and may
            // leave none.
            const size_t length = random() % file.size();
            Edit edit{.at = length, .erase = file.size() - length};
            edit.which = "cut to " + std::to_string(length) + " bytes";
            // Flips use the bit numbers 0 to 7 as the second half of the key, so 8 keeps a cut at
            // an offset distinct from a flip there.
            return std::pair{std::pair{length, size_t(8)}, std::move(edit)};
        }
        const size_t at = random() % file.size();
        const unsigned bit = random() % 8;
        Edit edit{.at = at, .erase = 1, .insert = {uint8_t(file[at] ^ (1u << bit))}};
        edit.which = "bit " + std::to_string(bit) + " of byte " + std::to_string(at) + " flipped";
        return std::pair{std::pair{at, size_t(bit)}, std::move(edit)};
    });
}

}  // namespace qltest
