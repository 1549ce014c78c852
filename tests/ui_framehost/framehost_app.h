// One QApplication for the whole-program tests (offscreen unless told
// otherwise; the views draw with OpenGL through the offscreen platform's
// connection to the X display when one is named).  It is never destroyed:
// the input devices that showing the frame and running its event loop
// create outlive a static application object at exit and crash its
// destructor.
#pragma once
#include <QApplication>
#include <string>
#include <vector>

#include "core/startup/quillon_app.h"
#include "support/gl_app.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "ui/frame/main_frame_host.h"

namespace framehosttest {

inline void EnsureApp() { qltest::EnsureGLWidgetApp("test_ui_framehost"); }

// The whole program over an empty program folder and profile, with every
// prompt scripted: Start runs the start-up, Stop the end of the program.
struct AppFirst {
    AppFirst() { EnsureApp(); }
};

struct ProgramRun : AppFirst {
    qltest::TempProfile profile;
    qltest::TempProgramFolder folder;
    qltest::ScriptedPrompts prompts;
    qlm::CMainFrameHost host{profile.profile()};
    CQuillonApp app{host, profile.profile(), folder.path()};

    ProgramRun() { prompts.allowUnusedAnswers(); }
    bool Start(const std::vector<std::string>& elements = {}) { return app.InitInstance(elements); }
    void Stop() {
        host.DestroyFrame();
        app.ExitInstance();
    }
};

}  // namespace framehosttest
