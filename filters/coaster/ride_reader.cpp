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
    // `base` is the offset of the level's first byte in the file; a level
    // that is `cut` holds fewer bytes than its chunk's size says.  A chunk
    // running past the end of its level is read as far as the level goes
    // (a container's whole chunks, nothing of a data chunk), and then the
    // walk of every level ends.
    bool ReadLevel(ByteReader in, size_t base, Node& node, int depth, bool cut) {
        if (depth > MAX_DEPTH)
            return reason_.Fail("the chunks are nested more than " + std::to_string(MAX_DEPTH) + " deep");
        node.cut = node.cut || cut;
        while (!in.AtEnd() && !stopped_) {
            const size_t at = base + in.Position();
            if (in.Remaining() < CHUNK_HEADER_SIZE) {
                if (!cut)
                    result_.file.leftOut.push_back("the " + std::to_string(in.Remaining()) + " bytes at offset " +
                                                   std::to_string(at) + " are too few for a chunk header");
                if (cut) lostSkippedOnly_ = false;
                return true;
            }
            Id id;
            in.ReadBytes(id.data(), id.size());
            const uint32_t size = in.ReadU32LE();
            in.ReadU16LE();
            if (size == SIZE_PLACEHOLDER) {
                result_.notes.push_back("a level ends at the chunk " + IdText(id) + " of placeholder size");
                return true;
            }
            const bool past = size > in.Remaining();
            if (past) {
                // The innermost such chunk is the one named.
                cutNote_ = "the chunk " + IdText(id) + " at offset " + std::to_string(at) +
                           " runs past the end of its container; what follows it was not read";
                lostSkippedOnly_ = !IsContainer(id) && !ReadsPayload(id);
                node.cut = true;
            }
            const size_t start = base + in.Position();
            ByteReader body = in.ReadSub(past ? in.Remaining() : size);
            if (size != 0 && !ReadChunk(id, body, start, node, depth, past)) return false;
            if (past) stopped_ = true;
        }
        if (cut && !stopped_) lostSkippedOnly_ = false;  // ends at a chunk's end: what followed is unknown
        return true;
    }

    // After the walk: the note of a cut.
    void Finish() {
        if (!cutNote_.empty()) result_.file.leftOut.insert(result_.file.leftOut.begin(), cutNote_);
    }

private:
    static bool IsContainer(const Id& id) {
        return Is(id, "MHIE") || Is(id, "MATR") || Is(id, "HLEV") || Is(id, "MSSK") || Is(id, "GFRG");
    }
    static bool ReadsPayload(const Id& id) {
        for (const char* data : {"NNAM", "HTRN", "GVER", "NVER", "TVER", "MBAS", "GIND", "NIND", "TIND"})
            if (Is(id, data)) return true;
        return false;
    }

    bool ReadChunk(const Id& id, ByteReader& body, size_t start, Node& node, int depth, bool cut) {
        if (Is(id, "MHIE") || Is(id, "MATR")) return ReadLevel(body, start, node, depth + 1, cut);
        if (Is(id, "HLEV") || Is(id, "MSSK")) {
            Node child;
            if (!ReadLevel(body, start, child, depth + 1, cut)) return false;
            node.children.push_back(std::move(child));
            node.steps.push_back(ChildStep{node.children.size() - 1});
            return true;
        }
        if (Is(id, "GFRG")) {
            if (!cut) {
                node.steps.push_back(FragmentStep{});
                return ReadLevel(body, start, node, depth + 1, false);
            }
            // Read apart: only a fragment that lost nothing it holds is kept.
            Node fragment;
            if (!ReadLevel(body, start, fragment, depth + 1, true)) return false;
            node.steps.push_back(FragmentStep{!lostSkippedOnly_});
            if (lostSkippedOnly_) node.steps.insert(node.steps.end(), fragment.steps.begin(), fragment.steps.end());
            return true;
        }
        if (cut) return true;  // a data chunk cut short is left out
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
    bool stopped_ = false;  // a chunk ran past its container: the walk ends
    std::string cutNote_;
    // The cut chunk named by cutNote_ is one whose loss costs nothing (a
    // "GLMP" or an unknown id).
    bool lostSkippedOnly_ = false;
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
    if (!reader.ReadLevel(in.ReadSub(in.Remaining()), HEADER_SIZE, result.file.top, 0, false))
        return filterkit::Refuse<File, ReadKind>(reader.Reason());
    reader.Finish();
    result.ok = true;
    return result;
}

}  // namespace ridefile
