// The question before a large scene is built: what a file's payload builds
// is counted over the whole payload, and the user is asked once, with that
// total, when it reaches the budget.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>
#include "core/scenefile/compression.h"
#include "core/scenefile/scene_file.h"

namespace qlm {

// False when the user declined a plain payload (held whole) past the budget.
bool ConfirmPlainPayload(std::span<const uint8_t> payload, const tSceneTargets& targets,
                         const tSceneFileContext& context);

// Inflates a compressed payload of at most `length` bytes into `out`; gives
// tInflateResult::stopped when the user declined it.  While the payload and
// what it builds stay within the budget it is inflated once and kept.  When
// they do not, nothing more of it is kept: the whole stream is inflated
// through a window to count what it builds, the user is asked with that
// total, and on Yes it is inflated again into `out`.
tInflateResult InflateWithinBudget(std::span<const uint8_t> stored, uint64_t length, const tSceneTargets& targets,
                                   const tSceneFileContext& context, tPayloadBytes& out);

// InflateWithinBudget in two halves.  The first inflates the payload into
// `out` while it and what it builds stay within the budget (`watch`, when
// given, is told how many bytes are inflated after every step of `step`
// bytes); it gives tInflateResult::stopped once they pass it.  It asks
// nothing, so it may run on any thread.  The second, after a stop, frees
// what the first inflated, counts, asks and inflates again.
tInflateResult InflateKept(std::span<const uint8_t> stored, uint64_t length, const tSceneTargets& targets,
                           const tSceneFileContext& context, tPayloadBytes& out,
                           const std::function<void(size_t inflated)>& watch = {}, size_t step = kInflateStep);
tInflateResult InflateAfterAsking(std::span<const uint8_t> stored, uint64_t length, const tSceneTargets& targets,
                                  const tSceneFileContext& context, tPayloadBytes& out);

}  // namespace qlm
