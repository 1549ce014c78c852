#include "core/scenefile/size_check.h"

#include "core/scenefile/scene_estimate.h"
#include "dravel/state.h"

namespace qlm {

namespace {

tSceneReads ReadsOf(const tSceneTargets& t, const tSceneFileContext& c) {
    tSceneReads r;
    r.objects = t.objects != nullptr;
    r.materials = t.engine != nullptr;
    r.splines = t.splines != nullptr && (c.options & OPT_SAVE_SPLINES);
    r.data = t.data != nullptr && (c.options & OPT_SAVE_UNRECOGNIZED);
    r.plugins = c.plugins != nullptr;
    return r;
}

uint64_t Budget(const tSceneFileContext& c) { return c.memoryBudget ? c.memoryBudget : SceneMemoryBudget(); }

bool Ask(const tSceneEstimate& estimate, const tSceneFileContext& c) {
    return c.confirmSize ? c.confirmSize(estimate) : AskSceneSize(estimate, "Open");
}

}  // namespace

bool ConfirmPlainPayload(std::span<const uint8_t> payload, const tSceneTargets& targets,
                         const tSceneFileContext& context) {
    tSceneSizeScan scan(ReadsOf(targets, context), payload.size());
    scan.Feed(payload);
    const tSceneEstimate estimate = scan.Estimate();
    return EstimatedBytes(estimate) <= Budget(context) || Ask(estimate, context);
}

tInflateResult InflateKept(std::span<const uint8_t> stored, uint64_t length, const tSceneTargets& targets,
                           const tSceneFileContext& context, tPayloadBytes& out,
                           const std::function<void(size_t inflated)>& watch, size_t step) {
    const uint64_t budget = Budget(context);
    if (length > budget) return tInflateResult::stopped;
    // The room for the whole payload is reserved at once, so it counts from
    // the start.
    tSceneSizeScan scan(ReadsOf(targets, context), length);
    size_t fed = 0;
    const auto within = [&](std::span<const uint8_t> so) {
        scan.Feed(so.subspan(fed));
        fed = so.size();
        tSceneEstimate estimate = scan.Estimate();
        estimate.payload = length;
        if (EstimatedBytes(estimate) > budget) return false;
        if (watch) watch(so.size());
        return true;
    };
    return InflatePayload(stored, length, out, within, step);
}

tInflateResult InflateAfterAsking(std::span<const uint8_t> stored, uint64_t length, const tSceneTargets& targets,
                                  const tSceneFileContext& context, tPayloadBytes& out) {
    // Nothing of what the first half inflated is kept.
    tPayloadBytes().swap(out);
    tSceneSizeScan whole(ReadsOf(targets, context), length);
    uint64_t inflated = 0;
    const tInflateResult looked = InflateThrough(
        stored, length, [&whole](std::span<const uint8_t> piece) { whole.Feed(piece); }, inflated);
    if (looked == tInflateResult::unusable) return looked;
    const tSceneEstimate estimate = whole.Estimate();
    if (EstimatedBytes(estimate) > Budget(context) && !Ask(estimate, context)) return tInflateResult::stopped;
    // Room for what the stream really gives, not for what the header claims;
    // a stream that ended early or went on stays damaged.
    const tInflateResult again = InflatePayload(stored, inflated, out);
    return again == tInflateResult::ok ? looked : again;
}

tInflateResult InflateWithinBudget(std::span<const uint8_t> stored, uint64_t length, const tSceneTargets& targets,
                                   const tSceneFileContext& context, tPayloadBytes& out) {
    const tInflateResult kept = InflateKept(stored, length, targets, context, out);
    if (kept != tInflateResult::stopped) return kept;
    return InflateAfterAsking(stored, length, targets, context, out);
}

}  // namespace qlm
