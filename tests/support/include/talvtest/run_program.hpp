// Runs a program of the build from an argument list (no shell) and waits for it: standard input
// /dev/null, standard output and error into one file, optionally in a given working folder.
//
// Every run is bounded by what a program under test must never do, with limits far above any real
// run, so that only a real fault trips them: it is killed when it has not ended after the time
// limit (an endless run), and the system stops it when it writes a file beyond the size limit (an
// output without end). The sanitizers, when the build has them, are told to stop the program with
// a signal rather than a plain exit status, so that a finding cannot pass for a refusal. Several
// runs may go on at once from different threads.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "temp_dir.hpp"

extern char** environ;

namespace talvtest {

struct RunResult {
  int status = -1;               // exit status, 128 + signal when a signal ended it, -1 when not started
  bool exited = false;           // it ended by itself (status is its exit status)
  bool timed_out = false;        // killed after the time limit
  bool too_much_output = false;  // stopped for writing a file beyond the size limit
  std::string out;               // standard output and error, read back from the output file
  // A sanitizer reported something (its report is in `out`).
  bool sanitizer() const {
    return out.find("runtime error:") != std::string::npos || out.find("Sanitizer") != std::string::npos;
  }
  // It ended by itself, without a signal and without a sanitizer report.
  bool clean_end() const { return exited && status >= 0 && status < 128 && !sanitizer(); }
};

struct RunOptions {
  std::string folder;    // working folder of the program; empty: the test's own
  std::string out_file;  // file for standard output and error (created or emptied)
  std::chrono::milliseconds time_limit = std::chrono::minutes(2);
  rlim_t file_size_limit = rlim_t{64} << 20;  // bytes, for every file the program writes
};

// The environment of the parent with the sanitizer settings added (a setting the caller has
// already made is kept). The child's core limit is set from here (run, below) while the child
// starts, so AddressSanitizer is told not to lower it itself (disable_coredump=0): its own
// setrlimit can meet the limit just set and fail, which ends the program before it runs.
inline std::vector<std::string> child_environment() {
  std::vector<std::string> env;
  bool asan = false, ubsan = false;
  for (char** e = environ; *e != nullptr; ++e) {
    env.emplace_back(*e);
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0) {
      asan = true;
      if (env.back().find("disable_coredump=") == std::string::npos) env.back() += ":disable_coredump=0";
    }
    if (std::strncmp(*e, "UBSAN_OPTIONS=", 14) == 0) ubsan = true;
  }
  if (!asan) env.emplace_back("ASAN_OPTIONS=abort_on_error=1:detect_leaks=0:disable_coredump=0");
  if (!ubsan) env.emplace_back("UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1");
  return env;
}

// args[0] is the program's path (no search of PATH), args[1..] its arguments.
inline RunResult run(const std::vector<std::string>& args, const RunOptions& o) {
  RunResult r;
  if (args.empty()) return r;
  std::vector<std::string> all = args, env = child_environment();
  std::vector<char*> argv, envp;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (!o.folder.empty()) posix_spawn_file_actions_addchdir_np(&fa, o.folder.c_str());
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, o.out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t def;
  sigemptyset(&def);
  sigaddset(&def, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attr, &def);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &fa, &attr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (pid > 0) {
    // The limits apply from the first moments of the run: far too early for a real output to
    // have grown, and the spawn stays as cheap as it is.
    const rlimit fsize{o.file_size_limit, o.file_size_limit}, no_core{0, 0};
    ::prlimit(pid, RLIMIT_FSIZE, &fsize, nullptr);
    ::prlimit(pid, RLIMIT_CORE, &no_core, nullptr);
  }
  if (pid > 0) {
    const auto deadline = std::chrono::steady_clock::now() + o.time_limit;
    int st = 0;
    const auto kill_it = [&] {
      ::kill(pid, SIGKILL);  // only the child started here
      ::waitpid(pid, &st, 0);
      r.timed_out = true;
    };
    // A descriptor of the child becomes readable when it ends: the wait wakes at its end, with
    // no polling. Where the system has none, the status is polled with growing pauses.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    bool waited = false;
    if (ended >= 0) {
      while (!waited) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
          kill_it();
          waited = true;
          break;
        }
        pollfd p{ended, POLLIN, 0};
        const int k = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 60000)));
        if (k > 0) {
          if (::waitpid(pid, &st, 0) != pid) st = -1;
          waited = true;
        } else if (k < 0 && errno != EINTR) {
          break;  // the polled wait below takes over
        }
      }
      ::close(ended);
    }
    if (!waited) {
      auto pause = std::chrono::microseconds(200);
      for (;;) {
        const pid_t w = ::waitpid(pid, &st, WNOHANG);
        if (w == pid) break;
        if (w < 0) {
          st = -1;
          break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
          kill_it();
          break;
        }
        std::this_thread::sleep_for(pause);
        if (pause < std::chrono::milliseconds(5)) pause *= 2;
      }
    }
    if (st != -1) {
      r.exited = !r.timed_out && WIFEXITED(st);
      r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      r.too_much_output = WIFSIGNALED(st) && WTERMSIG(st) == SIGXFSZ;
    }
  }
  r.out = read_file(o.out_file);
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

// Runs job(i) as parallel_for does, once for each distinct input: for the first of the inputs
// that hold the same bytes. The programs under test read nothing but their input, so every case
// with those bytes is judged on that run. Returns for each input the index of the run that stands
// for it (its own index for the first).
template <class F>
std::vector<int> parallel_for_distinct(const std::vector<std::string_view>& inputs, F&& job) {
  std::vector<int> first(inputs.size()), runs;
  std::unordered_map<std::string_view, int> seen;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    first[i] = seen.try_emplace(inputs[i], static_cast<int>(i)).first->second;
    if (first[i] == static_cast<int>(i)) runs.push_back(static_cast<int>(i));
  }
  parallel_for(static_cast<int>(runs.size()), [&](int r) { job(runs[static_cast<std::size_t>(r)]); });
  std::cout << "[          ] " << inputs.size() << " cases, " << runs.size() << " distinct inputs run" << std::endl;
  return first;
}

}  // namespace talvtest
