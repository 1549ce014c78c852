/*
 * Reads the bytes of an FFF file into a Mesh, one chunk after another. ReadMesh cuts out each
 * payload and MeshReader::Chunk picks the method for its id. The order of chunks matters:
 * positions and texture coordinates must come before the corner table that names them, and the
 * corner table before the triangles that name its entries. Texture, blend and environment chunks
 * set a state that holds for later triangles, which are gathered into runs of equal state. The
 * first refused chunk ends the reading with an error that gives its offset.
 */
#include "zedezu/fff_reader.h"

#include <cmath>
#include <cstring>

#include "dravel/bytes.h"

namespace fff {
namespace {

// Compares all four bytes, so a three letter id matches only with its closing zero byte.
bool IsId(const char id[4], const char* name) { return std::memcmp(id, name, 4) == 0; }

bool IsContainer(const char id[4]) {
    return IsId(id, kFff) || IsId(id, kLod) || IsId(id, "TRIS") || IsId(id, "LINS") || IsId(id, "SPRS");
}

// One entry of the corner table, the level between triangles and vertices. Its normal index is not
// kept, since Corners applies it at once.
struct Corner {
    uint32_t position = 0, uv = 0, word = 0;
};

// The reader's state between chunks.
class MeshReader {
public:
    explicit MeshReader(Mesh& mesh) : mesh_(mesh) {}

    // Reads one chunk payload; false with `error` when it is refused.
    bool Chunk(const char id[4], ByteReader& payload, std::string& error);
    void Finish();

private:
    bool Positions(ByteReader& r, std::string& error);
    bool Normals(ByteReader& r);
    bool Uvs(ByteReader& r, std::string& error);
    bool Words(ByteReader& r, std::vector<uint32_t>& out);
    bool Corners(ByteReader& r, std::string& error);
    bool TriangleList(ByteReader& r, std::string& error);
    bool Strip(ByteReader& r, bool fan, std::string& error);
    bool Beams(ByteReader& r, std::string& error);
    bool TextureChunk(ByteReader& r, std::string& error);
    bool Placements(ByteReader& r);
    // The run new triangles go to; a new one when the state changed after
    // triangles were added.
    Run& Current();
    void ChangeState();
    bool AddTriangle(uint32_t a, uint32_t b, uint32_t c, std::string& error);
    void AddBeamTriangle(uint32_t a, uint32_t b, uint32_t c, const uint32_t uv[3]);

    Mesh& mesh_;
    // The normals in file order. It is kept apart from mesh_.normals, which Corners reorders to
    // one normal per position.
    std::vector<Vec3> normalTable_;
    // The latest corner table; triangles copy what they need from it, so a later table does not
    // change earlier triangles.
    std::vector<Corner> corners_;
    bool seenPositions_ = false, seenUvs_ = false, seenNormals_ = false;
    int texture_ = -1;
    uint32_t blend_ = 0, env_ = 0;
    // Set by a state chunk and cleared when Current opens the run for the new state.
    bool stateChanged_ = true;
};

// A count word followed by count records of `size` bytes, all inside the
// payload.
bool ReadCount(ByteReader& r, uint64_t size, uint32_t& count, const char* what) {
    // The count is checked against the payload before any caller sizes a vector with it, so a
    // false count cannot ask for a huge allocation.
    count = r.ReadU32LE();
    return r.Ok() && r.CheckCount(count, size, what);
}

// The next `count` records of `size` bytes (checked to be there), each
// decoded by `decode` from its first byte.
template <class T, class Decode>
void ReadRecords(ByteReader& r, size_t size, std::vector<T>& out, Decode decode) {
    // The vector must already have its final size, because that size is the number of records
    // read.
    const uint8_t* p = r.ReadSpan(size * out.size()).data();
    for (T& v : out) {
        v = decode(p);
        p += size;
    }
}

Vec3 Vec3At(const uint8_t* p) { return {LoadF32LE(p), LoadF32LE(p + 4), LoadF32LE(p + 8)}; }

bool MeshReader::Positions(ByteReader& r, std::string& error) {
    // Corner entries and triangles already read hold indices checked against the first table; a
    // shorter second one would leave them out of range.
    if (seenPositions_) {
        error = "a second POS chunk";
        return false;
    }
    seenPositions_ = true;
    uint32_t n = 0;
    if (!ReadCount(r, 12, n, "positions")) return false;
    mesh_.positions.resize(n);
    ReadRecords(r, 12, mesh_.positions, Vec3At);
    return r.Ok();
}

bool MeshReader::Normals(ByteReader& r) {
    const uint32_t n = r.ReadU32LE();
    if (!r.Ok()) return false;
    // Normals of another count than the positions are not used: the chunk
    // is skipped by its size, whatever its count says.
    if (seenNormals_ || n != mesh_.positions.size()) return true;
    if (!r.CheckCount(n, 12, "normals")) return false;
    seenNormals_ = true;
    normalTable_.resize(n);
    ReadRecords(r, 12, normalTable_, Vec3At);
    // Normal i belongs to position i until a corner table says otherwise.
    mesh_.normals = normalTable_;
    return r.Ok();
}

bool MeshReader::Uvs(ByteReader& r, std::string& error) {
    if (seenUvs_) {
        error = "a second ST_S chunk";
        return false;
    }
    seenUvs_ = true;
    uint32_t n = 0;
    if (!ReadCount(r, 8, n, "texture coordinates")) return false;
    mesh_.uvs.resize(n);
    ReadRecords(r, 8, mesh_.uvs, [](const uint8_t* p) { return Vec2{LoadF32LE(p), LoadF32LE(p + 4)}; });
    return r.Ok();
}

bool MeshReader::Words(ByteReader& r, std::vector<uint32_t>& out) {
    uint32_t n = 0;
    if (!ReadCount(r, 4, n, "words")) return false;
    out.resize(n);
    ReadRecords(r, 4, out, LoadU32LE);
    return r.Ok();
}

bool MeshReader::Corners(ByteReader& r, std::string& error) {
    uint32_t n = 0;
    if (!ReadCount(r, 16, n, "corner entries")) return false;
    // Replaces the table of an earlier "VTXS" chunk, so the triangles that follow count from the
    // start of this one.
    corners_.resize(n);
    const uint8_t* p = r.ReadSpan(16 * size_t(n)).data();
    for (Corner& c : corners_) {
        c.position = LoadU32LE(p);
        const uint32_t normal = LoadU32LE(p + 4);
        c.uv = LoadU32LE(p + 8);
        c.word = LoadU32LE(p + 12);
        p += 16;
        // These checks let triangles copy position and texture indices without testing them again.
        // The normal index is ignored when the file gave no usable normals.
        if (c.position >= mesh_.positions.size() || c.uv >= mesh_.uvs.size() ||
            (!normalTable_.empty() && normal >= normalTable_.size())) {
            error = "a corner entry names a vertex the file does not have";
            return false;
        }
        // An entry with position 4 and normal 7 puts table normal 7 at position 4. When several
        // entries share a position, the last one decides.
        if (!normalTable_.empty()) mesh_.normals[c.position] = normalTable_[normal];
    }
    return r.Ok();
}

Run& MeshReader::Current() {
    // Runs are opened only when a triangle arrives, so a texture, a blend and an environment chunk
    // in a row lead to one new run, not three. A chunk that repeats the current value still starts
    // a new run.
    if (stateChanged_ || mesh_.runs.empty()) {
        if (mesh_.runs.empty() || !mesh_.runs.back().triangles.empty()) mesh_.runs.emplace_back();
        Run& run = mesh_.runs.back();
        run.texture = texture_;
        run.blend = blend_;
        run.env = env_;
        stateChanged_ = false;
    }
    return mesh_.runs.back();
}

void MeshReader::ChangeState() { stateChanged_ = true; }

bool MeshReader::AddTriangle(uint32_t a, uint32_t b, uint32_t c, std::string& error) {
    if (a >= corners_.size() || b >= corners_.size() || c >= corners_.size()) {
        error = "a triangle names a corner entry the file does not have";
        return false;
    }
    // The corners are resolved to position and texture indices here, and only the first corner's
    // word is kept.
    const Corner* k[3] = {&corners_[a], &corners_[b], &corners_[c]};
    Triangle t;
    for (int i = 0; i < 3; ++i) {
        t.position[i] = k[i]->position;
        t.uv[i] = k[i]->uv;
    }
    t.word = k[0]->word;
    Current().triangles.push_back(t);
    return true;
}

bool MeshReader::TriangleList(ByteReader& r, std::string& error) {
    uint32_t n = 0;
    // The count is of indices, not triangles: 6 words make 2 triangles.
    if (!ReadCount(r, 4, n, "words")) return false;
    if (n % 3 != 0) {
        error = "a triangle list whose count is no multiple of 3";
        return false;
    }
    const uint8_t* p = r.ReadSpan(4 * size_t(n)).data();
    for (uint32_t i = 0; i < n; i += 3, p += 12)
        if (!AddTriangle(LoadU32LE(p), LoadU32LE(p + 4), LoadU32LE(p + 8), error)) return false;
    return true;
}

bool MeshReader::Strip(ByteReader& r, bool fan, std::string& error) {
    uint32_t n = 0;
    n = r.ReadU32LE();
    // The two leading indices are not part of the count, so n is the number of triangles, each
    // adding one index.
    uint32_t a = r.ReadU32LE(), b = r.ReadU32LE();
    if (!r.Ok() || !r.CheckCount(n, 4, "strip indices")) return false;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t c = r.ReadU32LE();
        // Every second strip triangle swaps its first two corners to keep the same winding.
        // Indices 0 1 2 3 4 with n = 3 give (0,1,2), (2,1,3), (2,3,4) as a strip and (0,1,2),
        // (0,2,3), (0,3,4) as a fan.
        const bool odd = !fan && (k & 1);
        if (!AddTriangle(odd ? b : a, odd ? a : b, c, error)) return false;
        if (!fan) a = b;
        b = c;
    }
    return r.Ok();
}

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 Unit(const Vec3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Written as a negation so that NaN fails too. A vector without a usable length becomes zero
    // instead of being divided by it.
    if (!(length > 0) || !std::isfinite(length)) return {};
    return {v.x / length, v.y / length, v.z / length};
}
Vec3 Along(const Vec3& p, const Vec3& d, float f) { return {p.x + d.x * f, p.y + d.y * f, p.z + d.z * f}; }

// Beams name positions directly instead of corner entries, so nothing is checked here: the caller
// must pass valid indices. The triangle's word stays 0.
void MeshReader::AddBeamTriangle(uint32_t a, uint32_t b, uint32_t c, const uint32_t uv[3]) {
    Triangle t;
    t.position[0] = a;
    t.position[1] = b;
    t.position[2] = c;
    for (int i = 0; i < 3; ++i) t.uv[i] = uv[i];
    Current().triangles.push_back(t);
}

// Each beam becomes a square tube of 8 vertices and 8 triangles around the
// segment between its two vertices, its widths in file units.
bool MeshReader::Beams(ByteReader& r, std::string& error) {
    uint32_t n = 0;
    if (!ReadCount(r, 36, n, "beams")) return false;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t a = r.ReadU32LE(), b = r.ReadU32LE();
        const float wa = r.ReadF32LE(), wb = r.ReadF32LE();
        // The fifth word of the record is read only to reach the four texture indices.
        r.ReadU32LE();
        uint32_t t[4];
        for (uint32_t& i : t) i = r.ReadU32LE();
        if (a >= mesh_.positions.size() || b >= mesh_.positions.size()) {
            error = "a beam names a vertex the file does not have";
            return false;
        }
        for (uint32_t i : t)
            if (i >= mesh_.uvs.size()) {
                error = "a beam names a texture coordinate the file does not have";
                return false;
            }
        // Copies, not references, since the push_back calls below may move the positions.
        const Vec3 pa = mesh_.positions[a], pb = mesh_.positions[b];
        // The cross product is at right angles to both end points and so to the segment; d2 is at
        // right angles to d1 and the segment. For (1,0,0) and (1,2,0), d1 is (0,0,1) and d2 is
        // (-1,0,0). End points in line with the origin give two zero vectors, and the tube shrinks
        // to the segment.
        const Vec3 d1 = Unit(Cross(pa, pb));
        const Vec3 d2 = Unit(Cross(d1, Sub(pb, pa)));
        const uint32_t first = uint32_t(mesh_.positions.size());
        // Four vertices per end in the order d1, d2, -d1, -d2: first to first + 3 lie around a,
        // the next four around b. A width is the distance from the segment to a vertex.
        for (int end = 0; end < 2; ++end) {
            const Vec3& p = end ? pb : pa;
            const float w = end ? wb : wa;
            mesh_.positions.push_back(Along(p, d1, w));
            mesh_.positions.push_back(Along(p, d2, w));
            mesh_.positions.push_back(Along(p, d1, -w));
            mesh_.positions.push_back(Along(p, d2, -w));
        }
        // Keeps one normal per position, zero for the new ones. Without it, a later corner table
        // could name a tube vertex and write past the end of the normals.
        if (!mesh_.normals.empty()) mesh_.normals.resize(mesh_.positions.size());
        const uint32_t uvA[3] = {t[0], t[1], t[2]}, uvB[3] = {t[0], t[2], t[3]};
        // Each side is a quad cut into two triangles, the first here and the second in the next
        // loop. The last side wraps around: for s = 3 they are (3,7,4) and (3,4,0), counted from
        // first.
        for (uint32_t s = 0; s < 4; ++s) {
            const uint32_t next = (s + 1) % 4;
            AddBeamTriangle(first + s, first + 4 + s, first + 4 + next, uvA);
        }
        for (uint32_t s = 0; s < 4; ++s) {
            const uint32_t next = (s + 1) % 4;
            AddBeamTriangle(first + s, first + 4 + next, first + next, uvB);
        }
    }
    return r.Ok();
}

bool MeshReader::TextureChunk(ByteReader& r, std::string& error) {
    Texture texture;
    texture.mode = r.ReadU32LE();
    if (!r.Ok()) return false;
    const size_t rest = r.Remaining();
    if (rest == 0) return true;  // a mode word alone names no texture
    texture.name = r.ReadCString(rest);
    if (!r.Ok()) {
        error = "a texture name without its end";
        return false;
    }
    // Like a lone mode word, an empty name leaves the current texture and run as they are.
    if (texture.name.empty()) return true;
    mesh_.textures.push_back(std::move(texture));
    texture_ = int(mesh_.textures.size()) - 1;
    ChangeState();
    return true;
}

// The import does not use the placements: a chunk whose count does not
// agree with its size is skipped by its size.
bool MeshReader::Placements(ByteReader& r) {
    const uint32_t n = r.ReadU32LE();
    // The product needs 64 bits: a count of 0x40000000 times 28 would wrap to 0 in 32 bits and
    // seem to fit an empty rest.
    if (!r.Ok() || uint64_t(n) * 28 != r.Remaining()) return true;
    mesh_.placements.resize(n);
    for (Placement& p : mesh_.placements) {
        p.a = r.ReadU32LE();
        p.b = r.ReadU32LE();
        p.c = r.ReadU32LE();
        p.s = r.ReadF32LE();
        p.t = r.ReadF32LE();
        p.w = r.ReadF32LE();
        p.vertex = r.ReadU32LE();
    }
    return r.Ok();
}

bool MeshReader::Chunk(const char id[4], ByteReader& r, std::string& error) {
    if (IsId(id, "FLAG")) {
        mesh_.flag = r.ReadU32LE();
        mesh_.hasFlag = true;
        // Returns false without a text of its own when the payload is too short; ReadMesh then
        // takes the message from the payload reader.
        return r.Ok();
    }
    if (IsId(id, "POS\0")) return Positions(r, error);
    if (IsId(id, "NRML")) return Normals(r);
    if (IsId(id, "ST_S")) return Uvs(r, error);
    if (IsId(id, "COLS")) return Words(r, mesh_.colours);
    if (IsId(id, "RELP")) return Placements(r);
    if (IsId(id, "TEX\0") || IsId(id, "TEXM")) return TextureChunk(r, error);
    if (IsId(id, "BLND") || IsId(id, "ENV\0")) {
        const uint32_t value = r.ReadU32LE();
        (IsId(id, "BLND") ? blend_ : env_) = value;
        ChangeState();
        return r.Ok();
    }
    if (IsId(id, "VTXS")) return Corners(r, error);
    if (IsId(id, "TRXS")) return TriangleList(r, error);
    if (IsId(id, "STXS")) return Strip(r, false, error);
    if (IsId(id, "FNXS")) return Strip(r, true, error);
    if (IsId(id, "LNXS")) return Beams(r, error);
    return true;  // NRME, SPXS and unknown chunks are skipped
}

void MeshReader::Finish() {
    if (!mesh_.runs.empty() && mesh_.runs.back().triangles.empty()) mesh_.runs.pop_back();
}

}  // namespace

// On an error the result may hold the chunks read so far, so callers must look at ok before using
// the mesh. Empty input gives an empty mesh and succeeds.
ReadResult ReadMesh(std::span<const uint8_t> bytes) {
    ReadResult result;
    ByteReader r(bytes);
    MeshReader reader(result.file);
    while (!r.AtEnd()) {
        const size_t at = r.Position();
        char id[4];
        r.ReadBytes(id, 4);
        const uint32_t size = r.ReadU32LE();
        if (!r.Ok()) {
            result.error = "a chunk header is cut at offset " + std::to_string(at);
            return result;
        }
        // A container only announces the chunks after it: its size is not used.
        if (IsContainer(id)) continue;
        if (size > r.Remaining()) {
            result.error = "a chunk at offset " + std::to_string(at) + " runs past the end of the file";
            return result;
        }
        // Each chunk gets a reader limited to its payload, so a wrong count cannot reach into the
        // next chunk, and bytes a handler leaves unread are passed over.
        ByteReader payload = r.ReadSub(size);
        std::string error;
        if (!reader.Chunk(id, payload, error)) {
            if (error.empty()) error = payload.Error();
            result.error = error + " (chunk at offset " + std::to_string(at) + ")";
            return result;
        }
    }
    reader.Finish();
    result.ok = true;
    return result;
}

}  // namespace fff
