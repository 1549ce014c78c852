/*
 * Brings requests that arrive through a plain function pointer to the one live FakeHost, and
 * records what the controller asks of its frame and hooks. A request enters the static
 * PostSystemRequest, which packs it up with the scene's busy flag and passes it to Serve; Serve
 * logs it before it looks for an answer. The recorders work without the host and append to lists
 * of their own.
 */
#include "support/fake_host.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "dravel/state.h"

namespace qltest {

namespace {
FakeHost* current = nullptr;
}

FakeHost::FakeHost() {
    if (current) ADD_FAILURE() << "only one FakeHost may exist at a time";
    current = this;
}

FakeHost::~FakeHost() {
    // Empty unless Attach ran, and calling an empty std::function throws.
    if (detachScene_) detachScene_();
    if (CurrentState.params.systemRequest == &FakeHost::PostSystemRequest) CurrentState.params.systemRequest = nullptr;
    // A host that is no longer the current one leaves the pointer alone.
    if (current == this) current = nullptr;
}

uintptr_t FakeHost::PostSystemRequest(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    if (!current) {
        ADD_FAILURE() << "request " << code << " with no FakeHost";
        return 0;
    }
    // The last field stays 0 when no scene is attached. Taking the flag also clears it, so a
    // responder already sees an idle scene.
    RequestCall call{code, a2, a3, a4, a5, 0};
    if (current->takeSceneBusy_) call.sceneWasBusy = current->takeSceneBusy_();
    return current->Serve(call);
}

// With answers 1 and 2 queued and a responder set, three requests give 1, 2 and then the
// responder's result; the emptied queue stays in the map and is passed over.
uintptr_t FakeHost::Serve(const RequestCall& call) {
    calls_.push_back(call);
    auto queued = answers_.find(call.code);
    if (queued != answers_.end() && !queued->second.empty()) {
        const uintptr_t r = queued->second.front();
        queued->second.pop_front();
        return r;
    }
    auto responder = responders_.find(call.code);
    if (responder != responders_.end()) return responder->second(call);
    return defaultAnswer_;
}

void FakeHost::Answer(DWORD code, uintptr_t result) { answers_[code].push_back(result); }

void FakeHost::Respond(DWORD code, Responder responder) { responders_[code] = std::move(responder); }

std::vector<RequestCall> FakeHost::CallsTo(DWORD code) const {
    std::vector<RequestCall> out;
    for (const RequestCall& c : calls_)
        if (c.code == code) out.push_back(c);
    return out;
}

int FakeHost::Count(DWORD code) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [code](const RequestCall& c) { return c.code == code; }));
}

size_t FakeHost::UnusedAnswers() const {
    size_t n = 0;
    for (const auto& q : answers_) n += q.second.size();
    return n;
}

// The attached scene stays attached.
void FakeHost::Clear() {
    answers_.clear();
    responders_.clear();
    calls_.clear();
    defaultAnswer_ = 0;
}

void RecordingFrame::SetPaneText(int pane, const char* text) {
    if (pane >= 0 && pane < 5) panes[pane] = text ? text : "";
    events.push_back("pane " + std::to_string(pane) + ": " + (text ? text : ""));
}

void RecordingFrame::SetEditMenuItems(const tEditMenuItem& undo, const tEditMenuItem& redo) {
    undoItem = undo;
    redoItem = redo;
    events.push_back("edit menu");
}

void RecordingFrame::SetModified(bool on) {
    modified = on;
    events.push_back(on ? "modified 1" : "modified 0");
}

int RecordingFrame::Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// A table entry counts when it shares a bit with the call: entries 1 -> 4 and 2 -> 8 answer bits 3
// with 12.
DWORD RecordingHooks::CallHooks(DWORD bits, tProcParams* params) {
    calls.push_back(bits);
    DWORD r = 0;
    for (const auto& [bit, result] : results)
        if (bits & bit) r |= result;
    if (onCall) r |= onCall(bits, params);
    return r;
}

// Compares the whole word, so a call with bits 3 is not counted for 1.
int RecordingHooks::Count(DWORD bits) const { return static_cast<int>(std::count(calls.begin(), calls.end(), bits)); }

}  // namespace qltest
