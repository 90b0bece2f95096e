// Whole-program runs for the benchmarks: a child process started from an argument list (no
// shell), its console output into a file, timed from the start of the child to wait4, with the
// child's peak resident size (ru_maxrss). Linux counts into that peak the resident size of the
// process that started the child (the memory the child leaves at its exec), so a bench that
// measures memory keeps itself small.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace benchrun {

struct RunResult {
  int status = -1;  // exit status, 128 + signal, -1 when it could not be started
  double seconds = 0;
  double peak_mb = 0;
};

// Runs `all` (the program first) with standard output and error in `console`, in `folder` when
// it is not empty.
inline RunResult run_child(std::vector<std::string> all, const std::string& console, const std::string& folder = {}) {
  const std::string program = all.front();
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&fa, folder.c_str());
  posix_spawn_file_actions_addopen(&fa, 1, console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  RunResult r;
  pid_t pid = 0;
  const auto t0 = std::chrono::steady_clock::now();
  const int e = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (e != 0) {
    std::fprintf(stderr, "cannot start %s (error %d)\n", program.c_str(), e);
    return r;
  }
  int st = 0;
  struct rusage ru {};
  if (wait4(pid, &st, 0, &ru) != pid) return r;
  const auto t1 = std::chrono::steady_clock::now();
  r.seconds = std::chrono::duration<double>(t1 - t0).count();
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.peak_mb = static_cast<double>(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return r;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// What a listing reports: whether it closes with no error (and holds no error line), and its
// number of warnings. Read line by line, so that a listing of 100 MB takes no memory here.
struct ListingSummary {
  bool clean = false;
  int warnings = -1;
};

inline ListingSummary check_listing(const std::string& path) {
  std::ifstream f(path);
  std::string l;
  bool error_line = false, no_errors = false;
  ListingSummary r;
  const std::string errors = "NO OF ERROR MESSAGES -", warnings = "NO OF WARNING MESSAGES -";
  while (std::getline(f, l)) {
    if (l.find("*** ERROR") != std::string::npos) error_line = true;
    if (auto at = l.find(errors); at != std::string::npos) no_errors = std::atoi(l.c_str() + at + errors.size()) == 0;
    if (auto at = l.find(warnings); at != std::string::npos) r.warnings = std::atoi(l.c_str() + at + warnings.size());
  }
  r.clean = no_errors && !error_line;
  return r;
}

}  // namespace benchrun
