// libFuzzer entry over the scene file reader's big tables: the input is a
// list of patches laid over a scene file whose object holds 90,000 vertices
// and 89,700 faces, so that its tables (past the big-block threshold) are
// read from damaged bytes: counts, descriptors, corner numbers, materials.
// Each patch is a little-endian offset (taken modulo the file's size), a
// length byte and that many bytes (fewer at the end of the input or the
// file).  A refused file must leave the scene it was read into unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "fuzz_scene.h"
#include "platform/scripted.h"

namespace {

using fuzzscene::kAll;
using fuzzscene::Scene;

constexpr int kSide = 300;  // 90,000 vertices, 2 x 299 x 150 = 89,700 faces

const std::vector<uint8_t>& BigFile() {
    static const std::vector<uint8_t> file = [] {
        tObjectSet objects;
        tObject grid("grid");
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i)
                grid.vertices.AddVertex(tPOINT{float(i), float(j), float((i * j) % 7)}, tPOINT{0, 0, 1});
        for (int j = 0; j + 1 < kSide; j += 2)
            for (int i = 0; i + 1 < kSide; ++i) {
                const int a = j * kSide + i;
                grid.faces.AddFace(a, a + kSide, a + 1);
                grid.faces.AddFace(a + 1, a + kSide, a + kSide + 1);
            }
        objects.AddObjectMove(std::move(grid));
        tSceneFileContext c;
        c.options = kAll;
        std::vector<uint8_t> out;
        WriteSceneBytes({&objects, nullptr, nullptr, nullptr}, c, out);
        return out;
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ScriptedBackend prompts;
    platform::BackendScope scope(&prompts);
    std::vector<uint8_t> file = BigFile();
    while (size >= 5) {
        uint32_t offset;
        std::memcpy(&offset, data, 4);
        const size_t at = offset % file.size();
        const size_t length = std::min({size_t(data[4]), size - 5, file.size() - at});
        std::memcpy(file.data() + at, data + 5, length);
        data += 5 + length;
        size -= 5 + length;
    }
    Scene scene;
    const std::vector<uint8_t> before = scene.Bytes();
    tSceneFileContext context;
    context.options = kAll;
    const tSceneFileResult r = ReadSceneBytes(file, scene.Targets(), context);
    if (r.refused && scene.Bytes() != before) std::abort();
    return 0;
}
