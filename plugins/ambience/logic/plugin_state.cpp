/*
 * Carries out the host's calls on the one tEffects object that Effects() returns. SafeLoad reads
 * both textures and registers Animate, which advances the smoke; RestoreTextures renews the
 * surfaces for a changed device; CleanUp and Unload empty the lists. WriteChunks and ReadChunk
 * move the records to and from the scene file by way of the chunk encoders and decoders.
 * RenderingDescriptor and RenderingPreset return new heap objects that name the render and
 * settings functions, and nothing here frees them.
 */
#include "ambience/logic/plugin_state.h"

#include <algorithm>
#include <vector>
#include "ambience/logic/effect_chunks.h"
#include "ambience/logic/render.h"
#include "ambience/logic/settings.h"
#include "dravel/file.h"
#include "dravel/log.h"
#include "dravel/visual.h"
#include "fennick/direct3d.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace ambience {

namespace {

tRenderDevice* DeviceOf(tProcParams* params) { return params && params->engine ? params->engine->device : nullptr; }

void Log(const std::string& text) { WriteMessage("\nRender effects: " + text); }

void MakeTexture(tProcParams* params, tTextureBlock& block, int size, int id) {
    block.width = size;
    block.height = size;
    if (!CreateTextureFromResource(params, &block, id)) {
        // An empty block has no pixels, which is how RestoreTextures knows to skip it. The failure
        // is only logged, so loading goes on.
        block = tTextureBlock{};
        Log("texture " + std::to_string(id) + " could not be read");
    }
}

}  // namespace

DWORD SafeLoad(tProcParams* params) {
    if (!params) return 0;
    tEffects& e = Effects();
    MakeTexture(params, e.smokeTexture, 64, kSmokeTextureResource);
    MakeTexture(params, e.highlightTexture, 256, kHighlightTextureResource);
    // The device surfaces are made when a sprite is first drawn: uploading
    // builds their mipmaps on the device, which on a software renderer
    // compiles shaders before the main window can show.
    if (params->systemRequest) {
        int delay = kAnimationDelay;
        params->systemRequest(SR_ADD_PERIODIC, reinterpret_cast<uintptr_t>(&Animate), 0,
                              reinterpret_cast<uintptr_t>(&delay), 0);
    }
    return 0;
}

// Works without params too: DeviceOf then gives null, and the records are still freed.
DWORD Unload(tProcParams* params) {
    tEffects& e = Effects();
    ReleaseTextureBlock(&e.smokeTexture, DeviceOf(params));
    ReleaseTextureBlock(&e.highlightTexture, DeviceOf(params));
    ClearRecords(e);
    return 0;
}

DWORD Animate(tProcParams*) {
    tEffects& e = Effects();
    for (tSmokeMachine& m : e.smoke) TickMachine(m, e.random);
    // Highlights have nothing to advance here, but a record in either list is enough to ask for a
    // redraw.
    return e.smoke.empty() && e.highlights.empty() ? 0 : PR_REDRAW_3D;
}

DWORD RestoreTextures(tProcParams* params) {
    tRenderDevice* device = DeviceOf(params);
    for (tTextureBlock* block : {&Effects().smokeTexture, &Effects().highlightTexture}) {
        if (!block->pixels) continue;
        block->surface = 0;  // the surface of the device before is gone with it
        RestoreTexture(block, device);
    }
    return 0;
}

DWORD CleanUp(tProcParams*) {
    ClearRecords(Effects());
    return 0;
}

DWORD WriteChunks(tProcParams* params) {
    if (!params || !params->file) return 0;
    DWORD last = 0;
    for (const std::vector<uint8_t>& chunk :
         {EncodeSmokeChunk(Effects().smoke), EncodeHighlightChunk(Effects().highlights)}) {
        if (chunk.empty()) continue;
        params->file->Write(chunk.data(), chunk.size());
        // Overwritten by each chunk, so the result is the size of the last one written, header
        // included: 100 bytes of smoke and then 60 of highlights return 60.
        last = static_cast<DWORD>(chunk.size());
    }
    return last;
}

DWORD ReadChunk(tProcParams* params) {
    if (!params || !params->file) return 0;
    const DWORD id = static_cast<DWORD>(params->intArg);
    // Returns before the file is touched, so the position does not move for a chunk of another
    // kind.
    if (id != CH_SMOKE_MACHINES && id != CH_HIGHLIGHTS) return 0;
    // A negative chunkSize counts as 0; converted directly to size_t it would become a huge
    // allocation.
    const size_t size = static_cast<size_t>(std::max(params->chunkSize, 0));
    std::vector<uint8_t> payload(size);
    // A short read shrinks the payload, so the decoder does not take the unfilled zero bytes for
    // records.
    payload.resize(params->file->Read(payload.data(), size));
    const tChunkRead read =
        id == CH_SMOKE_MACHINES ? DecodeSmokeChunk(payload, Effects()) : DecodeHighlightChunk(payload, Effects());
    for (const std::string& note : read.notes) Log(note);
    // Back to the end of what was used; the answer is the chunk's size, so
    // that a chunk of which not all could be used differs from the bytes
    // taken and the host says the chunk was damaged.
    params->file->Seek(static_cast<int64_t>(read.consumed) - static_cast<int64_t>(payload.size()), CFile::current);
    // With a payload of 200 bytes of which 120 became records, the file moves back by 80 and the
    // result is 200.
    return static_cast<DWORD>(payload.size());
}

qlmVisualRenderDescriptor* RenderingDescriptor(tProcParams* params) {
    if (!params) return nullptr;
    struct Row {
        const char* name;
        tRenderProc render;
        tSettingsCreator creator;
        int kind, pass;
    };
    // intArg is the index into this table, so the order of the rows decides which descriptor the
    // host gets. Smoke has two rows that differ in kind and pass, the second with NullRenderer3D
    // instead of SmokeRender.
    const Row rows[] = {{"Smoke generator", &SmokeRender, &CreateSmokeSettings, 4, 3},
                        {"Smoke generator", &NullRenderer3D, &CreateSmokeSettings, 5, 2},
                        {"Highlights", &HighlightRender, &CreateHighlightSettings, 4, 3}};
    if (params->intArg < 0 || params->intArg >= int(std::size(rows))) return nullptr;
    const Row& row = rows[params->intArg];
    auto* d = new qlmVisualRenderDescriptor(row.name);
    d->module = params->pluginInstance;
    d->createSettings = row.creator;
    d->render = row.render;
    d->kind = row.kind;
    d->pass = row.pass;
    return d;
}

qlmRenderPresetDescriptor* RenderingPreset(tProcParams* params) {
    // Only index 0, smoke, and index 1, highlights, have a preset; others get null, as past the
    // end of the table above.
    if (!params || params->intArg < 0 || params->intArg > 1) return nullptr;
    const bool smoke = params->intArg == 0;
    auto* d = new qlmRenderPresetDescriptor(smoke ? "Smoke generator" : "Highlight");
    d->module = params->pluginInstance;
    d->flags = 1;
    d->createSettings = smoke ? &CreateSmokeSettings : &CreateHighlightSettings;
    d->visual.presetId = smoke ? kSmokeIdentity : kHighlightIdentity;
    d->visual.render = smoke ? &SmokeRender : &HighlightRender;
    // Smoke uses SmokeRender in both slots, while highlights draw through render alone.
    d->visual.renderPost = smoke ? &SmokeRender : &NullRenderer3D;
    d->visual.renderWire = &NullRenderer3D;
    d->visual.prePass = 4;
    return d;
}

}  // namespace ambience
