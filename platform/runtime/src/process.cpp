// Child programs of the console programs.
#include "rt/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <optional>

extern char** environ;

namespace rt {
namespace {

ProcessResult not_started(const std::string& program, int err) {
  ProcessResult r;
  r.kind = ProcessResult::Kind::NotStarted;
  r.error = err;
  r.message = "cannot start " + (program.empty() ? std::string("(no program)") : program) + ": " +
              std::strerror(err);
  return r;
}

// The child exists but cannot be waited for (SIGCHLD ignored by the caller): its outcome is
// unknown, which is no success.
ProcessResult not_waited(const std::string& program, int err) {
  ProcessResult r;
  r.kind = ProcessResult::Kind::NotStarted;
  r.error = err;
  r.message = "cannot wait for " + program + ": " + std::strerror(err);
  return r;
}

ProcessResult from_status(int st, const std::string& program) {
  ProcessResult r;
  if (WIFEXITED(st)) {
    r.kind = ProcessResult::Kind::Exited;
    r.exit_code = WEXITSTATUS(st);
  } else {
    r.kind = ProcessResult::Kind::Signalled;
    r.signal = WIFSIGNALED(st) ? WTERMSIG(st) : 0;
    const char* name = ::strsignal(r.signal);
    r.message = program + " was ended by signal " + std::to_string(r.signal) +
                (name != nullptr ? std::string(" (") + name + ")" : std::string());
  }
  return r;
}

ProcessResult wait_for(pid_t pid, const std::string& program) {
  int st = 0;
  pid_t w;
  do {
    w = ::waitpid(pid, &st, 0);
  } while (w < 0 && errno == EINTR);
  return w < 0 ? not_waited(program, errno) : from_status(st, program);
}

// Non-blocking wait: the outcome once the child has ended.
std::optional<ProcessResult> try_wait(pid_t pid, const std::string& program) {
  for (;;) {
    int st = 0;
    pid_t w = ::waitpid(pid, &st, WNOHANG);
    if (w == pid) return from_status(st, program);
    if (w == 0) return std::nullopt;
    if (errno != EINTR) return not_waited(program, errno);
  }
}

std::vector<char*> make_argv(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

int spawn(const std::vector<std::string>& args, bool search_path, const posix_spawn_file_actions_t* fa,
          pid_t& pid) {
  auto argv = make_argv(args);
  return search_path ? ::posix_spawnp(&pid, args[0].c_str(), fa, nullptr, argv.data(), environ)
                     : ::posix_spawn(&pid, args[0].c_str(), fa, nullptr, argv.data(), environ);
}

// Reads the (non-blocking) pipe, passing its bytes on, until end of file or, with
// stop_at_child_end, until the child has ended; sets `ended` to its outcome in the latter case.
void pump(int fd, pid_t pid, const std::string& program, const RunOptions& o,
          std::optional<ProcessResult>& ended) {
  static constexpr std::size_t kChunk = 65536;
  std::string buf(kChunk, '\0');
  // Reads what is waiting (a bounded number of chunks, so the idle handler keeps its turn);
  // true at end of file or on a read error.
  auto drain = [&]() {
    for (int i = 0; i < 64; ++i) {
      ssize_t r = ::read(fd, buf.data(), buf.size());
      if (r > 0) {
        o.on_output(std::string_view(buf.data(), static_cast<std::size_t>(r)));
        continue;
      }
      if (r == 0) return true;
      if (errno == EINTR) continue;
      return errno != EAGAIN && errno != EWOULDBLOCK;
    }
    return false;
  };
  const int timeout = (o.idle || o.stop_at_child_end) ? o.poll_ms : -1;
  bool eof = false;
  while (!eof) {
    if (o.idle) o.idle();
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeout) > 0) eof = drain();
    if (eof || !o.stop_at_child_end) continue;
    if ((ended = try_wait(pid, program))) {
      // Take what the child left in the pipe, then stop.
      while (!eof) {
        pollfd q{fd, POLLIN, 0};
        if (::poll(&q, 1, 0) <= 0) break;
        eof = drain();
      }
      return;
    }
  }
}

// Passes on complete lines and, at the end, a last partial one.
class Lines {
 public:
  explicit Lines(const LineCallback& on_line) : on_line_(on_line) {}
  void feed(std::string_view bytes) {
    pending_.append(bytes);
    std::size_t start = 0, nl;
    while ((nl = pending_.find('\n', start)) != std::string::npos) {
      std::size_t end = nl;
      if (end > start && pending_[end - 1] == '\r') --end;
      on_line_(pending_.substr(start, end - start));
      start = nl + 1;
    }
    pending_.erase(0, start);
  }
  void finish() {
    if (pending_.empty()) return;
    if (pending_.back() == '\r') pending_.pop_back();
    on_line_(pending_);
  }

 private:
  const LineCallback& on_line_;
  std::string pending_;
};

}  // namespace

int ProcessResult::code() const {
  switch (kind) {
    case Kind::Exited: return exit_code;
    case Kind::Signalled: return 128 + signal;
    case Kind::NotStarted: return error;
  }
  return error;
}

ProcessResult run_process(const std::vector<std::string>& args, const LineCallback& on_line) {
  if (!on_line) return run_process(args, RunOptions{});
  Lines lines(on_line);
  RunOptions o;
  o.on_output = [&](std::string_view bytes) { lines.feed(bytes); };
  ProcessResult r = run_process(args, o);
  lines.finish();
  return r;
}

ProcessResult run_process(const std::vector<std::string>& args, const RunOptions& o) {
  if (args.empty() || args[0].empty()) return not_started("", EINVAL);
  const std::string& program = args[0];
  const bool capture = static_cast<bool>(o.on_output);

  int pipe_fd[2] = {-1, -1};
  if (capture && ::pipe2(pipe_fd, O_CLOEXEC) != 0) return not_started(program, errno);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (!o.folder.empty()) posix_spawn_file_actions_addchdir_np(&fa, o.folder.c_str());
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (capture) {
    // dup2 clears close-on-exec on the targets; both pipe ends themselves close at exec.
    posix_spawn_file_actions_adddup2(&fa, pipe_fd[1], 1);
    posix_spawn_file_actions_adddup2(&fa, pipe_fd[1], 2);
  } else if (!o.output_file.empty()) {
    posix_spawn_file_actions_addopen(&fa, 1, o.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
  }
  pid_t pid = 0;
  const int e = spawn(args, o.search_path, &fa, pid);
  posix_spawn_file_actions_destroy(&fa);
  if (capture) ::close(pipe_fd[1]);
  if (e != 0) {
    if (capture) ::close(pipe_fd[0]);
    return not_started(program, e);
  }
  if (!capture) return wait_for(pid, program);

  const int fd = pipe_fd[0];
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::optional<ProcessResult> ended;
  try {
    pump(fd, pid, program, o, ended);
  } catch (...) {
    ::close(fd);
    if (!ended) wait_for(pid, program);
    throw;
  }
  ::close(fd);
  if (ended) return *ended;
  // The child closed its output but may still run: wait for it, letting the idle handler run.
  if (!o.idle) return wait_for(pid, program);
  for (;;) {
    o.idle();
    if (auto r = try_wait(pid, program)) return *r;
    ::poll(nullptr, 0, o.poll_ms);
  }
}

int start_process(const std::vector<std::string>& args, bool search_path, int& pid) {
  if (args.empty() || args[0].empty()) return EINVAL;
  pid_t p = 0;
  const int e = spawn(args, search_path, nullptr, p);
  if (e == 0) pid = p;
  return e;
}

ProcessResult wait_process(int pid, const std::string& program) { return wait_for(pid, program); }

}  // namespace rt
