#include "racersim/dof_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "dravel/bytes.h"

namespace dof {
namespace {

constexpr size_t kKeptText = 63;  // bytes kept of a name, class or texture

bool Is(const uint8_t* tag, const char* name) { return std::memcmp(tag, name, 4) == 0; }

std::string ReadString(ByteReader& in) {
    const uint16_t length = in.ReadU16LE();
    if (!in.CheckCount(length, 1, "string")) return {};
    std::string s = in.ReadFixedString(length);
    if (s.size() > kKeptText) s.resize(kKeptText);
    return s;
}

template <size_t N>
std::vector<std::array<float, N>> ReadFloats(ByteReader& in, uint32_t count) {
    std::vector<std::array<float, N>> out;
    if (!in.CheckCount(count, 4 * N, "vertex count")) return out;
    out.resize(count);
    for (auto& item : out)
        for (float& f : item) f = in.ReadF32LE();
    return out;
}

class Scan {
public:
    explicit Scan(std::span<const uint8_t> bytes) : in_(bytes) {}

    ReadResult Run();

private:
    void Chunk(const uint8_t* tag);
    void StartMaterial();
    void CompleteMaterial();
    void BuildBlock();

    ByteReader in_;
    File file_;
    std::optional<uint32_t> materialCount_;
    std::optional<Material> material_;  // open until its "MEND"
    std::optional<Block> block_;        // open until its "GEND"
    unsigned blockNumber_ = 0;          // of the blocks built, from 1
    std::vector<std::string> notes_;    // the blocks left out
    bool ended_ = false;
    bool structural_ = false;  // the failure is the file's shape, not its end

    // A failure that no cut makes: the whole file is refused.
    void Structural(const char* why) {
        structural_ = true;
        in_.Fail(why);
    }
};

void Scan::StartMaterial() {
    if (material_) CompleteMaterial();
    if (!materialCount_) return Structural("a material comes before the material list");
    material_.emplace();
}

void Scan::CompleteMaterial() {
    if (!material_) return;
    if (file_.materials.size() >= *materialCount_) return Structural("more materials than the list counts");
    file_.materials.push_back(std::move(*material_));
    material_.reset();
}

// The largest vertex index of the block's faces.
uint16_t LastCorner(const Block& b) {
    uint16_t last = 0;
    for (const auto& t : b.triangles)
        for (uint16_t i : t) last = std::max(last, i);
    return last;
}

// A block whose faces name a vertex or material it does not have is left
// out whole, and said; the others come in.
void Scan::BuildBlock() {
    if (!block_) return;
    Block b = std::move(*block_);
    block_.reset();
    ++blockNumber_;
    if (b.positions.empty() && b.triangles.empty()) return;
    const std::string which = "block " + std::to_string(blockNumber_);
    if (b.positions.empty() || b.triangles.empty()) {
        notes_.push_back(which + " was left out: it has no " + (b.triangles.empty() ? "faces" : "vertices"));
        return;
    }
    if (const uint16_t last = LastCorner(b); last >= b.positions.size()) {
        notes_.push_back(which + " was left out: a face uses vertex " + std::to_string(last) + ", past its " +
                         std::to_string(b.positions.size()) + " vertices");
        return;
    }
    if (b.material >= file_.materials.size()) {
        notes_.push_back(which + " was left out: it uses material " + std::to_string(b.material) + " of a list of " +
                         std::to_string(file_.materials.size()));
        return;
    }
    file_.blocks.push_back(std::move(b));
}

void Scan::Chunk(const uint8_t* tag) {
    // The four zero bytes closing "GEOB" have no size either.
    if (std::memcmp(tag, "\0\0\0\0", 4) == 0) return;
    if (Is(tag, "MEND")) return CompleteMaterial();
    if (Is(tag, "GEND")) return BuildBlock();
    if (Is(tag, "EDOF")) {
        CompleteMaterial();
        BuildBlock();
        ended_ = true;
        return;
    }
    // Only a chunk skipped by its size needs it: the others are read by
    // their own counts (a writer may leave their sizes unfilled).
    const uint32_t size = in_.ReadU32LE();
    if (Is(tag, "MAT0")) return;
    if (Is(tag, "MATS")) {
        if (materialCount_) return in_.Fail("a second material list");
        const uint32_t count = in_.ReadU32LE();
        if (in_.CheckCount(count, 8, "material count")) materialCount_ = count;
        return;
    }
    if (Is(tag, "MHDR")) {
        StartMaterial();
        if (!in_.Ok()) return;
        material_->name = ReadString(in_);
        material_->klass = ReadString(in_);
        return;
    }
    if (Is(tag, "GEOB")) {
        CompleteMaterial();
        (void)in_.ReadU32LE();  // the block count; blocks are read as they come
        return;
    }
    if (Is(tag, "GOB1")) {
        BuildBlock();
        block_.emplace();
        return;
    }
    const bool inMaterial = Is(tag, "MCOL") || Is(tag, "MUVW") || Is(tag, "MTRA") || Is(tag, "MCFL") || Is(tag, "MTEX");
    if (inMaterial && !material_) return in_.Fail("material data outside a material");
    if (Is(tag, "MCOL")) {
        for (float& c : material_->colours) c = in_.ReadF32LE();
        return;
    }
    if (Is(tag, "MUVW")) {
        in_.Skip(28);
        return;
    }
    if (Is(tag, "MTRA")) {
        (void)in_.ReadU32LE();
        material_->alphaKind = in_.ReadU32LE();
        return;
    }
    if (Is(tag, "MCFL")) {
        material_->flags = in_.ReadU32LE();
        return;
    }
    if (Is(tag, "MTEX")) {
        const uint32_t count = in_.ReadU32LE();
        if (!in_.CheckCount(count, 2, "texture count")) return;
        for (uint32_t i = 0; i < count && in_.Ok(); ++i) material_->texture = ReadString(in_);
        return;
    }
    const bool inBlock =
        Is(tag, "GHDR") || Is(tag, "INDI") || Is(tag, "VERT") || Is(tag, "TVER") || Is(tag, "NORM") || Is(tag, "BRST");
    if (inBlock && !block_) return in_.Fail("geometry outside a block");
    if (Is(tag, "GHDR")) {
        (void)in_.ReadU32LE();
        (void)in_.ReadU32LE();
        block_->material = in_.ReadU32LE();
        return;
    }
    if (Is(tag, "INDI")) {
        const uint32_t n = in_.ReadU32LE();
        if (!in_.CheckCount(n, 2, "index count")) return;
        block_->triangles.resize(n / 3);
        for (auto& t : block_->triangles)
            for (uint16_t& i : t) i = in_.ReadU16LE();
        in_.Skip(2 * (n % 3));
        return;
    }
    if (Is(tag, "VERT")) {
        block_->positions = ReadFloats<3>(in_, in_.ReadU32LE());
        return;
    }
    if (Is(tag, "NORM") || Is(tag, "TVER")) {
        const bool normals = Is(tag, "NORM");
        const uint32_t count = in_.ReadU32LE();
        if (count != block_->positions.size()) {
            if (in_.CheckCount(count, normals ? 12 : 8)) in_.Skip(size_t(count) * (normals ? 12 : 8));
            return;
        }
        if (normals)
            block_->normals = ReadFloats<3>(in_, count);
        else
            block_->uvs = ReadFloats<2>(in_, count);
        return;
    }
    if (Is(tag, "BRST")) {
        const uint32_t count = in_.ReadU32LE();
        if (in_.CheckCount(count, 16, "count")) in_.Skip(size_t(count) * 16);
        return;
    }
    if (in_.Ok() && size > in_.Remaining()) return in_.Fail("a chunk runs past the end of the file");
    in_.Skip(size);
}

ReadResult Scan::Run() {
    ReadResult r;
    uint8_t tag[4] = {};
    if (!in_.ReadBytes(tag, 4) || !Is(tag, "DOF1")) {
        r.error = "not a DOF file";
        return r;
    }
    (void)in_.ReadU32LE();  // the file's length, not read by it: a writer may leave it unfilled
    while (in_.Ok() && !ended_) {
        if (in_.AtEnd()) {
            in_.Fail("the file ends before its last chunk");
            break;
        }
        if (in_.ReadBytes(tag, 4)) Chunk(tag);
    }
    if (in_.Ok() && !in_.AtEnd()) Structural("bytes after the last chunk");
    // A file cut short (or a count running past its end) ends the scan: the
    // blocks built before it come in, the one it cuts is left out, and the
    // note says why the reading stopped.
    if (!in_.Ok() && !file_.blocks.empty() && !structural_) {
        notes_.push_back("the reading stopped: " + in_.Error() + "; the " + std::to_string(file_.blocks.size()) +
                         " blocks read before it are kept");
        r.ok = true;
        r.notes = std::move(notes_);
        r.file = std::move(file_);
        return r;
    }
    if (in_.Ok() && file_.blocks.empty())
        in_.Fail(notes_.empty() ? "the file holds no geometry" : filterkit::JoinedNotes(notes_));
    if (!in_.Ok()) {
        r.error = in_.Error();
        return r;
    }
    r.ok = true;
    r.notes = std::move(notes_);
    r.file = std::move(file_);
    return r;
}

}  // namespace

ReadResult ReadFile(std::span<const uint8_t> bytes) { return Scan(bytes).Run(); }

}  // namespace dof
