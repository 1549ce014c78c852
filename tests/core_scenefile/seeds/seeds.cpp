// The fuzz seeds of the scene file reader: the tests' scenes as the
// program's writer writes them, plain and compressed, and for the big-table
// target patches that lay the big file's own bytes over its tables (the file
// read as it is, whose changes land on counts, descriptors and corners).
#include <cstdio>
#include <optional>
#include "big_scene_file.h"
#include "core/scenefile/format.h"
#include "scene_fixtures.h"
#include "seed_writer.h"

namespace {

using namespace fx;

std::vector<uint8_t> Written(void (*build)(Scene&), DWORD options) {
    platform::ScriptedBackend quiet;
    platform::BackendScope scope(&quiet);
    Scene s;
    build(s);
    std::vector<uint8_t> file;
    if (!WriteSceneBytes(s.Targets(), Context(options), file).ok) file.clear();
    return file;
}

void BuildBoth(Scene& s) {
    BuildVaried(s);
    BuildTextured(s);
}

// Where the chunk `id` starts among the whole chunks from `at` to `end`.
std::optional<size_t> ChunkAt(const std::vector<uint8_t>& file, size_t at, size_t end, uint32_t id) {
    while (at + 8 <= end) {
        const uint32_t size = GetU32(&file[at + 4]);
        if (GetU32(&file[at]) == id) return at;
        if (size > end - at - 8) break;
        at += 8 + size;
    }
    return std::nullopt;
}

// A patch of `length` of the file's own bytes from `at`.
void AddPatch(std::vector<uint8_t>& seed, const std::vector<uint8_t>& file, size_t at, uint8_t length) {
    Bytes patch;
    patch.u32(uint32_t(at)).u8(length);
    patch.b.insert(patch.b.end(), file.begin() + long(at), file.begin() + long(at) + length);
    seed.insert(seed.end(), patch.b.begin(), patch.b.end());
}

// Patches over the big file's vertex and face tables: their descriptors
// with the first entries, and entries from the middle of each.
std::vector<qlfuzz::Seed> BigTableSeeds() {
    platform::ScriptedBackend quiet;
    platform::BackendScope scope(&quiet);
    const std::vector<uint8_t>& file = fuzzscene::BigFile();
    const std::optional<size_t> object = ChunkAt(file, 12, file.size(), qlm::CH_OBJECT);
    if (!object) return {};
    const size_t parts = *object + 8, end = parts + GetU32(&file[*object + 4]);
    const std::optional<size_t> verts = ChunkAt(file, parts, end, qlm::CH_VERTS_DESC);
    const std::optional<size_t> faces = ChunkAt(file, parts, end, qlm::CH_FACES_DESC);
    const std::optional<size_t> corners = ChunkAt(file, parts, end, qlm::CH_FACE_DATA);
    if (!verts || !faces || !corners) return {};
    // One file: each run over the big file is slow, and each change lands
    // in one of the patches.
    std::vector<uint8_t> patches;
    AddPatch(patches, file, *verts, 96);
    AddPatch(patches, file, *faces, 255);
    AddPatch(patches, file, (*verts + *faces) / 2, 255);
    AddPatch(patches, file, (*corners + end) / 2, 255);
    return {{"scenebig", "tables", patches}};
}

}  // namespace

int main(int argc, char** argv) {
    constexpr DWORD kKept = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED;
    std::vector<qlfuzz::Seed> seeds = {
        {"scenefile", "textured", Written(BuildTextured, kKept)},
        {"scenefile", "varied", Written(BuildVaried, kKept)},
        {"scenefile", "varied_compressed", Written(BuildVaried, kKept | OPT_COMPRESS)},
        {"scenefile", "both_compressed", Written(BuildBoth, kKept | OPT_COMPRESS)},
    };
    const std::vector<qlfuzz::Seed> big = BigTableSeeds();
    if (big.empty()) {
        std::fputs("the big scene file has no object tables\n", stderr);
        return 1;
    }
    seeds.insert(seeds.end(), big.begin(), big.end());
    return qlfuzz::WriteSeeds(argc, argv, seeds);
}
