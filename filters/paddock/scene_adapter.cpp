/*
 * Converts between mts::Model records and the scene, one object per model. Import counts the
 * triangles and vertices of the parts, finds or creates engine materials, then fills one object
 * whose tables join the parts. Export runs the other way: it checks the object, groups its faces
 * by material and side flag, and for each group derives a file material and welds the corners into
 * a part. Name suffixes, flag bits and frame orders written by the export functions are read back
 * by the import ones, so change both together. Part k goes with material k on both paths.
 */
#include "paddock/scene_adapter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "dravel/table_room.h"
#include "fennick/direct3d.h"
#include "filtercommon/face_corners.h"
#include "filtercommon/finite.h"
#include "filtercommon/handover.h"
#include "filtercommon/material_lookup.h"
#include "filtercommon/text.h"
#include "filtercommon/weldlist.h"

using filterkit::LowerCase;

namespace paddock {
namespace {

using namespace mts;

// Export puts faces with and without this flag into separate parts. In 4.01 the flag survives a
// round trip through the 0x30 material bits of a reflection material.
constexpr DWORD FACE_SIDE_FLAG = 0x20;  // tFace.renderFlags
constexpr const char* kMaterialPrefix = "Textured Material: ";

// The file's z from the scene's and back; a zero stays +0.
float Mirror(float z) { return 0.0f - z; }

std::string Upper(std::string s) {
    // std::toupper is undefined for negative values, so a char above 0x7F must go through unsigned
    // char first.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// ---- import ----

// A texture file name as the engine gets it: lower case, cut at the first
// blank after the first character.
std::string ImportTextureName(const std::string& stored) {
    std::string name = LowerCase(stored);
    // Searching from position 1 keeps a name that starts with a blank from becoming empty. An
    // empty name finds no blank and passes unchanged.
    const size_t blank = name.find(' ', 1);
    if (blank != std::string::npos) name.resize(blank);
    return name;
}

std::string FrameFileName(const std::string& base, uint32_t frame) {
    // Numbers get at least two digits: frame 3 of WHEEL gives WHEEL03.bmp, frame 100 gives
    // WHEEL100.bmp. The longest uint32_t has ten digits, which with ".bmp" and the terminator
    // makes 15 bytes, so the buffer holds any frame.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2u.bmp", frame);
    return base + buffer;
}

const char* OrderSign(const std::vector<uint32_t>& order) {
    // The first two entries decide the direction: 3 2 1 0 gives "-", 0 1 2 3 gives "+". An order
    // with fewer than two entries counts as ascending.
    return order.size() < 2 || order[0] < order[1] ? "+" : "-";
}

std::string AnimatedName(const std::string& name, uint32_t frames, const std::vector<uint32_t>& order) {
    // TYRE with four descending frames becomes "Textured Material: TYRE[4-]". CleanMaterialName
    // takes this suffix apart again on export, so the two must agree on its form.
    return kMaterialPrefix + name + "[" + std::to_string(frames) + OrderSign(order) + "]";
}

// The pointer belongs to the string, so the string has to outlive the use of the result. An empty
// slot is passed to the engine as null.
const char* OrNull(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

int FindOrCreate(CDirect3D& engine, const std::string& name, const std::array<float, 17>& colours, float specular,
                 float power, const std::string* slots, const DWORD* ops, const Material& m, DWORD alphaKind) {
    // A name match ends the work here: the material found is returned as it is, and the colours,
    // textures and blending of the file are not applied to it. That is why the name has to carry
    // the frame count, direction and mark.
    const int found = filterkit::FindMaterialByName(engine, name.c_str());
    if (found >= 0) return found;
    return engine.CreateMaterial({.r = colours[4],
                                  .g = colours[5],
                                  .b = colours[6],
                                  .specular = specular,
                                  .power = power,
                                  .primary = OrNull(slots[0]),
                                  .bump = OrNull(slots[1]),
                                  .reflection = OrNull(slots[2]),
                                  .fourth = OrNull(slots[3]),
                                  .name = name.c_str(),
                                  .flags = 0,
                                  .ops = {ops[0], ops[1], ops[2], ops[3]},
                                  .srcBlend = m.srcBlend,
                                  .destBlend = m.dstBlend,
                                  .alphaKind = alphaKind,
                                  .alphaRef = 0,
                                  .alphaFunc = D3DCMP_GREATEREQUAL,
                                  .colorKeyLow = 0xFF00FF,
                                  .colorKeyHigh = 0xFF00FF});
}

// 4 stays 4 and any other operation becomes 7. Export maps 4 to 4 and the rest to 2, so a stored 2
// comes in as 7 and goes out as 2 again.
DWORD TextureOp(uint32_t op) { return op == 4 ? 4 : 7; }

// Expects at least one texture, since the first one fills the primary slot and decides animation,
// mark and alpha kind.
int ImportMaterial410(CDirect3D& engine, const Material& m) {
    const Texture& t0 = m.textures.front();
    const bool animated = t0.frameCount > 1;
    std::string slots[4];
    DWORD ops[4] = {TextureOp(t0.op), D3DTOP_DISABLE, D3DTOP_ADD, D3DTOP_DISABLE};
    // An animated material shows its last frame: a frameCount2 of 4 gives frame 3, so WHEEL
    // becomes wheel03.bmp. A count of 0 falls back to frame 0 instead of wrapping below zero.
    slots[0] = ImportTextureName(animated ? FrameFileName(t0.name, t0.frameCount2 ? t0.frameCount2 - 1 : 0) : t0.name);
    bool bumpTaken = false;
    // Slots are handed out by order of appearance. A texture with the reflection bit goes to the
    // reflection slot wherever it stands, the first other one becomes the bump texture, and a
    // later one goes to the fourth slot, where the last one wins.
    for (size_t i = 1; i < m.textures.size(); ++i) {
        const Texture& t = m.textures[i];
        if (t.mapFlags & MAP_REFLECTION) {
            slots[TS_REFLECTION] = t.name;
        } else if (!bumpTaken) {
            slots[TS_BUMP] = t.name;
            ops[TS_BUMP] = TextureOp(t.op);
            bumpTaken = true;
        } else {
            slots[TS_FOURTH] = t.name;
            ops[TS_FOURTH] = TextureOp(t.op);
        }
    }
    std::string name = animated ? AnimatedName(m.name, t0.frameCount2, t0.frameOrder) : kMaterialPrefix + m.name;
    // The mark goes behind the animation suffix because CleanMaterialName cuts the name at the
    // mark before it looks for the bracket.
    if (t0.textureFlags & 0x2) name += "(R)";
    return FindOrCreate(engine, name, m.colours, m.colours[12], m.colours[16], slots, ops, m,
                        (t0.textureFlags & 0x80) ? ALPHA_COLOR_KEY : ALPHA_BLEND);
}

int ImportMaterial401(CDirect3D& engine, const Material& m) {
    std::string slots[4];
    const DWORD ops[4] = {4, 1, 7, 1};
    const std::vector<uint32_t>& order = m.animation.frameOrder;
    const uint32_t frameCount = uint32_t(order.size());
    if (m.animated) {
        const uint32_t last = frameCount ? frameCount - 1 : 0;
        // Export stores the number of frames as frameLimit, one more than the last frame number.
        // The minimum brings it back into range: a limit of 4 with four entries gives frame 3, and
        // an empty order gives frame 0.
        slots[0] = ImportTextureName(FrameFileName(m.animation.frameName, std::min(m.animation.frameLimit, last)));
    } else if (!m.nameSlots.empty()) {
        // The first name slot supplies the texture; further slots are not read.
        slots[0] = ImportTextureName(m.nameSlots.front());
    }
    if (m.hasReflection) slots[TS_REFLECTION] = ImportTextureName(m.reflectionName);
    std::string name = m.animated ? AnimatedName(m.name, frameCount, order) : kMaterialPrefix + m.name;
    if (m.materialFlags & 0x100) name += "(T)";
    return FindOrCreate(engine, name, m.colours, 1.0f, m.colours[16], slots, ops, m,
                        (m.materialFlags & 0x400) ? ALPHA_COLOR_KEY : ALPHA_BLEND);
}

std::string ObjectName(const std::string& title) {
    const size_t dot = title.rfind('.');
    return dot == std::string::npos ? title : title.substr(0, dot);
}

// ---- export ----

std::string TextureFile(const CDirect3D& engine, int32_t index) {
    // An empty result stands for an unused slot throughout the export. Upper case also makes the
    // comparison with "CHROME.BMP" independent of the scene's spelling.
    const char* name = EngineTextureName(engine, index);
    return name ? Upper(std::string(GetFileNamePart(name))) : std::string();
}

// A frame file's name without its number and extension (WHEEL03.BMP: WHEEL).
std::string AnimationBase(std::string name) {
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    // The frame number is taken to be the last two characters, whatever they are. A shorter name
    // gives an empty base, for which the material functions put in CLEARGLOW.
    name.resize(name.size() >= 2 ? name.size() - 2 : 0);
    return name;
}

std::vector<uint32_t> FrameOrder(int frames, bool descending) {
    std::vector<uint32_t> order(static_cast<size_t>(frames));
    // Four frames give 3 2 1 0 when descending and 0 1 2 3 otherwise, the form from which
    // OrderSign reads the direction on import. Callers pass a positive count.
    for (int i = 0; i < frames; ++i) order[size_t(i)] = uint32_t(descending ? frames - 1 - i : i);
    return order;
}

using Row = std::array<float, 16>;

// Replaces all 17 values, so when several name rules apply to a material the last call decides its
// colours.
void SetColours(Material& m, const Row& row, float power) {
    std::copy(row.begin(), row.end(), m.colours.begin());
    m.colours[16] = power;
}

// The initial values are what a face with an unknown material index is exported with, since
// ReadSceneMaterial returns them untouched when there is no record.
struct SceneMaterial {
    std::string name;
    std::string texture[4];  // upper-cased file names, "" for none
    DWORD op[4] = {4, 1, 7, 1};
    DWORD srcBlend = 2, dstBlend = 1;
    BYTE alphaKind = ALPHA_NONE;
    float shine = 0, power = 1;
};

SceneMaterial ReadSceneMaterial(const CDirect3D& engine, int index) {
    SceneMaterial s;
    const tMaterialRecord* r = engine.materials.Get(index);
    if (!r) return s;
    // The name sits in a fixed array; strnlen stops at its end even if no terminator is there.
    s.name = std::string(r->name, strnlen(r->name, sizeof r->name));
    for (int i = 0; i < 4; ++i) {
        s.texture[i] = TextureFile(engine, r->textureIndex[i]);
        s.op[i] = r->textureOp[i];
    }
    s.srcBlend = r->blend.source;
    s.dstBlend = r->blend.dest;
    s.alphaKind = r->alpha.kind;
    s.shine = r->shine;
    s.power = r->material.power;
    return s;
}

// Starts from general flags and colours, then lets rules keyed on the cleaned name replace them in
// turn. The order counts, because most of these rules assign materialFlags outright and drop bits
// set before.
Material ExportMaterial410(const SceneMaterial& s) {
    Material m;
    const CleanName clean = CleanMaterialName(s.name, Generation::V410);
    m.name = clean.name;
    const bool animated = clean.frames > 0;
    const bool anyTexture =
        !(s.texture[0].empty() && s.texture[1].empty() && s.texture[2].empty() && s.texture[3].empty());
    Texture t0;
    // With no texture in any slot the name is BLACK.BMP. With only a secondary slot filled it is
    // empty at first, and the CLEARGLOW rule further down gives it a name, flags and colours.
    t0.name = animated ? AnimationBase(s.texture[0]) : (anyTexture ? s.texture[0] : "BLACK.BMP");
    t0.op = s.op[0] == 4 ? 4 : 2;
    if (clean.marked) t0.textureFlags |= 0x2;
    if (animated) {
        t0.frameCount = t0.frameCount2 = uint32_t(clean.frames);
        t0.frameOrder = FrameOrder(clean.frames, clean.descending);
    }
    m.materialFlags = 0x48900000u | (s.dstBlend == 4 ? 0x8u : 0u);
    // The scene's shine goes into entries 12 to 14, and import takes entry 12 back as the specular
    // value.
    SetColours(m, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, s.shine, s.shine, s.shine, 0}, 1.0f);
    const std::string& n = m.name;
    if (n == "MIRROR") {
        t0.textureFlags |= 0x3;
        SetColours(m, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0}, 1.0f);
    }
    if (n == "READOUT") {
        m.materialFlags = 0;
        t0.textureFlags |= 0x1;
        SetColours(m, {1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0}, 1.0f);
    }
    if (n == "CLEARLED") {
        m.materialFlags = 0;
        SetColours(m, {1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0.68f, 0.68f, 0.68f, 0}, 1.0f);
    }
    // Unlike the exact matches above, this is a substring test, so WINDOW and REARWIND are caught
    // too.
    if (n.find("WIND") != std::string::npos) {
        m.materialFlags = 0x48900060;
        SetColours(m, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, 10.0f);
    }
    // A bracket without a usable number skips these rules: LCD[0] is cleaned to LCD but keeps the
    // general values. A name without a bracket does enter, as does one with a positive frame
    // count.
    if (!(clean.bracket && clean.frames == 0)) {
        if (t0.name.empty()) t0.name = "CLEARGLOW";
        if (n == "LCD") {
            m.materialFlags = 0x40;
            t0.textureFlags |= 0x1;
            SetColours(m, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0.5f, 0.5f, 0.5f, 0}, 10.0f);
        }
        if (t0.name == "CLEARGLOW") {
            m.materialFlags = 0x20;
            SetColours(m, {1, 1, 1, 0, 1, 1, 1, 0.88f, 0, 0, 0, 0, 1, 1, 1, 0}, 1.0f);
        }
    }
    if (s.alphaKind == ALPHA_COLOR_KEY) t0.textureFlags |= 0x81;
    // Must come after the name rules, which assign materialFlags and would wipe the bit. The pair
    // 2 and 1 is the one that leaves it unset.
    if (!(s.srcBlend == 2 && s.dstBlend == 1)) m.materialFlags |= 0x20;
    m.srcBlend = uint16_t(s.srcBlend);
    m.dstBlend = uint16_t(s.dstBlend);
    m.textures.push_back(t0);
    // The filled slots after the first, in the order reflection, bump, fourth.
    if (!s.texture[TS_REFLECTION].empty()) {
        Texture t;
        t.name = s.texture[TS_REFLECTION];
        t.mapFlags = MAP_REFLECTION;
        t.op = 4;
        m.textures.push_back(t);
    }
    // Bump has to precede fourth, because import gives the first texture without the reflection
    // bit to the bump slot and the next to the fourth.
    for (int slot : {TS_BUMP, TS_FOURTH}) {
        if (s.texture[slot].empty()) continue;
        Texture t;
        t.name = s.texture[slot];
        t.op = s.op[slot] == 4 ? 4 : 2;
        m.textures.push_back(t);
    }
    return m;
}

// Follows the same pattern as the 4.10 function, but the name rules here add flag bits instead of
// assigning them, so bits from the mark, reflection and blending are kept. sideFlag tells whether
// the part's faces carry FACE_SIDE_FLAG.
Material ExportMaterial401(const SceneMaterial& s, bool sideFlag, DWORD objectFlags) {
    Material m;
    const CleanName clean = CleanMaterialName(s.name, Generation::V401);
    m.name = clean.name;
    if (clean.marked) {
        m.materialFlags |= 0x100;
        m.transparencyMark = 2;
    }
    // A suffix without a positive number makes no animation: there would be
    // no frame to name.
    m.animated = clean.frames > 0;
    const std::string primary = s.texture[0].empty() ? "BRBLK.BMP" : s.texture[0];
    if (m.animated) {
        m.animation.frameName = m.animation.frameName2 = AnimationBase(s.texture[0]);
        m.animation.frameLimit = uint32_t(clean.frames);
        m.animation.frameOrder = FrameOrder(clean.frames, clean.descending);
    } else {
        m.nameSlots.push_back(primary);
    }
    // A nameless material is called after its texture, so WING.BMP gives WING. A texture name
    // without a dot is taken whole, as substr then gets npos for its length.
    if (m.name.empty()) {
        const std::string& slot = m.nameSlots.empty() ? primary : m.nameSlots.front();
        m.name = slot.substr(0, slot.rfind('.'));
    }
    if (!s.texture[TS_REFLECTION].empty()) {
        m.hasReflection = true;
        m.reflectionName = s.texture[TS_REFLECTION] == "CHROME.BMP" ? "EMAPRLTM.BMP" : s.texture[TS_REFLECTION];
        // The 0x30 bits are the 4.01 record of the side flag: import sets FACE_SIDE_FLAG on the
        // faces of a reflection material that lacks both bits.
        if (!sideFlag) m.materialFlags |= 0x30;
    }
    // Replaces the slot list whole, so a marked material has two slots, the second one empty. This
    // holds for an animated one as well, which had none until here. It must follow the naming step
    // above, which chooses by whether the list is empty.
    if (m.transparencyMark == 2) m.nameSlots = {primary, std::string()};
    if (s.dstBlend == 4) m.materialFlags |= 0x8;
    SetColours(m, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, s.power);
    const std::string& n = m.name;
    // Here MIRROR may stand anywhere in the name, while the 4.10 rule wants the whole name to
    // match.
    if (n.find("MIRROR") != std::string::npos) {
        m.materialFlags |= 0x4000;
        SetColours(m, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0.8471f, 0.8471f, 0.8471f, 0}, 8.0f);
    }
    if (n.find("WIND") != std::string::npos) {
        m.materialFlags |= 0x18;
        SetColours(m, {1, 1, 1, 0, 1, 1, 1, 0.33f, 1, 1, 1, 0, 0, 0, 0, 0}, 10.0f);
    }
    if (n == "READOUT") SetColours(m, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0}, 20.0f);
    if (n == "CLEARLED") {
        m.materialFlags |= 0x400;
        SetColours(m, {1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0.6824f, 0.6824f, 0.6824f, 0}, 1.0f);
    }
    if (m.animated) {
        // The base is empty when the primary texture is missing or its name is too short for a
        // frame number. The fallback has to come before the CLEARGLOW test below, which sets the
        // matching colours.
        if (m.animation.frameName.empty()) m.animation.frameName = m.animation.frameName2 = "CLEARGLOW";
        if (n == "LCD") {
            m.materialFlags |= 0x10;
            SetColours(m, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0.5f, 0.5f, 0.5f, 0}, 10.0f);
        }
        if (m.animation.frameName == "CLEARGLOW") {
            m.materialFlags |= 0x8;
            SetColours(m, {1, 1, 1, 0, 1, 1, 1, 0.8824f, 0, 0, 0, 0, 1, 1, 1, 0}, 1.0f);
        }
    }
    m.srcBlend = uint16_t(s.srcBlend);
    m.dstBlend = uint16_t(s.dstBlend);
    if (s.alphaKind == ALPHA_COLOR_KEY) m.materialFlags |= 0x400;
    // The pair 5 and 6 is stored as 2 and 1, so import gives such a material the pair 2 and 1.
    if (s.srcBlend == 5 && s.dstBlend == 6) {
        m.srcBlend = 2;
        m.dstBlend = 1;
    }
    if (objectFlags & AF_MISC2) m.materialFlags |= 0x1000;
    if (objectFlags & AF_MISC3) m.materialFlags |= 0x100;
    return m;
}

// The strip of a part's faces (corner numbers a, b, c each).
std::vector<uint16_t> BuildStrip(const std::vector<std::array<uint16_t, 3>>& faces) {
    // Joins the faces so that face j starts at a window of the same parity as j, which decides how
    // its corners are listed. A face sharing an edge in the right order adds one number and moves
    // the start by 1; otherwise it moves by 3, or by 5 with the two joining numbers. These steps
    // are all odd, so parity alternates with j. Faces (0,1,2) and (1,2,3) give 0 2 1 1 2 3; with
    // (2,1,3) as the second face the strip is 0 2 1 3.
    std::vector<uint16_t> strip;
    uint16_t prevX = 0, prevY = 0;
    for (size_t j = 0; j < faces.size(); ++j) {
        const auto [a, b, c] = faces[j];
        const uint16_t X = j % 2 == 0 ? c : b, Y = j % 2 == 0 ? b : c;
        if (j == 0) {
            strip.insert(strip.end(), {a, X, Y});
        } else if (a == prevX && X == prevY) {
            strip.push_back(Y);
        } else {
            // Repeating the previous last number and the new first one makes the windows between
            // two faces hold a number twice, so they yield no triangle. If both numbers are the
            // same already, the plain append has this effect.
            if (a != prevY) strip.insert(strip.end(), {prevY, a});
            strip.insert(strip.end(), {a, X, Y});
        }
        prevX = X;
        prevY = Y;
    }
    return strip;
}

struct Combination {
    int material;
    bool side;  // render flag 0x20
    std::vector<int> faces;
};

std::vector<Combination> Combinations(const tObject& object) {
    // The map sorts by material index and then by side, so part order does not depend on face
    // order. Key 0 for flagged faces puts them ahead of the unflagged ones of the same material.
    // Within a group the faces keep their scene order.
    std::map<std::pair<int, int>, std::vector<int>> byKey;
    for (int i = 0; i < object.faces.count; ++i) {
        const tFace& f = object.faces.items[i];
        byKey[{f.materialIndex, (f.renderFlags & FACE_SIDE_FLAG) ? 0 : 1}].push_back(i);
    }
    std::vector<Combination> out;
    for (auto& [key, faces] : byKey) out.push_back({key.first, key.second == 0, std::move(faces)});
    return out;
}

// Appends part k together with its face records and normals to the model. On failure the faces
// handled so far remain in the model, so the caller must give it up.
bool BuildPart(const tObject& object, const Combination& combo, uint32_t k, const tPOINT& pivot, Generation g,
               Model& model, std::string& error) {
    Part part;
    part.partIndex = k;
    part.partFlags = (g == Generation::V401 && (object.flags & AF_MISC3)) ? PART_FLAGS_TRACK : PART_FLAGS;
    // The part's vertices: the first file vertex equal to a corner's in
    // position, normal, u and v (as floats: 0 and -0 are one value), or the
    // corner's appended.
    CVertexWeldList list;
    list.Reserve(int(std::min<size_t>(3 * combo.faces.size(), size_t(object.vertices.count))));
    CVertexUvCache cache;
    cache.Reset(object.vertices.count);
    std::vector<std::array<uint16_t, 3>> corners;
    corners.reserve(combo.faces.size());
    for (int fi : combo.faces) {
        const tFace& f = object.faces.items[fi];
        std::array<uint16_t, 3> numbers{};
        tPOINT p[3];
        for (int c = 0; c < 3; ++c) {
            const tNormalVertex& src = object.vertices.items[f.vertexIndex[c]];
            p[c] = src.position;
            Vertex v;
            // The pivot is subtracted in scene space and z is mirrored afterwards. With the pivot
            // at (2, 3, 4), the corner (1, 2, 3) is stored as (-1, -1, 1).
            v.position = {src.position.x - pivot.x, src.position.y - pivot.y, Mirror(src.position.z - pivot.z)};
            v.normal = {src.normal.x, src.normal.y, Mirror(src.normal.z)};
            v.u = f.u[c];
            v.v = f.v[c] - 1.0f;
            const size_t n = size_t(cache.Weld(list, f.vertexIndex[c], v.position[0], v.position[1], v.position[2],
                                               v.normal[0], v.normal[1], v.normal[2], v.u, v.v));
            // A number equal to the current size means the weld list took a new vertex. Appending
            // it at once keeps part.vertices aligned with the list's numbering.
            if (n == part.vertices.size()) part.vertices.push_back(v);
            // Has to stand before the cast below, which would wrap a larger number to a wrong
            // vertex.
            if (n >= MAX_PART_VERTICES) {
                error = "more than 65536 vertices share one material.";
                return false;
            }
            numbers[size_t(c)] = uint16_t(n);
        }
        corners.push_back(numbers);
        FaceRecord record;
        // Mirroring z turns the winding round; swapping corners 1 and 2 restores it.
        record.corners = {numbers[0], numbers[2], numbers[1]};
        record.partIndex = k;
        // Counts through the whole model, not the part. Taken before the append, it equals the
        // record's own index.
        record.faceNumber = uint32_t(model.faces.size());
        model.faces.push_back(record);
        const tPOINT n = GetNormal(p[0], p[1], p[2]);
        model.normals.push_back({{n.x, n.y, Mirror(n.z)}});
    }
    if (g == Generation::V410) {
        part.indices.reserve(corners.size() * 3);
        // The list holds the same swapped order as the face records, so corners (1, 2, 3) are
        // written as 1 3 2.
        for (const auto& c : corners) part.indices.insert(part.indices.end(), {c[0], c[2], c[1]});
    } else {
        part.indices = BuildStrip(corners);
    }
    model.parts.push_back(std::move(part));
    return true;
}

}  // namespace

CleanName CleanMaterialName(const std::string& sceneName, Generation g) {
    CleanName out;
    std::string name = Upper(sceneName);
    // The mark is cut first, since "-](T)" would not compare equal to "-]" further down.
    const size_t mark = name.find(g == Generation::V410 ? "(R)" : "(T)");
    if (mark != std::string::npos) {
        name.resize(mark);
        out.marked = true;
    }
    // The later of the last blank and the last colon decides. "TYRES: TYRE[4-]" leaves "TYRE[4-]",
    // while "TYRE [4-]" leaves just the bracket and so an empty name.
    const size_t blank = name.rfind(' '), colon = name.rfind(':');
    size_t cut = std::string::npos;
    if (blank != std::string::npos) cut = blank;
    if (colon != std::string::npos && (cut == std::string::npos || colon > cut)) cut = colon;
    if (cut != std::string::npos) name.erase(0, cut + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    const size_t bracket = name.find('[');
    if (bracket != std::string::npos) {
        out.bracket = true;
        const char* start = name.c_str() + bracket + 1;
        char* end = nullptr;
        const long n = std::strtol(start, &end, 10);
        // Anything but a number from 1 to 9999 counts as no animation, which also covers an empty
        // bracket, a negative number and one too large for strtol. For "[4-]" the result is 4 and
        // the rest "-]" means descending.
        out.frames = end != start && n > 0 && n <= 9999 ? int(n) : 0;
        std::string suffix(end ? end : start);
        suffix.resize(std::min(suffix.find(' '), suffix.size()));
        out.descending = suffix == "-]";
        // start and end point into name, so it may be shortened only after the suffix has been
        // copied.
        name.resize(bracket);
    }
    out.name = name;
    return out;
}

bool AddImportedModel(const Model& model, Generation g, const std::string& fileTitle, tObjectSet& objects,
                      CDirect3D& engine) {
    // The tables are sized once and each element written once, whole.
    std::vector<std::vector<Triangle>> triangles;
    size_t vertexCount = 0, faceCount = 0;
    for (const Part& part : model.parts) {
        triangles.push_back(PartTriangles(part.indices, IsTriangleList(model, part, g)));
        vertexCount += part.vertices.size();
        faceCount += triangles.back().size();
    }
    // Stands ahead of the material loop because that loop creates materials in the engine; a later
    // return would leave them there unused.
    if (faceCount == 0) return false;

    std::vector<int> materials;
    for (const Material& m : model.materials)
        materials.push_back(g == Generation::V410 ? ImportMaterial410(engine, m) : ImportMaterial401(engine, m));

    const tPOINT pivot{model.pivot[0], model.pivot[1], Mirror(model.pivot[2])};
    auto object = std::make_unique<tObject>(ObjectName(fileTitle).c_str());
    SetMatrixPosition(object->matrix, pivot);
    // Both tables get their exact size here, and the loops below construct each element in place.
    // The counts above must therefore match what the loops write.
    InitForOverwrite(object->vertices, int(vertexCount));
    InitForOverwrite(object->faces, int(faceCount));
    tNormalVertex* vertex = object->vertices.items;
    tFace* out = object->faces.items;
    // Index of the current part's first vertex in the joined table. After a part with 4 vertices,
    // corner 2 of the next part becomes index 6.
    int first = 0;
    for (size_t k = 0; k < model.parts.size(); ++k) {
        const Part& part = model.parts[k];
        for (const Vertex& v : part.vertices)
            (new (vertex++) tNormalVertex)
                ->MakeVertex(
                    tPOINT{pivot.x + v.position[0], pivot.y + v.position[1], Mirror(model.pivot[2] + v.position[2])},
                    tPOINT{v.normal[0], v.normal[1], Mirror(v.normal[2])});
        const Material& material = model.materials[k];
        const bool sideFlag = g == Generation::V401 && material.hasReflection && !(material.materialFlags & 0x30);
        for (const Triangle& t : triangles[k]) {
            tFace& face = *new (out++) tFace;
            // A reversed triangle's corners 1 and 2 trade places.
            static constexpr int kPlace[2][3] = {{0, 1, 2}, {0, 2, 1}};
            // Index, u and v move to the same place together. A reversed window 0 1 2 becomes the
            // face 0 2 1 with its texture coordinates still on the right corners.
            const int* place = kPlace[t.reversed ? 1 : 0];
            for (int c = 0; c < 3; ++c) {
                const Vertex& v = part.vertices[t.corners[size_t(c)]];
                face.vertexIndex[place[c]] = first + t.corners[size_t(c)];
                face.u[place[c]] = v.u;
                face.v[place[c]] = v.v + 1.0f;
            }
            face.materialIndex = materials[k];
            if (sideFlag) face.renderFlags = FACE_SIDE_FLAG;
        }
        first += int(part.vertices.size());
    }
    // AF_MISC1 has opposite senses: in 4.10 it asks for a pivot away from the origin, in 4.01 it
    // fixes the pivot there. A pivot closer to the origin than MINFLOAT counts as being on it.
    const bool pivotAway = VectLen(pivot) >= MINFLOAT;
    if (g == Generation::V410) {
        if (pivotAway) object->SetFlag(AF_MISC1);
    } else {
        if (!pivotAway) object->SetFlag(AF_MISC1);
        if (!model.parts.empty() && !(model.parts[0].partFlags & PART_NOT_TRACK)) object->SetFlag(AF_MISC3);
        if (model.headerFlags & HEADER_STEERING_WHEEL) object->SetFlag(AF_MISC2);
    }
    // Needs the finished vertices, and must run before the handover moves the object out of this
    // pointer.
    object->UpdateBox();
    HandOverObject(&objects, std::move(object));
    return true;
}

bool BuildExportModel(const tObject& object, const CDirect3D& engine, Generation g, Model& model, std::string& error) {
    model = Model();
    // Comes first because BuildPart uses the corner numbers as indices into the vertex table
    // without checking them again.
    if (filterkit::FirstFaceOutside(object) >= 0) {
        error = "a face uses a vertex the object does not have.";
        return false;
    }
    const std::vector<Combination> combos = Combinations(object);
    if (combos.empty()) {
        error = "the object has no faces.";
        return false;
    }
    if (!filterkit::AllFinite(object)) {  // NaN or infinity has no place in the file
        error = filterkit::NotFiniteReason(object) + ".";
        return false;
    }
    // In 4.10 the pivot stays at the origin unless AF_MISC1 asks for the centre; in 4.01 it is the
    // matrix position unless AF_MISC1 holds it at the origin.
    tPOINT pivot{0, 0, 0};
    if (g == Generation::V410) {
        if (object.flags & AF_MISC1) pivot = object.GetCenterPoint();
        model.headerFlags = HEADER_TRIANGLE_LISTS;
    } else {
        if (!(object.flags & AF_MISC1)) pivot = GetMatrixPosition(object.matrix);
        if (object.flags & AF_MISC2) model.headerFlags = HEADER_STEERING_WHEEL;
        if (object.flags & AF_MISC3) model.headerValue2 = 800.0f;
    }
    model.pivot = {pivot.x, pivot.y, Mirror(pivot.z)};
    model.faces.reserve(size_t(object.faces.count));
    model.normals.reserve(size_t(object.faces.count));
    for (size_t k = 0; k < combos.size(); ++k) {
        const Combination& combo = combos[k];
        const SceneMaterial s = ReadSceneMaterial(engine, combo.material);
        // The material is added in the same round as its part, which keeps the two lists parallel
        // for import. After a false return the model is incomplete and must not be written.
        model.materials.push_back(g == Generation::V410 ? ExportMaterial410(s)
                                                        : ExportMaterial401(s, combo.side, object.flags));
        if (!BuildPart(object, combo, uint32_t(k), pivot, g, model, error)) return false;
    }
    return true;
}

}  // namespace paddock
