#pragma once
// The session asking the game to end: SIGTERM (logout, kill), SIGINT (Ctrl+C in a
// terminal) and SIGHUP (the terminal closed). They are taken off every thread and
// handed to one watching thread, so the game hears of them as an ordinary event and
// ends as a window-manager close does: saved, without a question, exit code 0. A signal
// more than a second after the first ends the program at once, as it would without us.

#include <functional>

namespace platform {

class SignalWatch {
  public:
    // Blocks the three signals in the calling thread (and so in every thread it starts
    // afterwards) and starts the watcher, once per process. `onSignal` runs on the
    // watcher thread for each signal that arrives; a later call replaces it.
    static void start(std::function<void(int signo)> onSignal);

    // While one of these exists a modal message box is up. A signal then ends the
    // program at once with `exitCode`, and a helper process that shows the box goes too.
    class MessageBoxScope {
      public:
        explicit MessageBoxScope(int exitCode);
        ~MessageBoxScope();
        MessageBoxScope(const MessageBoxScope&) = delete;
        MessageBoxScope& operator=(const MessageBoxScope&) = delete;
    };
};

}  // namespace platform
