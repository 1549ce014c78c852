/*
 * Parses the vehicle description and the level-of-detail list, and writes the latter back. For a
 * description one word reader passes through two stages: the key stage stops at "[menu]", and the
 * part stage goes on from there, so their order matters. Text is handled as a stream of words, and
 * line breaks do not decide where a record ends. Damaged input shortens the result: what was read
 * before the fault is kept.
 */
#include "zedezu/vht.h"

#include "dravel/numbers.h"
#include "dravel/text_reader.h"
#include "zedezu/text.h"

namespace zedezu {
namespace {

std::string Cut(std::string_view text, size_t length) { return std::string(text.substr(0, length)); }

// The key section, up to "[menu]" or the end of the text.
void ReadKeys(TextReader& words, VehicleText& v) {
    bool textureSeen = false;
    std::string_view word;
    while (words.NextWord(word)) {
        const std::string key = LowerCase(word);
        if (key == "[menu]") return;
        // Stays null for a word that is no key; such a word is skipped alone, and the word after
        // it is tested as a key in turn.
        std::string* value = nullptr;
        if (key == "object")
            value = &v.object;
        else if (key == "internal")
            value = &v.internal;
        else if (key == "cockpit")
            value = &v.cockpit;
        else if (key == "physics")
            value = &v.physics;
        else if (key == "ctexture")
            value = &v.ctexture;
        else if (key == "texture") {
            std::string_view text;
            // The first "texture" wins, while a repeat of the other keys overwrites. NextWord
            // stands before the flag test so that a repeat's value is still consumed and not taken
            // for a key.
            if (words.NextWord(text) && !textureSeen) v.texture = Cut(text, kValueLength);
            textureSeen = true;
            continue;
        }
        if (!value) continue;  // "textures", "crack" and unknown words
        std::string_view text;
        if (words.NextWord(text)) *value = Cut(text, kValueLength);
    }
}

bool ReadName(TextReader& words, std::string& out) {
    std::string_view w;
    if (!words.NextWord(w)) return false;
    out = Cut(w, kValueLength);
    return true;
}

// The file gives the angles as a1, a2, a3 but they are stored as a2, a1, a3. A "steer" line has no
// third angle, so a3 stays 0; reading one there would shift the fields that follow.
bool ReadLightLine(TextReader& w, VehiclePart& p, bool steer) {
    float a1 = 0, a2 = 0, a3 = 0;
    if (!ReadName(w, p.name) || !ReadName(w, p.second) || !w.NextFloat(p.x) || !w.NextFloat(p.y) || !w.NextFloat(p.z) ||
        !w.NextFloat(a1) || !w.NextFloat(a2))
        return false;
    if (!steer && !w.NextFloat(a3)) return false;
    p.angles[0] = a2;
    p.angles[1] = a1;
    p.angles[2] = a3;
    return w.NextFloat(p.f7) && w.NextInt(p.i1) && w.NextInt(p.i2) && w.NextInt(p.i3);
}

bool ReadWheelLine(TextReader& w, VehiclePart& p) {
    return w.NextFloat(p.f7) && w.NextFloat(p.x) && w.NextFloat(p.y) && w.NextFloat(p.z) && w.NextInt(p.i1) &&
           w.NextInt(p.i2) && w.NextInt(p.i3) && w.NextFloat(p.f8) && ReadName(w, p.name);
}

// Appends the part; its kind gets the count of earlier kinds containing it.
void AppendPart(std::vector<VehiclePart>& parts, VehiclePart part) {
    size_t count = 0;
    for (const VehiclePart& earlier : parts) count += earlier.kind.find(part.kind) != std::string::npos;
    if (count) part.kind = Cut(part.kind + std::to_string(count), kKindLength);
    parts.push_back(std::move(part));
}

// The part lines; a line whose values do not read ends them.
void ReadParts(TextReader& words, std::vector<VehiclePart>& parts) {
    std::string_view word;
    while (words.NextWord(word)) {
        // Either heading starts the parts; a later one matches no kind below and is passed over.
        if (word == "[lights]" || word == "[misc]") break;
    }
    bool keepWheels = true;
    while (words.NextWord(word)) {
        const std::string kind = LowerCase(word);
        VehiclePart part;
        part.kind = Cut(kind, kKindLength);
        if (kind == ";one_wheel_is_enough") {
            keepWheels = false;
        } else if (kind == "wheel") {
            // Read even when wheels are dropped, so that the values are consumed. Wheels before
            // the marker stay in the list.
            if (!ReadWheelLine(words, part)) return;
            if (keepWheels) AppendPart(parts, std::move(part));
        } else if (kind == "steer" || kind == "front" || kind == "rear" || kind == "reverse" || kind == "brake" ||
                   kind == "child" || kind == "mirrorchild") {
            if (!ReadLightLine(words, part, kind == "steer")) return;
            AppendPart(parts, std::move(part));
        }
    }
}

}  // namespace

bool IsWheelKind(std::string_view kind) {
    // This also proves at least five characters, without which substr(5) below would throw.
    // "wheel" and "wheel12" pass, "wheels" does not.
    if (kind.substr(0, 5) != "wheel") return false;
    for (char c : kind.substr(5))
        if (c < '0' || c > '9') return false;
    return true;
}

VehicleRead ReadVehicleText(std::string_view text) {
    VehicleRead read;
    if (text.substr(0, 4) != "name") return read;
    // Set before parsing: only the opening word decides success, and a text without parts is still
    // ok.
    read.ok = true;
    TextReader words(text);
    ReadKeys(words, read.file);
    ReadParts(words, read.file.parts);
    return read;
}

std::vector<GemLine> ReadGemText(std::string_view text) {
    std::vector<GemLine> lines;
    TextReader words(text);
    for (;;) {
        GemLine line;
        std::string_view mesh, shadow;
        // A line that breaks off midway is dropped whole, since it is appended only after all
        // three fields.
        if (!words.NextUnsigned(line.lod, kCountRule) || !words.NextWord(mesh) || !words.NextWord(shadow)) break;
        line.mesh = mesh;
        line.shadow = shadow;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string WriteGemText(const std::vector<GemLine>& lines) {
    std::string text;
    for (const GemLine& line : lines) text += FormatUInt(line.lod) + " " + line.mesh + " " + line.shadow + "\r\n";
    return text;
}

}  // namespace zedezu
