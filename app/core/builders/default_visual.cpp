/*
 * Adapts the block builders and the engine's draw calls to the procedure signatures of the visual
 * table. Create and update requests pass through here to a solid or wire builder: the engine's
 * flags choose the solid layout, and a settings snapshot taken at each call steers the wire one.
 * The renderers hand an object's finished blocks to the engine and build nothing themselves.
 * InstallDefaultVisualUpdaters connects all of it to stdVisual.
 */
#include "core/builders/default_visual.h"

#include "core/builders/render_blocks.h"
#include "core/builders/wire_block.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"

namespace {

// See-through drawing of an editing view: the top bit of the word at byte
// 92 of its descriptor.
constexpr DWORD kSeeThroughBit = 0x80000000;

// Looked up at each use and may be null, so callers test it before following it.
CDirect3D* Engine() { return CurrentState.params.engine; }

void BuildSolid(tObject* object, tBuildMode mode) {
    if (!object) return;
    const CDirect3D* engine = Engine();
    // Without an engine the flags are 0, which selects the split layout.
    const DWORD flags = engine ? engine->deviceFlags : 0;
    if (flags & ENG_MATERIAL_BLOCKS)
        BuildMaterialBlocks(*object, mode);
    else
        BuildSplitBlocks(*object, mode);
}

}  // namespace

tBlockBuildSettings CurrentBlockSettings() {
    tBlockBuildSettings s;
    if (const CDirect3D* engine = Engine()) {
        s.deviceFlags = engine->deviceFlags;
        s.pointMarks = engine->pointMarks;
        s.normalMarks = engine->normalMarks;
    }
    // Level and mode come from the editor state, so they are filled in with or without an engine.
    s.level = CurrentState.GetLevel();
    s.selectedMode = CurrentState.IsSelectedMode();
    return s;
}

DWORD ReleaseRenderBlocks(tObject* object) {
    if (object) FreeRenderBlocks(*object);
    return 0;
}

DWORD CreateRenderBlocks(tObject* object) {
    BuildSolid(object, tBuildMode::create);
    return 0;
}

DWORD UpdateRenderBlocks(tObject* object) {
    BuildSolid(object, tBuildMode::update);
    return 0;
}

DWORD ReleaseWireBlocks(tObject* object) {
    if (object) FreeWireBlocks(*object);
    return 0;
}

DWORD CreateWireBlocks(tObject* object) {
    if (object) BuildWireBlock(*object, tBuildMode::create, CurrentBlockSettings());
    return 0;
}

DWORD UpdateWireBlocks(tObject* object) {
    if (object) BuildWireBlock(*object, tBuildMode::update, CurrentBlockSettings());
    return 0;
}

DWORD DrawSolidBlocks(tObject* object, qlmViewDescriptor* view) {
    // Only a call with both arguments null asks for the identity; a null object with a view
    // returns 0 and draws nothing.
    if (!object && !view) return DEFAULT_RENDERER_ID;
    if (object && Engine()) Engine()->RenderBlocks(object->renderBlocks, object->renderBlockCount);
    return 0;
}

DWORD Draw3DWireBlocks(tObject* object, qlmViewDescriptor* view) {
    if (!object && !view) return DEFAULT_RENDERER_ID;
    if (object && Engine()) Engine()->Non3DWireDraw(object->wireBlocks, view ? &view->rect : nullptr, 0, 1);
    return 0;
}

DWORD DrawViewWireBlocks(tObject* object, qlmViewDescriptor* view) {
    if (!object && !view) return DEFAULT_RENDERER_ID;
    if (object && Engine()) {
        // A null view counts as not see-through and passes a null rectangle on.
        const int seeThrough = view && (view->engineState.colour2 & kSeeThroughBit) ? 1 : 0;
        Engine()->Non3DWireDraw(object->wireBlocks, view ? &view->rect : nullptr, seeThrough, 1);
    }
    return 0;
}

void InstallDefaultVisualUpdaters() {
    auto fill = [](auto& slot, auto proc) {
        // The slot is taken by reference and written only when empty, so a procedure installed
        // earlier wins and a second call changes nothing.
        if (!slot) slot = proc;
    };
    fill(stdVisual.releaseBlocks, &ReleaseRenderBlocks);
    fill(stdVisual.createBlocks, &CreateRenderBlocks);
    fill(stdVisual.updateBlocks, &UpdateRenderBlocks);
    fill(stdVisual.releaseWire, &ReleaseWireBlocks);
    fill(stdVisual.createWire, &CreateWireBlocks);
    fill(stdVisual.updateWire, &UpdateWireBlocks);
    fill(stdVisual.render, &DrawSolidBlocks);
    fill(stdVisual.renderWire, &DrawSolidBlocks);
    fill(stdVisual.renderPost, &Draw3DWireBlocks);
    fill(stdVisual.renderWirePost, &DrawViewWireBlocks);
}
