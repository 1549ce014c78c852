/*
 * Turns a clump into nested chunks in one byte buffer, after a check that refuses tables whose
 * counts or indices disagree. A chunk is opened with a placeholder size, filled, and closed once
 * its length is known; a stack of open positions pairs the two steps, so every Begin needs its
 * End, innermost first. Frames come first, then geometries, then the atomics that refer to both by
 * index. The mode picks the stamp, the texture flags and some extra records. The caller's bytes
 * are replaced only when the whole stream is done.
 */
#include "liberty/rwstream_writer.h"

#include "dravel/bytes.h"

namespace rwstream {
namespace {

constexpr uint32_t kTextureFlagsGta3 = 0x11102;
constexpr uint32_t kTextureFlagsViceCity = 0x1106;
constexpr uint32_t kAtomicFlags = 5;
constexpr uint16_t kFrameMarker = 3;
constexpr uint16_t kRootFrameMarker = 2;
constexpr float kUnusedMaterialFloat = 0.1f;
constexpr uint32_t kEffectEnvironmentMap = 2;
constexpr size_t kPaddingStep = 2048;
constexpr size_t kPaddingBias = 64;

class Writer {
public:
    explicit Writer(Mode mode) : mode_(mode), stamp_(mode == Mode::ViceCity ? STAMP_VICE_CITY : STAMP_GTA3) {}

    bool Write(const Clump& clump, std::vector<uint8_t>& bytes, std::string& error) {
        // Checking before the first byte is written means a refused clump leaves `bytes` as it
        // was.
        if (!Check(clump, error)) return false;
        out_.Reserve(Room(clump));
        const size_t clumpAt = Begin(ID_CLUMP);
        Begin(ID_DATA);
        out_.WriteU32LE(uint32_t(clump.atomics.size()));
        if (vc()) {
            out_.WriteU32LE(0);
            out_.WriteU32LE(0);
        }
        End();
        WriteFrames(clump.frames);
        Begin(ID_GEOMETRY_LIST);
        Begin(ID_DATA);
        out_.WriteU32LE(uint32_t(clump.geometries.size()));
        End();
        for (const Geometry& g : clump.geometries) WriteGeometry(g);
        End();
        for (const Atomic& a : clump.atomics) WriteAtomic(a);
        Empty(ID_EXTENSION);
        End();
        const size_t payload = out_.Position() - clumpAt - HEADER_SIZE;
        // Payload, bias and zeros add up to a multiple of 2048: a payload of 1000 takes 984 zeros,
        // and one of 1984, already on the step, takes a full 2048 rather than none.
        out_.WriteZeros(kPaddingStep - (payload + kPaddingBias) % kPaddingStep);
        bytes = out_.Take();
        return true;
    }

private:
    bool vc() const { return mode_ == Mode::ViceCity; }

    static bool Check(const Clump& clump, std::string& error) {
        for (size_t i = 0; i < clump.geometries.size(); ++i) {
            const Geometry& g = clump.geometries[i];
            const size_t n = g.positions.size();
            const std::string which = "geometry " + std::to_string(i);
            if (n > MAX_VERTICES) {
                error = which + " has more than " + std::to_string(MAX_VERTICES) + " vertices";
                return false;
            }
            // Empty lists pass because WriteGeometry fills them with zeros; otherwise there are
            // two UV floats, but one normal, for each vertex.
            if ((!g.uvs.empty() && g.uvs.size() != 2 * n) || (!g.normals.empty() && g.normals.size() != n)) {
                error = which + " has texture coordinates or normals for another number of vertices";
                return false;
            }
            for (const Triangle& t : g.triangles)
                if (t.a >= n || t.b >= n || t.c >= n) {
                    error = which + " has a triangle corner beyond its vertices";
                    return false;
                }
            for (const SplitMesh& m : g.split)
                if (m.material >= g.materials.size()) {
                    error = which + " groups triangles under a material it does not have";
                    return false;
                }
        }
        for (const Atomic& a : clump.atomics)
            if (a.frame >= clump.frames.size() || a.geometry >= clump.geometries.size()) {
                error = "an atomic names a frame or geometry that is not written";
                return false;
            }
        // -1 marks a root, so 3 frames allow parents from -1 to 2; the order of parent and child
        // is not checked here.
        for (const Frame& f : clump.frames)
            if (f.parent < -1 || f.parent >= int32_t(clump.frames.size())) {
                error = "a frame names a parent that is not written";
                return false;
            }
        return true;
    }

    // Room for the geometries' records, taken once (frames, materials and
    // chunk headers are small).
    static size_t Room(const Clump& clump) {
        size_t room = 4096 + clump.frames.size() * 512;
        for (const Geometry& g : clump.geometries) {
            // A vertex takes 32 bytes (12 position, 12 normal, 8 UV) and a triangle 8; the other
            // figures are rough allowances.
            room += 1024 + g.materials.size() * 1024 + g.positions.size() * 32 + g.triangles.size() * 8;
            for (const SplitMesh& m : g.split) room += 8 + m.indices.size() * 4;
        }
        return room;
    }

    // A chunk whose size is patched when it ends.
    size_t Begin(uint32_t id) {
        const size_t at = out_.Position();
        out_.WriteU32LE(id);
        // Holds the size field's place, 4 bytes into the header, until End patches it.
        out_.WriteU32LE(0);
        out_.WriteU32LE(stamp_);
        open_.push_back(at);
        return at;
    }
    void End() {
        const size_t at = open_.back();
        open_.pop_back();
        // The size leaves out the chunk's own header but takes in the nested chunks complete with
        // theirs, so inner chunks must be closed first.
        out_.PatchU32LE(at + 4, uint32_t(out_.Position() - at - HEADER_SIZE));
    }
    void Empty(uint32_t id) {
        Begin(id);
        End();
    }
    void F32s(const float* f, size_t n) {
        for (size_t i = 0; i < n; ++i) out_.WriteF32LE(f[i]);
    }
    void Point(const Vec3& p) {
        out_.WriteF32LE(p.x);
        out_.WriteF32LE(p.y);
        out_.WriteF32LE(p.z);
    }
    // The text and zero bytes up to `payload`.
    void String(const std::string& text, size_t payload) {
        Begin(ID_STRING);
        out_.WriteBytes(text.data(), text.size());
        // `payload` must be no less than the text's length, or this unsigned subtraction wraps;
        // both payload size functions return more than the length.
        out_.WriteZeros(payload - text.size());
        End();
    }

    void WriteFrames(const std::vector<Frame>& frames) {
        Begin(ID_FRAME_LIST);
        Begin(ID_DATA);
        out_.WriteU32LE(uint32_t(frames.size()));
        for (const Frame& f : frames) {
            F32s(f.rotation, 9);
            Point(f.position);
            out_.WriteI32LE(f.parent);
            out_.WriteU16LE(kFrameMarker);
            out_.WriteU16LE(f.parent < 0 ? kRootFrameMarker : 0);
        }
        End();
        // A second pass in the same order: names are matched to frames by position, so a frame
        // without a name still gets an empty extension.
        for (const Frame& f : frames) {
            Begin(ID_EXTENSION);
            if (f.nameKind == NameKind::Named && !f.name.empty()) WriteFrameName(f.name);
            End();
        }
        End();
    }

    // A name holding ':' is written as the two parts of a User Data chunk:
    // the text before the first ':' and the text from two characters after it.
    void WriteFrameName(const std::string& name) {
        const size_t colon = name.find(':');
        if (colon == std::string::npos) {
            Begin(ID_FRAME_NAME);
            out_.WriteBytes(name.data(), name.size());
            End();
            return;
        }
        const std::string first = name.substr(0, colon);
        // For "ab: cd" the parts are "ab" and "cd"; fewer than two characters after the ':' give
        // an empty second part.
        const std::string second = colon + 2 < name.size() ? name.substr(colon + 2) : std::string();
        Begin(ID_USER_DATA);
        out_.WriteU32LE(1);
        // The length counts the closing zero.
        out_.WriteU32LE(uint32_t(first.size() + 1));
        out_.WriteCString(first);
        out_.WriteU32LE(3);
        out_.WriteU32LE(1);
        out_.WriteU32LE(uint32_t(second.size() + 1));
        out_.WriteCString(second);
        End();
    }

    void WriteGeometry(const Geometry& g) {
        const size_t n = g.positions.size();
        Begin(ID_GEOMETRY);
        Begin(ID_DATA);
        out_.WriteU32LE(GEO_WRITTEN_FLAGS);
        out_.WriteU32LE(uint32_t(g.triangles.size()));
        out_.WriteU32LE(uint32_t(n));
        out_.WriteU32LE(1);  // morph targets
        const float surface[3] = {1.0f, 1.0f, 1.0f};
        F32s(surface, 3);
        // The flags and the has-normals mark are the same for every geometry, so absent data must
        // still fill its 8 or 12 bytes a vertex.
        if (g.uvs.empty())
            out_.WriteZeros(8 * n);
        else
            F32s(g.uvs.data(), g.uvs.size());
        for (const Triangle& t : g.triangles) {
            out_.WriteU16LE(t.a);
            out_.WriteU16LE(t.b);
            out_.WriteU16LE(t.material);
            out_.WriteU16LE(t.c);
        }
        F32s(g.sphere, 4);
        out_.WriteU32LE(1);  // has positions
        out_.WriteU32LE(1);  // has normals
        for (const Vec3& p : g.positions) Point(p);
        if (g.normals.empty())
            out_.WriteZeros(12 * n);
        else
            for (const Vec3& p : g.normals) Point(p);
        End();

        Begin(ID_MATERIAL_LIST);
        Begin(ID_DATA);
        out_.WriteU32LE(uint32_t(g.materials.size()));
        // One -1 per material says that it follows in full instead of sharing an earlier one.
        for (size_t i = 0; i < g.materials.size(); ++i) out_.WriteI32LE(-1);
        End();
        for (const Material& m : g.materials) WriteMaterial(m);
        End();

        Begin(ID_EXTENSION);
        WriteSplit(g);
        if (vc()) {
            Begin(ID_MORPH);
            out_.WriteU32LE(0);
            End();
        }
        End();
        End();
    }

    void WriteSplit(const Geometry& g) {
        Begin(ID_MATERIAL_SPLIT);
        size_t total = 0;
        // The total precedes the groups in the record, so it is summed first; it counts indices,
        // not triangles.
        for (const SplitMesh& m : g.split) total += m.indices.size();
        out_.WriteU32LE(g.splitType);
        out_.WriteU32LE(uint32_t(g.split.size()));
        out_.WriteU32LE(uint32_t(total));
        for (const SplitMesh& m : g.split) {
            out_.WriteU32LE(uint32_t(m.indices.size()));
            out_.WriteU32LE(m.material);
            for (uint32_t i : m.indices) out_.WriteU32LE(i);
        }
        End();
    }

    void WriteMaterial(const Material& m) {
        Begin(ID_MATERIAL);
        Begin(ID_DATA);
        out_.WriteU32LE(0);
        out_.WriteBytes(m.colour, 4);
        out_.WriteF32LE(kUnusedMaterialFloat);
        // This number announces whether a texture chunk follows the data, so it must agree with
        // the WriteTexture call below.
        out_.WriteU32LE(m.texture ? 1 : 0);
        out_.WriteF32LE(1.0f);
        out_.WriteF32LE(m.specular);
        out_.WriteF32LE(1.0f);
        End();
        if (m.texture) WriteTexture(*m.texture);
        Begin(ID_EXTENSION);
        // GTA3 output leaves the reflection out, although the material's specular value is still
        // written.
        if (vc() && m.reflection) {
            Begin(ID_MATERIAL_EFFECTS);
            out_.WriteU32LE(kEffectEnvironmentMap);
            out_.WriteU32LE(kEffectEnvironmentMap);
            out_.WriteF32LE(m.reflectionCoefficient);
            out_.WriteU32LE(0);
            out_.WriteU32LE(1);
            WriteTexture(*m.reflection);
            out_.WriteU32LE(0);
            End();
        }
        End();
        End();
    }

    void WriteTexture(const Texture& t) {
        Begin(ID_TEXTURE);
        Begin(ID_DATA);
        out_.WriteU32LE(vc() ? kTextureFlagsViceCity : kTextureFlagsGta3);
        End();
        String(t.name, StringPayloadSize(t.name.size()));
        String(t.mask, MaskPayloadSize(t.mask.size()));
        Empty(ID_EXTENSION);
        End();
    }

    void WriteAtomic(const Atomic& a) {
        Begin(ID_ATOMIC);
        Begin(ID_DATA);
        out_.WriteU32LE(a.frame);
        out_.WriteU32LE(a.geometry);
        out_.WriteU32LE(kAtomicFlags);
        out_.WriteU32LE(0);
        End();
        Begin(ID_EXTENSION);
        Begin(ID_MATERIAL_EFFECTS);
        // The effects switch is on for every Vice City atomic, whether or not its materials have a
        // reflection.
        out_.WriteU32LE(vc() ? 1 : 0);
        End();
        End();
        End();
    }

    Mode mode_;
    uint32_t stamp_;
    ByteWriter out_;
    std::vector<size_t> open_;
};

}  // namespace

// Lengths 0, 7 and 8 give 4, 8 and 12, so a zero byte always ends the text.
size_t StringPayloadSize(size_t length) { return length / 4 * 4 + 4; }

// Length 5 gives 5 + 0 + 1 = 6 and length 8 gives 8 + 3 + 1 = 12; length 0 is split off because
// length - 1 would wrap.
size_t MaskPayloadSize(size_t length) { return length == 0 ? 4 : length + (length - 1) % 4 + 1; }

bool WriteModelStream(const Clump& clump, std::vector<uint8_t>& bytes, std::string& error) {
    // A new Writer for each call, since the buffer and the stack of open chunks belong to one
    // stream.
    return Writer(clump.mode).Write(clump, bytes, error);
}

}  // namespace rwstream
