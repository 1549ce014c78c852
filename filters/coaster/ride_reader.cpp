#include "coaster/ride_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dravel/bytes.h"

namespace ridefile {

Matrix IdentityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

namespace {

using Id = std::array<char, 4>;

bool Is(const Id& id, const char* text) { return std::memcmp(id.data(), text, 4) == 0; }

// The id for a message: its characters, or its bytes in hex when one is not
// printable.
std::string IdText(const Id& id) {
    bool printable = std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    if (printable) {
        // Built in place: "\"" + std::string(...) trips a false -Wrestrict in GCC 12's optimiser.
        std::string text(6, '"');
        std::copy(id.begin(), id.end(), text.begin() + 1);
        return text;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%02X%02X%02X%02X", uint8_t(id[0]), uint8_t(id[1]), uint8_t(id[2]),
                  uint8_t(id[3]));
    return hex;
}

Vec3 ReadVec3(ByteReader& in) {
    Vec3 v;
    v.x = in.ReadF32LE();
    v.y = in.ReadF32LE();
    v.z = in.ReadF32LE();
    return v;
}

std::vector<Vec3> ReadVec3List(ByteReader& in) {
    const uint16_t n = in.ReadU16LE();
    if (!in.CheckCount(n, 12, "entries")) return {};
    std::vector<Vec3> list(n);
    for (Vec3& v : list) v = ReadVec3(in);
    return list;
}

std::vector<Vec2> ReadVec2List(ByteReader& in) {
    const uint16_t n = in.ReadU16LE();
    if (!in.CheckCount(n, 8, "texture coordinates")) return {};
    std::vector<Vec2> list(n);
    for (Vec2& v : list) {
        v.u = in.ReadF32LE();
        v.w = in.ReadF32LE();
    }
    return list;
}

std::vector<Triangle> ReadTriangles(ByteReader& in) {
    const uint16_t n = in.ReadU16LE();
    if (!in.CheckCount(n, 6, "triangles")) return {};
    std::vector<Triangle> list(n);
    for (Triangle& t : list)
        for (uint16_t& i : t.index) i = in.ReadU16LE();
    return list;
}

MaterialBlock ReadMaterial(ByteReader& in) {
    MaterialBlock m;
    for (float& f : m.block) f = in.ReadF32LE();
    const uint8_t names = in.ReadU8();
    if (names > MAX_TEXTURE_NAMES) {
        in.Fail("a material names " + std::to_string(names) + " textures, at most 4 are allowed");
        return m;
    }
    for (uint8_t i = 0; i < names && in.Ok(); ++i)
        m.textures.push_back(in.ReadCString(std::min(MAX_TEXTURE_NAME_CHARS + 1, in.Remaining())));
    return m;
}

class Reader {
public:
    explicit Reader(ReadResult& result) : result_(result) {}

    // Why the file is refused.
    const std::string& Reason() const { return reason_.text; }

    // The chunks of one level into `node`; false when the file is refused.
    bool ReadLevel(ByteReader in, Node& node, int depth) {
        if (depth > MAX_DEPTH)
            return reason_.Fail("the chunks are nested more than " + std::to_string(MAX_DEPTH) + " deep");
        while (!in.AtEnd()) {
            if (in.Remaining() < CHUNK_HEADER_SIZE) return reason_.Fail("a chunk header is cut off");
            Id id;
            in.ReadBytes(id.data(), id.size());
            const uint32_t size = in.ReadU32LE();
            in.ReadU16LE();
            if (size == SIZE_PLACEHOLDER) {
                result_.notes.push_back("a level ends at the chunk " + IdText(id) + " of placeholder size");
                return true;
            }
            if (size > in.Remaining())
                return reason_.Fail("the chunk " + IdText(id) + " runs past the end of its container");
            ByteReader body = in.ReadSub(size);
            if (size == 0) continue;
            if (!ReadChunk(id, body, node, depth)) return false;
        }
        return true;
    }

private:
    bool ReadChunk(const Id& id, ByteReader& body, Node& node, int depth) {
        if (Is(id, "MHIE") || Is(id, "MATR")) return ReadLevel(body, node, depth + 1);
        if (Is(id, "HLEV") || Is(id, "MSSK")) {
            Node child;
            if (!ReadLevel(body, child, depth + 1)) return false;
            node.children.push_back(std::move(child));
            node.steps.push_back(ChildStep{node.children.size() - 1});
            return true;
        }
        if (Is(id, "GFRG")) {
            node.steps.push_back(FragmentStep{});
            return ReadLevel(body, node, depth + 1);
        }
        if (Is(id, "NNAM")) {
            node.steps.push_back(NameStep{body.ReadFixedString(body.Size())});
        } else if (Is(id, "HTRN")) {
            if (body.Size() < 64) return reason_.Fail("the matrix chunk \"HTRN\" holds fewer than 64 bytes");
            MatrixStep step;
            for (float& f : step.matrix) f = body.ReadF32LE();
            node.steps.push_back(step);
        } else if (Is(id, "GVER")) {
            node.steps.push_back(PositionsStep{ReadVec3List(body)});
        } else if (Is(id, "NVER")) {
            node.steps.push_back(NormalsStep{ReadVec3List(body)});
        } else if (Is(id, "TVER")) {
            node.steps.push_back(TexCoordsStep{ReadVec2List(body)});
        } else if (Is(id, "MBAS")) {
            node.steps.push_back(MaterialStep{ReadMaterial(body)});
        } else if (Is(id, "GIND")) {
            node.steps.push_back(VertexTrianglesStep{ReadTriangles(body)});
        } else if (Is(id, "NIND")) {
            node.steps.push_back(NormalTrianglesStep{ReadTriangles(body)});
        } else if (Is(id, "TIND")) {
            TextureTrianglesStep step;
            step.word = body.ReadU16LE();
            step.triangles = ReadTriangles(body);
            node.steps.push_back(std::move(step));
        }
        // Any other id ("GLMP" among them) is skipped.
        if (!body.Ok()) return reason_.Fail("the chunk " + IdText(id) + " does not hold what it says: " + body.Error());
        return true;
    }

    ReadResult& result_;
    filterkit::FirstReason reason_;
};

}  // namespace

ReadResult ReadRideFile(std::span<const uint8_t> bytes) {
    ReadResult result;
    if (bytes.size() < HEADER_SIZE ||
        (std::memcmp(bytes.data(), "GWFB", 4) != 0 && std::memcmp(bytes.data(), "TWFB", 4) != 0)) {
        return filterkit::Refuse<File>("", ReadKind::notRideFile);
    }
    ByteReader in(bytes);
    in.Skip(4);
    result.file.kind = in.ReadU32LE();
    result.file.hierarchyContainer =
        in.Remaining() >= CHUNK_HEADER_SIZE && std::memcmp(bytes.data() + HEADER_SIZE, "MHIE", 4) == 0;
    Reader reader(result);
    if (!reader.ReadLevel(in.ReadSub(in.Remaining()), result.file.top, 0))
        return filterkit::Refuse<File, ReadKind>(reader.Reason());
    result.ok = true;
    return result;
}

}  // namespace ridefile
