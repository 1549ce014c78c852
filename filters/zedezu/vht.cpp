#include "zedezu/vht.h"

#include "dravel/numbers.h"
#include "zedezu/text.h"
#include "zedezu/words.h"

namespace zedezu {
namespace {

std::string Cut(std::string_view text, size_t length) { return std::string(text.substr(0, length)); }

// The key section, up to "[menu]" or the end of the text.
void ReadKeys(WordReader& words, VehicleText& v) {
    bool textureSeen = false;
    while (std::optional<std::string_view> word = words.Next()) {
        const std::string key = LowerCase(*word);
        if (key == "[menu]") return;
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
            std::optional<std::string_view> text = words.Next();
            if (text && !textureSeen) v.texture = Cut(*text, kValueLength);
            textureSeen = true;
            continue;
        }
        if (!value) continue;  // "textures", "crack" and unknown words
        if (std::optional<std::string_view> text = words.Next()) *value = Cut(*text, kValueLength);
    }
}

bool ReadName(WordReader& words, std::string& out) {
    std::optional<std::string_view> w = words.Next();
    if (w) out = Cut(*w, kValueLength);
    return w.has_value();
}

template <typename T>
bool Take(std::optional<T> value, T& out) {
    if (value) out = *value;
    return value.has_value();
}

bool ReadLightLine(WordReader& w, VehiclePart& p, bool steer) {
    float a1 = 0, a2 = 0, a3 = 0;
    if (!ReadName(w, p.name) || !ReadName(w, p.second) || !Take(w.NextFloat(), p.x) || !Take(w.NextFloat(), p.y) ||
        !Take(w.NextFloat(), p.z) || !Take(w.NextFloat(), a1) || !Take(w.NextFloat(), a2))
        return false;
    if (!steer && !Take(w.NextFloat(), a3)) return false;
    p.angles[0] = a2;
    p.angles[1] = a1;
    p.angles[2] = a3;
    return Take(w.NextFloat(), p.f7) && Take(w.NextInt(), p.i1) && Take(w.NextInt(), p.i2) && Take(w.NextInt(), p.i3);
}

bool ReadWheelLine(WordReader& w, VehiclePart& p) {
    return Take(w.NextFloat(), p.f7) && Take(w.NextFloat(), p.x) && Take(w.NextFloat(), p.y) &&
           Take(w.NextFloat(), p.z) && Take(w.NextInt(), p.i1) && Take(w.NextInt(), p.i2) && Take(w.NextInt(), p.i3) &&
           Take(w.NextFloat(), p.f8) && ReadName(w, p.name);
}

// Appends the part; its kind gets the count of earlier kinds containing it.
void AppendPart(std::vector<VehiclePart>& parts, VehiclePart part) {
    size_t count = 0;
    for (const VehiclePart& earlier : parts) count += earlier.kind.find(part.kind) != std::string::npos;
    if (count) part.kind = Cut(part.kind + std::to_string(count), kKindLength);
    parts.push_back(std::move(part));
}

// The part lines; a line whose values do not read ends them.
void ReadParts(WordReader& words, std::vector<VehiclePart>& parts) {
    while (std::optional<std::string_view> word = words.Next()) {
        if (*word == "[lights]" || *word == "[misc]") break;
    }
    bool keepWheels = true;
    while (std::optional<std::string_view> word = words.Next()) {
        const std::string kind = LowerCase(*word);
        VehiclePart part;
        part.kind = Cut(kind, kKindLength);
        if (kind == ";one_wheel_is_enough") {
            keepWheels = false;
        } else if (kind == "wheel") {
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

VehicleRead ReadVehicleText(std::string_view text) {
    VehicleRead read;
    if (text.substr(0, 4) != "name") return read;
    read.ok = true;
    WordReader words(text);
    ReadKeys(words, read.file);
    ReadParts(words, read.file.parts);
    return read;
}

std::vector<GemLine> ReadGemText(std::string_view text) {
    std::vector<GemLine> lines;
    WordReader words(text);
    for (;;) {
        GemLine line;
        std::optional<uint32_t> lod = words.NextUInt();
        std::optional<std::string_view> mesh = words.Next(), shadow = words.Next();
        if (!lod || !mesh || !shadow) break;
        line.lod = *lod;
        line.mesh = *mesh;
        line.shadow = *shadow;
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
