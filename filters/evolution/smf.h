// The text model files of 4x4 Evolution and 4x4 Evolution 2 (".smf"): a
// four-line header, then per object a name, a vertex and face count line, a
// material line (and in EVO2 a "v1" line before it and a quoted texture line
// after it), the vertex lines and the face lines.  Lines end with LF (a CR
// before it is taken too); numbers are C-locale decimals, floats written with
// six decimals.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filtercommon/read_result.h"

namespace smf {

enum Dialect : int { kEvo1 = 1, kEvo2 = 2 };

// Characters a name token of the file holds at most (object name, texture
// token, quoted texture line).
constexpr size_t kTokenField = 31;

// x, y, z, nx, ny, nz, u, v as stored (file axes and units).
using Vertex = std::array<float, 8>;
// Three 0-based indices into the object's vertex lines.
using Face = std::array<uint32_t, 3>;

struct Material {
    float diffuse = 1.0f;
    float specular = 0.0f;
    float power = 0.0f;
    uint32_t alphaFlag = 0;
    uint32_t solidFlag = 1;
    std::string texture;  // the texture token ("NAME.RAW", "NAME", "NULL.RAW", "NULL")
};

struct Object {
    std::string name;
    Material material;
    std::string textureLine;  // EVO2: the texture line as stored, quotes included
    std::vector<Vertex> vertices;
    std::vector<Face> faces;
};

struct Model {
    std::vector<Object> objects;
};

// The header alone: the object count it gives.  False with `error` when the
// four header lines are not there.
bool ReadHeader(std::span<const uint8_t> bytes, uint32_t& objects, std::string& error);

// A refused file's `error` reads "line N: ...".
using ReadResult = filterkit::ReadResult<Model>;

// The whole file in one dialect.  Refused: a line that does not end with
// LF, a header or object line other than the layout's, a count the rest of
// the file cannot hold, a number that is not a finite C-locale number or not
// an unsigned whole number where one is due, a face index outside its
// object's vertices, anything but blanks after the last object.
ReadResult ReadModel(std::span<const uint8_t> bytes, Dialect dialect);

// The file's bytes.  Every name goes into its field through Token.  False
// with `error` for a face index outside its object or a number that is not
// finite.
bool WriteModel(const Model& model, Dialect dialect, std::vector<uint8_t>& bytes, std::string& error);

// A text made fit for a name field: blanks and control characters become
// '_', and the text is cut to `limit` characters.
std::string Token(std::string_view text, size_t limit = kTokenField);

}  // namespace smf
