/*
 * Picks the platform and display from arguments or environment values, and keeps one xcb
 * connection open. The constructor blocks its thread while it retries, leaving connection_ null if
 * it gives up. Release() or the destructor ends the hold.
 */
#include "ui/display_hold.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

namespace qlm {

namespace {

using Clock = std::chrono::steady_clock;

// The first entry of a platform list ("xcb;offscreen"), without its
// options ("xcb:option").
std::string_view FirstPlatform(std::string_view list) {
    // Without a separator find() gives npos and substr() keeps the whole text; "xcb:a;offscreen"
    // becomes "xcb:a", then "xcb".
    list = list.substr(0, list.find(';'));
    return list.substr(0, list.find(':'));
}

}  // namespace

bool TakesXcbPlatform(const char* qpaPlatform, int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return FirstPlatform(argv[i + 1]) == "xcb";
    if (!qpaPlatform || !*qpaPlatform) return true;
    return FirstPlatform(qpaPlatform) == "xcb";
}

const char* DisplayName(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0) return argv[i + 1];
    const char* display = std::getenv("DISPLAY");
    return display && *display ? display : nullptr;
}

CDisplayHold::CDisplayHold(const char* display, std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    auto pause = std::chrono::milliseconds(20);
    while (true) {
        ++tries_;
        xcb_connection_t* c = xcb_connect(display, nullptr);
        // xcb_connect() returns an object even on failure, so a failed one still needs
        // xcb_disconnect().
        const int error = xcb_connection_has_error(c);
        if (!error) {
            connection_ = c;
            return;
        }
        xcb_disconnect(c);
        // A name that does not parse or a screen the server lacks stays so.
        if (error != XCB_CONN_ERROR || Clock::now() + pause > deadline) return;
        std::this_thread::sleep_for(pause);
        // Pauses run 20, 40, 80, 160, 320, then 500 ms; a patience of 0 still allows one try.
        pause = std::min(pause * 2, std::chrono::milliseconds(500));
    }
}

CDisplayHold::~CDisplayHold() { Release(); }

void CDisplayHold::Release() {
    if (connection_) xcb_disconnect(connection_);
    // Null keeps the destructor from disconnecting again after an earlier Release().
    connection_ = nullptr;
}

}  // namespace qlm
