/*
 * Converts collision data between its text form and lists of vertices and triangles. ReadBound
 * makes a single forward pass over the words: counts, coordinates, then faces, with Corners
 * checking each index against the vertices already read. WriteBound writes triangles only, so a
 * quad that was read goes out as two "tri" entries.
 */
#include "midtowntwo/bound.h"

#include "dravel/numbers.h"
#include "dravel/text_reader.h"

namespace pkg {
namespace {

// The file's words; a number is read from the start of its word.
class Tokens {
public:
    explicit Tokens(std::string_view text) : words_(text) {}

    // The next token; false at the end.
    bool Next(std::string_view& token) { return words_.NextWord(token); }
    // The word is used up even when it holds no number, so a failed read cannot be tried again on
    // it.
    bool Float(float& value) {
        std::string_view token;
        return Next(token) && ParseFloatPrefix(token, value) > 0;
    }
    bool Count(int64_t& value) {
        std::string_view token;
        return Next(token) && ParseInt64Prefix(token, value) > 0;
    }

private:
    TextReader words_;
};

bool Corners(Tokens& in, size_t n, uint32_t* corner, size_t vertices, BoundResult& r) {
    for (size_t i = 0; i < n; ++i) {
        int64_t value = 0;
        if (!in.Count(value)) {
            r.error = "a polygon of the collision file is cut short";
            return false;
        }
        // Indices count from 0: with 4 vertices, 3 passes and 4 is refused. The sign is tested
        // first because the cast would turn a negative into a huge number.
        if (value < 0 || uint64_t(value) >= vertices) {
            r.error = "a polygon of the collision file uses a vertex it does not have";
            return false;
        }
        corner[i] = uint32_t(value);
    }
    return true;
}

}  // namespace

BoundResult ReadBound(std::string_view text) {
    BoundResult r;
    Tokens in(text);
    int64_t verts = 0, polys = 0;
    std::string_view token;
    // The loop also takes the first "v", so the next word is already a coordinate.
    while (in.Next(token) && token != "v") {
        if (token == "version:") {
            float ignored;
            in.Float(ignored);
        } else if (token == "verts:") {
            in.Count(verts);
        } else if (token == "polys:") {
            in.Count(polys);
        }
    }
    if (verts < 1 || polys < 1) {
        r.kind = BoundKind::countMissing;
        r.error = "\"verts:\" or \"polys:\" keyword missing";
        return r;
    }
    // Each vertex takes at least six characters: three numbers and the blanks between the tokens.
    if (uint64_t(verts) > text.size() / 6) {
        r.error = "the collision file holds fewer vertices than it says";
        return r;
    }
    // The size check has to come before this allocation: a text of 600 characters can claim at
    // most 100 vertices.
    r.file.vertices.resize(size_t(verts));
    for (auto& v : r.file.vertices) {
        if (!in.Float(v[0]) || !in.Float(v[1]) || !in.Float(v[2])) {
            r.error = "the vertices of the collision file are cut short";
            return r;
        }
        // Skips the "v" of the next vertex; after the last one it takes whatever word follows,
        // "mtl" in WriteBound's output.
        in.Next(token);
    }
    const size_t n = r.file.vertices.size();
    // The count is an upper limit: fewer entries end the loop without an error, and words between
    // entries are passed over.
    for (int64_t entry = 0; entry < polys; ++entry) {
        bool found = false;
        while (in.Next(token))
            if (token == "tri" || token == "quad") {
                found = true;
                break;
            }
        if (!found) break;
        uint32_t c[4];
        if (!Corners(in, token == "tri" ? 3 : 4, c, n, r)) return r;
        r.file.triangles.push_back({c[0], c[1], c[2]});
        // Corners 4 5 6 7 become (4, 5, 6) and (4, 6, 7).
        if (token == "quad") r.file.triangles.push_back({c[0], c[2], c[3]});
    }
    // A collision object of no face is no object.
    if (r.file.triangles.empty()) {
        r.error = "the collision file holds no \"tri\" or \"quad\" entry";
        r.file = {};
        return r;
    }
    r.ok = true;
    return r;
}

// The counts must precede the first "v", where ReadBound stops looking for them.
std::string WriteBound(const Bound& bound) {
    std::string out = "version: 1.01\n";
    out += "verts: " + FormatUInt(bound.vertices.size()) + "\n";
    out += "materials: 1\nedges: 0\n";
    out += "polys: " + FormatUInt(bound.triangles.size()) + "\n";
    for (const auto& v : bound.vertices)
        out += "\nv\t" + FormatFloat(v[0]) + "\t" + FormatFloat(v[1]) + "\t" + FormatFloat(v[2]);
    out += "\n\nmtl default {\n\telasticity: 0.100000\n\tfriction: 0.500000\n\teffect: none\n\tsound: 0\n}\n";
    for (const auto& t : bound.triangles)
        out += "\ntri\t" + FormatUInt(t[0]) + "   " + FormatUInt(t[1]) + "   " + FormatUInt(t[2]) + "   0";
    return out;
}

}  // namespace pkg
