#include "ui/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>

namespace qlm {

namespace {

constexpr std::array<int, 2> kEndSignals = {SIGTERM, SIGHUP};

// The pipe's writing end for the handler, which gets no other context: set
// before the handlers are installed, cleared after they are taken back.
volatile sig_atomic_t handlerPipe = -1;

void OnEndSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal to act on: this one may go.
    [[maybe_unused]] const ssize_t written = write(handlerPipe, &number, 1);
    errno = saved;
}

}  // namespace

CEndSignals::CEndSignals(std::function<void(int signal)> onEnd) : onEnd_(std::move(onEnd)) {
    if (handlerPipe != -1 || pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    handlerPipe = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Read(); });
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = true;
    for (size_t i = 0; i < kEndSignals.size(); ++i)
        installed_ = sigaction(kEndSignals[i], &action, &previous_[i]) == 0 && installed_;
}

CEndSignals::~CEndSignals() {
    if (pipe_[0] < 0) return;
    for (size_t i = 0; i < kEndSignals.size(); ++i) sigaction(kEndSignals[i], &previous_[i], nullptr);
    handlerPipe = -1;
    notifier_.reset();
    close(pipe_[0]);
    close(pipe_[1]);
}

void CEndSignals::Read() {
    unsigned char number = 0;
    int signal = 0;
    while (read(pipe_[0], &number, 1) == 1)
        if (!signal) signal = number;
    if (!signal || received_) return;
    received_ = signal;
    if (onEnd_) onEnd_(signal);
}

}  // namespace qlm
