// What lineage keeps from load to unload: the one link store, and the
// scene-file and document hooks over it.
#pragma once
#include "lineage/logic/link_store.h"
#include "sdk/procparams.h"

namespace lineage {

// The plug-in's store.
tLinkStore& Store();

// The name of the resident procedure that empties the store when a new
// document is made or a file is opened (merging keeps it).
inline constexpr const char* kDocumentWatcherName = "Hierarchy Links Reset";

// PluginSafeLoad / PluginUnload.
DWORD SafeLoad(tProcParams* params);
DWORD Unload(tProcParams* params);

// WriteChunks: validates (a loop loses the link that closed it, each with a
// log line; duplicate object names leave the store as it is) and writes
// chunk 0x8020 to params->file.
DWORD WriteChunks(tProcParams* params);
// ReadChunk: chunk 0x8020 joins the store; returns the payload bytes read,
// 0 for another chunk.
DWORD ReadChunk(tProcParams* params);

}  // namespace lineage
