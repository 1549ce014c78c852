// The X display reached before Qt connects to it.  An X server that resets
// when its last client leaves (Xvfb as xvfb-run starts it, a display
// manager's server between two sessions) hangs up on a client that connects
// while it resets, as it does right after the program's previous run ended;
// Qt ends the program with abort() when its first connection fails.  The
// program waits for the server instead, and holds a connection of its own
// until Qt has one, so that the server cannot reset in between.
#pragma once
#include <chrono>

struct xcb_connection_t;

namespace qlm {

// Whether Qt will take the X display: the platform it is asked for
// (QT_QPA_PLATFORM, or a "-platform" argument, which comes first) is
// unnamed or a list that starts with "xcb".
bool TakesXcbPlatform(const char* qpaPlatform, int argc, char** argv);

// The display Qt will connect to: a "-display" argument, else $DISPLAY;
// null when neither names one.
const char* DisplayName(int argc, char** argv);

class CDisplayHold {
public:
    // Connects to `display`, trying again while the server hangs up or is
    // not there, until `patience` has passed.
    CDisplayHold(const char* display, std::chrono::milliseconds patience);
    ~CDisplayHold();
    CDisplayHold(const CDisplayHold&) = delete;
    CDisplayHold& operator=(const CDisplayHold&) = delete;

    bool Reached() const { return connection_ != nullptr; }
    int Tries() const { return tries_; }
    // Lets the connection go (once Qt holds its own).
    void Release();

private:
    xcb_connection_t* connection_ = nullptr;
    int tries_ = 0;
};

}  // namespace qlm
