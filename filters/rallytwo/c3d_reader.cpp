#include "rallytwo/c3d_reader.h"

#include "dravel/bytes.h"

namespace c3d {
namespace {

struct Counts {
    uint32_t textureOffset = 0, faces = 0, vertices = 0, links = 0;
    uint16_t parts = 0, meshes = 0, textures = 0;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> image) : in_(image) {}

    ReadResult Run() {
        ReadResult r;
        if (!ReadAll()) {
            r.error = reason_.text.empty() ? "the file is cut short (" + in_.Error() + ")" : reason_.text;
            return r;
        }
        r.ok = true;
        r.file = std::move(model_);
        return r;
    }

private:
    // Room for count records of size bytes from the current position.
    bool Room(uint64_t count, size_t size, const char* what) {
        if (FitsCount(count, size, in_.Remaining())) return true;
        return reason_.Fail(std::string("the file is too short for its ") + what);
    }

    bool ReadAll() {
        if (in_.Size() < HEADER_SIZE) return reason_.Fail("the file is too short for a model header");
        ReadHeader();
        if (counts_.meshes > counts_.parts) return reason_.Fail("the file has more meshes than parts");
        if (!ReadParts() || !ReadMeshes() || !ReadFaces() || !ReadVertices() || !ReadLinks()) return false;
        return ReadTextures() && CheckMeshes() && CheckFaces();
    }

    void ReadHeader() {
        in_.Skip(16);
        counts_.textureOffset = in_.ReadU32LE();
        in_.Skip(4);
        counts_.faces = in_.ReadU32LE();
        counts_.vertices = in_.ReadU32LE();
        counts_.parts = in_.ReadU16LE();
        counts_.meshes = in_.ReadU16LE();
        in_.Skip(4);
        counts_.links = in_.ReadU32LE();
        counts_.textures = in_.ReadU16LE();
        in_.Skip(10);
    }

    std::array<int32_t, 3> Diagonal(const uint8_t* matrix) {
        std::array<int32_t, 3> d{};
        for (int i = 0; i < 3; ++i) {
            ByteReader at(matrix + 20 * i, 4);
            d[size_t(i)] = at.ReadI32LE();
        }
        return d;
    }

    bool ReadParts() {
        if (!Room(counts_.parts, PART_SIZE, "part records")) return false;
        model_.parts.resize(counts_.parts);
        const int64_t end = int64_t(counts_.parts) * int64_t(PART_SIZE);
        for (Part& p : model_.parts) {
            std::span<const uint8_t> record = in_.ReadSpan(PART_SIZE);
            ByteReader r(record);
            p.nextSibling = r.ReadI32LE();
            p.firstChild = r.ReadI32LE();
            p.parent = r.ReadI32LE();
            p.mesh = r.ReadI32LE();
            r.Seek(48);
            p.nameIndex = r.ReadU8();
            p.diagonal = Diagonal(record.data() + 88);
            r.Seek(136);
            for (int32_t& t : p.translation) t = r.ReadI32LE();
            r.Seek(388);
            p.translationWritten = r.ReadU32LE() == 0;
            if (p.nameIndex >= PART_NAME_COUNT)
                return reason_.Fail("a part names entry " + std::to_string(p.nameIndex) + " of the " +
                                    std::to_string(PART_NAME_COUNT) + " part names");
            if (p.parent != NONE && (p.parent < 0 || p.parent >= end || p.parent % int64_t(PART_SIZE) != 0))
                return reason_.Fail("a part's parent link is no part record");
        }
        return true;
    }

    bool ReadMeshes() {
        if (!Room(counts_.meshes, MESH_SIZE, "mesh records")) return false;
        model_.meshes.resize(counts_.meshes);
        for (Mesh& m : model_.meshes) {
            ByteReader r(in_.ReadSpan(MESH_SIZE));
            r.Seek(12);
            const uint32_t vertexOffset = r.ReadU32LE();
            m.vertexCount = r.ReadU32LE();
            r.Seek(36);
            const uint32_t faceOffset = r.ReadU32LE();
            m.faceCount = r.ReadU32LE();
            r.Skip(4);
            m.misc = r.ReadU32LE();
            if (vertexOffset % VERTEX_SIZE || faceOffset % FACE_SIZE)
                return reason_.Fail("a mesh's first vertex or face lies between records");
            m.firstVertex = uint32_t(vertexOffset / VERTEX_SIZE);
            m.firstFace = uint32_t(faceOffset / FACE_SIZE);
        }
        return true;
    }

    bool ReadFaces() {
        if (!Room(counts_.faces, FACE_SIZE, "face records")) return false;
        model_.faces.resize(counts_.faces);
        for (Face& f : model_.faces) {
            ByteReader r(in_.ReadSpan(FACE_SIZE));
            f.flags = r.ReadU32LE();
            f.texture = r.ReadI32LE();
            for (int32_t& v : f.variants) v = r.ReadI32LE();
            r.Seek(64);
            for (uint16_t& c : f.corners) c = r.ReadU16LE();
        }
        return true;
    }

    bool ReadVertices() {
        if (!Room(counts_.vertices, VERTEX_SIZE + VERTEX_WORD_SIZE, "vertex records")) return false;
        model_.vertices.resize(counts_.vertices);
        for (Vertex& v : model_.vertices) {
            ByteReader r(in_.ReadSpan(VERTEX_SIZE));
            for (float& p : v.position) p = r.ReadF32LE();
            for (float& n : v.normal) n = r.ReadF32LE();
            r.Skip(8);
            v.u = r.ReadF32LE();
            v.v = r.ReadF32LE();
        }
        in_.Skip(size_t(counts_.vertices) * VERTEX_WORD_SIZE);
        return true;
    }

    bool ReadLinks() {
        if (!Room(counts_.links, LINKS_SIZE, "neighbour records")) return false;
        model_.links.resize(counts_.links);
        for (FaceLinks& l : model_.links) {
            ByteReader r(in_.ReadSpan(LINKS_SIZE));
            for (uint16_t& f : l.face) f = r.ReadU16LE();
            r.Skip(2);
            for (uint32_t& p : l.present) p = r.ReadU32LE();
        }
        return true;
    }

    bool ReadTextures() {
        const uint64_t start = uint64_t(counts_.textureOffset) + OFFSET_BASE;
        if (start > in_.Size() || !in_.Seek(size_t(start)))
            return reason_.Fail("the texture records lie past the end of the file");
        if (!Room(counts_.textures, TEXTURE_SIZE + TEXTURE_NAME_SIZE, "texture records")) return false;
        model_.textures.resize(counts_.textures);
        for (Texture& t : model_.textures) {
            ByteReader r(in_.ReadSpan(TEXTURE_SIZE));
            r.Seek(20);
            t.nameIndex = r.ReadU16LE();
            if (t.nameIndex >= counts_.textures) return reason_.Fail("a texture record names no texture name");
        }
        model_.names.resize(counts_.textures);
        for (std::string& name : model_.names) {
            ByteReader r(in_.ReadSpan(TEXTURE_NAME_SIZE));
            name = r.ReadFixedString(TEXTURE_NAME_SIZE - 1);
        }
        return in_.Ok() || reason_.Fail("");
    }

    // Meshes take their ranges of the shared records; together they take no
    // more records than the file holds, so what an import builds stays
    // bounded by the file's size.
    bool CheckMeshes() {
        uint64_t vertices = 0, faces = 0;
        for (const Mesh& m : model_.meshes) {
            vertices += m.vertexCount;
            faces += m.faceCount;
        }
        if (vertices > model_.vertices.size() || faces > model_.faces.size())
            return reason_.Fail("the meshes claim more vertices or faces than the file holds");
        for (const Mesh& m : model_.meshes) {
            if (uint64_t(m.firstVertex) + m.vertexCount > model_.vertices.size())
                return reason_.Fail("a mesh's vertices lie outside the vertex records");
            if (uint64_t(m.firstFace) + m.faceCount > model_.faces.size())
                return reason_.Fail("a mesh's faces lie outside the face records");
            for (uint32_t j = 0; j < m.faceCount; ++j) {
                const Face& f = model_.faces[m.firstFace + j];
                for (uint16_t c : f.corners)
                    if (c >= m.vertexCount) return reason_.Fail("a face corner lies outside its mesh");
            }
        }
        return true;
    }

    bool CheckFaces() {
        for (const Face& f : model_.faces)
            if (f.texture < 0 || f.texture >= int32_t(model_.textures.size()))
                return reason_.Fail("a face names a texture the file does not have");
        return true;
    }

    ByteReader in_;
    Counts counts_;
    Model model_;
    filterkit::FirstReason reason_;
};

}  // namespace

ReadResult ReadImage(std::span<const uint8_t> image) { return Reader(image).Run(); }

}  // namespace c3d
