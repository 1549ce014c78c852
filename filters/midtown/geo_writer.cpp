/*
 * Builds the whole text in one byte buffer: WriteGeoBytes takes room from an estimate, the record
 * writers append to it in file order through Out, and Finish cuts off the spare room. Fixed text
 * is turned into CRLF at compile time and copied in one piece, while names and paths are converted
 * as they are copied. Until Finish has run, the buffer's size is the room taken, not the length of
 * the text. Facets and groups name their vertices and facets by index, counted from 0 in the
 * records and from 1 in the text.
 */
#include "midtown/geo_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "filtercommon/number_words.h"

namespace geo {
namespace {

// A text of the source with its line ends turned into CRLF, made when the
// program is compiled.
template <size_t N>
struct Crlf {
    // Room for the worst case, a text made of line breaks only, where each character becomes two.
    char text[2 * N] = {};
    size_t size = 0;
    consteval Crlf(const char (&s)[N]) {
        // Stops one short of N, so the literal's closing NUL is not written to the file.
        for (size_t i = 0; i + 1 < N; ++i) {
            if (s[i] == '\n') text[size++] = '\r';
            text[size++] = s[i];
        }
    }
};

// The longest number text Out writes: a float's, or an integer's.
constexpr size_t kNumberRoom = filterkit::kPutFloatRoom;

// Writes the text straight in CRLF form into room taken as it is needed
// (each piece asks for room for itself first): a line break of a text
// given at run time becomes CRLF as it is copied.
class Out {
public:
    explicit Out(GeoBytes& bytes, size_t expected) : bytes_(bytes) {
        bytes_.clear();
        // The estimate may be too low, since Room grows the buffer later; the minimum of 4096
        // gives the doubling a start even for a nearly empty file.
        bytes_.resize(std::max<size_t>(expected, 4096));
        at_ = 0;
    }

    template <Crlf L>
    void Put() {
        Room(L.size);
        std::memcpy(Here(), L.text, L.size);
        at_ += L.size;
    }
    void Text(std::string_view s) {
        // Each character may be a line break and take two bytes. The room is asked for once,
        // before the pointer is taken, because growing the buffer can move it.
        Room(2 * s.size());
        char* p = Here();
        for (const char c : s) {
            if (c == '\n') *p++ = '\r';
            *p++ = c;
        }
        at_ = size_t(reinterpret_cast<uint8_t*>(p) - bytes_.data());
    }
    void Int(int64_t v) {
        Room(kNumberRoom);
        Done(std::to_chars(Here(), Here() + kNumberRoom, v).ptr);
    }
    void Real(float v) {
        Room(kNumberRoom);
        Done(filterkit::PutFloat(Here(), v));
    }
    // Asks room for `n` more bytes.
    void Room(size_t n) {
        // At least doubles, so that many small pieces cause few copies. With 4096 bytes taken,
        // 4090 written and 10 asked for, 6 are left and the buffer grows to 8192; a piece larger
        // than that gets exactly the room it needs.
        if (bytes_.size() - at_ < n) bytes_.resize(std::max(2 * bytes_.size(), at_ + n));
    }
    void Finish() { bytes_.resize(at_); }

private:
    char* Here() { return reinterpret_cast<char*>(bytes_.data() + at_); }
    void Done(char* end) { at_ = size_t(reinterpret_cast<uint8_t*>(end) - bytes_.data()); }

    GeoBytes& bytes_;
    size_t at_ = 0;
};

void WriteHeader(Out& out, const GeoFile& f, const std::string& path) {
    out.Put<"## Geo3 ">();
    // A line break inside the path would push its rest onto a header line of its own. Without one,
    // find_first_of gives npos and substr keeps the whole path.
    out.Text(std::string_view(path).substr(0, path.find_first_of("\r\n")));
    out.Put<"\n## Vertices        ">();
    out.Int(int64_t(f.vertices.size()));
    out.Put<"\n## Elements        ">();
    out.Int(int64_t(f.facets.size()));
    out.Put<"\n## Groups          ">();
    out.Int(int64_t(f.groups.size()));
    out.Put<"\n## Materials       ">();
    out.Int(int64_t(f.materials.size()));
    out.Put<"\n## Textures        ">();
    out.Int(int64_t(f.textures.size()));
    out.Put<"\n\n\n\n">();
}

void WriteMaterial(Out& out, const GeoMaterial& m) {
    out.Put<"material ">();
    out.Text(m.name);
    out.Put<" {\n\tdiffuse          ">();
    out.Real(m.r);
    out.Put<"          ">();
    out.Real(m.g);
    out.Put<"          ">();
    out.Real(m.b);
    out.Put<"\n}\n\n">();
}

void WriteTexture(Out& out, const GeoTexture& t) {
    out.Put<"texture ">();
    out.Text(t.name);
    out.Put<" {\n\tsource \"">();
    out.Text(t.source);
    out.Put<"\"\n\tcolor swrap twrap \n}\n\n">();
}

void WriteFacet(Out& out, const GeoFacet& f) {
    out.Put<"facet {\n\tres      ">();
    out.Int(f.res);
    out.Put<"\n\tpriority ">();
    out.Int(f.priority);
    out.Put<"\n\tmap      ">();
    out.Int(f.m1);
    out.Put<" ">();
    out.Int(f.m2);
    out.Put<"\n\ttile    ">();
    out.Real(f.t1);
    out.Put<" ">();
    out.Real(f.t2);
    out.Put<"\n\tmaterial ">();
    out.Text(f.material);
    // An untextured facet gets no texture line at all, rather than one with an empty name.
    if (!f.texture.empty()) {
        out.Put<"\n\ttexture  ">();
        out.Text(f.texture);
    }
    // "solid" is written for every facet and the set flags follow in this fixed order: shade and
    // zwrite together give "flags { solid shade zwrite }".
    out.Put<"\n\tflags { solid">();
    if (f.flags & FACET_SHADE) out.Put<" shade">();
    if (f.flags & FACET_CULL) out.Put<" cull">();
    if (f.flags & FACET_ZREAD) out.Put<" zread">();
    if (f.flags & FACET_ZWRITE) out.Put<" zwrite">();
    if (f.flags & FACET_ANTIALIAS) out.Put<" antialias">();
    out.Put<" }\n">();
    if (f.userprops) out.Put<"\tuserprops \"shade=false\"\n">();
    out.Put<"\tvx ">();
    // Vertex index 0 is written as 1. The index is widened before the addition, so the largest
    // 32-bit value does not overflow.
    out.Int(int64_t(f.vertex[0]) + 1);
    out.Put<" ">();
    out.Int(int64_t(f.vertex[1]) + 1);
    out.Put<" ">();
    out.Int(int64_t(f.vertex[2]) + 1);
    out.Put<"\n\tsmap\n\t\t">();
    out.Real(f.s[0]);
    out.Put<" ">();
    out.Real(f.s[1]);
    out.Put<" ">();
    out.Real(f.s[2]);
    out.Put<"\n\ttmap\n\t\t">();
    out.Real(f.t[0]);
    out.Put<" ">();
    out.Real(f.t[1]);
    out.Put<" ">();
    out.Real(f.t[2]);
    out.Put<"\n\tnormals {\n">();
    for (int c = 0; c < 3; ++c) {
        out.Put<"\t\t">();
        // The nine floats are x, y, z of each corner in turn, so corner 2 is read from normal[6]
        // to normal[8].
        out.Real(f.normal[3 * c]);
        out.Put<" ">();
        out.Real(f.normal[3 * c + 1]);
        out.Put<" ">();
        out.Real(f.normal[3 * c + 2]);
        out.Put<"\n">();
    }
    out.Put<"\t}\n}\n\n">();
}

void WriteGroup(Out& out, const GeoGroup& g) {
    out.Put<"group ">();
    out.Text(g.name);
    out.Put<" {\n\tpatch\n\t">();
    for (size_t i = 0; i < g.facets.size(); ++i) {
        out.Put<"   ">();
        out.Int(int64_t(g.facets[i]) + 1);
        // Breaks after i = 0, 10, 20 and so on: the first line holds one number and the following
        // ones up to ten. Twelve facets give lines of 1, 10 and 1 numbers.
        if (i % 10 == 0) out.Put<"\n">();
    }
    out.Put<"\n}\n">();
}

// The usual size of the text: a vertex line of three numbers of a few
// digits, a facet of about 300 bytes and its names, a group's numbers.
size_t ExpectedSize(const GeoFile& file) {
    size_t size = 1024 + file.vertices.size() * 64;
    for (const GeoFacet& f : file.facets) size += 360 + f.material.size() + f.texture.size();
    for (const GeoGroup& g : file.groups) size += 64 + g.name.size() + g.facets.size() * 10;
    return size + (file.materials.size() + file.textures.size()) * 128;
}

}  // namespace

void WriteGeoBytes(const GeoFile& file, const std::string& path, GeoBytes& bytes) {
    Out out(bytes, ExpectedSize(file));
    WriteHeader(out, file, path);
    out.Put<"\n">();
    for (const GeoMaterial& m : file.materials) WriteMaterial(out, m);
    out.Put<"\n">();
    for (const GeoTexture& t : file.textures) WriteTexture(out, t);
    out.Put<"\n">();
    for (const Vertex& v : file.vertices) {
        out.Put<"vx     ">();
        out.Real(v.x);
        out.Put<"     ">();
        out.Real(v.y);
        out.Put<"     ">();
        out.Real(v.z);
        out.Put<"\n">();
    }
    out.Put<"\n">();
    for (const GeoFacet& f : file.facets) WriteFacet(out, f);
    out.Put<"\n">();
    for (const GeoGroup& g : file.groups) WriteGroup(out, g);
    out.Put<"\n## EOF\n">();
    // Must come last: it drops the unused room, which would otherwise end up in the file behind
    // "## EOF".
    out.Finish();
}

std::string WriteGeoText(const GeoFile& file, const std::string& path) {
    GeoBytes bytes;
    WriteGeoBytes(file, path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace geo
