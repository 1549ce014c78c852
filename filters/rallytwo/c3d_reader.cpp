/*
 * Turns a stream of image bytes into a checked Model in one forward pass. Window buffers the
 * source and hands out one record at a time, and Reader decodes the sections in file order,
 * testing the values later steps index with before they are used. The first failed check stores a
 * reason and stops the pass, and the half-filled model is then not handed out. The overload for
 * bytes in memory wraps them in a source and takes the same path.
 */
#include "rallytwo/c3d_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dravel/bytes.h"

namespace c3d {
namespace {

// The header's figures as read; they size nothing until CheckCounts has accepted them.
struct Counts {
    uint32_t textureOffset = 0, faces = 0, vertices = 0, links = 0;
    uint16_t parts = 0, meshes = 0, textures = 0;
};

constexpr size_t kWindow = 64 * 1024;
// Records reserved ahead of their reading: a count is only believed as far
// as records arrive.
constexpr uint64_t kReserveAhead = 4096;

// The image through a window of fixed size, taken from the front in order.
class Window {
public:
    // The source is kept by reference and has to outlive the window. The buffer gets its full size
    // here and does not grow.
    explicit Window(const ImageSource& source) : source_(source), bytes_(kWindow) {}

    // The next `size` bytes (at most the window's size); empty when the image
    // ends first.  Valid until the next call.
    std::span<const uint8_t> Take(size_t size) {
        if (!Fill(size)) return {};
        const std::span<const uint8_t> out(bytes_.data() + begin_, size);
        begin_ += size;
        position_ += size;
        return out;
    }

    // Passes over `count` bytes; false when the image ends first.
    bool Skip(uint64_t count) {
        // Whatever is buffered is dropped first, then the window is refilled, so a long skip costs
        // reading time but no extra memory.
        while (count > 0) {
            if (!Fill(1)) return false;
            const size_t n = size_t(std::min<uint64_t>(count, end_ - begin_));
            begin_ += n;
            position_ += n;
            count -= n;
        }
        return true;
    }

    uint64_t Position() const { return position_; }

private:
    // At least `size` bytes in the window, unless the image ends first.
    bool Fill(size_t size) {
        // Enough unread bytes means nothing moves. Otherwise the unread rest slides to the front,
        // which is what invalidates earlier spans. With 100 bytes left and 396 wanted, those 100
        // move to offset 0 and the source may fill the 65436 bytes behind them.
        if (end_ - begin_ >= size) return true;
        std::memmove(bytes_.data(), bytes_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        while (end_ < size && !ended_) {
            const size_t room = bytes_.size() - end_;
            // A source may deliver less than asked, hence the loop; the outer min keeps an answer
            // larger than the room from pushing end_ past the buffer.
            const size_t n = std::min(source_(std::span<uint8_t>(bytes_.data() + end_, room)), room);
            // Zero bytes marks the end for good, and the source is not called again.
            ended_ = n == 0;
            end_ += n;
        }
        return end_ >= size;
    }

    const ImageSource& source_;
    std::vector<uint8_t> bytes_;
    size_t begin_ = 0, end_ = 0;
    uint64_t position_ = 0;
    bool ended_ = false;
};

template <class T>
void ReserveAhead(std::vector<T>& records, uint64_t count) {
    // A header claiming four billion records reserves just 4096; beyond that the vector grows as
    // records really arrive.
    records.reserve(size_t(std::min(count, kReserveAhead)));
}

class Reader {
public:
    explicit Reader(const ImageSource& source) : in_(source) {}

    // The model is moved out on success, so a Reader serves for one run.
    ReadResult Run() {
        ReadResult r;
        if (!ReadAll()) {
            r.error = reason_.text;
            return r;
        }
        r.ok = true;
        r.file = std::move(model_);
        return r;
    }

private:
    // The next record of a section; empty when the image ends first.
    std::span<const uint8_t> Record(size_t size, const char* what) {
        // The span points into the window, so callers decode it fully before asking for the next
        // record.
        const std::span<const uint8_t> record = in_.Take(size);
        if (record.empty()) reason_.Fail(std::string("the file is too short for its ") + what);
        return record;
    }

    // The order matters twice over: sections can only be read in file order, and CheckCorners
    // indexes the faces through mesh ranges that CheckMeshRanges must have accepted first.
    bool ReadAll() {
        const std::span<const uint8_t> header = in_.Take(HEADER_SIZE);
        if (header.empty()) return reason_.Fail("the file is too short for a model header");
        ReadHeader(header);
        if (!CheckCounts() || !ReadParts() || !ReadMeshes() || !CheckMeshRanges()) return false;
        if (!ReadFaces() || !CheckCorners() || !ReadVertices() || !ReadLinks()) return false;
        return ReadTextures() && CheckEnd();
    }

    // The fields taken lie at bytes 16 (texture offset), 24 (faces), 28 (vertices), 32 (parts), 34
    // (meshes), 40 (links) and 44 (textures).
    void ReadHeader(std::span<const uint8_t> header) {
        ByteReader in(header);
        in.Skip(16);
        counts_.textureOffset = in.ReadU32LE();
        in.Skip(4);
        counts_.faces = in.ReadU32LE();
        counts_.vertices = in.ReadU32LE();
        counts_.parts = in.ReadU16LE();
        counts_.meshes = in.ReadU16LE();
        in.Skip(4);
        counts_.links = in.ReadU32LE();
        counts_.textures = in.ReadU16LE();
    }

    // The counts agree with each other and with the place of the texture
    // records, which follow the other records (and the gap block) directly.
    bool CheckCounts() {
        if (counts_.meshes > counts_.parts) return reason_.Fail("the file has more meshes than parts");
        // Summed in 64 bits, because a 32-bit count times its record size can pass 4 GB. One part,
        // one mesh, one face, three vertices and one link give 56 + 396 + 288 + 76 + 156 + 20 =
        // 992.
        const uint64_t records = HEADER_SIZE + uint64_t(PART_SIZE) * counts_.parts +
                                 uint64_t(MESH_SIZE) * counts_.meshes + uint64_t(FACE_SIZE) * counts_.faces +
                                 uint64_t(VERTEX_SIZE + VERTEX_WORD_SIZE) * counts_.vertices +
                                 uint64_t(LINKS_SIZE) * counts_.links;
        textureStart_ = uint64_t(counts_.textureOffset) + OFFSET_BASE;
        // This lower bound also keeps the subtraction in ReadTextures from wrapping below zero.
        if (textureStart_ < records) return reason_.Fail("the texture records overlap the model's other records");
        if (textureStart_ > records + GAP_SIZE + LOOSE_BYTES)
            return reason_.Fail("the texture records lie far past the model's other records");
        return true;
    }

    // Rows are four words wide, so the diagonal elements lie 20 bytes apart, at 0, 20 and 40.
    std::array<int32_t, 3> Diagonal(const uint8_t* matrix) {
        std::array<int32_t, 3> d{};
        for (int i = 0; i < 3; ++i) {
            ByteReader at(matrix + 20 * i, 4);
            d[size_t(i)] = at.ReadI32LE();
        }
        return d;
    }

    bool ReadParts() {
        // Resizing at once is affordable here, since a 16-bit count stops at 65535.
        model_.parts.resize(counts_.parts);
        const int64_t end = int64_t(counts_.parts) * int64_t(PART_SIZE);
        for (Part& p : model_.parts) {
            const std::span<const uint8_t> record = Record(PART_SIZE, "part records");
            if (record.empty()) return false;
            ByteReader r(record);
            p.nextSibling = r.ReadI32LE();
            p.firstChild = r.ReadI32LE();
            p.parent = r.ReadI32LE();
            p.mesh = r.ReadI32LE();
            r.Seek(48);
            p.nameIndex = r.ReadU8();
            // The matrix starts at byte 88; its three rows take 48 bytes, which puts the
            // translation at 136.
            p.diagonal = Diagonal(record.data() + 88);
            r.Seek(136);
            for (int32_t& t : p.translation) t = r.ReadI32LE();
            r.Seek(388);
            p.translationWritten = r.ReadU32LE() == 0;
            if (p.nameIndex >= PART_NAME_COUNT)
                return reason_.Fail("a part names entry " + std::to_string(p.nameIndex) + " of the " +
                                    std::to_string(PART_NAME_COUNT) + " part names");
            // Links are byte offsets from the first part record: 792 is the third part, while 800
            // falls inside a record and is refused.
            if (p.parent != NONE && (p.parent < 0 || p.parent >= end || p.parent % int64_t(PART_SIZE) != 0))
                return reason_.Fail("a part's parent link is no part record");
        }
        return true;
    }

    bool ReadMeshes() {
        model_.meshes.resize(counts_.meshes);
        for (Mesh& m : model_.meshes) {
            const std::span<const uint8_t> record = Record(MESH_SIZE, "mesh records");
            if (record.empty()) return false;
            ByteReader r(record);
            r.Seek(12);
            const uint32_t vertexOffset = r.ReadU32LE();
            m.vertexCount = r.ReadU32LE();
            r.Seek(36);
            const uint32_t faceOffset = r.ReadU32LE();
            m.faceCount = r.ReadU32LE();
            r.Skip(4);
            m.misc = r.ReadU32LE();
            // The file stores byte offsets and the model keeps indices: a vertex offset of 96
            // becomes index 2, and 100 is refused.
            if (vertexOffset % VERTEX_SIZE || faceOffset % FACE_SIZE)
                return reason_.Fail("a mesh's first vertex or face lies between records");
            m.firstVertex = uint32_t(vertexOffset / VERTEX_SIZE);
            m.firstFace = uint32_t(faceOffset / FACE_SIZE);
        }
        return true;
    }

    // Each mesh takes its ranges inside the shared records; ranges may
    // overlap, and records no mesh takes are read and left unused.
    bool CheckMeshRanges() {
        for (const Mesh& m : model_.meshes) {
            // The sum is widened so that a huge first index plus a count cannot wrap round and
            // pass. A range may end exactly at the record count.
            if (uint64_t(m.firstVertex) + m.vertexCount > counts_.vertices)
                return reason_.Fail("a mesh's vertices lie outside the vertex records");
            if (uint64_t(m.firstFace) + m.faceCount > counts_.faces)
                return reason_.Fail("a mesh's faces lie outside the face records");
        }
        return true;
    }

    bool ReadFaces() {
        ReserveAhead(model_.faces, counts_.faces);
        for (uint64_t i = 0; i < counts_.faces; ++i) {
            const std::span<const uint8_t> record = Record(FACE_SIZE, "face records");
            if (record.empty()) return false;
            ByteReader r(record);
            Face& f = model_.faces.emplace_back();
            f.flags = r.ReadU32LE();
            f.texture = r.ReadI32LE();
            for (int32_t& v : f.variants) v = r.ReadI32LE();
            r.Seek(64);
            for (uint16_t& c : f.corners) c = r.ReadU16LE();
            // With no textures in the file, any face at all is refused here.
            if (f.texture < 0 || f.texture >= int32_t(counts_.textures))
                return reason_.Fail("a face names a texture the file does not have");
        }
        return true;
    }

    // Corners count from the mesh's first vertex, so they are tested against that mesh's
    // vertexCount. A face record shared by several meshes has to fit all of them.
    bool CheckCorners() {
        for (const Mesh& m : model_.meshes)
            for (uint32_t j = 0; j < m.faceCount; ++j)
                for (uint16_t c : model_.faces[m.firstFace + j].corners)
                    if (c >= m.vertexCount) return reason_.Fail("a face corner lies outside its mesh");
        return true;
    }

    bool ReadVertices() {
        ReserveAhead(model_.vertices, counts_.vertices);
        for (uint64_t i = 0; i < counts_.vertices; ++i) {
            const std::span<const uint8_t> record = Record(VERTEX_SIZE, "vertex records");
            if (record.empty()) return false;
            ByteReader r(record);
            Vertex& v = model_.vertices.emplace_back();
            for (float& p : v.position) p = r.ReadF32LE();
            for (float& n : v.normal) n = r.ReadF32LE();
            // Two words lie between the normal and the UVs. The record's last eight bytes stay
            // unread; the writer puts a second copy of the UV pair there.
            r.Skip(8);
            v.u = r.ReadF32LE();
            v.v = r.ReadF32LE();
        }
        // The extra word per vertex sits in a block of its own after all vertex records, so it is
        // passed over once here and not inside the loop.
        if (!in_.Skip(uint64_t(counts_.vertices) * VERTEX_WORD_SIZE))
            return reason_.Fail("the file is too short for its vertex records");
        return true;
    }

    bool ReadLinks() {
        ReserveAhead(model_.links, counts_.links);
        for (uint64_t i = 0; i < counts_.links; ++i) {
            const std::span<const uint8_t> record = Record(LINKS_SIZE, "neighbour records");
            if (record.empty()) return false;
            ByteReader r(record);
            FaceLinks& l = model_.links.emplace_back();
            for (uint16_t& f : l.face) f = r.ReadU16LE();
            r.Skip(2);
            for (uint32_t& p : l.present) p = r.ReadU32LE();
        }
        return true;
    }

    bool ReadTextures() {
        // By now the position equals the record total from CheckCounts, so the distance covers
        // just the gap block and any loose bytes.
        if (!in_.Skip(textureStart_ - in_.Position()))
            return reason_.Fail("the texture records lie past the end of the file");
        model_.textures.resize(counts_.textures);
        for (Texture& t : model_.textures) {
            const std::span<const uint8_t> record = Record(TEXTURE_SIZE, "texture records");
            if (record.empty()) return false;
            ByteReader r(record);
            r.Seek(20);
            t.nameIndex = r.ReadU16LE();
            // There are as many names as texture records, so the same count bounds the index.
            if (t.nameIndex >= counts_.textures) return reason_.Fail("a texture record names no texture name");
        }
        model_.names.resize(counts_.textures);
        for (std::string& name : model_.names) {
            const std::span<const uint8_t> record = Record(TEXTURE_NAME_SIZE, "texture records");
            if (record.empty()) return false;
            ByteReader r(record);
            name = r.ReadFixedString(TEXTURE_NAME_SIZE - 1);
        }
        return true;
    }

    // What follows the texture names is read through to the end, as far as
    // a model may hold loose bytes there.
    bool CheckEnd() {
        // The sense is reversed: a skip that succeeds means too many bytes were left. Exactly
        // 1048576 trailing bytes are accepted, one more is not.
        if (in_.Skip(LOOSE_BYTES + 1)) return reason_.Fail("the file goes on far past the end of its model");
        return true;
    }

    Window in_;
    Counts counts_;
    uint64_t textureStart_ = 0;
    Model model_;
    filterkit::FirstReason reason_;
};

}  // namespace

ReadResult ReadImage(const ImageSource& source) { return Reader(source).Run(); }

ReadResult ReadImage(std::span<const uint8_t> image) {
    size_t at = 0;
    // The captured position advances with each call, so once the image is used up the source
    // answers 0, which Window takes as the end.
    const ImageSource source = [&](std::span<uint8_t> into) {
        const size_t n = std::min(into.size(), image.size() - at);
        // An empty image may have a null data pointer, which memcpy must not be given.
        if (n) std::memcpy(into.data(), image.data() + at, n);
        at += n;
        return n;
    };
    return ReadImage(source);
}

}  // namespace c3d
