#include "core/scenefile/scene_file.h"

#include <cstring>
#include <limits>
#include "dravel/atomic_file.h"
#include "core/scenefile/compression.h"
#include "core/scenefile/format.h"
#include "core/scenefile/messages.h"
#include "core/scenefile/payload_reader.h"
#include "core/scenefile/payload_writer.h"
#include "core/scenefile/plugin_chunks.h"
#include "dravel/file.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "platform/prompt.h"

using namespace qlm;

namespace {

// Shows a message box and keeps its text in the result.
void Show(tSceneFileResult& result, const char* text) {
    result.messages.emplace_back(text);
    platform::appMessageBox(text, MB_OK);
}

tSceneFileResult Refuse(tSceneFileResult& result, const char* text) {
    Show(result, text);
    result.ok = false;
    result.refused = true;
    result.error = text;
    return result;
}

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

tSceneFileContext SceneFileContextFromState() {
    tSceneFileContext c;
    c.options = CurrentState.options;
    c.mode = CurrentState.GetMode();
    c.params = CurrentState.params;
    return c;
}

tSceneFileResult WriteSceneBytes(const tSceneTargets& targets, const tSceneFileContext& context,
                                 std::vector<uint8_t>& file) {
    tSceneFileResult result;
    file.clear();
    ByteWriter payload;
    if (!WriteProgramChunks(payload, targets, context, result.error)) return result;
    WritePluginChunks(payload, targets, context, result.notes);
    const std::vector<uint8_t>& plain = payload.Data();
    if (plain.size() > std::numeric_limits<uint32_t>::max()) {
        result.error = "The scene is too large for a scene file.";
        return result;
    }

    DWORD format = QLMF_FORMAT;
    std::vector<uint8_t> packed;
    const bool compressed = (context.options & OPT_COMPRESS) && CompressPayload(plain, packed);
    if (compressed)
        format |= QLMF_COMPRESSED;
    else if (context.options & OPT_COMPRESS)
        Show(result, msg::kCompressFailed);
    const std::vector<uint8_t>& body = compressed ? packed : plain;

    file.resize(kHeaderSize + body.size());
    std::memcpy(file.data(), kMagic, 4);
    PutU32(file.data() + 4, format);
    PutU32(file.data() + 8, uint32_t(plain.size()));
    if (!body.empty()) std::memcpy(file.data() + kHeaderSize, body.data(), body.size());
    result.ok = true;
    return result;
}

tSceneFileResult WriteScene(CFile& file, const tSceneTargets& targets, const tSceneFileContext& context) {
    std::vector<uint8_t> bytes;
    tSceneFileResult result = WriteSceneBytes(targets, context, bytes);
    if (result.ok && !file.Write(bytes.data(), bytes.size())) {
        result.ok = false;
        result.error = file.GetError().empty() ? "Cannot write the scene file." : file.GetError();
    }
    return result;
}

tSceneFileResult WriteSceneFile(const std::string& path, const tSceneTargets& targets,
                                const tSceneFileContext& context) {
    std::vector<uint8_t> bytes;
    tSceneFileResult result = WriteSceneBytes(targets, context, bytes);
    if (result.ok && !WriteFileAtomically(path, bytes, result.error)) result.ok = false;
    return result;
}

tSceneFileResult ReadSceneBytes(std::span<const uint8_t> file, const tSceneTargets& targets,
                                const tSceneFileContext& context) {
    tSceneFileResult result;
    if (file.size() < sizeof(kMagic) || std::memcmp(file.data(), kMagic, sizeof(kMagic)) != 0)
        return Refuse(result, msg::kNotQlm);
    if (file.size() < kHeaderSize) return Refuse(result, msg::kSizeMismatch);
    const DWORD format = GetU32(file.data() + 4);
    uint64_t length = GetU32(file.data() + 8);
    const std::span<const uint8_t> stored = file.subspan(kHeaderSize);

    // The length checks apply to the payload itself: the inflated bytes of a
    // compressed file, the stored bytes of a plain one.  A payload shorter
    // than the header says is read as far as it goes.
    std::vector<uint8_t> inflated;
    std::span<const uint8_t> payload = stored;
    bool damaged = false;
    if (format & QLMF_COMPRESSED) {
        // No stream inflates to fewer bytes than it holds (the writer keeps
        // only a smaller form), nor to more than deflate can pack.
        if (length < stored.size() || length > uint64_t(stored.size()) * kMaxInflateRatio)
            return Refuse(result, msg::kSizeMismatch);
        switch (InflatePayload(stored, length, inflated)) {
        case tInflateResult::ok:
            break;
        case tInflateResult::damaged:
            damaged = true;
            break;
        case tInflateResult::unusable:
            return Refuse(result, msg::kCorrupted);
        }
        payload = inflated;
    } else {
        // Some writers put the length of the whole file into the header.
        if (length == file.size()) length = stored.size();
        if (length < stored.size()) return Refuse(result, msg::kSizeMismatch);
        damaged = length > stored.size();
    }
    if (damaged) Show(result, msg::kWrittenWithErrors);

    tStagedScene staged;
    const auto show = [&result](const char* text) { Show(result, text); };
    const tParseOutcome outcome = ParsePayload(payload, damaged, targets, context, staged, show);
    if (outcome.refusal) return Refuse(result, outcome.refusal);

    ApplyStagedScene(staged, targets, context);
    OfferPluginChunks(payload, staged.pluginChunks, targets, context, show);
    if (targets.engine) targets.engine->materials.textures.RestoreTextures(targets.engine->device);
    result.ok = outcome.stop == nullptr;
    if (outcome.stop) result.error = outcome.stop;
    return result;
}

tSceneFileResult ReadScene(CFile& file, const tSceneTargets& targets, const tSceneFileContext& context) {
    tSceneFileResult result;
    const uint64_t length = file.GetLength();
    if (length > std::numeric_limits<size_t>::max() / 2) {
        result.error = "The file is too large.";
        return result;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!file.SeekToBegin() || file.Read(bytes.data(), bytes.size()) != bytes.size()) {
        result.error = file.GetError().empty() ? "Cannot read the scene file." : file.GetError();
        return result;
    }
    return ReadSceneBytes(bytes, targets, context);
}

tSceneFileResult ReadSceneFile(const std::string& path, const tSceneTargets& targets,
                               const tSceneFileContext& context) {
    CDiskFile file(path, CDiskFile::modeRead);
    if (!file.IsOpen()) {
        tSceneFileResult result;
        result.error = file.GetError().empty() ? "Cannot open \"" + path + "\"." : file.GetError();
        return result;
    }
    return ReadScene(file, targets, context);
}
