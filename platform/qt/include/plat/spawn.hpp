// Child programs started from an argument list (never through a shell), without Qt.
// Used by the console starters directly and by the Qt layer's captured runs; built on
// rt::run_process of the console run time.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Result code returned when a run was started but not waited for.
inline constexpr std::uint32_t kNotWaited = 999;

// Splits a child's output into lines. A line feed ends a line; carriage returns are dropped
// wherever they occur; a line has no length limit; a line holding a zero byte is handed over
// up to that byte. Finish() hands over a last line that has no line feed.
class LineSplitter {
 public:
  template <class Deliver>
  void Feed(std::string_view bytes, Deliver&& deliver) {
    for (char c : bytes) {
      if (c == '\n') {
        deliver(Take());
      } else if (c != '\r') {
        line_.push_back(c);
      }
    }
  }
  template <class Deliver>
  void Finish(Deliver&& deliver) {
    if (!line_.empty()) deliver(Take());
  }

 private:
  std::string Take() {
    std::string s;
    s.swap(line_);
    if (auto z = s.find('\0'); z != std::string::npos) s.resize(z);
    return s;
  }
  std::string line_;
};

// Exit code of a finished child: its exit status, or 128 + the signal number when a signal
// ended it (as shells report it).
std::uint32_t ExitCodeFromWaitStatus(int status);

// Starts args[0] (searched in PATH only when it holds no "/") with args[1..] as arguments and
// the program's own standard handles. Returns 0 and the process id, or the errno of the failed
// start (ENOENT = 2 for a missing program).
int SpawnInherited(const std::vector<std::string>& args, int& pid);

// Waits for a child started by SpawnInherited and returns its exit code (ECHILD when its end
// could not be read, e.g. because the program ignores SIGCHLD).
std::uint32_t WaitForChild(int pid);

// Reaps a child in the background so that it leaves no zombie; the caller does not wait.
void ReapInBackground(int pid);

// Runs a child with standard output and standard error on one pipe and standard input on
// /dev/null, hands each output line (in order) to on_line, and returns the child's exit code,
// or the errno of the failed start. `idle`, when given, is called between polls of the pipe
// (every poll_ms milliseconds at most), so that a user-interface thread can handle its events.
// The run ends when the child has ended: what it printed until then is read to the end, and a
// last line without a line feed is delivered too.
std::uint32_t RunCaptured(const std::vector<std::string>& args,
                          const std::function<void(std::string)>& on_line,
                          const std::function<void()>& idle = {}, int poll_ms = 20);

namespace console {
// The console starters' form: starts the program with the console's own handles, waits for it
// when asked and returns its exit code (kNotWaited when not waiting, the errno of a failed
// start otherwise); shows nothing. The title is accepted for the callers' sake: a child on
// Linux shares the starter's terminal and has no console title of its own.
std::uint32_t RunProcess(const std::vector<std::string>& args, std::string_view title, bool wait);
}  // namespace console

}  // namespace plat
