#include "core/scenefile/scene_file.h"

#include <cstring>
#include <limits>
#include <new>
#include <span>
#include "core/scenefile/compression.h"
#include "core/scenefile/format.h"
#include "core/scenefile/inflating_parse.h"
#include "core/scenefile/messages.h"
#include "core/scenefile/payload_reader.h"
#include "core/scenefile/payload_writer.h"
#include "core/scenefile/plugin_chunks.h"
#include "core/scenefile/size_check.h"
#include "dravel/atomic_file.h"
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

// A parse keeps its messages for the commit to show.
void Note(tSceneFileResult& result, const char* text) { result.messages.emplace_back(text); }

ParsedScene Refuse(ParsedScene& parsed, const char* text) {
    RefuseParsedScene(parsed, text);
    return std::move(parsed);
}

// The user did not want the scene: nothing to show.
ParsedScene Decline(ParsedScene& parsed) {
    parsed.result.ok = false;
    parsed.result.refused = true;
    parsed.result.declined = true;
    return std::move(parsed);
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
    // The header's room comes first and the payload follows it in the same
    // bytes, so that a plain file is the writer's bytes as they stand.  The
    // room for the objects is made ahead where it can be (a hint: without
    // it the bytes only move as they grow).
    ByteWriter payload;
    try {
        payload.Reserve(kHeaderSize + ObjectChunksRoom(targets));
    } catch (const std::bad_alloc&) {
        // No room ahead: the bytes grow as they are written.
    }
    payload.WriteZeros(kHeaderSize);
    if (!WriteProgramChunks(payload, targets, context, result.error)) return result;
    WritePluginChunks(payload, targets, context, result.notes);
    const std::span<const uint8_t> plain = std::span<const uint8_t>(payload.Data()).subspan(kHeaderSize);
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

    const uint32_t length = uint32_t(plain.size());
    if (compressed) {
        file.resize(kHeaderSize + packed.size());
        std::memcpy(file.data() + kHeaderSize, packed.data(), packed.size());
    } else {
        file = payload.Take();
    }
    std::memcpy(file.data(), kMagic, 4);
    PutU32(file.data() + 4, format);
    PutU32(file.data() + 8, length);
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

namespace qlm {

ParsedScene::ParsedScene() = default;
ParsedScene::~ParsedScene() = default;
ParsedScene::ParsedScene(ParsedScene&&) noexcept = default;
ParsedScene& ParsedScene::operator=(ParsedScene&&) noexcept = default;

namespace {

// The plug-in chunks are all that is kept of the payload.
void KeepPluginBytes(std::span<const uint8_t> payload, ParsedScene& parsed) {
    tStagedScene& staged = *parsed.staged;
    size_t pluginBytes = 0;
    for (const tPluginChunk& c : staged.pluginChunks) pluginBytes += c.size;
    parsed.pluginBytes.reserve(pluginBytes);
    for (tPluginChunk& c : staged.pluginChunks) {
        const size_t at = parsed.pluginBytes.size();
        parsed.pluginBytes.insert(parsed.pluginBytes.end(), payload.begin() + std::ptrdiff_t(c.offset),
                                  payload.begin() + std::ptrdiff_t(c.offset + c.size));
        c.offset = at;
    }
}

// The parse's outcome taken into `parsed`.
ParsedScene Finish(ParsedScene& parsed, const tParseOutcome& outcome, std::span<const uint8_t> payload) {
    if (outcome.refusal) {
        parsed.staged.reset();
        return Refuse(parsed, outcome.refusal);
    }
    // A payload of no chunk anyone reads (empty, or zeros) gives no scene:
    // it must not stand in for the one the user has.
    if (!parsed.staged->anyChunk) {
        parsed.staged.reset();
        return Refuse(parsed, msg::kNothingRead);
    }
    parsed.stop = outcome.stop;
    KeepPluginBytes(payload, parsed);
    return std::move(parsed);
}

// `owned`, when given, holds the bytes of `file` and is freed once they have
// been inflated.
ParsedScene Parse(std::span<const uint8_t> file, std::vector<uint8_t>* owned, const tSceneTargets& targets,
                  const tSceneFileContext& context) {
    ParsedScene parsed;
    if (file.size() < sizeof(kMagic) || std::memcmp(file.data(), kMagic, sizeof(kMagic)) != 0)
        return Refuse(parsed, msg::kNotQlm);
    if (file.size() < kHeaderSize) return Refuse(parsed, msg::kSizeMismatch);
    const DWORD format = GetU32(file.data() + 4);
    uint64_t length = GetU32(file.data() + 8);
    const std::span<const uint8_t> stored = file.subspan(kHeaderSize);

    // The length checks apply to the payload itself: the inflated bytes of a
    // compressed file, the stored bytes of a plain one.  A payload shorter
    // than the header says is read as far as it goes.
    tPayloadBytes inflated;
    std::span<const uint8_t> payload = stored;
    bool damaged = false;
    if (format & QLMF_COMPRESSED) {
        // No stream inflates to fewer bytes than it holds (the writer keeps
        // only a smaller form), nor to more than deflate can pack.
        if (length < stored.size() || length > uint64_t(stored.size()) * kMaxInflateRatio)
            return Refuse(parsed, msg::kSizeMismatch);
        // The tables are built while the payload is inflated; a payload that
        // does not inflate whole within the budget is read the plain way.
        tInflateResult inflate = tInflateResult::ok;
        tInflatingParse early;
        parsed.staged = std::make_unique<tStagedScene>();
        const bool whole =
            ParseWhileInflating(stored, length, targets, context, inflated, inflate, *parsed.staged, early);
        if (!whole) parsed.staged.reset();
        if (!whole && inflate == tInflateResult::stopped)
            inflate = InflateAfterAsking(stored, length, targets, context, inflated);
        if (owned) {
            // The file's bytes are not needed beyond this point.
            std::vector<uint8_t>().swap(*owned);
        }
        if (whole) {
            for (std::string& text : early.messages) parsed.result.messages.push_back(std::move(text));
            return Finish(parsed, early.outcome, inflated);
        }
        switch (inflate) {
            case tInflateResult::ok: break;
            case tInflateResult::damaged: damaged = true; break;
            case tInflateResult::unusable: return Refuse(parsed, msg::kCorrupted);
            case tInflateResult::noMemory: return Refuse(parsed, msg::kNoMemory);
            case tInflateResult::stopped: return Decline(parsed);
        }
        payload = inflated;
    } else {
        // Some writers put the length of the whole file into the header.
        if (length == file.size()) length = stored.size();
        if (length < stored.size()) return Refuse(parsed, msg::kSizeMismatch);
        damaged = length > stored.size();
        if (!ConfirmPlainPayload(stored, targets, context)) return Decline(parsed);
    }
    if (damaged) Note(parsed.result, msg::kWrittenWithErrors);

    parsed.staged = std::make_unique<tStagedScene>();
    tStagedScene& staged = *parsed.staged;
    tSceneFileResult& result = parsed.result;
    const auto note = [&result](const char* text) { Note(result, text); };
    const tParseOutcome outcome = ParsePayload(payload, damaged, targets, context, staged, note);
    return Finish(parsed, outcome, payload);
}

}  // namespace

ParsedScene ParseSceneBytes(std::span<const uint8_t> file, const tSceneTargets& targets,
                            const tSceneFileContext& context) {
    return Parse(file, nullptr, targets, context);
}

ParsedScene ParseSceneFile(std::vector<uint8_t>&& file, const tSceneTargets& targets,
                           const tSceneFileContext& context) {
    std::vector<uint8_t> bytes = std::move(file);
    return Parse(bytes, &bytes, targets, context);
}

size_t ParsedObjectCount(const ParsedScene& parsed) { return parsed.staged ? parsed.staged->objects.size() : 0; }

void RefuseParsedScene(ParsedScene& parsed, const char* text) {
    if (text) {
        Note(parsed.result, text);
        parsed.result.error = text;
    }
    parsed.result.ok = false;
    parsed.result.refused = true;
    parsed.staged.reset();
    std::vector<uint8_t>().swap(parsed.pluginBytes);
}

tSceneFileResult CommitParsedScene(ParsedScene& parsed, const tSceneTargets& targets,
                                   const tSceneFileContext& context) {
    tSceneFileResult result = std::move(parsed.result);
    parsed.result = {};
    std::vector<std::string> pending;
    pending.swap(result.messages);
    for (const std::string& text : pending) Show(result, text.c_str());
    if (result.refused || !parsed.staged) {
        result.ok = false;
        return result;
    }
    tStagedScene& staged = *parsed.staged;
    const auto show = [&result](const char* text) { Show(result, text); };
    // The file's textures, loaded now or when first drawn, share one budget.
    if (targets.engine) targets.engine->materials.textures.StartImageBudget();
    ApplyStagedScene(staged, targets, context);
    OfferPluginChunks(parsed.pluginBytes, staged.pluginChunks, targets, context, show);
    if (targets.engine) targets.engine->materials.textures.RestoreTextures(targets.engine->device);
    result.ok = parsed.stop == nullptr;
    if (parsed.stop) result.error = parsed.stop;
    parsed.staged.reset();
    std::vector<uint8_t>().swap(parsed.pluginBytes);
    return result;
}

}  // namespace qlm

tSceneFileResult ReadSceneBytes(std::span<const uint8_t> file, const tSceneTargets& targets,
                                const tSceneFileContext& context) {
    ParsedScene parsed = ParseSceneBytes(file, targets, context);
    return CommitParsedScene(parsed, targets, context);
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
    ParsedScene parsed = ParseSceneFile(std::move(bytes), targets, context);
    return CommitParsedScene(parsed, targets, context);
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
