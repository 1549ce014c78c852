// One libFuzzer driver for every file reader.  A reader plugs in with one
// line in its fuzz source:
//
//   QL_READER_FUZZ(ReadRecords, WriteRecords)   // a format that is also written
//   QL_READER_FUZZ(ReadRecords)                 // a format that is only read
//
// ReadRecords:  std::optional<Records>(std::span<const uint8_t> bytes),
//               nullopt for bytes the reader refuses;
// WriteRecords: bool(const Records&, std::vector<uint8_t>& bytes), false
//               for records the writer refuses.
// The reader runs on every input (the sanitizers watch it).  With a writer,
// every input read is written; what was written must read again, and
// writing that again must give the same bytes: reader and writer agree.
// The inputs the reader accepts are counted (accepted_inputs.h), so that the
// plain driver can tell its seed files reach the reader's accept path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>
#include "accepted_inputs.h"

namespace qlfuzz {

template <typename Read>
int Run(std::span<const uint8_t> bytes, Read read) {
    if (read(bytes)) ++AcceptedInputs();
    return 0;
}

template <typename Read, typename Write>
int Run(std::span<const uint8_t> bytes, Read read, Write write) {
    const auto first = read(bytes);
    if (!first) return 0;
    ++AcceptedInputs();
    std::vector<uint8_t> written;
    if (!write(*first, written)) return 0;
    const auto again = read(std::span<const uint8_t>(written));
    if (!again) __builtin_trap();  // the reader refuses what the writer wrote
    std::vector<uint8_t> rewritten;
    if (!write(*again, rewritten) || rewritten != written) __builtin_trap();  // something changed on the way
    return 0;
}

}  // namespace qlfuzz

#define QL_READER_FUZZ(...)                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {  \
        return qlfuzz::Run(std::span<const uint8_t>(data, size), __VA_ARGS__); \
    }
