#include "core/scenefile/size_check.h"

#include <algorithm>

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

// The file's estimate with what the operation holds beside it.
tSceneEstimate Counted(const tSceneSizeScan& scan, const tSceneFileContext& c) {
    tSceneEstimate e = scan.Estimate();
    e.beside = c.besideBytes;
    return e;
}

bool GoOn(const tSceneFileContext& c, uint64_t done, uint64_t total) { return !c.progress || c.progress(done, total); }

}  // namespace

bool ConfirmPlainPayload(std::span<const uint8_t> payload, const tSceneTargets& targets,
                         const tSceneFileContext& context) {
    tSceneSizeScan scan(ReadsOf(targets, context), payload.size());
    // Looked through in steps, so that a long look can be followed and
    // stopped.
    for (size_t done = 0; done < payload.size();) {
        const size_t step = std::min(kInflateStep, payload.size() - done);
        scan.Feed(payload.subspan(done, step));
        done += step;
        if (!GoOn(context, done, payload.size())) return false;
    }
    const tSceneEstimate estimate = Counted(scan, context);
    return EstimatedBytes(estimate) < Budget(context) || Ask(estimate, context);
}

tInflateResult InflateKept(std::span<const uint8_t> stored, uint64_t length, const tSceneTargets& targets,
                           const tSceneFileContext& context, tPayloadBytes& out,
                           const std::function<void(size_t inflated)>& watch, size_t step) {
    const uint64_t budget = Budget(context);
    if (length >= budget) return tInflateResult::stopped;
    // The room for the whole payload is reserved at once, so it counts from
    // the start.  No progress is shown from here: it may run on a worker.
    tSceneSizeScan scan(ReadsOf(targets, context), length);
    size_t fed = 0;
    const auto within = [&](std::span<const uint8_t> so) {
        scan.Feed(so.subspan(fed));
        fed = so.size();
        tSceneEstimate estimate = Counted(scan, context);
        estimate.payload = length;
        if (EstimatedBytes(estimate) >= budget) return false;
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
    const auto look = [&](std::span<const uint8_t> piece) {
        whole.Feed(piece);
        return GoOn(context, whole.Estimate().payload, length);
    };
    const tInflateResult looked = InflateThrough(stored, length, look, inflated);
    if (looked == tInflateResult::unusable || looked == tInflateResult::stopped) return looked;
    const tSceneEstimate estimate = Counted(whole, context);
    if (EstimatedBytes(estimate) >= Budget(context) && !Ask(estimate, context)) return tInflateResult::stopped;
    // Room for what the stream really gives, not for what the header claims;
    // a stream that ended early or went on stays damaged.
    const auto follow = [&](std::span<const uint8_t> so) { return GoOn(context, so.size(), inflated); };
    const tInflateResult again = InflatePayload(stored, inflated, out, follow);
    return again == tInflateResult::ok ? looked : again;
}

tInflateResult InflateWithinBudget(std::span<const uint8_t> stored, uint64_t length, const tSceneTargets& targets,
                                   const tSceneFileContext& context, tPayloadBytes& out) {
    const tInflateResult kept = InflateKept(stored, length, targets, context, out);
    if (kept != tInflateResult::stopped) return kept;
    return InflateAfterAsking(stored, length, targets, context, out);
}

}  // namespace qlm
