// A code-check program run on the job "JOB" in a fresh folder: the job name is its argument,
// its console output goes to console.txt beside the job.
#pragma once
#include <string>

#include "../../statics/tests/run_program.hpp"

namespace codecheck_test {

struct JobRun {
  testrun::TempDir dir;
  std::string program;
  std::string job;
  JobRun(const std::string& program_path, const std::string& tag)
      : dir(tag), program(program_path), job(dir.str() + "/JOB") {}
  testrun::Result go() const { return go(program); }
  // Another program (of the build) on the same job.
  testrun::Result go(const std::string& other_program) const {
    return testrun::run(other_program, {job}, dir.str() + "/console.txt");
  }
  std::string sv1() const { return job + ".SV1"; }
  std::string listing() const { return testrun::read_file(job + ".TL3"); }
};

}  // namespace codecheck_test
