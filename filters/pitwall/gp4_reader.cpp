/*
 * Turns the bytes of a gp4 file into the records of gp4.h. ReadGp4File checks the version tag,
 * reads the head and lets ReadSections choose a reader by the tag that opens each section.
 * Optional parts work by look-ahead: a reader takes the next tag and, if it is not its own, puts
 * it back for whoever comes next. The functions share one position and one failure state, held by
 * the ByteReader inside StreamReader, so loops stop on Ok(). Indexes between lists are checked by
 * CheckBlock only after the stream has been read.
 */
#include "pitwall/gp4_reader.h"

#include "dravel/bytes.h"

namespace gp4 {
namespace {

constexpr uint32_t kQuote = '"';
// Smallest list elements, for the counts: a quoted empty text, an object
// (tag 24 and an empty name), a group (object number and record count).
constexpr size_t kMinQuoted = 2;
constexpr size_t kMinObject = 4 + kMinQuoted;
constexpr size_t kMinGroup = 8;
// A block's groups may name each of its triangles a few times over, never
// more: a lying file must not make the import build huge objects.
constexpr uint64_t kMaxGroupTrianglesPerTriangle = 4;

// Adds tags, quoted texts and list brackets to a ByteReader. It remembers no tag: PutBack just
// steps back four bytes, so it must come straight after NextTag, with no other read between them.
class StreamReader {
public:
    explicit StreamReader(std::span<const uint8_t> bytes) : in_(bytes) {}

    // Hands out the reader itself, so direct reads and the helpers here move the same position.
    ByteReader& In() { return in_; }
    bool Ok() const { return in_.Ok(); }

    uint32_t NextTag() { return in_.ReadU32LE(); }
    // The tag just read is read again by what comes next.
    void PutBack(uint32_t) {
        // After a failed read the position need not have moved by four bytes, so stepping back is
        // left out.
        if (in_.Ok()) in_.Seek(in_.Position() - 4);
    }

    // A double quote, the text, a double quote.
    std::string Quoted(const char* what) {
        if (!in_.Ok()) return {};
        if (in_.ReadU8() != kQuote) {
            // The inner test keeps the reader's own error when the data ended before the quote
            // could be read.
            if (in_.Ok()) in_.Fail(std::string(what) + " does not start with a double quote");
            return {};
        }
        // The closing quote must be among the next 1022 bytes: up to 1021 of text and the quote
        // itself. Near the end of the data the bytes left are the limit, so memchr stays inside
        // the buffer.
        const size_t window = std::min(in_.Remaining(), kMaxQuotedText + 1);
        const uint8_t* start = in_.Data() + in_.Position();
        const void* end = std::memchr(start, kQuote, window);
        if (!end) {
            in_.Fail(std::string(what) + " has no closing double quote");
            return {};
        }
        const size_t length = size_t(static_cast<const uint8_t*>(end) - start);
        std::string text(reinterpret_cast<const char*>(start), length);
        // One more than the text, to pass the closing quote: for "ab" the length is 2 and three
        // bytes are skipped.
        in_.Skip(length + 1);
        return text;
    }

    Vec3 ReadVec3() {
        // Separate statements fix the order x, y, z; as arguments of one function call the reads
        // could run in any order.
        Vec3 v;
        v.x = in_.ReadF32LE();
        v.y = in_.ReadF32LE();
        v.z = in_.ReadF32LE();
        return v;
    }

    // Opens a list: true with its count when the next tag is 17.  Any other
    // tag is handed back: the list is not there.
    bool OpenList(uint32_t& count, size_t minElement, const char* what) {
        const uint32_t tag = NextTag();
        if (!in_.Ok()) return false;
        if (tag != kTagListStart) {
            PutBack(tag);
            return false;
        }
        count = in_.ReadU32LE();
        // The count is checked before a caller loops over it or makes room for it. False can thus
        // mean either that there is no list or that the stream has failed; Ok() tells the two
        // apart.
        return in_.CheckCount(count, minElement, what);
    }
    // The 34 closing a list; any other tag is handed back.
    void CloseList() {
        const uint32_t tag = NextTag();
        if (in_.Ok() && tag != kTagListEnd) PutBack(tag);
    }

private:
    ByteReader in_;
};

// Fields may come in any order, and one that is absent keeps its default from ObjectRecord; a
// repeated one overwrites the earlier value. The first tag that is no field ends the object and is
// put back, such as the 24 of the next object or the 34 of the list's end.
void ReadObjectFields(StreamReader& s, int version, ObjectRecord& o) {
    ByteReader& in = s.In();
    while (in.Ok()) {
        const uint32_t tag = s.NextTag();
        if (!in.Ok()) return;
        switch (tag) {
            case kTagWord35: o.words[0] = in.ReadU32LE(); break;
            case kTagWord36: o.words[1] = in.ReadU32LE(); break;
            case kTagWord37: o.words[2] = in.ReadU32LE(); break;
            case kTagAxisX: o.axes[0] = s.ReadVec3(); break;
            case kTagAxisY: o.axes[1] = s.ReadVec3(); break;
            case kTagAxisZ: o.axes[2] = s.ReadVec3(); break;
            case kTagPoint: o.point = s.ReadVec3(); break;
            case kTagMovedPosition: o.movedPosition = s.ReadVec3(); break;
            case kTagPosition: o.position = s.ReadVec3(); break;
            case kTagRadius: o.radius = in.ReadF32LE(); break;
            case kTagBox:
                o.boxMin = s.ReadVec3();
                o.boxMax = s.ReadVec3();
                break;
            case kTagWords48:
                for (uint32_t& w : o.words48) w = in.ReadU32LE();
                break;
            case kTagWord44: o.word44 = in.ReadU32LE(); break;
            case kTagFieldZero:
                // Tag 0 is a field in version 7 only. In versions 5 and 4 it ends the object like
                // any unknown tag.
                if (version == 7) {
                    o.wordZero = in.ReadU32LE();
                    break;
                }
                [[fallthrough]];
            default: s.PutBack(tag); return;
        }
    }
}

void ReadObjects(StreamReader& s, int version, File& file) {
    uint32_t count = 0;
    if (!s.OpenList(count, kMinObject, "object count")) return;
    // The count is an upper limit. If it says 3 and a 34 follows the second object, the 34 is put
    // back, CloseList takes it and the file has two objects.
    for (uint32_t i = 0; i < count && s.Ok(); ++i) {
        const uint32_t tag = s.NextTag();
        if (!s.Ok()) return;
        if (tag != kTagObject) {
            s.PutBack(tag);
            break;
        }
        ObjectRecord o;
        o.name = s.Quoted("an object name");
        ReadObjectFields(s, version, o);
        file.objects.push_back(std::move(o));
    }
    s.CloseList();
}

void ReadTextures(StreamReader& s, File& file) {
    uint32_t count = 0;
    if (!s.OpenList(count, kMinQuoted, "texture count")) return;
    // Textures have no tag of their own, so exactly the announced number of texts is read, and
    // anything but a quote fails the stream.
    for (uint32_t i = 0; i < count && s.Ok(); ++i) file.textures.push_back(s.Quoted("a texture name"));
    s.CloseList();
}

void ReadMaterialFields(StreamReader& s, int version, MaterialRecord& m) {
    ByteReader& in = s.In();
    while (in.Ok()) {
        const uint32_t tag = s.NextTag();
        if (!in.Ok()) return;
        switch (tag) {
            case kTagMaterialGrey: m.grey = s.ReadVec3(); break;
            case kTagDiffuse: m.diffuse = s.ReadVec3(); break;
            case kTagSpecular: m.specular = s.ReadVec3(); break;
            case kTagEmissive: m.emissive = s.ReadVec3(); break;
            case kTagShine:
                m.shine = in.ReadF32LE();
                m.powerScaled = in.ReadF32LE();
                break;
            case kTagMaterialWord14: m.word14 = in.ReadU32LE(); break;
            case kTagMaterialWord38: m.word38 = in.ReadU32LE(); break;
            case kTagMaterialBlock: {
                // The size depends on the version, and a wrong one would shift each tag that
                // follows. The bytes are copied into the record, which then does not depend on the
                // input buffer.
                const auto block = in.ReadSpan(MaterialBlockSize(version));
                m.block42.assign(block.begin(), block.end());
                break;
            }
            case kTagMaterialPair:
                m.pair43[0] = in.ReadU32LE();
                m.pair43[1] = in.ReadU32LE();
                break;
            // The next material has no opening tag, so the four bytes read here may be the start
            // of its name: "abc with its opening quote reads as 0x63626122, which is no field, and
            // goes back for Quoted to read.
            default: s.PutBack(tag); return;
        }
    }
}

void ReadMaterials(StreamReader& s, int version, File& file) {
    uint32_t count = 0;
    if (!s.OpenList(count, kMinQuoted, "material count")) return;
    for (uint32_t i = 0; i < count && s.Ok(); ++i) {
        MaterialRecord m;
        m.name = s.Quoted("a material name");
        ReadMaterialFields(s, version, m);
        file.materials.push_back(std::move(m));
    }
    s.CloseList();
}

// Lists 59 and 52 take 12 bytes (written 17, 0, 34), passed over whatever
// they hold.
void SkipEmptyList(StreamReader& s) { s.In().Skip(12); }

void ReadVertices(ByteReader& in, uint32_t count, MeshBlock& block) {
    // Position and normal take 24 bytes, each UV set 8 and the extra bytes 8: 24 + 3 x 8 + 8 = 56,
    // or 24 + 8 + 8 = 40 with one set. This must agree with the number of sets read below.
    const size_t size = block.LongForm() ? 56 : 40;
    if (!in.CheckCount(count, size, "vertex count")) return;
    // Each vertex is made whole and put into room taken once.
    block.vertices.clear();
    block.vertices.reserve(count);
    const int sets = block.LongForm() ? 3 : 1;
    for (uint32_t i = 0; i < count; ++i) {
        Vertex v;
        // Inside braces the reads run from left to right, which the file's order x, y, z relies
        // on.
        v.position = {in.ReadF32LE(), in.ReadF32LE(), in.ReadF32LE()};
        v.normal = {in.ReadF32LE(), in.ReadF32LE(), in.ReadF32LE()};
        for (int k = 0; k < sets; ++k) {
            v.uv[k][0] = in.ReadF32LE();
            v.uv[k][1] = in.ReadF32LE();
        }
        const uint64_t extra = in.ReadU64LE();  // eight bytes in file order
        // The first byte of the file is the lowest of the number, so shifting by 8 x k gives byte
        // k back on any machine.
        for (size_t k = 0; k < v.extra.size(); ++k) v.extra[k] = uint8_t(extra >> (8 * k));
        block.vertices.push_back(v);
    }
}

void ReadTriangles(ByteReader& in, uint32_t count, MeshBlock& block) {
    // Three vertex numbers and a float, four bytes each. The vertex numbers are taken as they
    // come; CheckBlock compares them with the vertex list later.
    if (!in.CheckCount(count, 16, "triangle count")) return;
    block.triangles.clear();
    block.triangles.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Triangle t;
        for (uint32_t& v : t.v) v = in.ReadU32LE();
        t.word = in.ReadF32LE();
        block.triangles.push_back(t);
    }
}

void ReadIndexRecords(StreamReader& s, MeshBlock& block) {
    ByteReader& in = s.In();
    uint32_t count = 0;
    // Seven 32-bit words in the long form, five in the short one, where the two light map numbers
    // stay 0.
    const size_t size = block.LongForm() ? 28 : 20;
    if (!s.OpenList(count, size, "index record count")) return;
    block.records.resize(count);
    for (IndexRecord& r : block.records) {
        r.firstTriangle = in.ReadU32LE();
        r.triangleCount = in.ReadU32LE();
        r.object = in.ReadU32LE();
        r.material = in.ReadU32LE();
        r.texture = in.ReadU32LE();
        if (block.LongForm()) {
            r.lightMap1 = in.ReadU32LE();
            r.lightMap2 = in.ReadU32LE();
        }
    }
    s.CloseList();
}

void ReadGroups(StreamReader& s, MeshBlock& block) {
    ByteReader& in = s.In();
    uint32_t count = 0;
    if (!s.OpenList(count, kMinGroup, "group count")) return;
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        Group g;
        g.object = in.ReadU32LE();
        const uint32_t n = in.ReadU32LE();
        // Each group brings its own count, which is checked before the resize below takes memory
        // for it.
        if (!in.CheckCount(n, 4, "group record count")) return;
        g.records.resize(n);
        for (uint32_t& r : g.records) r = in.ReadU32LE();
        block.groups.push_back(std::move(g));
    }
    s.CloseList();
}

// Tag 40 was read.
void ReadMeshBlock(StreamReader& s, File& file) {
    ByteReader& in = s.In();
    MeshBlock block;
    // The triangle count comes first although the vertices are stored first. The two reads run in
    // the order written, as each declarator is complete before the next begins.
    const uint32_t triangles = in.ReadU32LE(), vertices = in.ReadU32LE();
    block.word3 = in.ReadU32LE();
    // Must be set before the vertices and index records are read, since LongForm() decides their
    // sizes from it.
    block.vertexFormat = in.ReadU32LE();
    block.word5 = in.ReadU32LE();
    block.word6 = in.ReadU32LE();
    ReadVertices(in, vertices, block);
    // Unlike the tag after an ordinary list, these two are required: other values fail the whole
    // stream.
    const uint32_t close = in.ReadU32LE(), open = in.ReadU32LE();
    if (in.Ok() && (close != kTagListEnd || open != kTagVertexListEnd)) {
        in.Fail("the vertices of a mesh block are not followed by 34, 10");
        return;
    }
    ReadTriangles(in, triangles, block);
    // The second Ok() keeps the reader's own error if the tag itself could not be read.
    if (in.Ok() && in.ReadU32LE() != kTagListEnd && in.Ok()) {
        in.Fail("the triangles of a mesh block are not followed by 34");
        return;
    }
    // Index records and groups are both optional, but only in this order; a tag that fits neither
    // is put back each time.
    uint32_t tag = s.NextTag();
    if (tag == kTagIndexRecords)
        ReadIndexRecords(s, block);
    else
        s.PutBack(tag);
    if (!in.Ok()) return;
    tag = s.NextTag();
    if (tag == kTagGroups)
        ReadGroups(s, block);
    else
        s.PutBack(tag);
    if (!in.Ok()) return;
    tag = s.NextTag();
    if (in.Ok() && tag != kTagMeshBlockEnd) s.PutBack(tag);
    file.blocks.push_back(std::move(block));
}

// Returns an empty string for a good block, else the first problem found. Records are checked
// before groups, because the groups are judged by the triangle counts of the records they name.
std::string CheckBlock(const File& file, const MeshBlock& block, size_t number) {
    const std::string where = "mesh block " + std::to_string(number) + ": ";
    const size_t vertices = block.vertices.size(), triangles = block.triangles.size();
    for (size_t i = 0; i < triangles; ++i)
        for (uint32_t v : block.triangles[i].v)
            if (v >= vertices) return where + "triangle " + std::to_string(i) + " uses a vertex the block lacks";
    for (size_t i = 0; i < block.records.size(); ++i) {
        const IndexRecord& r = block.records[i];
        // The sum is made in 64 bits: a first triangle of 0xFFFFFFFF with a count of 2 would wrap
        // to 1 in 32 bits and pass.
        if (uint64_t(r.firstTriangle) + r.triangleCount > triangles)
            return where + "index record " + std::to_string(i) + " names triangles the block lacks";
        if (r.texture >= file.textures.size())
            return where + "index record " + std::to_string(i) + " names a texture the file does not list";
    }
    uint64_t named = 0;
    const bool moved = (block.word3 & kMovedObjectsBit) != 0;
    for (size_t i = 0; i < block.groups.size(); ++i) {
        const Group& g = block.groups[i];
        // With the moved bit set, the group's own number must also be a valid object number, so
        // such a block cannot have more groups than the file has objects.
        if (g.object >= file.objects.size() || (moved && i >= file.objects.size()))
            return where + "group " + std::to_string(i) + " names an object the file does not list";
        for (uint32_t r : g.records) {
            if (r >= block.records.size())
                return where + "group " + std::to_string(i) + " names an index record the block lacks";
            named += block.records[r].triangleCount;
        }
        // The total runs on over all groups so far. A block of 10 triangles may have them named 40
        // times in all; 41 is refused.
        if (named > kMaxGroupTrianglesPerTriangle * triangles)
            return where + "its groups name its triangles too many times";
    }
    return {};
}

int VersionOf(std::span<const uint8_t> bytes) {
    // Comes first so that the tag is never read past the end of a short file; 0 stands for no
    // known version.
    if (bytes.size() < kVersionTagSize) return 0;
    const std::string tag(reinterpret_cast<const char*>(bytes.data()), kVersionTagSize);
    if (tag == "GP4MESHBINM_07") return 7;
    if (tag == "GP4MESHBINM_05") return 5;
    if (tag == "GP4MESHBINM_04") return 4;
    return 0;
}

void ReadSections(StreamReader& s, uint32_t announcedBlocks, File& file) {
    ByteReader& in = s.In();
    while (in.Ok()) {
        // The end of the data is a proper end only when the announced blocks have been read.
        // Otherwise the next read runs out of data and the file is refused.
        if (in.AtEnd() && file.blocks.size() >= announcedBlocks) return;
        const uint32_t tag = s.NextTag();
        if (!in.Ok()) return;
        switch (tag) {
            case kTagObjects: ReadObjects(s, file.version, file); break;
            case kTagEmptyList59:
            case kTagEmptyList52: SkipEmptyList(s); break;
            case kTagTextures: ReadTextures(s, file); break;
            case kTagMaterials: ReadMaterials(s, file.version, file); break;
            case kTagMeshBlock:
                ReadMeshBlock(s, file);
                // Whatever follows the last announced block is not read.
                if (file.blocks.size() >= announcedBlocks) return;
                break;
            default: return;  // the format's other tags end the stream
        }
    }
}

}  // namespace

// The result becomes ok only at the end, after the stream has been read and each block checked. A
// version problem gets its own kind, which lets the caller put its own message in place of this
// one.
ReadResult ReadGp4File(std::span<const uint8_t> bytes) {
    ReadResult result;
    File& file = result.file;
    file.version = VersionOf(bytes);
    if (!file.version) {
        result.kind = ReadKind::badVersion;
        result.error = "no gp4 version tag";
        return result;
    }
    StreamReader s(bytes);
    ByteReader& in = s.In();
    in.Skip(kVersionTagSize);
    file.comment = s.Quoted("the comment");
    // Only version 7 has this word; reading it in the others would take the block count for it.
    if (file.version == 7) file.reserved = in.ReadU32LE();
    const uint32_t blocks = in.ReadU32LE();
    file.word19 = in.ReadU32LE();
    ReadSections(s, blocks, file);
    if (!in.Ok()) {
        result.error = in.Error();
        return result;
    }
    for (size_t i = 0; i < file.blocks.size(); ++i) {
        result.error = CheckBlock(file, file.blocks[i], i);
        if (!result.error.empty()) return result;
    }
    result.ok = true;
    // Reached when an unknown tag ended the stream early. The result stays ok, and the import in
    // exports.cpp refuses it only if the file yields no object.
    if (file.blocks.size() < blocks) result.kind = ReadKind::blocksMissing;
    return result;
}

}  // namespace gp4
