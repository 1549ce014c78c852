// The import's report "info.txt" and its switch file "config.txt".
//
// The switch word picks, per kind of record, what the report shows; without
// kEnable nothing is written.  The report is collected in memory and goes to
// disk in Windows text form (CR LF) when the import ends.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "dravel/file.h"

namespace crp {

enum Switch : uint32_t {
    kMiscTextures = 0x1,
    kMiscBoundary = 0x2,
    kMiscMaterial = 0x4,
    kMiscRMth = 0x8,
    kPartMarkers = 0x20000,
    kBase = 0x40000,
    kName = 0x80000,
    kZd = 0x100000,
    kNormals = 0x200000,
    kPolygonBlocks = 0x400000,
    kMatrix = 0x800000,
    kUvMapping = 0x1000000,
    kVertices = 0x2000000,
    kEnable = 0x10000000,
    kComments = 0x20000000,
};

constexpr const char* kSwitchFileName = "config.txt";
constexpr const char* kDumpFileName = "info.txt";

// The bit a switch name sets (0 for a name not in the table).
uint32_t SwitchBit(std::string_view name);

// The switch word from the text of a switch file: the first line is skipped;
// every further line holds a switch name, a word not used and a whole
// number (1 turns the switch on), then anything to the line end.
uint32_t ReadSwitches(std::span<const uint8_t> text);

// The report being written.  The writers append; numbers are those of the
// text file writers (decimal, upper-case hexadecimal, fixed floats).
class Dump {
public:
    explicit Dump(uint32_t switches = 0) : switches_(switches) {}

    bool Enabled() const { return (switches_ & kEnable) != 0; }
    // True when the report is on and shows records of this switch.
    bool Shows(uint32_t bit) const { return Enabled() && (switches_ & bit) == bit; }

    void Text(std::string_view text, bool endLine = false);
    void Long(int64_t value, bool endLine = false);
    void Float(float value, bool endLine = false);
    void HexWord(uint16_t value, bool endLine = false);
    void HexDword(uint32_t value, bool endLine = false);
    void EndLine() { Text("", true); }
    // A label and a value after it.
    void Labelled(std::string_view label, int64_t value, bool endLine = false);

    std::span<const uint8_t> Bytes() const { return file_.Bytes(); }

private:
    uint32_t switches_ = 0;
    CMemFile file_;
};

}  // namespace crp
