// The visual updaters table of an object (how its blocks are built and drawn),
// the library's default table stdVisual, and the descriptors by which plug-ins
// offer builders, render procedures and render presets.
#pragma once
#include "sdk/procparams.h"
#include "sdk/types.h"
#include "sdk/viewdesc.h"

class tObject;
class QWidget;

// Block procedures (release, create, update of the render or wire blocks).
using tBlockProc = DWORD (*)(tObject* object);
// Render procedures.  Called with (NULL, NULL) a render procedure draws
// nothing and returns its identity word.
using tRenderProc = DWORD (*)(tObject* object, qlmViewDescriptor* view);
// Settings creator of a descriptor: the parent widget comes in
// tProcParams.file, the descriptor's identity in tProcParams.intArg.
using tSettingsCreator = QWidget* (*)(tProcParams* params);

// Fourteen words; an empty slot (0) means the slot of stdVisual.
struct qlmVisualUpdaters {
    uintptr_t presetId;       // render preset id, which is also the solid block-builder id
    uintptr_t wireBuilderId;  // wire block-builder id
    tBlockProc releaseBlocks;
    tBlockProc updateBlocks;
    tBlockProc createBlocks;
    tBlockProc releaseWire;
    tBlockProc updateWire;
    tBlockProc createWire;
    tRenderProc renderWire;      // editing views, solid (pre-pass)
    tRenderProc renderWirePost;  // editing views, wire (post-pass)
    tRenderProc render;          // 3D view, solid (pre-pass)
    tRenderProc renderPost;      // 3D view, wire (post-pass)
    intptr_t prePass;            // pass 0-4 of render and renderWire
    intptr_t postPass;           // pass 0-4 of renderPost and renderWirePost
};
static_assert(sizeof(qlmVisualUpdaters) == 14 * sizeof(void*));

// The default table; the program fills its empty slots at start-up.
extern QL_API qlmVisualUpdaters stdVisual;

// The slot of `own` or, when it is empty, of stdVisual (may still be NULL).
QL_API tBlockProc VisualReleaseBlocks(const qlmVisualUpdaters& own);
QL_API tBlockProc VisualCreateBlocks(const qlmVisualUpdaters& own);
QL_API tBlockProc VisualUpdateBlocks(const qlmVisualUpdaters& own);
QL_API tBlockProc VisualReleaseWire(const qlmVisualUpdaters& own);
QL_API tBlockProc VisualCreateWire(const qlmVisualUpdaters& own);
QL_API tBlockProc VisualUpdateWire(const qlmVisualUpdaters& own);
QL_API tRenderProc VisualRender(const qlmVisualUpdaters& own);
QL_API tRenderProc VisualRenderWire(const qlmVisualUpdaters& own);
QL_API tRenderProc VisualRenderPost(const qlmVisualUpdaters& own);
QL_API tRenderProc VisualRenderWirePost(const qlmVisualUpdaters& own);

// Identity word of a render procedure slot: what it returns for (NULL, NULL);
// 1 (the default renderers' word) for an empty slot.
QL_API DWORD RenderIdentity(tRenderProc proc);

// A renderer that draws nothing; identity word NULL_RENDERER_ID.
constexpr DWORD NULL_RENDERER_ID = 2;
QL_API DWORD NullRenderer3D(tObject* object, qlmViewDescriptor* view);

// Common head of the descriptors: an own copy of the name, the settings
// widget (NULL when none is shown), the module of the plug-in that made the
// descriptor and its settings creator.  Deleting a descriptor releases its
// settings widget.
struct QL_API qlmDescriptorBase {
    char* name = nullptr;
    QWidget* settings = nullptr;
    QLModule module = nullptr;
    tSettingsCreator createSettings = nullptr;
    // Destroys a settings widget; set by whoever creates it (the host's UI).
    void (*destroySettings)(QWidget*) = nullptr;

    explicit qlmDescriptorBase(const char* descriptorName = nullptr);
    qlmDescriptorBase(const qlmDescriptorBase&) = delete;
    qlmDescriptorBase& operator=(const qlmDescriptorBase&) = delete;
    virtual ~qlmDescriptorBase();

    void SetName(const char* text);
    // Destroys the settings widget through destroySettings (if both exist).
    virtual void ReleaseSettingsDialog();
};

// A block builder: kind 0 solid data, 1 wire data.
struct QL_API qlmVisualUpdatersDescriptor : qlmDescriptorBase {
    using qlmDescriptorBase::qlmDescriptorBase;
    DWORD id = 0;
    int kind = 0;
    tBlockProc release = nullptr;
    tBlockProc update = nullptr;
    tBlockProc create = nullptr;
};

// A render procedure: kind 2 editing views solid, 3 editing views wire,
// 4 3D view solid, 5 3D view wire; pass 0-4.
struct QL_API qlmVisualRenderDescriptor : qlmDescriptorBase {
    using qlmDescriptorBase::qlmDescriptorBase;
    tRenderProc render = nullptr;
    int kind = 0;
    int pass = 0;
};

// A render preset: flags bit 0 makes objects using it AF_PRESET_EDITABLE;
// the whole visual table, whose first word is the preset's id.
struct QL_API qlmRenderPresetDescriptor : qlmDescriptorBase {
    using qlmDescriptorBase::qlmDescriptorBase;
    DWORD flags = 0;
    qlmVisualUpdaters visual = {};
};
