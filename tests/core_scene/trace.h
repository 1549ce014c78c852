// Procedures that write their name into one trace, for call-order tests.
//
//   tProcedure pre = TRACED("pre0");   // a distinct function per use
//   Returns()["pre0"] = PR_STOP;       // what it returns (0 when unset)
//   Actions()["pre0"] = [] { ... };    // run when it is called
#pragma once
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/scene/scene.h"
#include "support/fake_host.h"
#include "support/view_driver.h"

namespace trace {

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
inline std::map<std::string, DWORD>& Returns() {
    static std::map<std::string, DWORD> r;
    return r;
}
inline std::map<std::string, std::function<void()>>& Actions() {
    static std::map<std::string, std::function<void()>> a;
    return a;
}
inline DWORD Hit(const char* name) {
    Log().push_back(name);
    if (auto a = Actions().find(name); a != Actions().end() && a->second) a->second();
    auto r = Returns().find(name);
    return r == Returns().end() ? 0 : r->second;
}
inline void Clear() {
    Log().clear();
    Returns().clear();
    Actions().clear();
}

}  // namespace trace

#define TRACED(name) (+[](tProcParams*) -> DWORD { return trace::Hit(name); })

// Hooks that write "hooks <bits in hex>" into the trace.
class TracedHooks : public qltest::RecordingHooks {
public:
    TracedHooks() {
        onCall = [this](DWORD bits, tProcParams*) {
            char text[32];
            std::snprintf(text, sizeof text, "hooks %#x", bits);
            trace::Log().push_back(text);
            return 0u;
        };
    }
};

// A unit square of two faces in the z = 0 plane around (cx, cy), facing +z
// (the Front view's viewer).  In the default Front view its centre lies at
// pixel ((cx + 1.5) * 100, (1.5 - cy) * 100).
inline tObject MakeSquare(const char* name, float cx = 0, float cy = 0) {
    tObject o(name);
    o.vertices.AddVertex({cx - 0.5f, cy - 0.5f, 0}, {0, 0, 1});
    o.vertices.AddVertex({cx + 0.5f, cy - 0.5f, 0}, {0, 0, 1});
    o.vertices.AddVertex({cx + 0.5f, cy + 0.5f, 0}, {0, 0, 1});
    o.vertices.AddVertex({cx - 0.5f, cy + 0.5f, 0}, {0, 0, 1});
    // Facing +z, as the normals say: clockwise seen from there.
    o.faces.AddFace(0, 2, 1);
    o.faces.AddFace(0, 3, 2);
    return o;
}

// A recording frame whose level, edit-mode, status and end-tool calls also go
// into the trace (as "frame: <event>").
class TracedFrame : public qltest::RecordingFrame {
public:
    void RefreshLevelButtons() override { Both("level buttons"); }
    void RefreshEditModeButtons() override { Both("edit-mode buttons"); }
    void EndTool() override { Both("end tool"); }
    void SetPaneText(int pane, const char* text) override {
        RecordingFrame::SetPaneText(pane, text);
        if (pane == 0) trace::Log().push_back(std::string("frame: status ") + (text ? text : ""));
    }

private:
    void Both(const char* event) {
        events.push_back(event);
        trace::Log().push_back(std::string("frame: ") + event);
    }
};

struct TraceGuard {
    TraceGuard() { trace::Clear(); }
    ~TraceGuard() { trace::Clear(); }
};

// A scene with a recording frame and traced hooks, state reset around it.
class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        scene.SetFrame(&frame);
        scene.SetHooks(&hooks);
        scene.SetBusy(0);
    }
    // A resident procedure traced as "<name> pre" and "<name> post".
    void AddResident(DWORD mask, const char* name, tProcedure pre, tProcedure post) {
        scene.Lists()->AddProc(mask, name, pre, post, nullptr, nullptr, &scene.Params(), nullptr);
    }

    qltest::SceneStateGuard guard;
    TraceGuard traceGuard;
    TracedFrame frame;
    TracedHooks hooks;
    CScene scene;
};
