// The platform forms of running a child, on the console run time's rt::run_process.
#include "plat/spawn.hpp"

#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "rt/process.hpp"

namespace plat {

std::uint32_t ExitCodeFromWaitStatus(int status) {
  if (WIFEXITED(status)) return static_cast<std::uint32_t>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return 128u + static_cast<std::uint32_t>(WTERMSIG(status));
  return 0;
}

int SpawnInherited(const std::vector<std::string>& args, int& pid) {
  if (args.empty() || args[0].empty()) return ENOENT;
  return rt::start_process(args, /*search_path=*/true, pid);
}

// A lost end (the child reaped elsewhere) gives ECHILD rather than a success.
std::uint32_t WaitForChild(int pid) {
  return static_cast<std::uint32_t>(rt::wait_process(pid, "child " + std::to_string(pid)).code());
}

void ReapInBackground(int pid) {
  std::thread([pid] { rt::wait_process(pid, "child " + std::to_string(pid)); }).detach();
}

std::uint32_t RunCaptured(const std::vector<std::string>& args,
                          const std::function<void(std::string)>& on_line,
                          const std::function<void()>& idle, int poll_ms) {
  if (args.empty() || args[0].empty()) return ENOENT;
  LineSplitter split;
  auto deliver = [&](std::string line) { on_line(std::move(line)); };
  rt::RunOptions o;
  o.search_path = true;
  o.on_output = [&](std::string_view bytes) { split.Feed(bytes, deliver); };
  o.idle = idle;
  o.poll_ms = poll_ms;
  o.stop_at_child_end = true;
  const rt::ProcessResult r = rt::run_process(args, o);
  split.Finish(deliver);
  return static_cast<std::uint32_t>(r.code());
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
