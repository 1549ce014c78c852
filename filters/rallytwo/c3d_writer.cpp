/*
 * Serializes a Model into one flat byte image. WriteImage first checks the counts and works out
 * the total length, because the header at the front already needs the offsets of sections written
 * later. The record helpers then append in section order, each emitting exactly the size its
 * constant in c3d.h gives; a helper that wrote a byte more or less would shift all that follows
 * away from the header's offsets.
 */
#include "rallytwo/c3d_writer.h"

#include "dravel/bytes.h"

namespace c3d {
namespace {

constexpr uint32_t kVertexWord = 0x00004040;
constexpr uint32_t kMeshMisc[3] = {0x00FFFFFF, 0xFFFFFFFF, 0x01000000};

// Sixteen words: three rows of four with the diagonal at words 0, 5 and 10, then the translation
// and a closing 1.0 in 16.16.
void WriteMatrix(ByteWriter& w, const std::array<int32_t, 3>& diagonal, const std::array<int32_t, 3>& translation) {
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) w.WriteI32LE(row == col ? diagonal[size_t(row)] : 0);
    for (int32_t t : translation) w.WriteI32LE(t);
    w.WriteI32LE(FIXED_ONE);
}

void WritePart(ByteWriter& w, const Part& p) {
    w.WriteI32LE(p.nextSibling);
    w.WriteI32LE(p.firstChild);
    w.WriteI32LE(p.parent);
    w.WriteI32LE(p.mesh);
    w.WriteZeros(20);
    w.WriteU32LE(p.parent == NONE ? 0x0000FFFF : 0);
    w.WriteZeros(8);
    // The word is little-endian, so the index lands in byte 48, where the reader takes it as a
    // single byte: part name 8 is written as 08 10 00 00.
    w.WriteU32LE(0x1000u + p.nameIndex);
    w.WriteZeros(36);
    WriteMatrix(w, p.diagonal, p.translation);
    WriteMatrix(w, p.diagonal, p.translation);
    WriteMatrix(w, {FIXED_ONE, FIXED_ONE, FIXED_ONE}, {0, 0, 0});
    w.WriteZeros(88);
    w.WriteI32LE(-1);
    w.WriteU32LE(1);
    w.WriteU32LE(0);
    w.WriteU32LE(0xFF);
    w.WriteU32LE(1);
    // The flag is stored inverted, 0 for true, and the reader turns it back.
    w.WriteU32LE(p.translationWritten ? 0 : 1);
    w.WriteU32LE(0xFF282828);
}

void WriteFixedText(ByteWriter& w, const std::string& text, size_t size) {
    // Text that fills the field gets no terminating zero; shorter text is padded with zeros.
    const size_t n = text.size() < size ? text.size() : size;
    w.WriteBytes(text.data(), n);
    w.WriteZeros(size - n);
}

void WriteMesh(ByteWriter& w, const Model& model, size_t k) {
    const Mesh& m = model.meshes[k];
    // The mesh's part: the records without mesh come first.
    const size_t part = model.parts.size() - model.meshes.size() + k;
    const uint8_t nameIndex = part < model.parts.size() ? model.parts[part].nameIndex : 0;
    WriteFixedText(w, nameIndex < PART_NAME_COUNT ? kPartNames[nameIndex] : "", 12);
    w.WriteU32LE(uint32_t(m.firstVertex * VERTEX_SIZE));
    w.WriteU32LE(m.vertexCount);
    w.WriteZeros(12);
    // The neighbour records are addressed with the face index, which relies on there being one per
    // face in the same order.
    w.WriteU32LE(uint32_t(m.firstFace * LINKS_SIZE));
    w.WriteU32LE(uint32_t(m.firstFace * FACE_SIZE));
    w.WriteU32LE(m.faceCount);
    w.WriteU32LE(1);
    w.WriteU32LE(m.misc);
    // The vertex words run parallel to the vertices, so the same first index is scaled by their
    // smaller size.
    w.WriteU32LE(uint32_t(m.firstVertex * VERTEX_WORD_SIZE));
    w.WriteZeros(208);
    for (uint32_t word : kMeshMisc) w.WriteU32LE(word);
    w.WriteZeros(12);
}

// Corners have to start at byte 64, where the reader seeks: 8 bytes of flags and texture, 36 of
// variants and 20 of fixed words come before them.
void WriteFace(ByteWriter& w, const Face& f) {
    w.WriteU32LE(f.flags);
    w.WriteI32LE(f.texture);
    for (int32_t v : f.variants) w.WriteI32LE(v);
    w.WriteU32LE(0);
    w.WriteU32LE(1);
    for (int i = 0; i < 3; ++i) w.WriteI32LE(-1);
    for (uint16_t c : f.corners) w.WriteU16LE(c);
    w.WriteU16LE(0);
    w.WriteU32LE(1);
}

void WriteVertex(ByteWriter& w, const Vertex& v) {
    for (float p : v.position) w.WriteF32LE(p);
    for (float n : v.normal) w.WriteF32LE(n);
    w.WriteU32LE(0xFFFFFFFF);
    w.WriteU32LE(0xFF000000);
    // The UV pair is stored twice; the reader uses the first copy.
    for (int i = 0; i < 2; ++i) {
        w.WriteF32LE(v.u);
        w.WriteF32LE(v.v);
    }
}

void WriteLinks(ByteWriter& w, const FaceLinks& l) {
    for (uint16_t f : l.face) w.WriteU16LE(f);
    w.WriteU16LE(0);
    for (uint32_t p : l.present) w.WriteU32LE(p);
}

void WriteTexture(ByteWriter& w, const Texture& t, unsigned index) {
    WriteFixedText(w, TextureLabel(index), TEXTURE_LABEL_SIZE);
    w.WriteU16LE(0);
    w.WriteU16LE(1);
    w.WriteZeros(6);
    w.WriteU16LE(t.nameIndex);
    w.WriteU16LE(0);
}

}  // namespace

bool WriteImage(const Model& model, std::vector<uint8_t>& image, std::string& error) {
    // Meshes need no limit of their own, since they may not outnumber the parts.
    if (model.parts.size() > 0xFFFF || model.meshes.size() > model.parts.size() || model.textures.size() > 0xFFFF) {
        error = "the model has more than 65535 parts or textures";
        return false;
    }
    if (model.names.size() != model.textures.size()) {
        error = "the texture names do not match the textures";
        return false;
    }
    // These limits keep the byte offsets in the mesh records within 32 bits.
    if (model.faces.size() > 0xFFFFFFFFu / FACE_SIZE || model.vertices.size() > 0xFFFFFFFFu / VERTEX_SIZE ||
        model.links.size() > 0xFFFFFFFFu / LINKS_SIZE) {
        error = "the model has too many faces or vertices";
        return false;
    }
    const uint64_t textureStart = HEADER_SIZE + PART_SIZE * model.parts.size() + MESH_SIZE * model.meshes.size() +
                                  FACE_SIZE * model.faces.size() +
                                  (VERTEX_SIZE + VERTEX_WORD_SIZE) * model.vertices.size() +
                                  LINKS_SIZE * model.links.size() + GAP_SIZE;
    const uint64_t length = textureStart + (TEXTURE_SIZE + TEXTURE_NAME_SIZE) * model.textures.size();
    if (length > 0xFFFFFFFFu) {
        error = "the model is larger than 4 GB";
        return false;
    }
    ByteWriter w;
    w.Reserve(size_t(length));
    w.WriteBytes("CMPR", 4);
    // Sizes and offsets in the header leave out the first eight bytes, hence the subtraction here
    // and for the two offsets below.
    w.WriteU32LE(uint32_t(length - OFFSET_BASE));
    w.WriteBytes("PP_F", 4);
    w.WriteU32LE(6);
    w.WriteU32LE(uint32_t(textureStart - OFFSET_BASE));
    w.WriteU32LE(uint32_t(textureStart + TEXTURE_SIZE * model.textures.size() - OFFSET_BASE));
    w.WriteU32LE(uint32_t(model.faces.size()));
    w.WriteU32LE(uint32_t(model.vertices.size()));
    w.WriteU16LE(uint16_t(model.parts.size()));
    w.WriteU16LE(uint16_t(model.meshes.size()));
    w.WriteU32LE(0);
    w.WriteU32LE(uint32_t(model.links.size()));
    w.WriteU16LE(uint16_t(model.textures.size()));
    w.WriteU16LE(1);
    w.WriteU32LE(0);
    w.WriteU32LE(0);
    for (const Part& p : model.parts) WritePart(w, p);
    for (size_t k = 0; k < model.meshes.size(); ++k) WriteMesh(w, model, k);
    for (const Face& f : model.faces) WriteFace(w, f);
    for (const Vertex& v : model.vertices) WriteVertex(w, v);
    for (size_t i = 0; i < model.vertices.size(); ++i) w.WriteU32LE(kVertexWord);
    for (const FaceLinks& l : model.links) WriteLinks(w, l);
    w.WriteZeros(84);
    w.WriteU32LE(0);
    w.WriteU32LE(0xFFFFFFFF);
    for (size_t t = 0; t < model.textures.size(); ++t) WriteTexture(w, model.textures[t], unsigned(t));
    // Cutting at 259 bytes leaves at least one zero to end the name in its 260-byte field.
    for (const std::string& name : model.names)
        WriteFixedText(w, name.substr(0, TEXTURE_NAME_SIZE - 1), TEXTURE_NAME_SIZE);
    // The output is replaced only on success; the refusals above leave it untouched.
    image = w.Take();
    return true;
}

}  // namespace c3d
