// Child programs of the console programs: started from an argument list with posix_spawn (never
// through a shell), waited for with waitpid.
//
// The child runs in the caller's current folder (or the folder given) with the caller's
// environment; its standard input is /dev/null, so a child that asks a question reads end of file
// instead of waiting for an answer that never comes. Without a callback or output file the child
// writes to the caller's standard output and error; with one, both go through one pipe (or into
// the file). The line callback gets the output split at line feeds, a carriage return before the
// line feed dropped, a last line without line feed passed on too. Single-threaded: the call
// returns when the child has ended.
#pragma once
#include <functional>
#include <string>
#include <string_view>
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

// How a child is run; the defaults are those of the line-callback form below.
struct RunOptions {
  bool search_path = false;  // args[0] without "/" is looked up in PATH
  std::string folder;        // the child's working folder; empty: the caller's current folder
  // Standard output and error written to this file (created or emptied); not with on_output.
  std::string output_file;
  // Standard output and error through one pipe, passed on in pieces as read (no line splitting).
  std::function<void(std::string_view bytes)> on_output;
  // With on_output: called before each poll of the pipe, at least every poll_ms milliseconds,
  // and while the child is waited for, so that a user-interface thread can handle its events.
  std::function<void()> idle;
  int poll_ms = 20;
  // With on_output: stop reading when the child has ended (after taking what it left in the pipe),
  // even when a program it started still holds the pipe open; otherwise read to end of file.
  bool stop_at_child_end = false;
};

// Starts args[0] (a path; no search of PATH) with the arguments args[1..] and waits for its end.
// An empty argument list, or a program that cannot be started, gives Kind::NotStarted.
// When the callback throws, the child is still waited for and the exception passed on.
ProcessResult run_process(const std::vector<std::string>& args, const LineCallback& on_line = {});
ProcessResult run_process(const std::vector<std::string>& args, const RunOptions& options);

// Starts args[0] with the caller's standard handles (standard input too) and returns without
// waiting: 0 and the process id, or the system error number of the failed start.
int start_process(const std::vector<std::string>& args, bool search_path, int& pid);

// Waits for a child started by start_process; `program` names it in the message.
ProcessResult wait_process(int pid, const std::string& program);

}  // namespace rt
