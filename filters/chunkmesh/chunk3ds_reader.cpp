/*
 * Turns the bytes of a chunk file into the plain records of a File. Control goes from Run through
 * ReadTop and ReadMain or ReadEditor to ReadEditorChunk, which hands objects and material entries
 * to their own readers; at each level Next checks a chunk's header and gives out a sub-reader
 * confined to its body. A false return means that reason_ holds the cause: inside an object or
 * material entry Whole turns it into a line of File::skipped, above that level it ends the read
 * and no file is returned. Oddities that cost no entry go to notes_ instead.
 */
#include "chunkmesh/chunk3ds_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "dravel/bytes.h"
#include "filtercommon/byte_offset.h"

namespace chunk3ds {
namespace {

// The first five texts go to notes_ and do not fail the read.
constexpr const char* kUnknownColour = "Unknown RGB-COLOR record in material";
constexpr const char* kInvalidAmount = "Invalid #AmountOf# chunk!";
constexpr const char* kBadUvCount = "UVMapping chunk found but it has invalid length.";
constexpr const char* kLateUv = "FACES MaterialUV block unexpected!";
constexpr const char* kLateSmoothing = "FACES Smoothing block unexpected!";
constexpr const char* kDefaultMaterialName = "<Default Material>";

// Seven of the eight bytes are used: "0x", four digits and the NUL, as in "0x4100".
std::string Hex(uint16_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", id);
    return text;
}

// Maps 0..1 to 0..255, cutting off the fraction: 0.5 gives 127. The range tests come first because
// converting a float that does not fit a uint8_t is undefined.
uint8_t ColourByte(float f) {
    if (!(f > 0)) return 0;  // NaN too
    if (f >= 1) return 255;
    return static_cast<uint8_t>(f * 255.0f);
}

// ReadRecords copies file bytes straight over these structs, so padding or a further member would
// shift every record after the first.
static_assert(sizeof(Vec3) == 12 && sizeof(Vec2) == 8 && sizeof(Face) == 8, "records as the file lays them out");

// The records of a list sized to a count already checked against the
// bytes: vertices and texture coordinates (floats), faces (four u16) and
// smoothing groups (u32) lie in memory as the file lays them out, so they are
// copied whole; each little-endian field of kField bytes is turned round on a
// big-endian machine.
template <size_t kField, class T>
void ReadRecords(ByteReader& in, List<T>& records) {
    // The field size must divide the record, since the swap below walks the whole array in fields:
    // Vec3 with 4 is three swaps a record, Face with 2 is four.
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % kField == 0);
    const size_t size = records.size() * sizeof(T);
    in.ReadBytes(records.data(), size);
    if constexpr (std::endian::native != std::endian::little) {
        auto* bytes = reinterpret_cast<uint8_t*>(records.data());
        for (size_t at = 0; at < size; at += kField) std::reverse(bytes + at, bytes + at + kField);
    }
}

// A chunk whose header Next has checked. The offset counts from the start of the file at any
// depth, so messages can point into the file itself.
struct Chunk {
    uint16_t id = 0;
    size_t offset = 0;  // of the header, from the start of the file
    ByteReader body;
};

class Reader {
public:
    // Keeps a view of the bytes and a reference to the question, so both must outlive the Reader.
    Reader(std::span<const uint8_t> bytes, const VersionQuestion& ask) : bytes_(bytes), ask_(ask) {}

    // Meant to be called once, as it moves the collected results out. The notes are handed over on
    // failure too; the file, with its skipped list, only on success. A stop at the version
    // question counts as success with its own kind.
    ReadResult Run() {
        ReadResult result;
        bool ok = ReadTop(result);
        result.notes = std::move(notes_);
        if (!ok) {
            result.error = reason_.text;
            return result;
        }
        result.ok = true;
        if (stopped_) result.kind = ReadKind::stoppedAtVersion;
        // The file outlives this Reader, so its lists depend on the shared arena pointer given to
        // their allocators.
        result.file = std::move(file_);
        return result;
    }

private:
    // A NUL-terminated text filling at most the rest of `b`.
    bool ReadText(ByteReader& b, uint16_t id, std::string& text) {
        // An exhausted body is told apart here, so that the message says the name is absent rather
        // than cut short.
        if (b.AtEnd()) return reason_.Fail("chunk " + Hex(id) + " has no name");
        text = b.ReadCString(b.Remaining());
        return Check(b, id);
    }
    // Fails on a format error the reader recorded.
    bool Check(const ByteReader& in, uint16_t id) {
        // Reads are not tested one by one: callers do a run of them and then ask here whether the
        // reader recorded an error.
        if (in.Ok()) return true;
        return reason_.Fail("chunk " + Hex(id) + " is cut short (" + in.Error() + ")");
    }

    // The next chunk of `in`, whose body must lie inside what `in` holds.
    bool Next(ByteReader& in, Chunk& chunk) {
        // Taken before the header is read, while `in` still stands on the chunk's first byte.
        chunk.offset = filterkit::OffsetIn(bytes_, in);
        if (in.Remaining() < CHUNK_HEADER_SIZE)
            return reason_.Fail("a chunk header at offset " + std::to_string(chunk.offset) + " is cut short");
        chunk.id = in.ReadU16LE();
        uint32_t length = in.ReadU32LE();
        // Must come before the subtraction below: a length of 4 minus 6 would wrap to a huge
        // unsigned number.
        if (length < CHUNK_HEADER_SIZE)
            return reason_.Fail("chunk " + Hex(chunk.id) + " at offset " + std::to_string(chunk.offset) +
                                " has length " + std::to_string(length) + ", less than its header");
        if (length - CHUNK_HEADER_SIZE > in.Remaining())
            return reason_.Fail("chunk " + Hex(chunk.id) + " at offset " + std::to_string(chunk.offset) +
                                " runs past the end of its parent");
        // The parent moves past the whole body here, so callers may leave a body unread or half
        // read and still find the next chunk. A length of 20 gives a body of 14 bytes.
        chunk.body = in.ReadSub(length - CHUNK_HEADER_SIZE);
        return true;
    }

    // Walks the chunks at the top of the file. The first must be a main or an editor chunk,
    // otherwise the file is reported as notChunkFile; after a main chunk, foreign bytes simply end
    // the read.
    bool ReadTop(ReadResult& result) {
        if (bytes_.size() < 2) {
            result.kind = ReadKind::notChunkFile;
            return reason_.Fail("it is not a 3D Studio file");
        }
        ByteReader in(bytes_);
        bool first = true;
        while (in.Remaining() >= 2) {
            // Peeks at the id without moving the reader, so that trailing bytes after a main chunk
            // are never parsed as a header, which could fail the whole read.
            uint16_t id = uint16_t(in.Data()[in.Position()] | (in.Data()[in.Position() + 1] << 8));
            if (id != ID_MAIN && id != ID_EDITOR) {
                if (!first) break;
                result.kind = ReadKind::notChunkFile;
                return reason_.Fail("it is not a 3D Studio file");
            }
            Chunk chunk;
            if (!Next(in, chunk)) return false;
            // An editor chunk at the top is the last thing read; what follows it is not looked at.
            if (id == ID_EDITOR) return ReadEditor(chunk.body);
            if (!ReadMain(chunk)) return false;
            if (stopped_) break;
            first = false;
        }
        return true;
    }

    bool ReadMain(Chunk& main) {
        ByteReader& body = main.body;
        // The version byte lies at 28 when the chunk at 22 is the version or
        // the mesh version of the usual layout.
        const size_t idAt = 22 - CHUNK_HEADER_SIZE, versionAt = 28 - CHUNK_HEADER_SIZE;
        // Offsets 22 and 28 count from the main chunk's header, so in its body they are 16 and 22.
        // In the usual layout 6 bytes of main header, a 10-byte version chunk and 6 bytes of
        // editor header put the mesh version chunk at 22 and its first data byte at 28.
        bool usual = false;
        if (body.Size() > versionAt) {
            const uint8_t* d = body.Data();
            uint16_t id = uint16_t(d[idAt] | (d[idAt + 1] << 8));
            usual = id == ID_VERSION || id == ID_MESH_VERSION;
            // Versions below 3 need a yes from the caller; having no question to ask counts as no.
            // The stop is returned as true because it is not a failure, and ReadTop sees it
            // through stopped_.
            if (usual && d[versionAt] < 3 && !(ask_ && ask_(d[versionAt]))) {
                stopped_ = true;
                return true;
            }
        }
        // Otherwise the main chunk's own sub-chunks count as editor data,
        // and editor chunks inside it (files without a version chunk) are
        // read as well.
        while (!body.AtEnd()) {
            Chunk chunk;
            if (!Next(body, chunk)) return false;
            if (chunk.id == ID_EDITOR && !ReadEditor(chunk.body)) return false;
            // An editor chunk also arrives here when the layout is not the usual one, but
            // ReadEditor has already used up its body, so ReadEditorChunk finds nothing left in it
            // and adds nothing twice.
            if (!usual && !ReadEditorChunk(chunk)) return false;
        }
        return true;
    }

    // Only a bad chunk header at this level ends the loop with false; damage inside an object or
    // material entry has been absorbed by Whole.
    bool ReadEditor(ByteReader& in) {
        while (!in.AtEnd()) {
            Chunk chunk;
            if (!Next(in, chunk) || !ReadEditorChunk(chunk)) return false;
        }
        return true;
    }

    // One chunk of editor data: objects and materials are read, the rest
    // skipped.  A damaged object or material entry is left out whole and the
    // read goes on after it, as its length gives it.
    bool ReadEditorChunk(Chunk& chunk) {
        // The entry is read while the arguments are evaluated, so reason_ is already filled when
        // Whole runs.
        if (chunk.id == ID_OBJECT) return Whole(chunk, "object", ReadObject(chunk));
        if (chunk.id == ID_MATERIAL) return Whole(chunk, "material entry", ReadMaterial(chunk.body));
        if (HoldsAnObject(chunk.body))
            file_.skipped.push_back("object at offset " + std::to_string(chunk.offset) + " (its chunk id " +
                                    Hex(chunk.id) + " is no object's)");
        return true;
    }

    // What only an object holds: a name, then a triangle mesh that fits.  A
    // chunk of another id that holds it is an object whose id is damaged.
    static bool HoldsAnObject(const ByteReader& body) {
        // Starts at the reader's position, so a body that was already consumed counts as empty and
        // holds no object.
        const std::span<const uint8_t> rest(body.Data() + body.Position(), body.Remaining());
        const auto end = std::find(rest.begin(), rest.end(), uint8_t(0));
        if (end == rest.end()) return false;
        ByteReader mesh(rest.subspan(size_t(end - rest.begin()) + 1));
        const uint16_t id = mesh.ReadU16LE();
        const uint32_t length = mesh.ReadU32LE();
        // Ok() covers fewer than six bytes after the name. The lower bound on the length has to
        // precede the subtraction, as in Next.
        return mesh.Ok() && id == ID_TRIMESH && length >= CHUNK_HEADER_SIZE &&
               length - CHUNK_HEADER_SIZE <= mesh.Remaining();
    }

    // After reading an entry: a failure inside it becomes a skipped entry.
    bool Whole(const Chunk& chunk, const char* what, bool read) {
        if (read) return true;
        file_.skipped.push_back(std::string(what) + " at offset " + std::to_string(chunk.offset) + " (" + reason_.text +
                                ")");
        // The read goes on, so a later failure must not be reported with this entry's reason.
        reason_.text.clear();
        return true;
    }

    // ---- materials ----

    bool ReadMaterial(ByteReader& in) {
        // Filled locally and added only at the end, so a failure halfway leaves no partial
        // material in the file.
        Material m;
        while (!in.AtEnd()) {
            Chunk chunk;
            if (!Next(in, chunk)) return false;
            ByteReader& b = chunk.body;
            bool ok = true;
            switch (chunk.id) {
                case ID_MAT_NAME: ok = ReadName(b, chunk.id, m.name); break;
                case ID_MAT_AMBIENT: ok = ReadColour(b, m.ambient); break;
                case ID_MAT_DIFFUSE: ok = ReadColour(b, m.diffuse); break;
                case ID_MAT_SPECULAR: ok = ReadColour(b, m.specular); break;
                case ID_MAT_SHININESS: ok = ReadPercent(b, m.shininess); break;
                case ID_MAT_SHIN_STRENGTH: ok = ReadPercent(b, m.shinStrength); break;
                case ID_MAT_TRANSPARENCY: ok = ReadPercent(b, m.transparency); break;
                case ID_MAT_TRANS_FALLOFF: ok = ReadPercent(b, m.transFalloff); break;
                case ID_MAT_REFLECT_BLUR: ok = ReadPercent(b, m.reflectBlur); break;
                case ID_MAT_SELF_ILLUM: ok = ReadPercent(b, m.selfIllumination); break;
                case ID_MAT_TEXTURE_MAP: ok = ReadMap(b, m.textureMap); break;
                case ID_MAT_REFLECTION_MAP: ok = ReadMap(b, m.reflectionMap); break;
                case ID_MAT_BUMP_MAP: ok = ReadMap(b, m.bumpMap); break;
                // Unknown chunks need no skipping, as Next has already moved past them.
                default: break;
            }
            if (!ok) return false;
        }
        if (m.name.empty()) m.name = kDefaultMaterialName;
        file_.materials.push_back(std::move(m));
        return true;
    }

    bool ReadName(ByteReader& b, uint16_t id, std::string& name) { return ReadText(b, id, name); }

    // One or two colour sub-chunks, in byte or float form; two (the colour
    // and its gamma-corrected twin) give their mean.
    bool ReadColour(ByteReader& in, Rgb& colour) {
        // With no usable sub-chunk the colour keeps its value and a note is made. Bytes 100 and
        // 201 give 150; sums are formed as int, so 200 and 220 give 210 without overflow.
        Rgb found[2];
        int count = 0;
        while (!in.AtEnd()) {
            Chunk chunk;
            if (!Next(in, chunk)) return false;
            ByteReader& b = chunk.body;
            Rgb c;
            if (chunk.id == ID_COLOR_24 || chunk.id == ID_LIN_COLOR_24) {
                c.r = b.ReadU8();
                c.g = b.ReadU8();
                c.b = b.ReadU8();
            } else if (chunk.id == ID_COLOR_F || chunk.id == ID_LIN_COLOR_F) {
                c.r = ColourByte(b.ReadF32LE());
                c.g = ColourByte(b.ReadF32LE());
                c.b = ColourByte(b.ReadF32LE());
            } else {
                continue;
            }
            if (!b.Ok()) continue;  // too short for its form
            // A third and later colour is read but ignored.
            if (count < 2) found[count++] = c;
        }
        if (count == 0) {
            notes_.push_back(kUnknownColour);
        } else if (count == 1) {
            colour = found[0];
        } else {
            colour.r = uint8_t((found[0].r + found[1].r) / 2);
            colour.g = uint8_t((found[0].g + found[1].g) / 2);
            colour.b = uint8_t((found[0].b + found[1].b) / 2);
        }
        return true;
    }

    // A percentage: its first sub-chunk holds the amount as u16 or f32.
    bool ReadPercent(ByteReader& in, float& value) {
        // An empty body, an unknown form or a short amount leaves the value unchanged and adds a
        // note; only a bad sub-chunk header fails the material.
        if (in.AtEnd()) {
            notes_.push_back(kInvalidAmount);
            return true;
        }
        Chunk chunk;
        if (!Next(in, chunk)) return false;
        ByteReader& b = chunk.body;
        float v = 0;
        if (chunk.id == ID_PERCENT_I) {
            v = b.ReadU16LE();
        } else if (chunk.id == ID_PERCENT_F) {
            v = b.ReadF32LE();
        } else {
            notes_.push_back(kInvalidAmount);
            return true;
        }
        if (!b.Ok()) {
            notes_.push_back(kInvalidAmount);
            return true;
        }
        // NaN and infinity become 0; finite amounts are kept as they stand, without limiting them
        // to 0-100.
        value = std::isfinite(v) ? v : 0.0f;
        return true;
    }

    // Without a name chunk the map name stays empty, meaning no map; with several, the last one
    // wins.
    bool ReadMap(ByteReader& in, std::string& name) {
        while (!in.AtEnd()) {
            Chunk chunk;
            if (!Next(in, chunk)) return false;
            if (chunk.id == ID_MAT_MAP_NAME && !ReadName(chunk.body, chunk.id, name)) return false;
        }
        return true;
    }

    // ---- objects ----

    bool ReadObject(Chunk& object) {
        ByteReader& in = object.body;
        std::string name;
        if (!ReadText(in, object.id, name)) return false;
        // Counted before the meshes are read, as a group may name only materials that precede this
        // object in the file.
        const size_t materialsBefore = file_.materials.size();
        std::vector<Mesh> meshes;
        std::vector<std::string> faceless;
        while (!in.AtEnd()) {
            Chunk chunk;
            if (!Next(in, chunk)) return false;
            // Other contents of an object are passed over, so an object without a triangle mesh
            // adds nothing and is not reported.
            if (chunk.id != ID_TRIMESH) continue;
            Mesh mesh(arena_);
            mesh.name = name;
            mesh.materialsBefore = materialsBefore;
            if (!ReadMesh(chunk.body, mesh)) return false;
            // Such a mesh is still added to the file; the faceless list only names it. A mesh with
            // neither vertices nor faces is added without a word.
            if (!mesh.vertices.empty() && mesh.faces.empty())
                faceless.push_back("object at offset " + std::to_string(object.offset) + " (object " + name + " has " +
                                   std::to_string(mesh.vertices.size()) + " vertices but no faces)");
            meshes.push_back(std::move(mesh));
        }
        // Handed over only once the whole object has been read, so damage in its second mesh also
        // drops the first, and the object is either complete or skipped.
        for (Mesh& mesh : meshes) file_.meshes.push_back(std::move(mesh));
        for (std::string& f : faceless) file_.faceless.push_back(std::move(f));
        return true;
    }

    // Chunks are taken in file order, and the checks across lists wait until all are read, because
    // faces may come before the vertices they use.
    bool ReadMesh(ByteReader& in, Mesh& mesh) {
        bool facesRead = false;
        while (!in.AtEnd()) {
            Chunk chunk;
            if (!Next(in, chunk)) return false;
            ByteReader& b = chunk.body;
            if (chunk.id == ID_VERTICES) {
                if (!ReadVertices(b, mesh)) return false;
            } else if (chunk.id == ID_MAP_COORDS) {
                if (!ReadUvs(b, mesh, facesRead)) return false;
            } else if (chunk.id == ID_FACES) {
                if (!ReadFaces(b, mesh)) return false;
                facesRead = true;
            }
        }
        const size_t n = mesh.vertices.size();
        // ReadUvs compared the counts already, but a later vertex chunk can change them: 4
        // coordinates for 4 vertices followed by a list of 3 vertices fails here.
        if (!mesh.uvs.empty() && mesh.uvs.size() != n)
            return reason_.Fail("object " + mesh.name + " has " + std::to_string(mesh.uvs.size()) +
                                " texture coordinates for " + std::to_string(n) + " vertices");
        for (size_t i = 0; i < mesh.faces.size(); ++i) {
            const Face& f = mesh.faces[i];
            // Indices start at 0, so 3 vertices allow 0 to 2. With no vertices, any face fails the
            // object.
            if (f.a >= n || f.b >= n || f.c >= n)
                return reason_.Fail("face " + std::to_string(i) + " of object " + mesh.name +
                                    " uses a vertex beyond its " + std::to_string(n) + " vertices");
        }
        return true;
    }

    bool ReadVertices(ByteReader& b, Mesh& mesh) {
        uint16_t n = b.ReadU16LE();
        // The count is checked against the bytes before the list is sized: 65535 vertices would
        // need 786420 bytes. Returning Check relies on CheckCount having recorded its error in the
        // reader.
        if (!b.CheckCount(n, 12, "vertices")) return Check(b, ID_VERTICES);
        mesh.vertices.resize(n);
        ReadRecords<4>(b, mesh.vertices);
        return Check(b, ID_VERTICES);
    }

    bool ReadUvs(ByteReader& b, Mesh& mesh, bool facesRead) {
        uint16_t n = b.ReadU16LE();
        if (!b.CheckCount(n, 8, "texture coordinates")) return Check(b, ID_MAP_COORDS);
        // Coordinates must follow the vertices and precede the faces, one per vertex. Otherwise
        // they are dropped with a note and the mesh is kept; a list cut short has already failed
        // above.
        if (facesRead || n != mesh.vertices.size()) {
            notes_.push_back(facesRead ? kLateUv : kBadUvCount);
            return true;
        }
        mesh.uvs.resize(n);
        ReadRecords<4>(b, mesh.uvs);
        return Check(b, ID_MAP_COORDS);
    }

    bool ReadFaces(ByteReader& b, Mesh& mesh) {
        uint16_t f = b.ReadU16LE();
        if (!b.CheckCount(f, 8, "faces")) return Check(b, ID_FACES);
        mesh.faces.resize(f);
        ReadRecords<2>(b, mesh.faces);
        if (!Check(b, ID_FACES)) return false;
        // A second face chunk replaces the faces, so groups and smoothing that number the earlier
        // ones have to go too.
        mesh.groups.clear();
        mesh.smoothing.clear();
        while (!b.AtEnd()) {
            Chunk chunk;
            if (!Next(b, chunk)) return false;
            ByteReader& s = chunk.body;
            if (chunk.id == ID_FACE_MATERIAL) {
                MaterialGroup group{{}, List<uint16_t>(filterkit::ListAllocator<uint16_t>(arena_))};
                if (!ReadText(s, chunk.id, group.name)) return false;
                uint16_t k = s.ReadU16LE();
                if (!s.CheckCount(k, 2, "face numbers")) return Check(s, chunk.id);
                group.faces.reserve(k);
                for (uint16_t i = 0; i < k; ++i) {
                    uint16_t face = s.ReadU16LE();
                    // A number past the face list is dropped without failing the object: with 12
                    // faces, 0 to 11 are kept.
                    if (face < f) group.faces.push_back(face);
                }
                if (!Check(s, chunk.id)) return false;
                mesh.groups.push_back(std::move(group));
            } else if (chunk.id == ID_SMOOTHING) {
                if (f == 0) {
                    notes_.push_back(kLateSmoothing);
                    continue;
                }
                if (s.AtEnd()) continue;  // an empty list: no smoothing groups
                // The list carries no count of its own; it must hold one u32 per face, so 12 faces
                // need 48 bytes.
                if (!s.CheckCount(f, 4, "smoothing groups")) return Check(s, chunk.id);
                mesh.smoothing.resize(f);
                ReadRecords<4>(s, mesh.smoothing);
                if (!Check(s, chunk.id)) return false;
            }
        }
        return true;
    }

    std::span<const uint8_t> bytes_;
    const VersionQuestion& ask_;
    // Where the meshes' lists live.
    std::shared_ptr<filterkit::ListArena> arena_ = std::make_shared<filterkit::ListArena>();
    File file_;
    std::vector<std::string> notes_;
    filterkit::FirstReason reason_;
    // Set when the version question is answered no; it makes ReadTop leave its loop and Run set
    // the kind.
    bool stopped_ = false;
};

}  // namespace

// Uses a fresh Reader for each call, so no reason, note or arena carries over between files.
ReadResult ReadChunkFile(std::span<const uint8_t> bytes, const VersionQuestion& askOldVersion) {
    return Reader(bytes, askOldVersion).Run();
}

}  // namespace chunk3ds
