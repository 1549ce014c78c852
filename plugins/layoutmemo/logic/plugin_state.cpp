/*
 * Ties the preset bar to the host's events: loading creates the bar and hooks ClearPresets to new
 * and loaded documents, and unloading removes that hook. Saving encodes the bar's presets into a
 * chunk, and reading decodes one back into the bar. All functions reach the same bar through
 * Holder, and those that need it do nothing to it while it is null.
 */
#include "layoutmemo/logic/plugin_state.h"

#include <algorithm>
#include <vector>
#include "common/floatbar.h"
#include "dravel/file.h"
#include "dravel/log.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "layoutmemo/logic/preset_bar.h"
#include "layoutmemo/logic/preset_chunk.h"
#include "sdk/eventlists.h"

namespace layoutmemo {

namespace {

toolcommon::tSingleBar<CPresetBar>& Holder() {
    static toolcommon::tSingleBar<CPresetBar> bar;
    return bar;
}

}  // namespace

CPresetBar* Bar() { return Holder().Get(); }

DWORD LoadBar(DWORD index, QWidget** out, QWidget* frame, QLModule module) {
    if (!Holder().Load(index, out, frame, module, Qt::NoDockWidgetArea)) return 0;
    tProcParams& params = CurrentState.params;
    // Without procedure lists the bar still loads, but new and loaded documents do not clear it.
    if (params.procLists)
        params.procLists->AddProc(HM_NEW_DOCUMENT | HM_LOAD_DOCUMENT, kClearProcName, &ClearPresets, nullptr, nullptr,
                                  nullptr, &params, module);
    return 1;
}

DWORD ClearPresets(tProcParams*) {
    if (CPresetBar* bar = Bar()) bar->Clear();
    return 0;
}

DWORD Unload(tProcParams* params) {
    // The event mask and the name must match those given to AddProc in LoadBar.
    if (params && params->procLists)
        params->procLists->RemoveProc(HM_NEW_DOCUMENT | HM_LOAD_DOCUMENT, kClearProcName, params);
    return 0;
}

DWORD WriteChunks(tProcParams* params) {
    CPresetBar* bar = Bar();
    if (!params || !params->file || !bar) return 0;
    const std::vector<uint8_t> chunk = EncodePresetChunk(bar->Presets());
    if (!chunk.empty()) params->file->Write(chunk.data(), chunk.size());
    return 0;
}

DWORD ReadChunk(tProcParams* params) {
    if (!params || !params->file || static_cast<DWORD>(params->intArg) != CH_VIEW_PRESETS) return 0;
    // A negative chunk size counts as an empty payload.
    const size_t size = static_cast<size_t>(std::max(params->chunkSize, 0));
    std::vector<uint8_t> payload(size);
    // Shrinks the buffer to the bytes really read, so a file that ends early is decoded only as
    // far as it goes.
    payload.resize(params->file->Read(payload.data(), size));
    const tPresetRead read = DecodePresetChunk(payload);
    if (read.consumed != payload.size())
        WriteMessage("\nView presets: the chunk's count does not match its size; " +
                     std::to_string(read.presets.size()) + " whole presets kept");
    if (CPresetBar* bar = Bar()) bar->Load(read.presets);
    // Only the whole presets are taken; the answer is what the count
    // accounts for, 4 + 152 x count, so that a count the chunk does not hold
    // differs from the bytes taken and the host says the chunk was damaged.
    params->file->Seek(static_cast<int64_t>(read.consumed) - static_cast<int64_t>(payload.size()), CFile::current);
    // A count of 3 claims 4 + 3 x 152 = 460 bytes, while a payload with two whole presets has 308.
    // The 64-bit product cannot wrap, and the cap keeps a huge count from turning into a small
    // DWORD.
    const uint64_t claimed = 4 + uint64_t(read.count) * kPresetSize;
    return static_cast<DWORD>(std::min<uint64_t>(claimed, 0xFFFFFFFFu));
}

}  // namespace layoutmemo
