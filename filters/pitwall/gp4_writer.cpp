/*
 * Turns a File record into the bytes of a ".gp4" stream. WriteGp4File refuses a bad version or
 * name first, then reserves room and drives one StreamWriter, whose methods append to a single
 * ByteWriter in call order. That order is the file's layout: nothing is patched afterwards, so
 * counts go out ahead of what they count and come from the lists themselves.
 */
#include "pitwall/gp4_writer.h"

#include "dravel/bytes.h"

namespace gp4 {
namespace {

// A quoted text carries no length and no escape, so a double quote inside it would end it early.
// The limit is inclusive, and an empty text passes.
bool Quotable(const std::string& text) { return text.size() <= kMaxQuotedText && text.find('"') == std::string::npos; }

class StreamWriter {
public:
    // The version decides two things here: the extra word that ends an object in version 7, and
    // the size of a material's block.
    explicit StreamWriter(int version) : version_(version) {}
    ByteWriter& Out() { return out_; }

    void Tag(uint32_t tag) { out_.WriteU32LE(tag); }
    void Quoted(const std::string& text) {
        out_.WriteU8('"');
        out_.WriteBytes(text.data(), text.size());
        out_.WriteU8('"');
    }
    void Vec(const Vec3& v) {
        out_.WriteF32LE(v.x);
        out_.WriteF32LE(v.y);
        out_.WriteF32LE(v.z);
    }
    void TagVec(uint32_t tag, const Vec3& v) {
        Tag(tag);
        Vec(v);
    }
    void TagWord(uint32_t tag, uint32_t w) {
        Tag(tag);
        out_.WriteU32LE(w);
    }
    // The caller then writes exactly `count` entries and calls CloseList; nothing here checks that
    // the two agree.
    void OpenList(size_t count) {
        Tag(kTagListStart);
        out_.WriteU32LE(uint32_t(count));
    }
    void CloseList() { Tag(kTagListEnd); }

    void Object(const ObjectRecord& o) {
        Tag(kTagObject);
        Quoted(o.name);
        TagWord(kTagWord35, o.words[0]);
        TagWord(kTagWord36, o.words[1]);
        TagWord(kTagWord37, o.words[2]);
        TagVec(kTagAxisX, o.axes[0]);
        TagVec(kTagAxisY, o.axes[1]);
        TagVec(kTagAxisZ, o.axes[2]);
        TagVec(kTagPoint, o.point);
        TagVec(kTagMovedPosition, o.movedPosition);
        TagVec(kTagPosition, o.position);
        Tag(kTagRadius);
        out_.WriteF32LE(o.radius);
        Tag(kTagBox);
        Vec(o.boxMin);
        Vec(o.boxMax);
        Tag(kTagWords48);
        for (uint32_t w : o.words48) out_.WriteU32LE(w);
        TagWord(kTagWord44, o.word44);
        if (version_ == 7) TagWord(kTagFieldZero, o.wordZero);
    }

    // Unlike an object, a material has no tag of its own and starts directly with its quoted name.
    void Material(const MaterialRecord& m) {
        Quoted(m.name);
        TagVec(kTagMaterialGrey, m.grey);
        TagVec(kTagDiffuse, m.diffuse);
        TagVec(kTagSpecular, m.specular);
        TagVec(kTagEmissive, m.emissive);
        Tag(kTagShine);
        out_.WriteF32LE(m.shine);
        out_.WriteF32LE(m.powerScaled);
        TagWord(kTagMaterialWord14, m.word14);
        TagWord(kTagMaterialWord38, m.word38);
        Tag(kTagMaterialBlock);
        // The block's size is fixed by the version, not by the record: were it 16, a block42 of 10
        // bytes would be followed by 6 zeros and one of 20 would lose its last 4. Since `kept`
        // never exceeds `size`, the subtraction below cannot wrap.
        const size_t size = MaterialBlockSize(version_), kept = std::min(size, m.block42.size());
        out_.WriteBytes(m.block42.data(), kept);
        out_.WriteZeros(size - kept);
        Tag(kTagMaterialPair);
        out_.WriteU32LE(m.pair43[0]);
        out_.WriteU32LE(m.pair43[1]);
    }

    // Vertices and triangles have no list start: their counts stand in the block's header,
    // triangles first, although the vertices are written first. Index records and groups do open a
    // list with its count.
    void Block(const MeshBlock& b) {
        Tag(kTagMeshBlock);
        for (uint32_t w :
             {uint32_t(b.triangles.size()), uint32_t(b.vertices.size()), b.word3, b.vertexFormat, b.word5, b.word6})
            out_.WriteU32LE(w);
        // The short form leaves out the second and third coordinate sets. The same LongForm()
        // answer adds the two light-map words to index records below.
        const int sets = b.LongForm() ? 3 : 1;
        for (const Vertex& v : b.vertices) {
            Vec(v.position);
            Vec(v.normal);
            for (int k = 0; k < sets; ++k) {
                out_.WriteF32LE(v.uv[k][0]);
                out_.WriteF32LE(v.uv[k][1]);
            }
            // These bytes go out without a length of their own.
            out_.WriteBytes(v.extra.data(), v.extra.size());
        }
        Tag(kTagListEnd);
        Tag(kTagVertexListEnd);
        for (const Triangle& t : b.triangles) {
            for (uint32_t v : t.v) out_.WriteU32LE(v);
            out_.WriteF32LE(t.word);
        }
        Tag(kTagListEnd);
        Tag(kTagIndexRecords);
        OpenList(b.records.size());
        for (const IndexRecord& r : b.records) {
            for (uint32_t w : {r.firstTriangle, r.triangleCount, r.object, r.material, r.texture}) out_.WriteU32LE(w);
            if (b.LongForm()) {
                out_.WriteU32LE(r.lightMap1);
                out_.WriteU32LE(r.lightMap2);
            }
        }
        CloseList();
        Tag(kTagGroups);
        OpenList(b.groups.size());
        for (const Group& g : b.groups) {
            out_.WriteU32LE(g.object);
            out_.WriteU32LE(uint32_t(g.records.size()));
            for (uint32_t r : g.records) out_.WriteU32LE(r);
        }
        CloseList();
        Tag(kTagMeshBlockEnd);
    }

private:
    int version_;
    ByteWriter out_;
};

bool CheckNames(const File& file, std::string& error) {
    auto bad = [&](const std::string& what, const std::string& name) {
        // Only the first 64 characters are quoted, which keeps the message short for an overlong
        // name.
        error = what + " \"" + name.substr(0, 64) + "\" holds a double quote or is longer than " +
                std::to_string(kMaxQuotedText) + " characters";
        return false;
    };
    if (!Quotable(file.comment)) return bad("the comment", file.comment);
    for (const ObjectRecord& o : file.objects)
        if (!Quotable(o.name)) return bad("the object name", o.name);
    for (const std::string& t : file.textures)
        if (!Quotable(t)) return bad("the texture name", t);
    for (const MaterialRecord& m : file.materials)
        if (!Quotable(m.name)) return bad("the material name", m.name);
    return true;
}

// At least the bytes the file takes, so that the stream is laid out in one block.
size_t SizeBound(const File& file) {
    size_t bytes = 256 + file.comment.size();
    for (const ObjectRecord& o : file.objects) bytes += 256 + o.name.size();
    for (const std::string& t : file.textures) bytes += 8 + t.size();
    for (const MaterialRecord& m : file.materials) bytes += 256 + m.name.size();
    for (const MeshBlock& b : file.blocks) {
        // A vertex takes 24 bytes of position and normal and up to 24 of coordinates, which leaves
        // 8 of the 56 for its extra bytes. A triangle is four words, a long index record seven.
        bytes += 128 + 56 * b.vertices.size() + 16 * b.triangles.size() + 28 * b.records.size();
        for (const Group& g : b.groups) bytes += 8 + 4 * g.records.size();
    }
    return bytes;
}

}  // namespace

// `bytes` is assigned only at the end, so a refusal leaves it as it was. Indices are written as
// they stand; the caller must keep them inside their lists, or the reader refuses the file.
bool WriteGp4File(const File& file, std::vector<uint8_t>& bytes, std::string& error) {
    if (file.version != 4 && file.version != 5 && file.version != 7) {
        error = "version " + std::to_string(file.version) + " is not written";
        return false;
    }
    if (!CheckNames(file, error)) return false;
    StreamWriter w(file.version);
    // A reference to the buffer inside `w`, so direct writes and those of `w` land in one stream.
    ByteWriter& out = w.Out();
    out.Reserve(SizeBound(file));
    const std::string tag = std::string(kVersionPrefix) + (file.version == 7 ? "07" : file.version == 5 ? "05" : "04");
    out.WriteBytes(tag.data(), tag.size());
    w.Quoted(file.comment);
    if (file.version == 7) out.WriteU32LE(file.reserved);
    // The reader stops after this many mesh blocks, so the count must match the loop at the end.
    out.WriteU32LE(uint32_t(file.blocks.size()));
    out.WriteU32LE(file.word19);
    w.Tag(kTagObjects);
    w.OpenList(file.objects.size());
    for (const ObjectRecord& o : file.objects) w.Object(o);
    w.CloseList();
    // Both sections are written with a count of 0 and closed at once; nothing from `file` goes
    // into them.
    for (uint32_t empty : {uint32_t(kTagEmptyList59), uint32_t(kTagEmptyList52)}) {
        w.Tag(empty);
        w.OpenList(0);
        w.CloseList();
    }
    w.Tag(kTagTextures);
    w.OpenList(file.textures.size());
    for (const std::string& t : file.textures) w.Quoted(t);
    w.CloseList();
    w.Tag(kTagMaterials);
    w.OpenList(file.materials.size());
    for (const MaterialRecord& m : file.materials) w.Material(m);
    w.CloseList();
    for (const MeshBlock& b : file.blocks) w.Block(b);
    bytes = out.Take();
    return true;
}

}  // namespace gp4
