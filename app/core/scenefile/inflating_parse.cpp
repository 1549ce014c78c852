#include "core/scenefile/inflating_parse.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include "core/scenefile/size_check.h"
#include "dravel/big_block.h"

namespace qlm {

namespace {

// Bytes inflated per step while the payload is parsed as it comes: the
// parse waits for at most this much beyond what it has read.
constexpr size_t kParseStep = size_t(1) << 20;
// The inflating thread waits while it is this many bytes ahead of the
// parse (unless the parse waits for it), so that the payload held at once
// stays this small.
constexpr size_t kParseLead = size_t(8) << 20;

// The number of bytes inflated so far, published by the inflating thread to
// the parsing one; the other way, where the parse is, the bytes it is
// through with and whether it waits for more.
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
        if (bytes_ < end && !done_) {
            waiting_ = true;
            parseChanged_.notify_one();
            changed_.wait(lock, [&] { return bytes_ >= end || done_; });
            waiting_ = false;
        }
        return bytes_;
    }
    void Parsed(size_t through, size_t at) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            through_ = std::max(through_, through);
            at_ = std::max(at_, at);
        }
        parseChanged_.notify_one();
    }
    void ParseOver() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            over_ = true;
        }
        parseChanged_.notify_one();
    }
    // Until the parse is at `end` bytes, waits for more, or is over; gives
    // the bytes it is through with.
    size_t WaitForParse(size_t end) {
        std::unique_lock<std::mutex> lock(mutex_);
        parseChanged_.wait(lock, [&] { return at_ >= end || waiting_ || over_; });
        return through_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t bytes_ = 0;
    bool done_ = false;
    std::condition_variable parseChanged_;
    size_t through_ = 0;
    size_t at_ = 0;
    bool waiting_ = false;
    bool over_ = false;
};

// Tells the inflating thread that the parse is over, also when it throws.
struct tParseOverAtEnd {
    tInflatedSoFar& soFar;
    ~tParseOverAtEnd() { soFar.ParseOver(); }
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
    // The parse's bytes behind it lend their pages to the bytes inflated
    // next (those before `moveFrom` have lent theirs; those before `moveTo`
    // have pages), so that the payload is never held whole.
    size_t moveFrom = 0, moveTo = 0;
    const auto work = [&] {
        try {
            const auto publish = [&](size_t bytes) {
                soFar.Publish(bytes);
                const size_t parsed = soFar.WaitForParse(bytes > kParseLead ? bytes - kParseLead : 0);
                moveTo = std::max(moveTo, bytes);
                MoveBigBlockPages(inflated.data(), moveFrom, std::min(parsed, bytes), moveTo);
            };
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
            soFar.ParseOver();  // no parse: inflating waits for none
            work();
            return false;
        }
        const tParseOverAtEnd over{soFar};
        const std::span<const uint8_t> payload(inflated.data(), size_t(length));
        const auto note = [&parse](const char* text) { parse.messages.emplace_back(text); };
        const auto wait = [&soFar](size_t end) { return soFar.WaitFor(end); };
        const auto done = [&soFar](size_t through, size_t at) { soFar.Parsed(through, at); };
        parse.outcome = ParsePayload(payload, false, targets, context, staged, note, wait, done);
    }
    if (failure) std::rethrow_exception(failure);
    const bool whole = inflate == tInflateResult::ok && !parse.outcome.cut;
    if (!whole && moveFrom > 0 && inflate != tInflateResult::stopped) {
        // Bytes read already lent their pages: the plain reading gets the
        // payload inflated again.
        tPayloadBytes().swap(inflated);
        inflate = InflateKept(stored, length, targets, context, inflated);
    }
    return whole;
}

}  // namespace qlm
