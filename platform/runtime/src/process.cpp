// Child programs of the console programs.
#include "rt/process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>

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

ProcessResult wait_for(pid_t pid, const std::string& program) {
  int st = 0;
  pid_t w;
  do {
    w = ::waitpid(pid, &st, 0);
  } while (w < 0 && errno == EINTR);
  ProcessResult r;
  if (w < 0) {
    // The child exists but cannot be waited for (SIGCHLD ignored by the caller): its outcome is
    // unknown, which is no success.
    r.kind = ProcessResult::Kind::NotStarted;
    r.error = errno;
    r.message = "cannot wait for " + program + ": " + std::strerror(errno);
  } else if (WIFEXITED(st)) {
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

// Reads the pipe to its end, passing on complete lines and a last partial one.
void read_lines(int fd, const LineCallback& on_line) {
  std::string pending;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buf, static_cast<std::size_t>(n));
    std::size_t start = 0, nl;
    while ((nl = pending.find('\n', start)) != std::string::npos) {
      std::size_t end = nl;
      if (end > start && pending[end - 1] == '\r') --end;
      on_line(pending.substr(start, end - start));
      start = nl + 1;
    }
    pending.erase(0, start);
  }
  if (!pending.empty()) {
    if (pending.back() == '\r') pending.pop_back();
    on_line(pending);
  }
}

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
  if (args.empty() || args[0].empty()) return not_started("", EINVAL);
  const std::string& program = args[0];
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int pipe_fd[2] = {-1, -1};
  if (on_line && ::pipe2(pipe_fd, O_CLOEXEC) != 0) return not_started(program, errno);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (on_line) {
    // dup2 clears close-on-exec on the targets; both pipe ends themselves close at exec.
    posix_spawn_file_actions_adddup2(&fa, pipe_fd[1], 1);
    posix_spawn_file_actions_adddup2(&fa, pipe_fd[1], 2);
  }
  pid_t pid = 0;
  const int e = ::posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (on_line) ::close(pipe_fd[1]);
  if (e != 0) {
    if (on_line) ::close(pipe_fd[0]);
    return not_started(program, e);
  }
  if (on_line) {
    try {
      read_lines(pipe_fd[0], on_line);
    } catch (...) {
      ::close(pipe_fd[0]);
      wait_for(pid, program);
      throw;
    }
    ::close(pipe_fd[0]);
  }
  return wait_for(pid, program);
}

}  // namespace rt
