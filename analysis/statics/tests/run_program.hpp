// Runs a program of the build from an argument list (no shell) and returns its exit status.
// The names of the shared test support under the ones the run tests use; included by path from
// other folders' tests, so the shared headers are included by path too.
#pragma once
#include <string>
#include <vector>

#include "../../../tests/support/include/talvtest/run_program.hpp"

namespace testrun {

using Result = talvtest::RunResult;
using talvtest::read_file;

// Standard output and error go to out_file and come back in Result::out.
inline Result run(const std::string& program, const std::vector<std::string>& args, const std::string& out_file) {
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  return talvtest::run(all, {"", out_file});
}

// A fresh folder under the system's temporary folder, removed with the object.
using TempDir = talvtest::TempDir;

}  // namespace testrun
