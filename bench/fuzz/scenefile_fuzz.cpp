// libFuzzer entry over the scene file reader: any bytes, read with every
// optional chunk switched on into a scene that already holds something, with
// two plug-ins that keep chunks of their own.  A refused file must leave that
// scene unchanged and reach no plug-in.
//
// The plug-ins read what they are offered as a plug-in would, through the
// file in the parameter block: the first takes chunks of an odd id and reads
// as many of their bytes as the chunk's first byte says (so that it may read
// short, read it all, or ask for more than there is), reporting what it
// read; the second takes every other chunk and reads it whole in small
// pieces, reporting the chunk's size as it was handed over.  A file read to
// its end with nothing to say counts as accepted.
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "accepted_inputs.h"
#include "core/scenefile/chunk_plugins.h"
#include "dravel/file.h"
#include "fuzz_scene.h"
#include "platform/scripted.h"

namespace {

using fuzzscene::kAll;
using fuzzscene::Scene;

// What a plug-in was handed.
struct Offers {
    int count = 0;
};

Offers& OffersOf(const tProcParams* p) { return *static_cast<Offers*>(p->pluginInstance); }

DWORD ReadCounted(tProcParams* p) {
    ++OffersOf(p).count;
    if ((p->intArg & 1) == 0 || !p->file) return 0;
    uint8_t wanted = 0;
    if (p->file->Read(&wanted, 1) != 1) return 0;
    std::vector<uint8_t> rest(wanted);
    const size_t got = p->file->Read(rest.data(), rest.size());
    return DWORD(1 + got);
}

DWORD ReadWhole(tProcParams* p) {
    ++OffersOf(p).count;
    if (!p->file || p->chunkSize < 0) return 0;
    uint8_t piece[7];
    size_t total = 0;
    while (const size_t got = p->file->Read(piece, sizeof(piece))) total += got;
    if (total != size_t(p->chunkSize)) std::abort();  // the file handed over is the chunk, no more, no less
    return DWORD(p->chunkSize);
}

class FuzzPlugins final : public tChunkPlugins {
public:
    size_t Count() const override { return 2; }
    bool Acquire(size_t) override { return true; }
    void Release(size_t) override {}
    QLModule Module(size_t i) const override { return const_cast<Offers*>(&offers_[i]); }
    tProcedure ReadChunk(size_t i) const override { return i == 0 ? &ReadCounted : &ReadWhole; }
    tProcedure WriteChunks(size_t) override { return nullptr; }

    int Offered() const { return offers_[0].count + offers_[1].count; }

private:
    Offers offers_[2];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ScriptedBackend prompts;
    platform::BackendScope scope(&prompts);
    Scene scene;
    const std::vector<uint8_t> before = scene.Bytes();
    FuzzPlugins plugins;
    tSceneFileContext context;
    context.options = kAll;
    context.plugins = &plugins;
    const tSceneFileResult r = ReadSceneBytes({data, size}, scene.Targets(), context);
    if (r.refused && (scene.Bytes() != before || plugins.Offered() != 0)) std::abort();
    if (r.ok && r.messages.empty()) ++qlfuzz::AcceptedInputs();
    return 0;
}
