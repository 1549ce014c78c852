/*
 * Turns an object's visual table into six words a file can hold, and back. ObjectRenderWords
 * stores builders by id and renderers by an identity value; ApplyObjectRender looks each word up
 * in the catalog and copies the procedures of the descriptor found. The lookups skip null entries
 * and return the first match, so the earlier of two duplicates wins.
 */
#include "core/scenefile/visual_catalog.h"

namespace {

constexpr DWORD kDefaultIdentity = 1;

// Runs the descriptor's own procedure, so it must accept two null arguments. FindRenderer tests
// the kind first, which keeps procedures of other kinds from being called.
DWORD IdentityOf(const qlmVisualRenderDescriptor& d) {
    return d.render ? d.render(nullptr, nullptr) : kDefaultIdentity;
}

}  // namespace

const qlmVisualUpdatersDescriptor* FindBuilder(const tVisualCatalog& catalog, int kind, DWORD id) {
    for (const qlmVisualUpdatersDescriptor* d : catalog.builders)
        if (d && d->kind == kind && d->id == id) return d;
    return nullptr;
}

const qlmVisualRenderDescriptor* FindRenderer(const tVisualCatalog& catalog, int kind, DWORD identity) {
    for (const qlmVisualRenderDescriptor* d : catalog.renders)
        if (d && d->kind == kind && IdentityOf(*d) == identity) return d;
    return nullptr;
}

const qlmRenderPresetDescriptor* FindPreset(const tVisualCatalog& catalog, DWORD id) {
    for (const qlmRenderPresetDescriptor* d : catalog.presets)
        if (d && DWORD(d->visual.presetId) == id) return d;
    return nullptr;
}

void ApplyObjectRender(const tVisualCatalog& catalog, const DWORD words[6], qlmVisualUpdaters& visual) {
    if (words[0] != 0)
        if (const auto* b = FindBuilder(catalog, BK_SOLID, words[0])) {
            visual.presetId = b->id;
            visual.releaseBlocks = b->release;
            visual.updateBlocks = b->update;
            visual.createBlocks = b->create;
        }
    if (words[1] != 0)
        if (const auto* b = FindBuilder(catalog, BK_WIRE, words[1])) {
            visual.wireBuilderId = b->id;
            visual.releaseWire = b->release;
            visual.updateWire = b->update;
            visual.createWire = b->create;
        }
    // Wire-view entries first, then the 3D ones (their pass indices win).
    struct Slot {
        int kind;
        DWORD word;
        tRenderProc* proc;
        intptr_t* pass;
    };
    const Slot slots[4] = {
        {RK_WIRE_VIEW, words[2], &visual.renderWire, &visual.prePass},
        {RK_WIRE_VIEW_POST, words[3], &visual.renderWirePost, &visual.postPass},
        {RK_3D, words[4], &visual.render, &visual.prePass},
        {RK_3D_POST, words[5], &visual.renderPost, &visual.postPass},
    };
    // Zero is looked up like any other word here. If words[2] finds pass 3 and words[4] pass 5,
    // prePass ends as 5; if words[4] finds nothing, it stays 3.
    for (const Slot& s : slots)
        if (const auto* r = FindRenderer(catalog, s.kind, s.word)) {
            *s.proc = r->render;
            *s.pass = r->pass;
        }
}

// The pass indices are not stored: ApplyObjectRender takes them from the descriptors it finds.
void ObjectRenderWords(const qlmVisualUpdaters& visual, DWORD words[6]) {
    words[0] = DWORD(visual.presetId);
    words[1] = DWORD(visual.wireBuilderId);
    words[2] = RenderIdentity(visual.renderWire);
    words[3] = RenderIdentity(visual.renderWirePost);
    words[4] = RenderIdentity(visual.render);
    words[5] = RenderIdentity(visual.renderPost);
}
