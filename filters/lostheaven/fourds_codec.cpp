/*
 * Turns the bytes of a .4ds file into a fourds::File and back. Reading runs front to back through
 * one Reader, whose byte cursor, failure reason and notes are shared by its methods; materials
 * come before frames because face groups are checked against the materials and mesh copies against
 * the frames already read. Writing appends the same fields in the same order, so a change to a
 * record on one side needs its twin on the other. A failed read yields an empty File with an
 * error, while a frame list that stops early at an unknown or faceless frame still succeeds with
 * the frames before it.
 */
#include "lostheaven/fourds_codec.h"

#include <algorithm>
#include <array>
#include <bit>

#include "dravel/bytes.h"

namespace fourds {
namespace {

// Good for one Run: the cursor only moves forward and the notes are moved out into the result.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : in_(bytes) {}

    ReadResult Run() {
        ReadResult result;
        if (ReadAll(result.file)) {
            result.ok = true;
            result.notes = std::move(notes_);
        } else {
            // A check that names its own reason wins; a plain short read, such as a missing frame
            // count, falls back to the byte reader's error.
            result.error = reason_.text.empty() ? "the file is cut short (" + in_.Error() + ")" : reason_.text;
            result.file = File{};
        }
        return result;
    }

private:
    bool Ok() { return in_.Ok(); }

    // The length is a single byte, so a string holds 0 to 255 characters and a zero length gives
    // an empty one.
    std::string String() {
        const uint8_t n = in_.ReadU8();
        return in_.ReadFixedString(n);
    }
    Vec3 Point() {
        Vec3 p;
        p.x = in_.ReadF32LE();
        p.y = in_.ReadF32LE();
        p.z = in_.ReadF32LE();
        return p;
    }

    bool ReadAll(File& file) {
        if (in_.Remaining() < HEADER_SIZE) return reason_.Fail("the header is cut short");
        in_.Skip(4);  // "4DS" and a zero byte
        file.version = in_.ReadU16LE();
        in_.ReadBytes(file.stamp.data(), file.stamp.size());
        const uint16_t materials = in_.ReadU16LE();
        // The 44 bytes are the flags (4), three points (36) and the last float (4). The count is
        // tested against that minimum before the resize, so a damaged count does not allocate
        // first.
        if (!in_.CheckCount(materials, MATERIAL_FIXED_SIZE, "material count")) return false;
        file.materials.resize(materials);
        for (uint16_t k = 0; k < materials; ++k)
            if (!ReadMaterial(file.materials[k]))
                return reason_.Fail("material " + std::to_string(k + 1) + " is cut short");
        const uint16_t frames = in_.ReadU16LE();
        if (!Ok()) return false;
        file.frameCount = frames;
        // Room only for the frames the bytes left can hold (the smallest,
        // a mesh that copies another, takes 51).
        file.frames.reserve(std::min<size_t>(frames, in_.Remaining() / 51));
        for (uint16_t j = 0; j < frames; ++j) {
            Frame frame;
            // Only a whole frame is appended. The foreign and faceless cases return before the end
            // byte is read, so bytesAfterEnd stays 0 for them.
            switch (ReadFrame(file, frame)) {
                case FrameRead::Whole: file.frames.push_back(std::move(frame)); break;
                case FrameRead::Foreign: file.endedAtForeignFrame = true; return true;
                case FrameRead::Faceless:
                    notes_.push_back("frame " + std::to_string(j + 1) + ", " + frame.name +
                                     ", has a level of detail with vertices but no faces");
                    return true;
                case FrameRead::Damaged: return reason_.Fail("frame " + std::to_string(j + 1) + " is damaged");
            }
        }
        const uint8_t end = in_.ReadU8();
        if (!Ok()) return reason_.Fail("the end of the frame list is missing");
        file.bytesAfterEnd = in_.Remaining();
        // Some writers end the file with a flag byte that may be 1; a frame
        // kind with bytes behind it is a frame the count leaves out.
        if ((end == FRAME_MESH || end == FRAME_DUMMY) && in_.Remaining() > 0)
            return reason_.Fail("the file holds more frames than its count says");
        return true;
    }

    bool ReadMaterial(Material& m) {
        m.flags = in_.ReadU32LE();
        m.ambient = Point();
        m.diffuse = Point();
        m.emission = Point();
        m.last = in_.ReadF32LE();
        // The flags decide which fields exist in the file, so these tests must match those in
        // PutMaterial or everything after this material is read out of step.
        if (m.flags & MF_ENVIRONMENT) {
            m.envRatio = in_.ReadF32LE();
            m.envTexture = String();
        }
        m.diffuseTexture = String();
        if (m.flags & MF_ALPHA_TEXTURE) m.alphaTexture = String();
        return Ok();
    }

    enum class FrameRead { Whole, Foreign, Faceless, Damaged };

    // A frame this reader knows, read whole; a frame of another kind, visual
    // kind or culling flags, read as far as that field; a mesh with a level
    // of vertices but no faces, read whole (a count or a block gone wrong
    // leaves such a level); or damage.
    FrameRead ReadFrame(const File& file, Frame& f) {
        f.kind = in_.ReadU8();
        // Tested before the kind is compared, so that a file ending here counts as damaged and not
        // as a list ended by a foreign frame.
        if (!Ok()) return FrameRead::Damaged;
        if (f.kind != FRAME_MESH && f.kind != FRAME_DUMMY) return FrameRead::Foreign;
        if (f.kind == FRAME_MESH) {
            f.visualKind = in_.ReadU8();
            if (!Ok()) return FrameRead::Damaged;
            if (f.visualKind != 0) return FrameRead::Foreign;
            f.renderFlags = in_.ReadU16LE();
        }
        f.parent = in_.ReadU16LE();  // one that does not come before the frame is the importer's to judge
        f.position = Point();
        f.scale = Point();
        for (float& q : f.rotation) q = in_.ReadF32LE();
        f.culling = in_.ReadU8();
        if (!Ok()) return FrameRead::Damaged;
        if (f.culling != CULLING_FLAGS) return FrameRead::Foreign;
        f.name = String();
        f.parameters = String();
        if (f.kind == FRAME_DUMMY) {
            f.boxMin = Point();
            f.boxMax = Point();
            return Ok() ? FrameRead::Whole : FrameRead::Damaged;
        }
        if (!ReadMeshBody(file, f)) return FrameRead::Damaged;
        // A copy has no levels of its own, so it is always Whole here.
        return std::any_of(f.lods.begin(), f.lods.end(), Faceless) ? FrameRead::Faceless : FrameRead::Whole;
    }

    static bool Faceless(const Lod& lod) {
        // A level with vertices and no groups at all also counts, since all_of is true for an
        // empty range; a level without vertices does not.
        return !lod.vertices.empty() &&
               std::all_of(lod.groups.begin(), lod.groups.end(), [](const FaceGroup& g) { return g.faces.empty(); });
    }

    // A non-zero first byte is the low half of the copied frame's number: bytes 2 and 1 give 1 *
    // 256 + 2 = 258. A zero first byte marks a full mesh, whose second byte is kept only so that
    // it can be written back.
    bool ReadMeshBody(const File& file, Frame& f) {
        const uint8_t low = in_.ReadU8();
        if (low != 0) {
            f.instance = uint16_t(in_.ReadU8() * 256 + low);
            // The current frame is not in the list yet, so the third frame of a file may copy
            // frame 1 or 2 but not itself.
            if (Ok() && f.instance > file.frames.size())
                return reason_.Fail("a mesh copies a frame that does not come before it");
            return Ok();
        }
        f.instanceHigh = in_.ReadU8();
        const uint8_t levels = in_.ReadU8();
        if (Ok() && levels == 0) return reason_.Fail("a mesh frame has no level of detail");
        f.lods.resize(levels);
        for (Lod& lod : f.lods)
            if (!ReadLod(file, lod)) return false;
        return true;
    }

    bool ReadLod(const File& file, Lod& lod) {
        lod.distance = in_.ReadF32LE();
        const uint16_t n = in_.ReadU16LE();
        if (!in_.CheckCount(n, VERTEX_SIZE, "vertex count")) return false;
        lod.vertices.resize(n);
        for (Vertex& v : lod.vertices) {
            v.position = Point();
            v.normal = Point();
            v.u = in_.ReadF32LE();
            v.v = in_.ReadF32LE();
        }
        const uint8_t groups = in_.ReadU8();
        lod.groups.resize(groups);
        for (FaceGroup& g : lod.groups) {
            const uint16_t faces = in_.ReadU16LE();
            if (!in_.CheckCount(faces, 6, "face count")) return false;
            g.faces.resize(faces);
            for (auto& face : g.faces)
                for (uint16_t& corner : face) {
                    corner = in_.ReadU16LE();
                    // Corners count from 0, so n itself is already out of range. Ok() comes first
                    // so that a cut file is not reported as a bad corner.
                    if (Ok() && corner >= n) return reason_.Fail("a face uses a vertex its level does not have");
                }
            g.material = in_.ReadU16LE();
            // Materials count from 1, so a number equal to the list's size is valid and 0, meaning
            // none, passes too.
            if (Ok() && g.material > file.materials.size())
                return reason_.Fail("a face group uses a material the file does not have");
        }
        return Ok();
    }

    ByteReader in_;
    filterkit::FirstReason reason_;
    // Holds one note at most, because the faceless frame that adds it also ends the reading.
    std::vector<std::string> notes_;
};

// Refuses a string its one-byte length cannot express, before anything of it is written; the
// message quotes only the first 32 characters.
bool PutString(ByteWriter& out, const std::string& s, std::string& error) {
    if (s.size() > 255) {
        error = "the name " + s.substr(0, 32) + "... is longer than 255 characters";
        return false;
    }
    out.WriteU8(uint8_t(s.size()));
    out.WriteBytes(s.data(), s.size());
    return true;
}

void PutPoint(ByteWriter& out, const Vec3& p) {
    out.WriteF32LE(p.x);
    out.WriteF32LE(p.y);
    out.WriteF32LE(p.z);
}

bool PutMaterial(ByteWriter& out, const Material& m, std::string& error) {
    out.WriteU32LE(m.flags);
    PutPoint(out, m.ambient);
    PutPoint(out, m.diffuse);
    PutPoint(out, m.emission);
    out.WriteF32LE(m.last);
    if (m.flags & MF_ENVIRONMENT) {
        out.WriteF32LE(m.envRatio);
        if (!PutString(out, m.envTexture, error)) return false;
    }
    if (!PutString(out, m.diffuseTexture, error)) return false;
    // With the flag clear the alpha name is dropped, even if it is filled, because the reader
    // would not expect it.
    return !(m.flags & MF_ALPHA_TEXTURE) || PutString(out, m.alphaTexture, error);
}

bool PutLod(ByteWriter& out, const Lod& lod, const std::string& name, std::string& error) {
    if (lod.vertices.size() > 0xFFFF || lod.groups.size() > 0xFF) {
        error = "object " + name + " has more than 65535 vertices or more than 255 face groups in one level";
        return false;
    }
    out.WriteF32LE(lod.distance);
    out.WriteU16LE(uint16_t(lod.vertices.size()));
    // A vertex record is the struct's eight floats, a face its three
    // corners, as they stand in memory.
    static_assert(sizeof(Vertex) == 32 && sizeof(std::array<uint16_t, 3>) == 6 &&
                  std::endian::native == std::endian::little);
    // The assertion catches a change in size but not in order, so the members of Vertex must stay
    // in file order.
    out.WriteBytes(lod.vertices.data(), lod.vertices.size() * sizeof(Vertex));
    out.WriteU8(uint8_t(lod.groups.size()));
    for (const FaceGroup& g : lod.groups) {
        if (g.faces.size() > 0xFFFF) {
            error = "object " + name + " has more than 65535 faces of one material in one level";
            return false;
        }
        out.WriteU16LE(uint16_t(g.faces.size()));
        out.WriteBytes(g.faces.data(), g.faces.size() * sizeof g.faces[0]);
        out.WriteU16LE(g.material);
    }
    return true;
}

// Mirrors ReadFrame. On failure the bytes already appended stay in `out`, which WriteFile then
// discards.
bool PutFrame(ByteWriter& out, const Frame& f, std::string& error) {
    out.WriteU8(f.kind);
    if (f.kind == FRAME_MESH) {
        out.WriteU8(f.visualKind);
        out.WriteU16LE(f.renderFlags);
    }
    out.WriteU16LE(f.parent);
    PutPoint(out, f.position);
    PutPoint(out, f.scale);
    for (float q : f.rotation) out.WriteF32LE(q);
    out.WriteU8(f.culling);
    if (!PutString(out, f.name, error) || !PutString(out, f.parameters, error)) return false;
    if (f.kind == FRAME_DUMMY) {
        PutPoint(out, f.boxMin);
        PutPoint(out, f.boxMax);
        return true;
    }
    if (f.instance != 0) {
        // Frame 256 or 512 has a zero low byte, which the reader would take for the start of a
        // full mesh, so such a copy is refused.
        if ((f.instance & 0xFF) == 0) {
            error = "frame " + f.name + " copies a frame whose number cannot be written";
            return false;
        }
        out.WriteU8(uint8_t(f.instance & 0xFF));
        out.WriteU8(uint8_t(f.instance >> 8));
        return true;
    }
    if (f.lods.empty() || f.lods.size() > 0xFF) {
        error = "object " + f.name + " has no level of detail or more than 255";
        return false;
    }
    out.WriteU8(0);
    out.WriteU8(f.instanceHigh);
    out.WriteU8(uint8_t(f.lods.size()));
    for (const Lod& lod : f.lods)
        if (!PutLod(out, lod, f.name, error)) return false;
    return true;
}

}  // namespace

ReadResult ReadFile(std::span<const uint8_t> bytes) { return Reader(bytes).Run(); }

// `bytes` is assigned only at the end, so a failure leaves the caller's vector as it was.
bool WriteFile(const File& file, std::vector<uint8_t>& bytes, std::string& error) {
    if (file.materials.size() > 0xFFFF || file.frames.size() > 0xFFFF) {
        error = "the scene has more than 65535 materials or frames";
        return false;
    }
    ByteWriter out;
    // Room for the levels' records, taken once (names, materials and frame
    // headers are small).
    size_t room = 4096 + file.materials.size() * 1024;
    for (const Frame& f : file.frames) {
        // Covers the fixed fields and two strings of at most 256 bytes each, length byte included.
        room += 1024;
        for (const Lod& lod : f.lods) {
            // A level of 100 vertices with one group of 50 faces adds 8 + 3200 + 4 + 300 = 3512
            // bytes.
            room += 8 + lod.vertices.size() * 32;
            for (const FaceGroup& g : lod.groups) room += 4 + g.faces.size() * 6;
        }
    }
    out.Reserve(room);
    const uint8_t magic[4] = {'4', 'D', 'S', 0};
    out.WriteBytes(magic, 4);
    out.WriteU16LE(file.version);
    out.WriteBytes(file.stamp.data(), file.stamp.size());
    out.WriteU16LE(uint16_t(file.materials.size()));
    for (const Material& m : file.materials)
        if (!PutMaterial(out, m, error)) return false;
    out.WriteU16LE(uint16_t(file.frames.size()));
    for (const Frame& f : file.frames)
        if (!PutFrame(out, f, error)) return false;
    // The first zero is the end byte of the frame list; the second is read back as bytesAfterEnd =
    // 1, which ReadImported still accepts for a file of materials alone.
    out.WriteU16LE(0);
    bytes = out.Take();
    return true;
}

}  // namespace fourds
