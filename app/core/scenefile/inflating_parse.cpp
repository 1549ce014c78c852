#include "core/scenefile/inflating_parse.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include "core/scenefile/size_check.h"

namespace qlm {

namespace {

// Bytes inflated per step while the payload is parsed as it comes: the
// parse waits for at most this much beyond what it has read.
constexpr size_t kParseStep = size_t(1) << 20;

// The number of bytes inflated so far, published by the inflating thread to
// the parsing one.
class tInflatedSoFar {
public:
    void Publish(size_t bytes) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            bytes_ = bytes;
        }
        changed_.notify_one();
    }
    void Finish() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        changed_.notify_one();
    }
    // At least `end` bytes, or all there will be.
    size_t WaitFor(size_t end) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return bytes_ >= end || done_; });
        return bytes_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t bytes_ = 0;
    bool done_ = false;
};

}  // namespace

bool ParseWhileInflating(std::span<const uint8_t> stored, uint64_t length, const tSceneTargets& targets,
                         const tSceneFileContext& context, tPayloadBytes& inflated, tInflateResult& inflate,
                         tStagedScene& staged, tInflatingParse& parse) {
    // The room is reserved here, so that the parse knows where the bytes go
    // before the first of them is inflated (InflatePayload keeps it).
    try {
        inflated.clear();
        inflated.reserve(size_t(length));
    } catch (const std::bad_alloc&) {
        inflate = InflateKept(stored, length, targets, context, inflated);
        return false;
    }
    tInflatedSoFar soFar;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            const auto publish = [&soFar](size_t bytes) { soFar.Publish(bytes); };
            inflate = InflateKept(stored, length, targets, context, inflated, publish, kParseStep);
        } catch (...) {
            failure = std::current_exception();
            inflate = tInflateResult::noMemory;
        }
        soFar.Finish();
    };
    {
        // Joined before this block ends, also when the parse throws.
        std::jthread inflater;
        try {
            inflater = std::jthread(work);
        } catch (const std::system_error&) {
            work();
            return false;
        }
        const std::span<const uint8_t> payload(inflated.data(), size_t(length));
        const auto note = [&parse](const char* text) { parse.messages.emplace_back(text); };
        const auto wait = [&soFar](size_t end) { return soFar.WaitFor(end); };
        parse.outcome = ParsePayload(payload, false, targets, context, staged, note, wait);
    }
    if (failure) std::rethrow_exception(failure);
    return inflate == tInflateResult::ok && !parse.outcome.cut;
}

}  // namespace qlm
