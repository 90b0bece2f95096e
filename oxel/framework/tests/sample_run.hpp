// examples/SAMPLE.INP run through free, statics and DSGC13 in a folder of the test: the job
// SAMPLE.SV1 of the results program's tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "talvtest/run_program.hpp"
#include "talvtest/temp_dir.hpp"

namespace oxfw_test {

// True when all three programs ran and ended with status 0 (a failure is added to the test).
inline bool RunSampleJob(talvtest::TempDir& dir) {
  dir.write("SAMPLE.INP", talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP"));
  for (const char* program : {"free", "statics", "DSGC13"}) {
    const talvtest::RunResult r =
        talvtest::run({std::string(TALV_BIN_DIR) + "/" + program, "SAMPLE"}, {dir.path(), dir.file(std::string(program) + ".out")});
    if (!r.exited || r.status != 0) {
      ADD_FAILURE() << program << ": " << r.status << "\n" << r.out;
      return false;
    }
  }
  return true;
}

}  // namespace oxfw_test
