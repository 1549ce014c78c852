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
    return EstimatedBytes(estimate) <= Budget(context) || Ask(estimate, context);
}

tInflateResult InflateWithinBudget(std::span<const uint8_t> stored, uint64_t length, const tSceneTargets& targets,
                                   const tSceneFileContext& context, tPayloadBytes& out) {
    const tSceneReads reads = ReadsOf(targets, context);
    const uint64_t budget = Budget(context);
    if (length <= budget) {
        // The room for the whole payload is reserved at once, so it counts
        // from the start.
        tSceneSizeScan scan(reads, length);
        size_t fed = 0;
        bool cancelled = false;
        const auto within = [&](std::span<const uint8_t> so) {
            scan.Feed(so.subspan(fed));
            fed = so.size();
            if (!GoOn(context, fed, length)) {
                cancelled = true;
                return false;
            }
            tSceneEstimate estimate = Counted(scan, context);
            estimate.payload = length;
            return EstimatedBytes(estimate) <= budget;
        };
        const tInflateResult kept = InflatePayload(stored, length, out, within);
        if (kept != tInflateResult::stopped) return kept;
        tPayloadBytes().swap(out);
        if (cancelled) return kept;
    }
    tSceneSizeScan whole(reads, length);
    uint64_t inflated = 0;
    const auto look = [&](std::span<const uint8_t> piece) {
        whole.Feed(piece);
        return GoOn(context, whole.Estimate().payload, length);
    };
    const tInflateResult looked = InflateThrough(stored, length, look, inflated);
    if (looked == tInflateResult::unusable || looked == tInflateResult::stopped) return looked;
    const tSceneEstimate estimate = Counted(whole, context);
    if (EstimatedBytes(estimate) > budget && !Ask(estimate, context)) return tInflateResult::stopped;
    // Room for what the stream really gives, not for what the header claims;
    // a stream that ended early or went on stays damaged.
    const auto follow = [&](std::span<const uint8_t> so) { return GoOn(context, so.size(), inflated); };
    const tInflateResult again = InflatePayload(stored, inflated, out, follow);
    return again == tInflateResult::ok ? looked : again;
}

}  // namespace qlm
