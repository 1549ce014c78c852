#include "midtown/geo_writer.h"

#include "dravel/numbers.h"

namespace geo {
namespace {

// Builds the text with LF line ends; Finish turns them into CRLF.
class Out {
public:
    Out& operator<<(const std::string& s) {
        text_ += s;
        return *this;
    }
    Out& operator<<(const char* s) {
        text_ += s;
        return *this;
    }
    Out& operator<<(int32_t v) {
        text_ += FormatInt(v);
        return *this;
    }
    Out& operator<<(size_t v) {
        text_ += FormatUInt(v);
        return *this;
    }
    Out& operator<<(float v) {
        text_ += FormatFloat(v);
        return *this;
    }
    std::string Finish() const {
        std::string crlf;
        crlf.reserve(text_.size() + text_.size() / 16);
        for (char c : text_) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        return crlf;
    }
    void Reserve(size_t n) { text_.reserve(n); }

private:
    std::string text_;
};

void WriteHeader(Out& out, const GeoFile& f, const std::string& path) {
    out << "## Geo3 " << path.substr(0, path.find_first_of("\r\n")) << "\n";
    out << "## Vertices        " << f.vertices.size() << "\n";
    out << "## Elements        " << f.facets.size() << "\n";
    out << "## Groups          " << f.groups.size() << "\n";
    out << "## Materials       " << f.materials.size() << "\n";
    out << "## Textures        " << f.textures.size() << "\n";
    out << "\n\n\n";
}

void WriteMaterial(Out& out, const GeoMaterial& m) {
    out << "material " << m.name << " {\n\tdiffuse          " << m.r << "          " << m.g << "          " << m.b
        << "\n}\n\n";
}

void WriteTexture(Out& out, const GeoTexture& t) {
    out << "texture " << t.name << " {\n\tsource \"" << t.source << "\"\n\tcolor swrap twrap \n}\n\n";
}

void WriteFacet(Out& out, const GeoFacet& f) {
    out << "facet {\n\tres      " << f.res << "\n";
    out << "\tpriority " << f.priority << "\n";
    out << "\tmap      " << f.m1 << " " << f.m2 << "\n";
    out << "\ttile    " << f.t1 << " " << f.t2 << "\n";
    out << "\tmaterial " << f.material;
    if (!f.texture.empty()) out << "\n\ttexture  " << f.texture;
    out << "\n\tflags { solid";
    if (f.flags & FACET_SHADE) out << " shade";
    if (f.flags & FACET_CULL) out << " cull";
    if (f.flags & FACET_ZREAD) out << " zread";
    if (f.flags & FACET_ZWRITE) out << " zwrite";
    if (f.flags & FACET_ANTIALIAS) out << " antialias";
    out << " }\n";
    if (f.userprops) out << "\tuserprops \"shade=false\"\n";
    out << "\tvx " << f.vertex[0] + 1 << " " << f.vertex[1] + 1 << " " << f.vertex[2] + 1 << "\n";
    out << "\tsmap\n\t\t" << f.s[0] << " " << f.s[1] << " " << f.s[2] << "\n";
    out << "\ttmap\n\t\t" << f.t[0] << " " << f.t[1] << " " << f.t[2] << "\n";
    out << "\tnormals {\n";
    for (int c = 0; c < 3; ++c)
        out << "\t\t" << f.normal[3 * c] << " " << f.normal[3 * c + 1] << " " << f.normal[3 * c + 2] << "\n";
    out << "\t}\n}\n\n";
}

void WriteGroup(Out& out, const GeoGroup& g) {
    out << "group " << g.name << " {\n\tpatch\n\t";
    for (size_t i = 0; i < g.facets.size(); ++i) {
        out << "   " << g.facets[i] + 1;
        if (i % 10 == 0) out << "\n";
    }
    out << "\n}\n";
}

}  // namespace

std::string WriteGeoText(const GeoFile& file, const std::string& path) {
    Out out;
    out.Reserve(256 + file.vertices.size() * 48 + file.facets.size() * 320);
    WriteHeader(out, file, path);
    out << "\n";
    for (const GeoMaterial& m : file.materials) WriteMaterial(out, m);
    out << "\n";
    for (const GeoTexture& t : file.textures) WriteTexture(out, t);
    out << "\n";
    for (const Vertex& v : file.vertices) out << "vx     " << v.x << "     " << v.y << "     " << v.z << "\n";
    out << "\n";
    for (const GeoFacet& f : file.facets) WriteFacet(out, f);
    out << "\n";
    for (const GeoGroup& g : file.groups) WriteGroup(out, g);
    out << "\n## EOF\n";
    return out.Finish();
}

}  // namespace geo
