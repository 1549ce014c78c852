// Doubles of the program around the scene controller, for tests of tools and
// the controller itself.
//
// FakeHost stands in for PostSystemRequest: answers are scripted per request
// code (queued answers first, then a standing responder, then the default
// answer 0) and every call is recorded.  Like the program's, each request
// clears the scene's busy flag on entry.
//
//   qltest::FakeHost host;
//   host.Attach(scene);                       // scene and CurrentState.params
//   host.Answer(SR_INPUT_INT, 1);             // the next SR_INPUT_INT gives 1
//   host.Respond(SR_NAME_OBJECT, [](const qltest::RequestCall& c) { ... return 1; });
//   ... drive the tool ...
//   EXPECT_EQ(host.Count(SR_INPUT_INT), 1);
//
// Only one FakeHost may exist at a time (PostSystemRequest is a plain
// function pointer); it detaches itself when destroyed.
//
// RecordingFrame is the frame the controller talks to, recording each call
// in `events` (texts listed at the class) and keeping the last texts.
// RecordingHooks stands for the float-bar registry: it records the bits of
// every call and answers from a table of results per bit.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/scene/scene_frame.h"
#include "core/scene/scene_hooks.h"
#include "sdk/procparams.h"

class CScene;

namespace qltest {

struct RequestCall {
    DWORD code = 0;
    uintptr_t a2 = 0;
    uintptr_t a3 = 0;
    uintptr_t a4 = 0;
    uintptr_t a5 = 0;
    int sceneWasBusy = 0;  // the scene's busy flag when the request came in
};

class FakeHost {
public:
    using Responder = std::function<uintptr_t(const RequestCall& call)>;

    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // The PostSystemRequest double.
    static uintptr_t PostSystemRequest(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5);
    tSystemRequest Function() const { return &FakeHost::PostSystemRequest; }
    // Puts the double into the scene (and so into CurrentState.params) and
    // clears the scene's busy flag on every request from now on.
    void Attach(CScene& scene);

    // The next request of `code` answers `result` (queued in order).
    void Answer(DWORD code, uintptr_t result);
    // Requests of `code` with no queued answer are answered by `responder`.
    void Respond(DWORD code, Responder responder);
    // The answer when nothing is scripted (0 at first).
    void SetDefaultAnswer(uintptr_t result) { defaultAnswer_ = result; }

    const std::vector<RequestCall>& Calls() const { return calls_; }
    std::vector<RequestCall> CallsTo(DWORD code) const;
    int Count(DWORD code) const;
    // Queued answers nobody asked for.
    size_t UnusedAnswers() const;
    // Forgets calls and scripts.
    void Clear();

private:
    uintptr_t Serve(const RequestCall& call);

    // Set by Attach (kept apart, so that the double links without the
    // program's core where no scene is attached).
    std::function<int()> takeSceneBusy_;
    std::function<void()> detachScene_;
    std::map<DWORD, std::deque<uintptr_t>> answers_;
    std::map<DWORD, Responder> responders_;
    uintptr_t defaultAnswer_ = 0;
    std::vector<RequestCall> calls_;
};

// Events, in call order:
//   "pane <n>: <text>"   SetPaneText
//   "level buttons"      RefreshLevelButtons
//   "edit-mode buttons"  RefreshEditModeButtons
//   "end tool"           EndTool
//   "numeric bars off"   DisableNumericBars
//   "redraw views"       RedrawViews
//   "edit menu"          SetEditMenuItems
//   "modified <0|1>"     SetModified
class RecordingFrame : public ISceneFrame {
public:
    std::vector<std::string> events;
    std::string panes[5];
    tEditMenuItem undoItem;
    tEditMenuItem redoItem;
    bool modified = false;
    std::string undoLabel = "&Undo";
    std::string redoLabel = "&Redo";

    void SetPaneText(int pane, const char* text) override;
    void RefreshLevelButtons() override { events.push_back("level buttons"); }
    void RefreshEditModeButtons() override { events.push_back("edit-mode buttons"); }
    void EndTool() override { events.push_back("end tool"); }
    void DisableNumericBars() override { events.push_back("numeric bars off"); }
    void RedrawViews() override { events.push_back("redraw views"); }
    std::string UndoLabel() override { return undoLabel; }
    std::string RedoLabel() override { return redoLabel; }
    void SetEditMenuItems(const tEditMenuItem& undo, const tEditMenuItem& redo) override;
    bool IsModified() override { return modified; }
    void SetModified(bool on) override;

    // How many events equal `event`.
    int Count(const std::string& event) const;
    void Clear() { events.clear(); }
};

class RecordingHooks : public ISceneHooks {
public:
    // Bits of every call, in order.
    std::vector<DWORD> calls;
    // The result of a hook bit (ORed over the bits of a call).
    std::map<DWORD, DWORD> results;
    // Called for every call after recording, when set; its result is ORed in.
    std::function<DWORD(DWORD bits, tProcParams* params)> onCall;

    DWORD CallHooks(DWORD bits, tProcParams* params) override;
    int Count(DWORD bits) const;
};

}  // namespace qltest
