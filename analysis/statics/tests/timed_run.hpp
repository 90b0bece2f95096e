// Runs a program of the build from an argument list (no shell) with a time limit, for the sweeps
// that feed programs damaged files: standard input /dev/null, standard output and error into one
// file, a working folder, and the sanitizers (when the build has them) told to stop the program
// with a signal rather than a plain exit status, so that a finding cannot pass for a refusal.
// Several runs may go on at once from different threads. Included by path from other folders'
// tests (outside/free), so it includes only the shared support by path.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../../../tests/support/include/talvtest/temp_dir.hpp"

extern char** environ;

namespace timedrun {

struct Result {
  int status = -1;         // exit status; 128 + signal when a signal ended it; -1 when not started
  bool timed_out = false;  // killed after the time limit
  std::string out;         // standard output and error
  // A sanitizer reported something (its report is in `out`).
  bool sanitizer() const {
    return out.find("runtime error:") != std::string::npos || out.find("Sanitizer") != std::string::npos;
  }
  // It ended by itself, without a signal and without a sanitizer report.
  bool clean_end() const { return !timed_out && status >= 0 && status < 128 && !sanitizer(); }
};

// The environment of the parent with the sanitizer settings added (a setting the caller has
// already made is kept).
inline std::vector<std::string> child_environment() {
  std::vector<std::string> env;
  bool asan = false, ubsan = false;
  for (char** e = environ; *e != nullptr; ++e) {
    env.emplace_back(*e);
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0) asan = true;
    if (std::strncmp(*e, "UBSAN_OPTIONS=", 14) == 0) ubsan = true;
  }
  if (!asan) env.emplace_back("ASAN_OPTIONS=abort_on_error=1:detect_leaks=0");
  if (!ubsan) env.emplace_back("UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1");
  return env;
}

// args[0] is the program's path, args[1..] its arguments; output into out_file.
inline Result run(const std::vector<std::string>& args, const std::string& folder, const std::string& out_file,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
  std::vector<std::string> all = args;
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = child_environment();
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&fa, folder.c_str());
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  Result r;
  pid_t pid = 0;
  if (!all.empty() && posix_spawn(&pid, all[0].c_str(), &fa, nullptr, argv.data(), envp.data()) == 0) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int st = 0;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
      const pid_t w = ::waitpid(pid, &st, WNOHANG);
      if (w == pid) break;
      if (w < 0) { st = -1; break; }
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);   // only the child started here
        ::waitpid(pid, &st, 0);
        r.timed_out = true;
        break;
      }
      std::this_thread::sleep_for(pause);
      if (pause < std::chrono::milliseconds(5)) pause *= 2;
    }
    if (st != -1) r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  posix_spawn_file_actions_destroy(&fa);
  r.out = talvtest::read_file(out_file);
  return r;
}

// Runs job(i) for i in [0, n) on `threads` threads; job must be safe to run concurrently.
template <class F>
void parallel_for(int n, F&& job, unsigned threads = 0) {
  if (threads == 0) threads = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  std::atomic<int> next{0};
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (int i = next++; i < n; i = next++) job(i);
    });
  for (auto& t : pool) t.join();
}

}  // namespace timedrun
