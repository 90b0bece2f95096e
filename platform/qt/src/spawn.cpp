#include "plat/spawn.hpp"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace plat {
namespace {

std::vector<char*> MakeArgv(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Wait status standing for "the child's end could not be read" (it was reaped elsewhere);
// reported as ECHILD rather than as a success.
constexpr int kStatusLost = -1;

std::uint32_t ExitCode(int status) {
  return status == kStatusLost ? static_cast<std::uint32_t>(ECHILD) : ExitCodeFromWaitStatus(status);
}

// Non-blocking wait; true when the child has ended (status filled in).
bool Reaped(pid_t pid, int& status) {
  for (;;) {
    pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) return true;
    if (w == 0) return false;
    if (errno == EINTR) continue;
    status = kStatusLost;
    return true;
  }
}

int BlockingWait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return kStatusLost;
  }
  return status;
}

}  // namespace

std::uint32_t ExitCodeFromWaitStatus(int status) {
  if (WIFEXITED(status)) return static_cast<std::uint32_t>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return 128u + static_cast<std::uint32_t>(WTERMSIG(status));
  return 0;
}

int SpawnInherited(const std::vector<std::string>& args, int& pid) {
  if (args.empty() || args[0].empty()) return ENOENT;
  auto argv = MakeArgv(args);
  pid_t p = 0;
  int rc = posix_spawnp(&p, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc == 0) pid = p;
  return rc;
}

std::uint32_t WaitForChild(int pid) { return ExitCode(BlockingWait(pid)); }

void ReapInBackground(int pid) {
  std::thread([pid] { BlockingWait(pid); }).detach();
}

std::uint32_t RunCaptured(const std::vector<std::string>& args,
                          const std::function<void(std::string)>& on_line,
                          const std::function<void()>& idle, int poll_ms) {
  if (args.empty() || args[0].empty()) return ENOENT;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return static_cast<std::uint32_t>(errno);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);  // dup2 clears close-on-exec on 1 and 2
  posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
  auto argv = MakeArgv(args);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return static_cast<std::uint32_t>(rc);
  }
  const int fd = fds[0];
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

  LineSplitter split;
  auto deliver = [&](std::string line) { on_line(std::move(line)); };
  static constexpr std::size_t kChunk = 65536;
  std::string buf(kChunk, '\0');
  // Reads what is waiting (a bounded number of chunks, so the idle handler keeps its turn);
  // true at end of file or on a read error.
  auto drain = [&]() {
    for (int i = 0; i < 64; ++i) {
      ssize_t r = read(fd, buf.data(), buf.size());
      if (r > 0) {
        split.Feed(std::string_view(buf.data(), static_cast<std::size_t>(r)), deliver);
        continue;
      }
      if (r == 0) return true;
      if (errno == EINTR) continue;
      return errno != EAGAIN && errno != EWOULDBLOCK;
    }
    return false;
  };

  int status = 0;
  bool ended = false;
  bool eof = false;
  while (!eof) {
    if (idle) idle();
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, poll_ms) > 0) eof = drain();
    if (!eof && !ended && Reaped(pid, status)) {
      ended = true;
      // The child has ended: take what it left in the pipe, then stop, even when a
      // program it started still holds the pipe open.
      while (!eof) {
        pollfd q{fd, POLLIN, 0};
        if (poll(&q, 1, 0) <= 0) break;
        eof = drain();
      }
      break;
    }
  }
  close(fd);
  // The child closed its output but may still run: wait for it, letting the idle handler run.
  while (!ended) {
    if (!idle) {
      status = BlockingWait(pid);
      break;
    }
    idle();
    if (Reaped(pid, status)) break;
    poll(nullptr, 0, poll_ms);
  }
  split.Finish(deliver);
  return ExitCode(status);
}

namespace console {
std::uint32_t RunProcess(const std::vector<std::string>& args, std::string_view /*title*/,
                         bool wait) {
  int pid = 0;
  if (int rc = SpawnInherited(args, pid); rc != 0) return static_cast<std::uint32_t>(rc);
  if (!wait) {
    ReapInBackground(pid);
    return kNotWaited;
  }
  return WaitForChild(pid);
}
}  // namespace console

}  // namespace plat
