// Child programs of the console programs: started from an argument list with posix_spawn (never
// through a shell), waited for with waitpid.
//
// The child runs in the caller's current folder with the caller's environment; its standard input
// is /dev/null, so a child that asks a question reads end of file instead of waiting for an answer
// that never comes. Without a line callback the child writes to the caller's standard output and
// error; with one, both are captured through one pipe and passed on line by line (split at line
// feeds, a carriage return before the line feed dropped, a last line without line feed passed on
// too). Single-threaded: the call returns when the child has ended.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace rt {

struct ProcessResult {
  enum class Kind { Exited, Signalled, NotStarted };
  Kind kind = Kind::NotStarted;
  int exit_code = 0;  // Exited: the child's exit status (0 to 255)
  int signal = 0;     // Signalled: the signal that ended the child
  int error = 0;      // NotStarted: the system error number (errno)
  std::string message;  // NotStarted and Signalled: what happened, naming the program

  bool succeeded() const { return kind == Kind::Exited && exit_code == 0; }
  // One number for the outcome: the exit status, 128 + the signal, or the system error number.
  int code() const;
};

using LineCallback = std::function<void(const std::string& line)>;

// Starts args[0] (a path; no search of PATH) with the arguments args[1..] and waits for its end.
// An empty argument list, or a program that cannot be started, gives Kind::NotStarted.
// When the callback throws, the child is still waited for and the exception passed on.
ProcessResult run_process(const std::vector<std::string>& args, const LineCallback& on_line = {});

}  // namespace rt
