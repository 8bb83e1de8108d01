#pragma once
// A program the game runs beside itself (the solver behind the editor's proof): started
// straight from its argument list, never through a shell, in a process group of its own with
// the signals at their defaults; what it writes (standard output and error together) is read
// a line at a time without waiting, and stopping it ends every process of its group and reaps
// it, so nothing of it is left behind.

#include <string>
#include <vector>

namespace platform {

class ChildProcess {
  public:
    ChildProcess() = default;
    // Stops the program if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` (a path) with `args` after its name. False, with the reason in `error`,
    // when it cannot be started; a program that is there but cannot run ends with code 127.
    bool start(const std::string& program, const std::vector<std::string>& args,
               std::string& error);
    // The whole lines it has written since the last call (without their line ends); at its
    // end, also a last line without a line end. Never waits.
    std::vector<std::string> readLines();
    // Waits up to `ms` milliseconds for more output or the program's end.
    void waitForOutput(int ms);
    // Whether it has been started and has not ended yet (reaps it when it has).
    bool running();
    // Its exit code once it has ended: 0 to 255, or 128 + the signal that ended it.
    int exitCode() const { return exitCode_; }
    // Ends the program and every process of its group: asked with SIGTERM, then after
    // `graceMs` milliseconds without an end, SIGKILL; returns once it is reaped.
    void stop(int graceMs = 3000);

  private:
    int pid_ = -1;
    int output_ = -1;  // read end of its output pipe
    int exitCode_ = -1;
    std::string pending_;  // output after the last line end
};

}  // namespace platform
