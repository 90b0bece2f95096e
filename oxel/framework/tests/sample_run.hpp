// examples/SAMPLE.INP run through free, statics and DSGC13 once into a temporary folder: the
// results file SAMPLE.SV1 that the results program's tests open; and any job written by a test
// run through programs of the build.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "talvtest/run_program.hpp"
#include "talvtest/temp_dir.hpp"

namespace oxeltest {

// Writes the job's input NAME.INP into the folder and runs the programs on it, in order; false
// (with a test failure) when one of them fails.
inline bool RunJob(talvtest::TempDir& dir, const std::string& name, const std::string& input,
                   const std::vector<std::string>& programs) {
  dir.write(name + ".INP", input);
  for (const std::string& program : programs) {
    const talvtest::RunResult r = talvtest::run({std::string(TALV_BIN_DIR) + "/" + program, name}, {dir.path(), dir.file(program + ".out")});
    if (!r.exited || r.status != 0) {
      ADD_FAILURE() << program << ": " << r.status << "\n" << r.out;
      return false;
    }
  }
  return true;
}

// Runs the three programs in a new folder; false (with a test failure) when one of them fails.
inline bool RunSampleJob(talvtest::TempDir& dir) {
  return RunJob(dir, "SAMPLE", talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP"),
                {"free", "statics", "DSGC13"});
}

// A test suite over the sample job's results file, made once for the suite.
class SampleJobSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new talvtest::TempDir("oxel_sample");
    ran_ = RunSampleJob(*dir_);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static inline talvtest::TempDir* dir_ = nullptr;
  static inline bool ran_ = true;
};

}  // namespace oxeltest
