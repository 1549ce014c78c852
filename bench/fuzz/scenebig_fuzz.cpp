// libFuzzer entry over the scene file reader's big tables: the input is a
// list of patches laid over a scene file whose object holds 90,000 vertices
// and 89,700 faces, so that its tables (past the big-block threshold) are
// read from damaged bytes: counts, descriptors, corner numbers, materials.
// Each patch is a little-endian offset (taken modulo the file's size), a
// length byte and that many bytes (fewer at the end of the input or the
// file).  A refused file must leave the scene it was read into unchanged; a
// file read to its end with nothing to say counts as accepted.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "accepted_inputs.h"
#include "big_scene_file.h"
#include "fuzz_scene.h"
#include "platform/scripted.h"

namespace {

using fuzzscene::BigFile;
using fuzzscene::kAll;
using fuzzscene::Scene;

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
    if (r.ok && r.messages.empty()) ++qlfuzz::AcceptedInputs();
    return 0;
}
