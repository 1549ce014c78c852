// The plug-ins that keep their own data in scene files (kind bit SUP_CHUNKS),
// as the scene file reader and writer see them.
//
// Writing: for each plug-in in load order, Acquire, then WriteChunks(i)
// (looked up again for a plug-in that loads dynamically), call it, Release.
// Reading: Acquire every plug-in, offer each chunk the program does not read
// itself to ReadChunk(i) in load order, Release every plug-in.
#pragma once
#include <cstddef>
#include <vector>
#include "sdk/procparams.h"

struct sPlugin;

class tChunkPlugins {
public:
    virtual ~tChunkPlugins() = default;
    virtual size_t Count() const = 0;
    // Makes plug-in i usable (its Preload(0)); false when it cannot be loaded.
    virtual bool Acquire(size_t i) = 0;
    // Ends the use begun by Acquire (its Release(0)).
    virtual void Release(size_t i) = 0;
    // The plug-in's module, handed to it in tProcParams.pluginInstance.
    virtual QLModule Module(size_t i) const = 0;
    // The ReadChunk entry, valid after Acquire (NULL: none).
    virtual tProcedure ReadChunk(size_t i) const = 0;
    // The WriteChunks entry, valid after Acquire (NULL: none).
    virtual tProcedure WriteChunks(size_t i) = 0;
};

// The plug-in manager's records: those with SUP_CHUNKS, in the given order.
// Acquire looks ReadChunk and WriteChunks up again in a plug-in that loads
// dynamically (its module may be a fresh one).
class tPluginRecordChunks final : public tChunkPlugins {
public:
    explicit tPluginRecordChunks(const std::vector<sPlugin*>& records);

    size_t Count() const override { return records_.size(); }
    bool Acquire(size_t i) override;
    void Release(size_t i) override;
    QLModule Module(size_t i) const override;
    tProcedure ReadChunk(size_t i) const override;
    tProcedure WriteChunks(size_t i) override;

private:
    std::vector<sPlugin*> records_;
};
