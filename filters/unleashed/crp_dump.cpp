/*
 * Turns the text of a switch file into a bit word and appends report values to the file held in
 * memory, using CR LF line ends. ReadSwitches looks up each name through SwitchBit, and Dump's
 * writers then format text, numbers and labelled pairs.
 */
#include "unleashed/crp_dump.h"

#include <limits>
#include <string>

#include "dravel/numbers.h"
#include "dravel/text_reader.h"
#include "dravel/textfile.h"

namespace crp {
namespace {

struct SwitchName {
    const char* name;
    uint32_t bit;
};

// Several names may differ from what the enum calls the same bit; the names here are what the
// switch file must use.
constexpr SwitchName kSwitches[] = {
    {"Enable", kEnable},
    {"Comments", kComments},
    {"NS_descriptor", kPartMarkers},
    {"BASE_descriptor", kBase},
    {"NAME_descriptor", kName},
    {"ZD_descriptor", kZd},
    {"Normals_descriptor", kNormals},
    {"Parts_descriptor", kPolygonBlocks},
    {"Transform_descriptor", kMatrix},
    {"UVMapping_descriptor", kUvMapping},
    {"Vertices_descriptor", kVertices},
    {"MiscData_Textures", kMiscTextures},
    {"MiscData_BndP", kMiscBoundary},
    {"MiscData_mt", kMiscMaterial},
    {"MiscData_RMth", kMiscRMth},
};

}  // namespace

uint32_t SwitchBit(std::string_view name) {
    for (const SwitchName& s : kSwitches)
        if (CharMatch(name, s.name)) return s.bit;
    return 0;
}

uint32_t ReadSwitches(std::span<const uint8_t> text) {
    TextReader in(text);
    uint32_t word = 0;
    in.SkipLine();
    while (!in.AtEnd()) {
        std::string_view name, unused, number;
        if (!in.NextWord(name)) break;
        in.NextWord(unused);
        int64_t value = 0;
        const bool numbered = in.NextWord(number) && ParseInt64Prefix(number, value) > 0;
        // The rest of the line is dropped whether or not a number was found, so the next pass
        // starts on a new line.
        in.SkipLine();
        // Bits are only ever added: a later line with 0 does not undo an earlier 1, and an unknown
        // name adds nothing.
        if (numbered && value == 1) word |= SwitchBit(name);
    }
    return word;
}

void Dump::Text(std::string_view text, bool endLine) { WriteName(&file_, text, endLine, LineEnd::CRLF); }

void Dump::Long(int64_t value, bool endLine) {
    // WriteLong takes 32 bits, so a larger value such as 3000000000 goes out as text instead of
    // being cut.
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        WriteLong(&file_, int32_t(value), endLine, LineEnd::CRLF);
    else
        Text(std::to_string(value), endLine);
}

void Dump::Float(float value, bool endLine) { WriteFloat(&file_, value, endLine, LineEnd::CRLF); }

void Dump::HexWord(uint16_t value, bool endLine) { WriteHexWORD(&file_, value, endLine, LineEnd::CRLF); }

void Dump::HexDword(uint32_t value, bool endLine) { WriteHexDWORD(&file_, value, endLine, LineEnd::CRLF); }

void Dump::Labelled(std::string_view label, int64_t value, bool endLine) {
    Text(label);
    Long(value, endLine);
}

}  // namespace crp
