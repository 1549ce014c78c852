// The default visual table and the descriptors.
#include "dravel/visual.h"

#include <cstdlib>
#include <cstring>

// Starts with all entries null; the Visual... functions below fall back on whatever it holds at
// the time of the call.
qlmVisualUpdaters stdVisual = {};

// The result is still null when neither table has an entry, so callers must be ready for that.
template <class P>
static P Pick(P own, P fallback) {
    return own ? own : fallback;
}

tBlockProc VisualReleaseBlocks(const qlmVisualUpdaters& v) { return Pick(v.releaseBlocks, stdVisual.releaseBlocks); }
tBlockProc VisualCreateBlocks(const qlmVisualUpdaters& v) { return Pick(v.createBlocks, stdVisual.createBlocks); }
tBlockProc VisualUpdateBlocks(const qlmVisualUpdaters& v) { return Pick(v.updateBlocks, stdVisual.updateBlocks); }
tBlockProc VisualReleaseWire(const qlmVisualUpdaters& v) { return Pick(v.releaseWire, stdVisual.releaseWire); }
tBlockProc VisualCreateWire(const qlmVisualUpdaters& v) { return Pick(v.createWire, stdVisual.createWire); }
tBlockProc VisualUpdateWire(const qlmVisualUpdaters& v) { return Pick(v.updateWire, stdVisual.updateWire); }
tRenderProc VisualRender(const qlmVisualUpdaters& v) { return Pick(v.render, stdVisual.render); }
tRenderProc VisualRenderWire(const qlmVisualUpdaters& v) { return Pick(v.renderWire, stdVisual.renderWire); }
tRenderProc VisualRenderPost(const qlmVisualUpdaters& v) { return Pick(v.renderPost, stdVisual.renderPost); }
tRenderProc VisualRenderWirePost(const qlmVisualUpdaters& v) {
    return Pick(v.renderWirePost, stdVisual.renderWirePost);
}

// Calling a renderer with two null arguments asks for its identity instead of a drawing, so a
// renderer passed here must accept them. No renderer at all gives 1.
DWORD RenderIdentity(tRenderProc proc) { return proc ? proc(nullptr, nullptr) : 1; }

DWORD NullRenderer3D(tObject* object, qlmViewDescriptor* view) {
    if (!object && !view) return NULL_RENDERER_ID;
    return 0;
}

qlmDescriptorBase::qlmDescriptorBase(const char* descriptorName) { SetName(descriptorName); }

// The settings go before the name; the qualified call runs this class's own version, as a derived
// part is already destroyed.
qlmDescriptorBase::~qlmDescriptorBase() {
    qlmDescriptorBase::ReleaseSettingsDialog();
    std::free(name);
}

// The old name is freed before the new one is copied, so text must not point into it. The
// descriptor owns the copy.
void qlmDescriptorBase::SetName(const char* text) {
    std::free(name);
    name = text ? strdup(text) : nullptr;
}

void qlmDescriptorBase::ReleaseSettingsDialog() {
    if (settings && destroySettings) destroySettings(settings);
    // Cleared so that a second call, such as the destructor's, doesn't destroy the dialog again.
    settings = nullptr;
}
