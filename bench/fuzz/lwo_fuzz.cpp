// The LightWave object loader of polyloader.qlf under the reader fuzz driver
// (a format that is only read).
#include <memory>

#include "polyloader/lwo_reader.h"
#include "reader_fuzz.h"

namespace {

std::unique_ptr<LwoObject> Read(std::span<const uint8_t> bytes) { return ReadLightWaveObject(bytes); }

}  // namespace

QL_READER_FUZZ(Read)
