// Test fixture over the hand-built job of job_builder.hpp.
#pragma once
#include <gtest/gtest.h>

#include "job_builder.hpp"

namespace solvetest {

class SolveJob : public ::testing::Test, public JobFiles {
 protected:
  void SetUp() override { open_folder(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
  void TearDown() override { close_folder(); }
};

}  // namespace solvetest
