// The signals that end a session without the user, SIGTERM (a logout, a
// service's stop) and SIGHUP (a closed terminal or session), brought into
// the Qt event loop: the handler only writes the signal's number into a pipe
// (async-signal-safe), and the loop, reading the pipe, calls `onEnd` with it.
#pragma once
#include <signal.h>

#include <array>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace qlm {

class CEndSignals {
public:
    // Takes both signals over (one object at a time).
    explicit CEndSignals(std::function<void(int signal)> onEnd);
    // The handlers that were there before come back; the pipe is closed.
    ~CEndSignals();
    CEndSignals(const CEndSignals&) = delete;
    CEndSignals& operator=(const CEndSignals&) = delete;

    // False when the pipe or a handler could not be set up: the signals then
    // end the program as before.
    bool Installed() const { return installed_; }
    // The first signal the loop took in, 0 before one.
    int Received() const { return received_; }

private:
    void Read();

    std::function<void(int)> onEnd_;
    int pipe_[2] = {-1, -1};
    bool installed_ = false;
    int received_ = 0;
    std::array<struct sigaction, 2> previous_{};  // SIGTERM's and SIGHUP's handlers before
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace qlm
