/*
 * Parses the chunk tree of a model file into a Clump, or refuses the file with a reason. Run looks
 * for the first clump, and each level then loops over its children with Next and hands them down,
 * from the clump to its lists and on to geometries, materials and textures. A failing method puts
 * its text in reason_ and returns false, which passes up to Run. Indices are checked once the
 * lists they point into have been read. A file that ends inside the clump can still succeed: the
 * completed objects are kept and cutNote_ says where it ended.
 */
#include "liberty/rwstream_reader.h"

#include <cstdio>

#include "dravel/bytes.h"
#include "filtercommon/byte_offset.h"
#include "liberty/rwstream_version.h"

namespace rwstream {
namespace {

constexpr uint32_t kStringSet = 3;
constexpr int32_t kNewMaterial = -1;
constexpr uint32_t kEffectEnvironmentMap = 2;
constexpr size_t kTriangleSize = 8, kMorphTargetSize = 24, kMaterialDataSize = 28;

std::string Hex(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", id);
    return text;
}

// One chunk's header fields with a reader over its payload alone, so reads cannot run into the
// next chunk. Callers declare a fresh one for each Next: a header cut short leaves id at 0, which
// NoteCut takes to mean the header itself.
struct Chunk {
    uint32_t id = 0;
    uint32_t stamp = 0;
    size_t offset = 0;  // of the header in the file
    ByteReader body;
    // The file ends inside the chunk: `body` holds what the file has of it.
    bool cut = false;
};

const char* ChunkName(uint32_t id) {
    switch (id) {
        case ID_DATA: return "data";
        case ID_FRAME_LIST: return "frame list";
        case ID_GEOMETRY_LIST: return "geometry list";
        case ID_GEOMETRY: return "geometry";
        case ID_ATOMIC: return "atomic";
        case ID_CLUMP: return "clump";
        case ID_EXTENSION: return "extension";
        default: return "chunk";
    }
}

// Holds the state of one parse. The reason and the cut fields are not reset, so each file gets a
// new Reader, and the bytes must outlive it because the span does not own them.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    ReadResult Run() {
        ReadResult result;
        if (!ReadTop(result.file)) return filterkit::Refuse<Clump>(reason_.text);
        if (!cutNote_.empty()) result.notes.push_back(cutNote_);
        result.ok = true;
        return result;
    }

private:
    // A record read whole, or the reason it is not.
    bool Check(const ByteReader& in, const Chunk& chunk, const char* what) {
        // Callers make a run of reads and check once at its end, so the reader has to stay failed
        // after the first read that does not fit. Check also follows a refused CheckCount, where
        // the callers rely on it to return false with the reader's error.
        if (in.Ok()) return true;
        return reason_.Fail(std::string(what) + " in chunk " + Hex(chunk.id) + " at offset " +
                            std::to_string(chunk.offset) + " does not fit (" + in.Error() + ")");
    }

    // A chunk of a version whose records the reader does not know refuses
    // the file by its version, before its bytes are misread as damage.
    bool CheckVersion(const Chunk& chunk) {
        // Called for the clump and for each geometry, the chunks whose stamp decides something
        // later; the stamps of other chunks are not looked at.
        if (ReadsStamp(chunk.stamp)) return true;
        return reason_.Fail("the file's RenderWare version " + VersionText(StampVersion(chunk.stamp)) + " (stamp " +
                            Hex(chunk.stamp) + ") is not one this filter reads");
    }

    // The next chunk of `in`; its payload must lie inside what `in` holds.
    // Where `in` is itself cut by the end of the file (`cutParent`), a chunk
    // the file ends inside, its header or its payload, comes back `cut`
    // with what the file holds of it.
    bool Next(ByteReader& in, Chunk& chunk, bool cutParent = false) {
        // Taken before the header is read, so that messages give the header's place in the whole
        // file and not in the parent.
        chunk.offset = filterkit::OffsetIn(bytes_, in);
        if (in.Remaining() < HEADER_SIZE) {
            if (cutParent) return CutAt(in, chunk);
            return reason_.Fail("a chunk header at offset " + std::to_string(chunk.offset) + " is cut short");
        }
        // The header's order is id, size, stamp. The size counts the payload only: a chunk of size
        // 100 takes 112 bytes of its parent.
        chunk.id = in.ReadU32LE();
        const uint32_t size = in.ReadU32LE();
        chunk.stamp = in.ReadU32LE();
        if (size > in.Remaining()) {
            if (cutParent) return CutAt(in, chunk);
            return reason_.Fail("chunk " + Hex(chunk.id) + " at offset " + std::to_string(chunk.offset) +
                                " runs past the end of its parent");
        }
        // Takes the whole payload out of the parent at once, so bytes a handler leaves unread, or
        // a chunk no handler wants, need no skipping.
        chunk.body = in.ReadSub(size);
        return true;
    }
    bool CutAt(ByteReader& in, Chunk& chunk) {
        chunk.cut = true;
        cutId_ = chunk.id;  // the innermost chunk cut is the last one met
        cutOffset_ = chunk.offset;
        chunk.body = in.ReadSub(in.Remaining());
        return true;
    }

    // Chunks before the first clump are passed over; reading ends after it.
    // The file may end inside the clump: what it completed is kept.
    bool ReadTop(Clump& clump) {
        ByteReader in(bytes_);
        while (in.Remaining() >= HEADER_SIZE) {
            Chunk chunk;
            if (!Next(in, chunk, true)) return false;
            if (chunk.id == ID_CLUMP) return ReadClump(chunk, clump);
            if (chunk.cut) break;
        }
        return reason_.Fail("it holds no RenderWare clump");
    }

    // The note of a clump the file ends inside: where, and what of it was kept.
    void NoteCut(size_t atomics, uint32_t atomicCount) {
        cutNote_ = "the file ends inside its " + std::string(cutId_ ? ChunkName(cutId_) : "chunk header") +
                   " at offset " + std::to_string(cutOffset_) + "; kept the " + std::to_string(atomics) + " of " +
                   std::to_string(atomicCount) + " atomics it completed, with their frames and geometries";
    }

    bool ReadClump(Chunk& chunk, Clump& clump) {
        if (!CheckVersion(chunk)) return false;
        clump.mode = chunk.stamp == STAMP_GTA3 ? Mode::Gta3 : Mode::ViceCity;
        bool haveData = false, haveFrames = false;
        uint32_t atomicCount = 0;
        ByteReader& in = chunk.body;
        // Where the file ends inside the clump, the chunk it ends inside is
        // left out, but for the geometry list, whose whole geometries stay.
        while (!in.AtEnd()) {
            Chunk c;
            if (!Next(in, c, chunk.cut)) return false;
            if (c.cut) {
                // Geometries of a cut list survive only if atomics already read name them;
                // otherwise KeepCutClump drops them and the frames alone remain. An error inside
                // one of the list's whole geometries still refuses the file.
                if (c.id == ID_GEOMETRY_LIST && haveFrames && !ReadGeometryList(c, clump.geometries)) return false;
                break;
            }
            switch (c.id) {
                case ID_DATA:
                    atomicCount = c.body.ReadU32LE();
                    if (!Check(c.body, c, "the atomic count")) return false;
                    haveData = true;
                    break;
                case ID_FRAME_LIST:
                    if (haveFrames) return reason_.Fail("the clump holds two frame lists");
                    if (!ReadFrameList(c, clump.frames)) return false;
                    haveFrames = true;
                    break;
                case ID_GEOMETRY_LIST:
                    if (!ReadGeometryList(c, clump.geometries)) return false;
                    break;
                case ID_ATOMIC: {
                    Atomic a;
                    if (!ReadAtomic(c, a)) return false;
                    clump.atomics.push_back(a);
                    break;
                }
                default: break;
            }
        }
        if (!haveData) return reason_.Fail("the clump has no data");
        if (chunk.cut) return KeepCutClump(clump, atomicCount);
        if (clump.atomics.size() != atomicCount)
            return reason_.Fail("the clump counts " + std::to_string(atomicCount) + " atomics and holds " +
                                std::to_string(clump.atomics.size()));
        // Atomics may share a geometry, so fewer geometries than atomics pass; more would leave at
        // least one without an atomic.
        if (clump.geometries.size() > atomicCount) return reason_.Fail("the clump holds more geometries than atomics");
        // Done after the loop because an atomic chunk may come before the lists it points into.
        for (const Atomic& a : clump.atomics)
            if (a.frame >= clump.frames.size() || a.geometry >= clump.geometries.size())
                return reason_.Fail("an atomic names frame " + std::to_string(a.frame) + " and geometry " +
                                    std::to_string(a.geometry) + ", beyond the clump's lists");
        return true;
    }

    // A clump the file ends inside keeps its objects completed: the atomics
    // read whole whose frame and geometry were read whole, and the
    // geometries they name; the frames read whole stay (those without an
    // atomic are bare frames).
    bool KeepCutClump(Clump& clump, uint32_t atomicCount) {
        // Maps old geometry positions to new ones, -1 for not kept yet. With atomics naming
        // geometries 2, 0, 2 of three, the new list is old 2 then old 0, the atomics now name 0,
        // 1, 0, and old geometry 1 is dropped.
        std::vector<int> kept(clump.geometries.size(), -1);
        std::vector<Geometry> geometries;
        std::vector<Atomic> atomics;
        for (Atomic a : clump.atomics) {
            if (a.frame >= clump.frames.size() || a.geometry >= clump.geometries.size()) continue;
            if (kept[a.geometry] < 0) {
                kept[a.geometry] = int(geometries.size());
                // Moved once, for the first atomic that names it; later atomics go by kept and do
                // not touch the emptied original.
                geometries.push_back(std::move(clump.geometries[a.geometry]));
            }
            a.geometry = uint32_t(kept[a.geometry]);
            atomics.push_back(a);
        }
        clump.geometries = std::move(geometries);
        clump.atomics = std::move(atomics);
        NoteCut(clump.atomics.size(), atomicCount);
        return true;
    }

    // ---- frames ----

    bool ReadFrameList(Chunk& list, std::vector<Frame>& frames) {
        ByteReader& in = list.body;
        bool haveData = false;
        size_t extensions = 0;
        while (!in.AtEnd()) {
            Chunk c;
            if (!Next(in, c)) return false;
            // As in the geometry, material and atomic methods below, the first data chunk is read
            // and later ones are passed over.
            if (c.id == ID_DATA && !haveData) {
                if (!ReadFrameRecords(c, frames)) return false;
                haveData = true;
            } else if (c.id == ID_EXTENSION) {
                // Extensions match frames by order alone: the third one belongs to frame 2. The
                // records must have come first, as they create the frames to match.
                if (!haveData || extensions >= frames.size())
                    return reason_.Fail("the frame list holds an extension for no frame");
                if (!ReadFrameExtension(c, frames[extensions++])) return false;
            }
        }
        if (!haveData) return reason_.Fail("the frame list has no data");
        // Parents must name frames of the list, without a loop.
        const size_t n = frames.size();
        // The range check comes first because the walk below uses the parents as indices.
        for (size_t i = 0; i < n; ++i)
            if (frames[i].parent < -1 || frames[i].parent >= int32_t(n))
                return reason_.Fail("frame " + std::to_string(i) + " names a parent beyond the list");
        // Walks up from each frame. Meeting frame i again shows a loop through it; a loop further
        // up shows by the step count, as a sound chain has fewer than n parents. With parents 1,
        // 2, 1 for three frames, the walk from frame 0 passes 1, 2, 1 and is refused at step 3.
        for (size_t i = 0; i < n; ++i) {
            int32_t p = frames[i].parent;
            for (size_t steps = 0; p >= 0; ++steps, p = frames[size_t(p)].parent)
                if (steps >= n || size_t(p) == i)
                    return reason_.Fail("the parents of frame " + std::to_string(i) + " form a loop");
        }
        return true;
    }

    bool ReadFrameRecords(Chunk& c, std::vector<Frame>& frames) {
        ByteReader& b = c.body;
        const uint32_t count = b.ReadU32LE();
        // Bounds the count by the bytes left before the resize, so a wild count cannot ask for
        // huge memory. A record is 36 bytes of rotation, 12 of position, 4 of parent and 4
        // skipped, 56 in all.
        if (!b.CheckCount(count, FRAME_RECORD_SIZE, "frame count")) return Check(b, c, "the frame records");
        frames.resize(count);
        for (Frame& f : frames) {
            for (float& r : f.rotation) r = b.ReadF32LE();
            // The braces matter: C++ evaluates a braced list from left to right, so x, y and z are
            // read in file order. Function arguments in parentheses carry no such promise.
            f.position = Vec3{b.ReadF32LE(), b.ReadF32LE(), b.ReadF32LE()};
            f.parent = b.ReadI32LE();
            b.Skip(4);
            // Replaces the struct's default of Empty, which is meant for a frame whose extension
            // is present but holds nothing.
            f.nameKind = NameKind::None;
        }
        return Check(b, c, "the frame records");
    }

    bool ReadFrameExtension(Chunk& ext, Frame& frame) {
        ByteReader& in = ext.body;
        if (in.Size() == 0) {
            frame.nameKind = NameKind::Empty;
            return true;
        }
        while (!in.AtEnd()) {
            Chunk c;
            if (!Next(in, c)) return false;
            if (c.id == 0) break;  // the end of the extension's chunks
            if (c.id == ID_FRAME_NAME) {
                // The text has no length field here; it may fill the whole chunk. Should an
                // extension hold several names, the last one stands.
                frame.name = c.body.ReadFixedString(c.body.Size());
                frame.nameKind = NameKind::Named;
            } else if (c.id == ID_USER_DATA) {
                if (!ReadUserData(c, frame)) return false;
            }
        }
        return true;
    }

    // The first set's name and its first string, joined by "::"; a set of
    // another kind gives no name.
    bool ReadUserData(Chunk& c, Frame& frame) {
        ByteReader& b = c.body;
        const uint32_t sets = b.ReadU32LE();
        if (sets == 0) return Check(b, c, "the user data");
        std::string first = LengthText(b);
        const uint32_t type = b.ReadU32LE();
        const uint32_t count = b.ReadU32LE();
        if (!Check(b, c, "the user data")) return false;
        // Only a string set's values are read as a length and text; stopping here keeps the values
        // of other sets from being taken for a length.
        if (type != kStringSet || count == 0) return true;
        std::string second = LengthText(b);
        if (!Check(b, c, "the user data")) return false;
        frame.name = first + "::" + second;
        frame.nameKind = NameKind::Named;
        return true;
    }
    // A u32 length, then that many bytes of text (cut at its first zero).
    static std::string LengthText(ByteReader& b) {
        const uint32_t length = b.ReadU32LE();
        // Refuses a length beyond what the chunk holds. The empty result does not tell failure
        // from an empty text, so callers run Check afterwards.
        if (!b.CheckCount(length, 1, "text length")) return {};
        return b.ReadFixedString(length);
    }

    // ---- geometries ----

    bool ReadGeometryList(Chunk& list, std::vector<Geometry>& geometries) {
        ByteReader& in = list.body;
        bool haveData = false;
        uint32_t count = 0;
        while (!in.AtEnd()) {
            Chunk c;
            if (!Next(in, c, list.cut)) return false;
            if (c.cut) break;  // the geometry the file ends inside is left out
            if (c.id == ID_DATA && !haveData) {
                count = c.body.ReadU32LE();
                if (!Check(c.body, c, "the geometry count")) return false;
                haveData = true;
            } else if (c.id == ID_GEOMETRY) {
                if (geometries.size() >= count)
                    return reason_.Fail("the geometry list holds more geometries than it counts");
                geometries.emplace_back();
                if (!ReadGeometry(c, geometries.back())) return false;
            }
        }
        // A cut list may well hold fewer geometries than it counts, so neither its data chunk nor
        // its count is insisted on.
        if (list.cut) return true;
        if (!haveData) return reason_.Fail("the geometry list has no data");
        if (geometries.size() != count) return reason_.Fail("the geometry list holds fewer geometries than it counts");
        return true;
    }

    bool ReadGeometry(Chunk& geometry, Geometry& g) {
        if (!CheckVersion(geometry)) return false;
        ByteReader& in = geometry.body;
        bool haveData = false, haveMaterials = false;
        while (!in.AtEnd()) {
            Chunk c;
            if (!Next(in, c)) return false;
            if (c.id == ID_DATA && !haveData) {
                // The stamp passed on is the geometry's own, not that of the data chunk.
                if (!ReadGeometryData(c, geometry.stamp, g)) return false;
                haveData = true;
            } else if (c.id == ID_MATERIAL_LIST && !haveMaterials) {
                if (!ReadMaterialList(c, g.materials)) return false;
                haveMaterials = true;
            } else if (c.id == ID_EXTENSION) {
                if (!ReadGeometryExtension(c, g)) return false;
            }
        }
        if (!haveData) return reason_.Fail("a geometry at offset " + std::to_string(geometry.offset) + " has no data");
        // Checked once all children are read, since the data chunk may come before the material
        // list its triangles name.
        const size_t n = g.positions.size(), m = g.materials.size();
        for (const Triangle& t : g.triangles) {
            if (t.a >= n || t.b >= n || t.c >= n)
                return reason_.Fail("a triangle of the geometry at offset " + std::to_string(geometry.offset) +
                                    " uses a vertex it does not have");
            // A geometry without materials may have triangles of material 0; once it has a
            // material, the index must lie inside the list.
            if (t.material >= m && !(m == 0 && t.material == 0))
                return reason_.Fail("a triangle of the geometry at offset " + std::to_string(geometry.offset) +
                                    " names a material it does not have");
        }
        // The exception for a geometry without materials does not extend to the split, whose
        // meshes each need a material of the list.
        for (const SplitMesh& mesh : g.split) {
            if (mesh.material >= m)
                return reason_.Fail("the material split of the geometry at offset " + std::to_string(geometry.offset) +
                                    " names a material it does not have");
            for (uint32_t i : mesh.indices)
                if (i >= n)
                    return reason_.Fail("the material split of the geometry at offset " +
                                        std::to_string(geometry.offset) + " uses a vertex it does not have");
        }
        return true;
    }

    bool ReadGeometryData(Chunk& c, uint32_t stamp, Geometry& g) {
        // The tables have no offsets of their own: each starts where the one before it ends, so a
        // flag misread or a skip left out shifts everything after it.
        ByteReader& b = c.body;
        g.flags = b.ReadU32LE();
        const uint32_t triangles = b.ReadU32LE();
        const uint32_t vertices = b.ReadU32LE();
        b.ReadU32LE();  // morph targets: the first is read
        // Stamp 0x1003FFFF gives 0x1003 and no floats; 0x0800FFFF gives 0x0800 and three floats,
        // 12 bytes, to pass over.
        if ((stamp >> 16) != STAMP_NO_SURFACE) b.Skip(12);
        if (!Check(b, c, "the geometry's counts")) return false;
        // Each vertex needs at least its position.
        if (!b.CheckCount(vertices, 12, "vertex count") || !b.CheckCount(triangles, kTriangleSize, "triangle count"))
            return Check(b, c, "the geometry's tables");
        if (g.flags & GEO_PRELIT) b.Skip(size_t(vertices) * 4);
        // Every set is read; the first gives the faces' coordinates.
        if (const uint32_t sets = TexCoordSets(g.flags); sets > 0) {
            // Asks for all sets at once, so the skip below is covered too. With 100 vertices and
            // two sets it asks for 1600 bytes, then 800 are read as 200 floats and 800 skipped.
            if (!b.CheckCount(vertices, uint64_t(sets) * 8, "texture coordinates"))
                return Check(b, c, "the texture coordinates");
            g.uvs.resize(size_t(vertices) * 2);
            for (float& f : g.uvs) f = b.ReadF32LE();
            b.Skip(size_t(sets - 1) * vertices * 8);
        }
        // Checked again, as the tables above have used up bytes since the first check.
        if (!b.CheckCount(triangles, kTriangleSize, "triangles")) return Check(b, c, "the triangles");
        g.triangles.resize(triangles);
        for (Triangle& t : g.triangles) {
            t.a = b.ReadU16LE();
            t.b = b.ReadU16LE();
            t.material = b.ReadU16LE();
            t.c = b.ReadU16LE();
        }
        for (float& f : g.sphere) f = b.ReadF32LE();
        // The sphere took 16 of the 24 bytes; the other 8 are passed over.
        b.Skip(kMorphTargetSize - 16);
        if (!b.CheckCount(vertices, 12, "positions")) return Check(b, c, "the positions");
        g.positions.resize(vertices);
        for (Vec3& p : g.positions) p = Vec3{b.ReadF32LE(), b.ReadF32LE(), b.ReadF32LE()};
        if (g.flags & GEO_NORMALS) {
            if (!b.CheckCount(vertices, 12, "normals")) return Check(b, c, "the normals");
            g.normals.resize(vertices);
            for (Vec3& p : g.normals) p = Vec3{b.ReadF32LE(), b.ReadF32LE(), b.ReadF32LE()};
        }
        return Check(b, c, "the geometry's tables");
    }

    bool ReadGeometryExtension(Chunk& ext, Geometry& g) {
        ByteReader& in = ext.body;
        while (!in.AtEnd()) {
            Chunk c;
            if (!Next(in, c)) return false;
            if (c.id == 0) break;
            if (c.id == ID_MATERIAL_SPLIT && !ReadSplit(c, g)) return false;
        }
        return true;
    }

    bool ReadSplit(Chunk& c, Geometry& g) {
        ByteReader& b = c.body;
        g.splitType = b.ReadU32LE();
        const uint32_t meshes = b.ReadU32LE();
        const uint32_t total = b.ReadU32LE();
        // Each mesh needs 8 bytes for its count and material and each index 4, so both counts are
        // bounded before the meshes are allocated.
        if (!b.CheckCount(meshes, 8, "mesh count") || !b.CheckCount(total, 4, "index count"))
            return Check(b, c, "the material split");
        // Clearing first makes a second split replace the earlier one whole, indices included.
        g.split.clear();
        g.split.resize(meshes);
        // 64 bits wide, so the sum of 32-bit counts does not wrap round and match the total by
        // accident.
        uint64_t sum = 0;
        for (SplitMesh& m : g.split) {
            const uint32_t count = b.ReadU32LE();
            m.material = b.ReadU32LE();
            if (!b.CheckCount(count, 4, "mesh index count")) return Check(b, c, "a mesh of the material split");
            // Strips may have any length; only separate triangles come in threes.
            if (g.splitType == 0 && count % 3 != 0)
                return reason_.Fail("a triangle list of the material split is cut short");
            m.indices.resize(count);
            for (uint32_t& i : m.indices) i = b.ReadU32LE();
            sum += count;
        }
        if (!Check(b, c, "the material split")) return false;
        if (sum != total)
            return reason_.Fail("the material split counts " + std::to_string(total) + " indices and holds " +
                                std::to_string(sum));
        return true;
    }

    // ---- materials ----

    bool ReadMaterialList(Chunk& list, std::vector<Material>& materials) {
        ByteReader& in = list.body;
        // The table of entries and the material chunks are gathered apart and joined at the end.
        // Entries -1, 0, -1, 2 want two chunks, A and B, and give A, A, B, B: the last entry names
        // position 2 of the list, not a third chunk.
        std::vector<int32_t> entries;
        std::vector<Material> read;
        bool haveData = false;
        size_t wanted = 0;
        while (!in.AtEnd()) {
            Chunk c;
            if (!Next(in, c)) return false;
            if (c.id == ID_DATA && !haveData) {
                ByteReader& b = c.body;
                const uint32_t count = b.ReadU32LE();
                if (!b.CheckCount(count, 4, "material count")) return Check(b, c, "the material list");
                entries.resize(count);
                for (int32_t& e : entries) {
                    e = b.ReadI32LE();
                    if (e == kNewMaterial) ++wanted;
                }
                if (!Check(b, c, "the material list")) return false;
                haveData = true;
            } else if (c.id == ID_MATERIAL) {
                if (!haveData || read.size() >= wanted)
                    return reason_.Fail("the material list holds more materials than it counts");
                read.emplace_back();
                if (!ReadMaterial(c, read.back())) return false;
            }
        }
        if (!haveData) return reason_.Fail("a material list has no data");
        if (read.size() != wanted) return reason_.Fail("the material list holds fewer materials than it counts");
        // An entry other than -1 repeats an earlier material of the list.
        size_t next = 0;
        materials.clear();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] == kNewMaterial) {
                // next stays inside read, whose size was just found equal to the number of -1
                // entries.
                materials.push_back(read[next++]);
            } else if (entries[i] >= 0 && size_t(entries[i]) < i) {
                // A full copy, so a triangle's material index is simply a position in the result.
                // push_back copes with an element of its own vector even when the vector has to
                // grow.
                materials.push_back(materials[size_t(entries[i])]);
            } else {
                return reason_.Fail("material list entry " + std::to_string(i) + " names no earlier material");
            }
        }
        return true;
    }

    bool ReadMaterial(Chunk& material, Material& m) {
        ByteReader& in = material.body;
        bool haveData = false;
        while (!in.AtEnd()) {
            Chunk c;
            if (!Next(in, c)) return false;
            if (c.id == ID_DATA && !haveData) {
                ByteReader& b = c.body;
                // With the size checked first, the reads below stay inside the chunk and need no
                // Check. They use 24 of the 28 bytes: 4 skipped, 4 of colour, 12 skipped and 4 of
                // specular.
                if (b.Size() < kMaterialDataSize)
                    return reason_.Fail("a material's data at offset " + std::to_string(c.offset) + " is cut short");
                b.Skip(4);
                b.ReadBytes(m.colour, 4);
                b.Skip(12);
                m.specular = b.ReadF32LE();
                haveData = true;
            } else if (c.id == ID_TEXTURE && !m.texture) {
                m.texture.emplace();
                if (!ReadTexture(c, *m.texture)) return false;
            } else if (c.id == ID_EXTENSION) {
                if (!ReadMaterialExtension(c, m)) return false;
            }
        }
        if (!haveData) return reason_.Fail("a material at offset " + std::to_string(material.offset) + " has no data");
        return true;
    }

    bool ReadMaterialExtension(Chunk& ext, Material& m) {
        ByteReader& in = ext.body;
        while (!in.AtEnd()) {
            Chunk c;
            if (!Next(in, c)) return false;
            if (c.id == 0) break;
            if (c.id != ID_MATERIAL_EFFECTS) continue;
            // An environment map in the first effect slot, with its texture.
            ByteReader& b = c.body;
            b.ReadU32LE();
            const uint32_t slot = b.ReadU32LE();
            if (!Check(b, c, "the material effects")) return false;
            if (slot != kEffectEnvironmentMap) continue;
            const float coefficient = b.ReadF32LE();
            b.ReadU32LE();
            const uint32_t textured = b.ReadU32LE();
            if (!Check(b, c, "the material effects")) return false;
            if (!textured) continue;
            Chunk t;
            // The texture chunk follows the fields inside the same payload, so it is read from b
            // and not from the extension's reader.
            if (!Next(b, t)) return false;
            if (t.id != ID_TEXTURE)
                return reason_.Fail("the material effects at offset " + std::to_string(c.offset) + " hold no texture");
            m.reflection.emplace();
            m.reflectionCoefficient = coefficient;
            if (!ReadTexture(t, *m.reflection)) return false;
        }
        return true;
    }

    bool ReadTexture(Chunk& texture, Texture& t) {
        ByteReader& in = texture.body;
        int strings = 0;
        while (!in.AtEnd()) {
            Chunk c;
            if (!Next(in, c)) return false;
            if (c.id != ID_STRING) continue;
            std::string text = c.body.ReadFixedString(c.body.Size());
            // An empty mask name gives its place to a third string.
            if (strings == 0) t.name = std::move(text);
            // Strings "wall", "" and "wall_a" give the mask "wall_a"; with a mask already set, the
            // third is ignored. The conditions on the count exclude each other, so text is moved
            // at most once.
            if (strings == 1 || (strings == 2 && t.mask.empty())) t.mask = std::move(text);
            ++strings;
        }
        return true;
    }

    // ---- atomics ----

    bool ReadAtomic(Chunk& atomic, Atomic& a) {
        ByteReader& in = atomic.body;
        bool haveData = false;
        while (!in.AtEnd()) {
            Chunk c;
            if (!Next(in, c)) return false;
            if (c.id == ID_DATA && !haveData) {
                // The indices are taken as they are; ReadClump compares them with the lists, which
                // may not have been read yet.
                a.frame = c.body.ReadU32LE();
                a.geometry = c.body.ReadU32LE();
                if (!Check(c.body, c, "the atomic's indices")) return false;
                haveData = true;
            }
        }
        if (!haveData) return reason_.Fail("an atomic at offset " + std::to_string(atomic.offset) + " has no data");
        return true;
    }

    std::span<const uint8_t> bytes_;
    filterkit::FirstReason reason_;
    uint32_t cutId_ = 0;  // the chunk the file ends inside (0: in a header)
    size_t cutOffset_ = 0;
    std::string cutNote_;
};

}  // namespace

// The Reader lives for this one call. The clump holds copies of what was read, so it does not
// depend on the bytes afterwards.
ReadResult ReadModelStream(std::span<const uint8_t> bytes) { return Reader(bytes).Run(); }

}  // namespace rwstream
