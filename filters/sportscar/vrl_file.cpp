/*
 * Turns the bytes of a vrl file into a File and back, for two header forms that differ in where
 * their counts and offsets stand and in how many arrays they have. Reading copies the lead, checks
 * the counts, finds each array through bounds-checked helpers and only then checks the indexes
 * that lead from one array into another. Normals must be read before the lists that point at them.
 * Writing works out all offsets first and then emits header and arrays in that same order, so a
 * change to one of the two passes needs the same change in the other.
 */
#include "sportscar/vrl_file.h"

#include <cstring>

#include "dravel/bytes.h"

namespace vrlfile {
namespace {

// The texture offset is the last word the layouts name, at 164 or 192. One more word follows it,
// which gives 172 and 200.
constexpr size_t kHeader1 = 172, kHeader2 = 200;
constexpr uint32_t kFarBits = 0x4CBEBC20;  // 1.0e8
constexpr const char* kGeneratedText = "Quillon generated file";

// Where the header holds each count and offset.
struct Layout {
    size_t header;
    size_t vertexCount, positions;
    size_t cornerCount, cornerVertex, cornerU, cornerV;
    size_t normalCount, normals;
    size_t polygonCount, polygonArrays;  // offset of the first array's offset
    int arrays;
    size_t textureCount, textures;
};
// The polygon offsets stand one after another, so the texture count comes right behind them: 124 +
// 4 * 9 = 160 for game 1 and 128 + 4 * 15 = 188 for game 2.
constexpr Layout kLayout1{kHeader1, 60, 64, 96, 100, 104, 108, 112, 116, 120, 124, kPolygonArraysGame1, 160, 164};
constexpr Layout kLayout2{kHeader2, 60, 64, 92, 96, 100, 104, 116, 120, 124, 128, kPolygonArraysGame2, 188, 192};
// Game 1's normal lists: starts, counts, indexes.
constexpr size_t kNormalStarts = 84, kNormalCounts = 88, kNormalIndexes = 92;

const Layout& LayoutOf(Game game) { return game == kFormulaOne2000 ? kLayout2 : kLayout1; }

// Does no bounds check of its own. It is used for header fields only, after Read has made sure
// that the whole header is there.
uint32_t U32At(std::span<const uint8_t> bytes, size_t offset) { return LoadU32LE(bytes.data() + offset); }

// A reader of the file positioned at an array of count entries of size
// bytes; false (with `error`) when the array leaves the file.
bool Locate(std::span<const uint8_t> bytes, uint32_t offset, uint64_t count, size_t size, const char* what,
            ByteReader& in, std::string& error) {
    // The offset is tested first, so the subtraction behind it can't wrap below zero. An empty
    // array may start exactly at the end of the file.
    if (offset > bytes.size() || !FitsCount(count, size, bytes.size() - offset)) {
        error = std::string("the ") + what + " lie outside the file";
        return false;
    }
    in = ByteReader(bytes.subspan(offset, size_t(count) * size));
    return true;
}

// The list is resized only after Locate has found room for it in the file, so a huge count in a
// damaged header is refused before any memory is asked for. The function readOne has to take
// exactly `size` bytes each time.
template <typename List, typename F>
bool ReadArray(std::span<const uint8_t> bytes, uint32_t offset, uint64_t count, size_t size, const char* what,
               List& out, std::string& error, F readOne) {
    ByteReader in;
    if (!Locate(bytes, offset, count, size, what, in, error)) return false;
    out.resize(size_t(count));
    for (auto& v : out) v = readOne(in);
    return true;
}

std::array<float, 4> ReadQuad(ByteReader& in) {
    std::array<float, 4> q;
    for (float& f : q) f = in.ReadF32LE();
    return q;
}

// Needs f.normals filled already, as the last loop holds every index against it.
bool ReadNormalLists(std::span<const uint8_t> bytes, size_t vertices, ReadResult& r) {
    File& f = r.file;
    auto word = [](ByteReader& in) { return in.ReadU32LE(); };
    if (!ReadArray(bytes, U32At(bytes, kNormalStarts), vertices, 4, "normal-list starts", f.normalStarts, r.error,
                   word) ||
        !ReadArray(bytes, U32At(bytes, kNormalCounts), vertices, 4, "normal-list counts", f.normalCounts, r.error,
                   word))
        return false;
    // The counts are 32-bit words and their sum can pass that range, so it is kept in 64 bits.
    uint64_t total = 0;
    for (uint32_t c : f.normalCounts) total += c;
    if (!ReadArray(bytes, U32At(bytes, kNormalIndexes), total, 4, "normal indexes", f.normalIndexes, r.error, word))
        return false;
    // Starts need not follow one another and lists may overlap; each one only has to end within
    // the index list. The sum is widened so that a start near 0xFFFFFFFF can't wrap to a small
    // value.
    for (size_t i = 0; i < vertices; ++i)
        if (uint64_t(f.normalStarts[i]) + f.normalCounts[i] > total)
            return filterkit::Fail(r.error,
                                   "vertex " + std::to_string(i) + " names normals beyond the normal-index list");
    for (uint32_t n : f.normalIndexes)
        if (n >= f.normals.size()) return filterkit::Fail(r.error, "a vertex names a normal the file does not hold");
    return true;
}

bool CheckPolygons(ReadResult& r) {
    const File& f = r.file;
    // A mesh of no polygon would be an object without faces.
    if (f.polygons.empty()) return filterkit::Fail(r.error, "the file holds no polygon");
    uint64_t corners = 0;
    for (size_t i = 0; i < f.polygons.size(); ++i) {
        const auto& p = f.polygons[i];
        auto name = [i] { return "polygon " + std::to_string(i); };
        if (p[kCornerCount] < 3) return filterkit::Fail(r.error, name() + " has fewer than three corners");
        // Widened before adding for the same reason: a large first corner plus the count must not
        // wrap round and pass.
        if (uint64_t(p[kFirstCorner]) + p[kCornerCount] > f.cornerVertex.size())
            return filterkit::Fail(r.error, name() + " names corners the file does not hold");
        corners += p[kCornerCount];
        if (f.game == kFormulaOne2000 && p[kNormalIndex] >= f.normals.size())
            return filterkit::Fail(r.error, name() + " names a normal the file does not hold");
        // A number equal to the count passes, so a polygon with number 0 is accepted in a file
        // that holds no textures.
        if (p[kTextureNumber] > f.textures.size())
            return filterkit::Fail(r.error, name() + " names a texture the file does not hold");
    }
    // Each polygon may fit alone while several share the same corners. With six corners, three
    // triangles that all start at corner 0 use nine and are refused, which keeps the number of
    // faces within what the file's size allows.
    if (corners > f.cornerVertex.size())
        return filterkit::Fail(r.error, "the polygons use more corners than the file holds");
    for (uint32_t v : f.cornerVertex)
        if (v >= f.positions.size()) return filterkit::Fail(r.error, "a corner names a vertex the file does not hold");
    return true;
}

bool Read(std::span<const uint8_t> bytes, ReadResult& r) {
    File& f = r.file;
    const Layout& L = LayoutOf(f.game);
    // Has to come first, since all the header reads below rely on it.
    if (bytes.size() < L.header) return filterkit::Fail(r.error, "the file is shorter than its header");
    std::memcpy(f.lead.data(), bytes.data(), kLeadSize);
    const uint32_t counts[] = {U32At(bytes, L.vertexCount), U32At(bytes, L.cornerCount), U32At(bytes, L.normalCount),
                               U32At(bytes, L.polygonCount), U32At(bytes, L.textureCount)};
    // Counts with the top bit set would be negative as signed numbers: 0xFFFFFFFF is -1.
    for (uint32_t c : counts)
        if (c > 0x7FFFFFFF) return filterkit::Fail(r.error, "a negative count in the header");
    const uint32_t V = counts[0], C = counts[1], N = counts[2], P = counts[3], T = counts[4];
    auto word = [](ByteReader& in) { return in.ReadU32LE(); };
    auto real = [](ByteReader& in) { return in.ReadF32LE(); };
    if (!ReadArray(bytes, U32At(bytes, L.positions), V, 16, "positions", f.positions, r.error, ReadQuad) ||
        !ReadArray(bytes, U32At(bytes, L.cornerVertex), C, 4, "corner vertices", f.cornerVertex, r.error, word) ||
        !ReadArray(bytes, U32At(bytes, L.cornerU), C, 4, "corner u", f.cornerU, r.error, real) ||
        !ReadArray(bytes, U32At(bytes, L.cornerV), C, 4, "corner v", f.cornerV, r.error, real) ||
        !ReadArray(bytes, U32At(bytes, L.normals), N, 16, "normals", f.normals, r.error, ReadQuad) ||
        !ReadArray(bytes, U32At(bytes, L.textures), T, kTextureField, "texture names", f.textures, r.error,
                   [](ByteReader& in) {
                       std::string name = in.ReadFixedString(kTextureField);
                       // A name that fills the whole field loses its last character, so a stored
                       // name is always shorter than the field.
                       if (name.size() >= kTextureField) name.resize(kTextureField - 1);
                       return name;
                   }))
        return false;
    if (!FitsCount(P, 4, bytes.size())) return filterkit::Fail(r.error, "the polygon arrays lie outside the file");
    // Every array found first, then each polygon's words gathered from them
    // in one pass and written once, whole.
    const uint8_t* arrays[kPolygonArraysGame2];
    for (int a = 0; a < L.arrays; ++a) {
        ByteReader in;
        if (!Locate(bytes, U32At(bytes, L.polygonArrays + 4 * size_t(a)), P, 4, "polygon arrays", in, r.error))
            return false;
        // Points into the caller's bytes, not into a copy, and is used only within this call.
        arrays[a] = in.Data();
    }
    f.polygons.resize(P);
    for (size_t i = 0; i < P; ++i) {
        // Starts at zero, so the words that only game 2 has are 0 in a game 1 polygon.
        std::array<uint32_t, kPolygonArraysGame2> words{};
        // The file stores array after array, and a polygon is gathered across them. In the game 1
        // wing, array 0 starts at 628, so the corner count of polygon 1 is read from 632.
        for (int a = 0; a < L.arrays; ++a) words[size_t(a)] = LoadU32LE(arrays[a] + 4 * i);
        f.polygons[i] = words;
    }
    if (f.game == kSportsCarGT && !ReadNormalLists(bytes, V, r)) return false;
    return CheckPolygons(r);
}

void WriteQuad(ByteWriter& out, const std::array<float, 4>& q) {
    for (float v : q) out.WriteF32LE(v);
}

}  // namespace

std::array<uint8_t, kLeadSize> DefaultLead(Game game) {
    std::array<uint8_t, kLeadSize> lead{};
    if (game == kSportsCarGT) {
        std::memcpy(lead.data(), kGeneratedText, std::strlen(kGeneratedText));
    } else {
        // The word is stored low byte first whatever the machine's byte order: 20 BC BE 4C.
        for (size_t at : {44u, 48u})
            for (size_t i = 0; i < 4; ++i) lead[at + i] = uint8_t(kFarBits >> (8 * i));
    }
    return lead;
}

// The game is set before Read, which picks the layout by it. After a failure the file may be
// partly filled, so callers must look at ok first.
ReadResult ReadVrlFile(std::span<const uint8_t> bytes, Game game) {
    ReadResult r;
    r.file.game = game;
    r.ok = Read(bytes, r);
    return r;
}

// Expects a consistent File and does not check it. Corner arrays are sized from cornerVertex
// alone, so cornerU and cornerV need the same length, and game 1 needs one normal start and one
// count per position. Otherwise the later offsets would miss their arrays.
std::vector<uint8_t> WriteVrlFile(const File& f) {
    const bool one = f.game == kSportsCarGT;
    const Layout& L = LayoutOf(f.game);
    const size_t V = f.positions.size(), C = f.cornerVertex.size(), N = f.normals.size(), P = f.polygons.size(),
                 T = f.textures.size();
    // Offsets in array order.
    std::vector<uint32_t> offsets;
    size_t at = L.header;
    // Notes where the next array starts and then moves past it; after the last call `at` is the
    // size of the whole file.
    auto next = [&](size_t bytes) {
        offsets.push_back(uint32_t(at));
        at += bytes;
    };
    next(16 * V);  // positions
    if (one) {
        for (size_t size : {32 * V, 4 * V, 4 * V, 4 * V, 4 * f.normalStarts.size(), 4 * f.normalCounts.size(),
                            4 * f.normalIndexes.size()})
            next(size);
    } else {
        // These sizes add up to 76 bytes per vertex, which is the single run of zeros written
        // further down.
        for (size_t size : {32 * V, 16 * V, 16 * V, 4 * V, 4 * V, 4 * V}) next(size);
    }
    for (int k = 0; k < (one ? 3 : 5); ++k) next(4 * C);  // corner arrays
    next(16 * N);
    for (int a = 0; a < L.arrays; ++a) next(4 * P);
    next(kTextureField * T);

    ByteWriter out;
    out.Reserve(at);
    out.WriteBytes(f.lead.data(), kLeadSize);
    out.WriteU32LE(uint32_t(V));
    size_t o = 0;
    // Positions and seven vertex arrays for game 1, positions and six for game 2. The numbers must
    // match the calls of next above, or every later header field would get the wrong offset.
    for (int k = 0; k < (one ? 8 : 7); ++k) out.WriteU32LE(offsets[o++]);  // positions and vertex arrays
    out.WriteU32LE(uint32_t(C));
    for (int k = 0; k < (one ? 3 : 5); ++k) out.WriteU32LE(offsets[o++]);
    out.WriteU32LE(uint32_t(N));
    out.WriteU32LE(offsets[o++]);
    out.WriteU32LE(uint32_t(P));
    for (int a = 0; a < L.arrays; ++a) out.WriteU32LE(offsets[o++]);
    out.WriteU32LE(uint32_t(T));
    out.WriteU32LE(offsets[o++]);
    // The closing word that brings the header to its full 172 or 200 bytes, where the first offset
    // points.
    out.WriteU32LE(0);

    for (const auto& p : f.positions) WriteQuad(out, p);
    if (one) {
        out.WriteZeros(32 * V);
        // Three arrays of one word per vertex: the first holds 15 throughout, the other two hold
        // 0.
        for (uint32_t value : {15u, 0u, 0u})
            for (size_t i = 0; i < V; ++i) out.WriteU32LE(value);
        for (const auto* list : {&f.normalStarts, &f.normalCounts, &f.normalIndexes})
            for (uint32_t w : *list) out.WriteU32LE(w);
    } else {
        out.WriteZeros(76 * V);
    }
    for (uint32_t v : f.cornerVertex) out.WriteU32LE(v);
    for (float u : f.cornerU) out.WriteF32LE(u);
    for (float v : f.cornerV) out.WriteF32LE(v);
    // The fourth and fifth corner arrays of game 2, at four bytes per corner each.
    if (!one) out.WriteZeros(8 * C);
    for (const auto& n : f.normals) WriteQuad(out, n);
    // Array by array with the polygons inside, the reverse of how Read gathers them.
    for (int a = 0; a < L.arrays; ++a)
        for (const auto& p : f.polygons) out.WriteU32LE(p[size_t(a)]);
    for (const std::string& name : f.textures) out.WriteFixedString(name, kTextureField);
    return out.Take();
}

}  // namespace vrlfile
