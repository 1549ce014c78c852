#include "core/scenefile/chunk_plugins.h"

#include "dravel/plugin.h"

tPluginRecordChunks::tPluginRecordChunks(const std::vector<sPlugin*>& records) {
    for (sPlugin* p : records)
        if (p && (p->supports & SUP_CHUNKS)) records_.push_back(p);
}

bool tPluginRecordChunks::Acquire(size_t i) {
    sPlugin* p = records_[i];
    if (!p->Preload(0)) return false;
    // A dynamically loading plug-in may have been loaded afresh: its entry
    // addresses are those of the module now loaded.
    if (p->dynamic) {
        p->readChunk = reinterpret_cast<tProcedure>(p->GetProc(ql_export::ReadChunk));
        p->writeChunks = reinterpret_cast<tProcedure>(p->GetProc(ql_export::WriteChunks));
    }
    return true;
}

void tPluginRecordChunks::Release(size_t i) { records_[i]->Release(0); }

QLModule tPluginRecordChunks::Module(size_t i) const { return records_[i]->module; }

tProcedure tPluginRecordChunks::ReadChunk(size_t i) const { return records_[i]->readChunk; }

tProcedure tPluginRecordChunks::WriteChunks(size_t i) { return records_[i]->writeChunks; }
