// The fuzz seeds of the smoke and highlight chunk readers: the chunk tests'
// records as the chunk writer writes them, each payload behind the byte that
// picks its chunk (1: smoke, 0: highlights).
#include "effects_fixture.h"
#include "seed_writer.h"

namespace {

std::vector<uint8_t> Picked(uint8_t pick, const std::vector<uint8_t>& chunk) {
    std::vector<uint8_t> bytes{pick};
    const std::vector<uint8_t> payload = ambience::PayloadOf(chunk);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ambience;
    const tEffects records = MixedRecords();
    return qlfuzz::WriteSeeds(argc, argv,
                              {
                                  {"effectchunks", "smoke", Picked(1, EncodeSmokeChunk(records.smoke))},
                                  {"effectchunks", "highlights", Picked(0, EncodeHighlightChunk(records.highlights))},
                              });
}
