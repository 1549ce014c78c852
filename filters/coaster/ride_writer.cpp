/*
 * Turns a tree of nodes into one byte buffer in a single forward pass. WriteRideFile reserves room
 * from SizeBound's estimate and hands the buffer to a Writer, whose WriteTop puts down the file
 * header and whose WriteNode then walks the steps, calling itself for child nodes and WriteData
 * for the rest. Every chunk goes through Open and Close, which must be paired from the inside out,
 * since a chunk's size is known only when everything in it has been written. The first failure
 * ends the whole walk, and the half-built buffer is then dropped.
 */
#include "coaster/ride_writer.h"

#include "dravel/bytes.h"
#include "filtercommon/read_result.h"

namespace ridefile {
namespace {

// Holds only references, so the buffer and the error string must outlive it. After a false return
// the buffer may still contain chunks with the placeholder size and must not be used.
class Writer {
public:
    Writer(ByteWriter& out, std::string& error) : out_(out), error_(error) {}

    bool WriteTop(const File& file) {
        out_.WriteBytes("GWFB", 4);
        out_.WriteU32LE(file.kind);
        // Without the container the top node's chunks follow the kind word directly at depth 0;
        // inside "MHIE" they start one level down, at 1.
        if (!file.hierarchyContainer) return WriteNode(file.top, 0);
        const size_t start = Open("MHIE");
        if (!WriteNode(file.top, 1)) return false;
        return Close(start);
    }

private:
    // The node's steps, its content `depth` levels down as the reader counts.
    bool WriteNode(const Node& node, int depth) {
        if (depth > MAX_DEPTH) return filterkit::Fail(error_, "the objects are nested deeper than the format allows");
        // At most one fragment is open at a time, and `fragment` is its payload start, meaningful
        // only while `fragmentOpen` is true.
        bool fragmentOpen = false;
        size_t fragment = 0;
        for (const Step& step : node.steps) {
            // A child or a new fragment mark must not land inside the open fragment, so that one
            // is closed before either is written. Any other step stays inside it.
            const bool closes = std::holds_alternative<ChildStep>(step) || std::holds_alternative<FragmentStep>(step);
            if (closes && fragmentOpen) {
                if (!CloseFragment(fragment)) return false;
                fragmentOpen = false;
            }
            if (std::holds_alternative<FragmentStep>(step)) {
                if (depth + 1 > MAX_DEPTH)
                    return filterkit::Fail(error_, "the objects are nested deeper than the format allows");
                fragment = Open("GFRG");
                fragmentOpen = true;
                continue;
            }
            // Data steps in an open fragment sit one level deeper than the node's own. Only
            // materials use this depth, as they alone open a further container.
            const int inner = fragmentOpen ? depth + 1 : depth;
            if (const auto* child = std::get_if<ChildStep>(&step)) {
                if (child->child >= node.children.size()) return filterkit::Fail(error_, "a child record is missing");
                // The step picks its child by index, so the order of the steps, not that of
                // `children`, decides the order in the file.
                const Node& childNode = node.children[child->child];
                const size_t start = Open("HLEV");
                if (!WriteNode(childNode, depth + 1)) return false;
                // A child chunk of size 0 would be skipped on reading: an
                // empty node keeps the end marker.
                if (childNode.steps.empty()) WriteLamp();
                if (!Close(start)) return false;
            } else if (!WriteData(step, inner)) {
                return false;
            }
        }
        // The last fragment has no later step to close it, so the end of the node does.
        return !fragmentOpen || CloseFragment(fragment);
    }

    bool WriteData(const Step& step, int depth) {
        if (const auto* s = std::get_if<NameStep>(&step)) {
            const size_t start = Open("NNAM");
            out_.WriteCString(s->name);
            return Close(start);
        }
        if (const auto* s = std::get_if<MatrixStep>(&step)) {
            const size_t start = Open("HTRN");
            for (float f : s->matrix) out_.WriteF32LE(f);
            return Close(start);
        }
        if (const auto* s = std::get_if<PositionsStep>(&step)) return WriteVec3List("GVER", s->positions);
        if (const auto* s = std::get_if<NormalsStep>(&step)) return WriteVec3List("NVER", s->normals);
        if (const auto* s = std::get_if<TexCoordsStep>(&step)) {
            if (!CheckCount(s->coords.size())) return false;
            const size_t start = Open("TVER");
            out_.WriteU16LE(uint16_t(s->coords.size()));
            for (const Vec2& v : s->coords) {
                out_.WriteF32LE(v.u);
                out_.WriteF32LE(v.w);
            }
            return Close(start);
        }
        if (const auto* s = std::get_if<MaterialStep>(&step)) return WriteMaterial(s->material, depth);
        if (const auto* s = std::get_if<VertexTrianglesStep>(&step))
            return WriteTriangles("GIND", s->triangles, nullptr);
        if (const auto* s = std::get_if<NormalTrianglesStep>(&step))
            return WriteTriangles("NIND", s->triangles, nullptr);
        if (const auto* s = std::get_if<TextureTrianglesStep>(&step))
            return WriteTriangles("TIND", s->triangles, &s->word);
        // Child and fragment steps never get here, because WriteNode handles them itself.
        return true;
    }

    bool WriteVec3List(const char* id, const std::vector<Vec3>& list) {
        if (!CheckCount(list.size())) return false;
        const size_t start = Open(id);
        out_.WriteU16LE(uint16_t(list.size()));
        for (const Vec3& v : list) {
            out_.WriteF32LE(v.x);
            out_.WriteF32LE(v.y);
            out_.WriteF32LE(v.z);
        }
        return Close(start);
    }

    // `word` is null for the lists that have none; otherwise it goes before the count. One
    // triangle thus gives a payload of 2 + 6 = 8 bytes without it and 10 with it.
    bool WriteTriangles(const char* id, const std::vector<Triangle>& list, const uint16_t* word) {
        if (!CheckCount(list.size())) return false;
        const size_t start = Open(id);
        if (word) out_.WriteU16LE(*word);
        out_.WriteU16LE(uint16_t(list.size()));
        for (const Triangle& t : list)
            for (uint16_t i : t.index) out_.WriteU16LE(i);
        return Close(start);
    }

    bool WriteMaterial(const MaterialBlock& m, int depth) {
        // "MBAS" lies inside "MATR", hence the extra level: a material in a fragment of a node at
        // depth d needs d + 2 within the limit.
        if (depth + 1 > MAX_DEPTH)
            return filterkit::Fail(error_, "the objects are nested deeper than the format allows");
        if (m.textures.size() > MAX_TEXTURE_NAMES)
            return filterkit::Fail(error_, "a material has more than four textures");
        // A zero byte inside a name is refused too, since a zero-terminated string would end there
        // and the rest would be read as something else.
        for (const std::string& name : m.textures)
            if (name.size() > MAX_TEXTURE_NAME_CHARS || name.find('\0') != std::string::npos)
                return filterkit::Fail(error_,
                                       "the texture name \"" + name.substr(0, 40) + "\" is longer than 127 characters");
        const size_t container = Open("MATR");
        const size_t start = Open("MBAS");
        for (float f : m.block) out_.WriteF32LE(f);
        out_.WriteU8(uint8_t(m.textures.size()));
        for (const std::string& name : m.textures) out_.WriteCString(name);
        return Close(start) && Close(container);
    }

    // The lamp has to come before the close so that its 12 bytes count in the fragment's size; a
    // fragment with no data therefore has size 12.
    bool CloseFragment(size_t start) { return WriteLamp() && Close(start); }
    bool WriteLamp() {
        const size_t lamp = Open("GLMP");
        out_.WriteU16LE(256);
        return Close(lamp);
    }

    // A chunk header with the placeholder size; returns where its payload starts.
    size_t Open(const char* id) {
        out_.WriteBytes(id, 4);
        out_.WriteU32LE(SIZE_PLACEHOLDER);
        out_.WriteU16LE(0);
        return out_.Position();
    }
    // The header is 10 bytes: id 4, size 4, a zero word 2. The size field therefore begins 6 bytes
    // before the payload: a chunk opened at offset 8 has its size at 12 and its payload at 18. The
    // stored size leaves out the header itself.
    bool Close(size_t start) {
        const size_t size = out_.Position() - start;
        // A size equal to the placeholder is refused as well, because the reader would take it for
        // a chunk never finished.
        if (size >= SIZE_PLACEHOLDER) return filterkit::Fail(error_, "a chunk grew beyond 4 GB");
        return out_.PatchU32LE(start - 6, uint32_t(size));
    }

    // Must run before the count is narrowed to 16 bits: 65536 entries would otherwise be stored as
    // 0.
    bool CheckCount(size_t n) {
        return n <= MAX_COUNT ||
               filterkit::Fail(error_, "a list holds " + std::to_string(n) + " entries, the format takes 65535");
    }

    ByteWriter& out_;
    std::string& error_;
};

// At least the bytes a node's chunks take (each chunk's header and its
// fields, with room to spare), so that the file is laid out in one block.
size_t SizeBound(const Node& node) {
    // Covers the largest fixed part of a step: a fragment's header and lamp take 22 bytes, a
    // material's two headers and name count 21.
    constexpr size_t kChunk = 64;  // a chunk's header, count and closing marks
    size_t bytes = kChunk;
    for (const Step& step : node.steps) {
        bytes += kChunk;
        if (const auto* s = std::get_if<NameStep>(&step)) {
            bytes += s->name.size();
        } else if (const auto* s = std::get_if<MatrixStep>(&step)) {
            bytes += sizeof s->matrix;
        } else if (const auto* s = std::get_if<PositionsStep>(&step)) {
            bytes += 12 * s->positions.size();
        } else if (const auto* s = std::get_if<NormalsStep>(&step)) {
            bytes += 12 * s->normals.size();
        } else if (const auto* s = std::get_if<TexCoordsStep>(&step)) {
            bytes += 8 * s->coords.size();
        } else if (const auto* s = std::get_if<MaterialStep>(&step)) {
            bytes += sizeof s->material.block;
            for (const std::string& t : s->material.textures) bytes += t.size() + kChunk;
        } else if (const auto* s = std::get_if<VertexTrianglesStep>(&step)) {
            bytes += 6 * s->triangles.size();
        } else if (const auto* s = std::get_if<NormalTrianglesStep>(&step)) {
            bytes += 6 * s->triangles.size();
        } else if (const auto* s = std::get_if<TextureTrianglesStep>(&step)) {
            bytes += 6 * s->triangles.size();
        }
    }
    for (const Node& child : node.children) bytes += SizeBound(child);
    return bytes;
}

}  // namespace

bool WriteRideFile(const File& file, std::vector<uint8_t>& bytes, std::string& error) {
    ByteWriter out;
    // The extra 64 covers the signature, the kind word and the "MHIE" header, 18 bytes together.
    out.Reserve(64 + SizeBound(file.top));
    Writer writer(out, error);
    if (!writer.WriteTop(file)) return false;
    // Assigned only on success, so a failed write leaves the caller's `bytes` as they were.
    bytes = out.Take();
    return true;
}

}  // namespace ridefile
