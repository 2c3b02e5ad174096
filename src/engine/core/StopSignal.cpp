#include "engine/core/StopSignal.h"

#include <csignal>
#include <initializer_list>

#include <signal.h>

namespace engine {

void StopSignal::OnSignal(int signal) {
    s_signal = signal;
}

void StopSignal::Install() {
    struct sigaction action {};
    action.sa_handler = &StopSignal::OnSignal;
    sigemptyset(&action.sa_mask);
    // Calls under way go on (a report written into a pipe is not cut short); the handler is then put
    // back to the default, so that a second signal ends a program that no longer answers.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

} // namespace engine
