/*
 * Lets plug-ins add their own chunks to a scene file and read them back. Both directions build the
 * call parameters from the scene's targets and exchange bytes through a memory file. On writing, a
 * plug-in's output is filtered down to whole chunks with ids the program does not use itself. On
 * reading, a chunk is offered to the plug-ins in index order until one takes it. A plug-in is
 * called only between its Acquire and Release.
 */
#include "core/scenefile/plugin_chunks.h"

#include "core/scenefile/chunk_plugins.h"
#include "core/scenefile/format.h"
#include "core/scenefile/messages.h"
#include "dravel/file.h"

namespace qlm {

namespace {

// Appends the whole chunks of a plug-in's output; returns a note on what
// was left out (empty when everything was kept).
std::string AppendWholeChunks(ByteWriter& out, const std::vector<uint8_t>& bytes) {
    ByteReader in(bytes.data(), bytes.size());
    int foreign = 0;
    while (in.Remaining() >= kChunkHeadSize) {
        const size_t start = in.Position();
        const DWORD id = in.ReadU32LE();
        const DWORD size = in.ReadU32LE();
        // Going back to the start makes the cut chunk's head count as left out too. Of 30 bytes
        // whose first chunk takes 18, a second one claiming 6 with 4 left is reported as 12 bytes.
        if (size > in.Remaining()) {
            in.Seek(start);
            break;
        }
        in.Skip(size);
        // The data is already skipped here, so leaving out a chunk does not disturb the reading of
        // the next.
        if (IsProgramChunk(id)) {
            ++foreign;
            continue;
        }
        out.WriteBytes(bytes.data() + start, kChunkHeadSize + size);
    }
    std::string note;
    if (foreign) note = std::to_string(foreign) + " chunk(s) with the program's ids left out";
    if (!in.AtEnd()) {
        if (!note.empty()) note += "; ";
        note += std::to_string(in.Remaining()) + " byte(s) that form no whole chunk left out";
    }
    return note;
}

}  // namespace

// Works on a copy, so the parameters in the context stay as they are. The file is left null for
// the callers to set for each call.
tProcParams SceneFileParams(const tSceneTargets& targets, const tSceneFileContext& context) {
    tProcParams p = context.params;
    p.size = sizeof(tProcParams);
    p.objectSet = targets.objects;
    p.splines = targets.splines;
    p.engine = targets.engine;
    p.keyFlags = nullptr;
    p.undoStack = nullptr;
    p.file = nullptr;
    return p;
}

void WritePluginChunks(ByteWriter& out, const tSceneTargets& targets, const tSceneFileContext& context,
                       std::vector<std::string>& notes) {
    tChunkPlugins* plugins = context.plugins;
    if (!plugins) return;
    const tProcParams base = SceneFileParams(targets, context);
    for (size_t i = 0; i < plugins->Count(); ++i) {
        if (!plugins->Acquire(i)) continue;
        if (tProcedure write = plugins->WriteChunks(i)) {
            // A fresh file and a fresh copy of the parameters keep one plug-in's changes from
            // reaching the next.
            CMemFile file;
            tProcParams params = base;
            params.file = &file;
            write(&params);
            const std::string note = AppendWholeChunks(out, file.Data());
            if (!note.empty()) notes.push_back("Plug-in " + std::to_string(i) + ": " + note + ".");
        }
        plugins->Release(i);
    }
}

void OfferPluginChunks(std::span<const uint8_t> payload, const std::vector<tPluginChunk>& chunks,
                       const tSceneTargets& targets, const tSceneFileContext& context,
                       const std::function<void(const char*)>& show) {
    tChunkPlugins* plugins = context.plugins;
    if (!plugins || chunks.empty()) return;
    const size_t count = plugins->Count();
    // Plug-ins are held over all chunks rather than acquired anew for each; the flags make sure
    // that only those acquired are called and released.
    std::vector<char> acquired(count, 0);
    for (size_t i = 0; i < count; ++i) acquired[i] = plugins->Acquire(i) ? 1 : 0;

    const tProcParams base = SceneFileParams(targets, context);
    for (const tPluginChunk& chunk : chunks) {
        for (size_t i = 0; i < count; ++i) {
            tProcedure read = acquired[i] ? plugins->ReadChunk(i) : nullptr;
            if (!read) continue;
            // Each attempt gets its own file at the chunk's first byte, whatever an earlier
            // plug-in read. The offsets count from the start of this payload.
            CMemFile file(payload.data() + chunk.offset, chunk.size);
            tProcParams params = base;
            params.file = &file;
            params.pluginInstance = plugins->Module(i);
            params.chunkSize = int(chunk.size);
            params.intArg = int(chunk.id);
            const DWORD reported = read(&params);
            // Zero means not taken, and the next plug-in is asked. Any other count ends the
            // search, even after a mismatch: reading 60 of 100 bytes and reporting 60 is fine,
            // reporting 100 shows the message.
            if (reported == 0) continue;
            // A reader may take less than its chunk; only a count other than
            // the bytes it took is a mismatch.
            if (reported != file.GetPosition()) show(msg::kChunkSizeMismatch);
            break;
        }
    }
    for (size_t i = 0; i < count; ++i)
        if (acquired[i]) plugins->Release(i);
}

}  // namespace qlm
