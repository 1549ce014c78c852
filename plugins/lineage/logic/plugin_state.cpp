/*
 * Connects the plug-in's single link store to the host's load, unload, save and read hooks.
 * Loading registers a resident procedure that empties the store, and unloading removes it. Saving
 * repairs the store and then encodes it, while reading decodes into whatever the store already
 * holds. Because reading only adds, a fresh start for a new scene depends on that resident
 * procedure.
 */
#include "lineage/logic/plugin_state.h"

#include <algorithm>
#include <vector>
#include "dravel/file.h"
#include "dravel/log.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "lineage/logic/link_chunk.h"
#include "lineage/logic/validation.h"
#include "sdk/eventlists.h"

namespace lineage {

namespace {

void Log(const std::string& text) { WriteMessage("\nHierarchy links: " + text); }

std::string Describe(const tHierLink& link) {
    return "\"" + link.child + "\" under " + (link.parent ? "\"" + *link.parent + "\"" : std::string("no parent"));
}

DWORD ForgetLinks(tProcParams*) {
    Store().Clear();
    return 0;
}

}  // namespace

tLinkStore& Store() {
    // Constructed on the first call; every hook and request handler gets this same object.
    static tLinkStore store;
    return store;
}

DWORD SafeLoad(tProcParams* params) {
    if (params && params->procLists)
        params->procLists->AddProc(HM_NEW_DOCUMENT | HM_LOAD_DOCUMENT, kDocumentWatcherName, &ForgetLinks, nullptr,
                                   nullptr, nullptr, params, params->pluginInstance);
    return 0;
}

DWORD Unload(tProcParams* params) {
    // The event flags and the name must match those given in SafeLoad, or the entry is not the one
    // being removed.
    if (params && params->procLists)
        params->procLists->RemoveProc(HM_NEW_DOCUMENT | HM_LOAD_DOCUMENT, kDocumentWatcherName, params);
    Store().Clear();
    return 0;
}

DWORD WriteChunks(tProcParams* params) {
    if (!params || !params->file) return 0;
    std::vector<tHierLink> dropped;
    // This changes the store in memory, not just what is written: dropped loop links stay gone
    // after the save, and added root links stay.
    const tValidation validation = ValidateForSaving(Store(), CurrentState.params.objectSet, dropped);
    for (const tHierLink& link : dropped) Log("link " + Describe(link) + " closed a loop and was dropped");
    if (validation.outcome == tValidationOutcome::DuplicateNames)
        Log("objects share names; the links are saved unchecked");
    const std::vector<uint8_t> chunk = EncodeLinkChunk(Store());
    params->file->Write(chunk.data(), chunk.size());
    return 0;
}

DWORD ReadChunk(tProcParams* params) {
    // Another chunk is turned away before the file is touched, so its read position stays put.
    if (!params || !params->file || static_cast<DWORD>(params->intArg) != CH_HIERARCHY_LINKS) return 0;
    const size_t size = static_cast<size_t>(std::max(params->chunkSize, 0));
    std::vector<uint8_t> payload(size);
    // Cut to the bytes really read, since the zeros left over from the allocation could pass for
    // an end mark.
    payload.resize(params->file->Read(payload.data(), size));
    const tChunkRead read = DecodeLinkChunk(payload, Store());
    for (const std::string& note : read.notes) Log(note);
    // Back to the end of what was used; the answer is the chunk's size, so
    // that a chunk of which not all could be used differs from the bytes
    // taken and the host says the chunk was damaged.
    params->file->Seek(static_cast<int64_t>(read.consumed) - static_cast<int64_t>(payload.size()), CFile::current);
    // With 30 bytes read and 19 used, the seek goes back 11 and the answer is still 30.
    return static_cast<DWORD>(payload.size());
}

}  // namespace lineage
