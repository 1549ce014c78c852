/*
 * Builds the text by passing one output string down through the helpers, each of which appends its
 * part; they share no other state. WriteXText puts the header first, then the materials, then the
 * frame with its meshes, so a material stands before the meshes that refer to it by name. Names
 * and indices are written as given, without a check, so the caller must supply valid identifiers
 * and indices within their lists.
 */
#include "retained/xtext_writer.h"

#include "dravel/numbers.h"

namespace xtext {
namespace {

constexpr const char* kEol = "\r\n";

void Number(std::string& out, float value) { out += FormatFixed(double(value), 6); }

void Line(std::string& out, const std::string& text) {
    out += text;
    out += kEol;
}

void WriteMaterial(std::string& out, const Material& m) {
    out += kEol;
    Line(out, "Material " + m.name + " {");
    out += " ";
    // The list separators belong to the format: a comma between the four numbers and a double
    // semicolon after the last.
    for (int i = 0; i < 4; ++i) {
        Number(out, m.diffuse[i]);
        out += i < 3 ? ", " : ";;";
    }
    out += kEol;
    out += " ";
    Number(out, m.power);
    Line(out, ";");
    for (const float* colour : {m.specular, m.emissive}) {
        out += " ";
        for (int i = 0; i < 3; ++i) {
            Number(out, colour[i]);
            out += i < 2 ? ", " : ";;";
        }
        out += kEol;
    }
    if (m.texture) {
        Line(out, " TextureFilename {");
        Line(out, "  \"" + *m.texture + "\";");
        Line(out, " }");
    }
    Line(out, "}");
}

// "   x; y; z;," per entry, the last ending ";;"; `separator` goes between
// the numbers.
void Triples(std::string& out, const std::vector<Entry>& entries, bool normals, const char* separator) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const float* p = normals ? entries[i].normal : entries[i].position;
        out += "   ";
        for (int k = 0; k < 3; ++k) {
            Number(out, p[k]);
            out += ";";
            if (k < 2) out += separator;
        }
        // Each number has already brought its own semicolon, so this adds the second half of ";,"
        // or, on the last entry, of ";;".
        Line(out, i + 1 < entries.size() ? "," : ";");
    }
}

void FaceLines(std::string& out, const std::vector<Face>& faces) {
    Line(out, "   " + FormatInt(int64_t(faces.size())) + ";");
    for (size_t i = 0; i < faces.size(); ++i) {
        const Face& f = faces[i];
        out += "   3;";
        out += FormatInt(f.corners[0]) + "," + FormatInt(f.corners[1]) + "," + FormatInt(f.corners[2]);
        Line(out, i + 1 < faces.size() ? ";," : ";;");
    }
}

void WriteMesh(std::string& out, const Mesh& mesh) {
    Line(out, " Mesh " + mesh.name + " {");
    out += kEol;
    Line(out, "  " + FormatInt(int64_t(mesh.entries.size())) + ";");
    Triples(out, mesh.entries, false, " ");
    out += kEol;
    FaceLines(out, mesh.faces);

    Line(out, "  MeshNormals {");
    out += kEol;
    Line(out, "  " + FormatInt(int64_t(mesh.entries.size())) + ";");
    Triples(out, mesh.entries, true, "");
    // There is one normal per entry, in entry order, so the vertex indices of the faces serve as
    // normal indices too.
    FaceLines(out, mesh.faces);
    Line(out, "  }");

    if (!mesh.materials.empty()) {
        Line(out, "  MeshMaterialList {");
        Line(out, "   " + FormatInt(int64_t(mesh.materials.size())) + ";");
        // After the two counts comes one list position per face, then the names in braces, which
        // refer to the Material blocks written earlier.
        Line(out, "   " + FormatInt(int64_t(mesh.faces.size())) + ";");
        for (size_t i = 0; i < mesh.faces.size(); ++i)
            Line(out, "   " + FormatInt(mesh.faces[i].material) + (i + 1 < mesh.faces.size() ? "," : ";"));
        for (const std::string& name : mesh.materials) Line(out, "   {" + name + "}");
        Line(out, "  }");
    }

    Line(out, "  MeshTextureCoords {");
    Line(out, "   " + FormatInt(int64_t(mesh.entries.size())) + ";");
    for (size_t i = 0; i < mesh.entries.size(); ++i) {
        out += "   ";
        Number(out, mesh.entries[i].u);
        out += ";";
        Number(out, mesh.entries[i].v);
        Line(out, i + 1 < mesh.entries.size() ? ";," : ";;");
    }
    Line(out, "  }");
    Line(out, " }");
}

}  // namespace

std::string WriteXText(const File& file) {
    std::string out;
    Line(out, "xof 0302txt 0032");
    for (const Material& m : file.materials) WriteMaterial(out, m);
    Line(out, "Frame Main {");
    for (const Mesh& mesh : file.meshes) WriteMesh(out, mesh);
    // The closing brace ends the text without a line end; the exact-text test depends on that.
    out += "}";
    return out;
}

}  // namespace xtext
