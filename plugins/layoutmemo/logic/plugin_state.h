// What layoutmemo keeps from load to close: its one bar, the document hook
// that drops the presets, and the scene chunk over the bar's presets.
#pragma once
#include "sdk/procparams.h"

class QWidget;

namespace layoutmemo {

class CPresetBar;

inline constexpr const char* kClearProcName = "Views Presets Clear";

// The bar made by OnLoadFloatBar, or null.
CPresetBar* Bar();

// OnLoadFloatBar: makes the hidden bar and hooks the clearing to new and
// loaded documents; without module or frame a box and 0.
DWORD LoadBar(DWORD index, QWidget** out, QWidget* frame, QLModule module);
// layoutmemosClear.
DWORD ClearPresets(tProcParams* params);
// PluginUnload: the clearing hook leaves the document lists.
DWORD Unload(tProcParams* params);
// WriteChunks: chunk 0x1001 when there is a preset.
DWORD WriteChunks(tProcParams* params);
// ReadChunk: chunk 0x1001 replaces the presets; the payload bytes used.
DWORD ReadChunk(tProcParams* params);

}  // namespace layoutmemo
