// Runs a program of the build from an argument list (no shell) and waits for it: standard input
// /dev/null, standard output and error into one file, optionally in a given working folder.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "temp_dir.hpp"

extern char** environ;

namespace talvtest {

struct RunResult {
  int status = -1;      // exit status, 128 + signal when a signal ended it, -1 when not started
  bool exited = false;  // it ended by itself (status is its exit status)
  std::string out;      // standard output and error, read back from the output file
};

struct RunOptions {
  std::string folder;    // working folder of the program; empty: the test's own
  std::string out_file;  // file for standard output and error (created or emptied)
};

// args[0] is the program's path (no search of PATH), args[1..] its arguments.
inline RunResult run(const std::vector<std::string>& args, const RunOptions& o) {
  std::vector<std::string> all = args;
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (!o.folder.empty()) posix_spawn_file_actions_addchdir_np(&fa, o.folder.c_str());
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, o.out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  RunResult r;
  if (!all.empty() && posix_spawn(&pid, all[0].c_str(), &fa, nullptr, argv.data(), environ) == 0) {
    int st = 0;
    waitpid(pid, &st, 0);
    r.exited = WIFEXITED(st);
    r.status = r.exited ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  posix_spawn_file_actions_destroy(&fa);
  r.out = read_file(o.out_file);
  return r;
}

}  // namespace talvtest
