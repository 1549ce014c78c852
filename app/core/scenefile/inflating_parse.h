// Reading a compressed payload while it is being inflated: a worker thread
// inflates it step by step, and the chunks are parsed on the calling thread
// as their bytes arrive, so that the tables are built during inflating.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "core/scenefile/compression.h"
#include "core/scenefile/payload_reader.h"

namespace qlm {

// What the parse made of a payload that inflated whole.
struct tInflatingParse {
    tParseOutcome outcome;
    std::vector<std::string> messages;  // in order, for the parse's result
};

// Inflates `stored` into `inflated` as InflateKept does and parses it as it
// comes into `staged`.  True when the payload inflated whole: the parse then
// read exactly what a parse of the whole payload reads, and `parse` holds its
// outcome and messages.  False otherwise: `inflate` says how inflating ended,
// `inflated` holds what it gave (as InflateKept leaves it) and `staged` must
// be thrown away; the payload is read again the plain way.
bool ParseWhileInflating(std::span<const uint8_t> stored, uint64_t length, const tSceneTargets& targets,
                         const tSceneFileContext& context, tPayloadBytes& inflated, tInflateResult& inflate,
                         tStagedScene& staged, tInflatingParse& parse);

}  // namespace qlm
