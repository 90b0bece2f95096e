// examples/SAMPLE.INP through free, statics and DSGC13, then opened by the results framework.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "plat/ui_services.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/temp_dir.hpp"

using oxfw::Data;
using oxfw::GfxInterface;

namespace {

class SampleJob : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new talvtest::TempDir("oxel_sample");
    dir_->write("SAMPLE.INP", talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP"));
    for (const char* program : {"free", "statics", "DSGC13"}) {
      const talvtest::RunResult r =
          talvtest::run({std::string(TALV_BIN_DIR) + "/" + program, "SAMPLE"}, {dir_->path(), dir_->file(std::string(program) + ".out")});
      ran_ = ran_ && r.exited && r.status == 0;
      if (!ran_) ADD_FAILURE() << program << ": " << r.status << "\n" << r.out;
    }
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(ran_);
    ASSERT_TRUE(Data::LoadJobResults(dir_->file("SAMPLE.SV1")));
    uilib::ResetCamera();
    uilib::SetViewportSize(800, 600);
    gfx.MakePositionValid();
  }
  // The position is a pipe of the job with one of its ends.
  void ExpectValidPosition() const {
    int point, pipe;
    gfx.GetCurrentPosition(point, pipe);
    oxres::ResultPipe p;
    ASSERT_TRUE(gfx.GetPipe(pipe, p));
    EXPECT_TRUE(point == p.point1 || point == p.point2);
  }

  static inline talvtest::TempDir* dir_ = nullptr;
  static inline bool ran_ = true;
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope{ui};
  Data model;
  GfxInterface gfx;
};

TEST_F(SampleJob, CaseNamesAndTheLargestDisplacementAreTheLibrarys) {
  std::vector<oxres::ResultCase> cases;
  oxres::ReadCaseNames(cases);
  const std::vector<std::string> names = Data::GetLoadcaseNames();
  ASSERT_EQ(names.size(), 3u);  // SUS, OPE, EXP
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], cases[i].name);
  // Every end of every piece of every branch, straight from the library's getter.
  double most = 1e-5;
  const auto& model = oxres::GetResultModel();
  for (int c = 0; c < 3; ++c)
    for (std::size_t b = 0; b < model.branches.size(); ++b)
      for (std::size_t s = 0; s < model.branches[b].slots.size(); ++s) {
        if (model.branches[b].slots[s] < 0) continue;
        for (bool first : {true, false}) {
          double d[6];
          oxres::GetDeflections(static_cast<int>(b), static_cast<int>(s), first, c, d);
          if (oxres::IsUndefined(d[0]) || oxres::IsUndefined(d[1]) || oxres::IsUndefined(d[2])) continue;
          most = std::max(most, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
        }
      }
  EXPECT_GT(most, 1e-3);
  EXPECT_DOUBLE_EQ(Data::GetMaxStaticDisplacement(), most);
}

TEST_F(SampleJob, TheCaptionAtTheFirstPointOfBranchOne) {
  const oxres::ResultBranch& b = oxres::GetResultModel().branches.at(0);
  oxres::ResultPipe first;
  ASSERT_TRUE(gfx.GetPipe(b.slots.at(0), first));
  ASSERT_TRUE(gfx.SetCurrent(b.slots[0], first.point1));
  const std::string caption = gfx.GetCaption();
  const std::string tail = "Branch 1  Pt 0  Initial";
  ASSERT_GE(caption.size(), tail.size());
  EXPECT_EQ(caption.substr(caption.size() - tail.size()), tail) << caption;
  EXPECT_EQ(caption.rfind("Label A10  ", 0), 0u) << caption;
}

TEST_F(SampleJob, JumpEndsInEveryMode) {
  for (int mode = 0; mode <= 7; ++mode) {
    gfx.SetSteppingMode(mode);
    ExpectValidPosition();
    gfx.Jump();
    ExpectValidPosition();
    gfx.Jump();
    ExpectValidPosition();
  }
  gfx.SetSteppingMode(0);
}

TEST_F(SampleJob, ChangeCyclesTheTeesPipes) {
  const auto& points = oxres::GetResultModel().points;
  int tee = -1;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i].pieces.size() == 3) tee = static_cast<int>(i);
  ASSERT_GE(tee, 0);
  const std::vector<int> pipes = points[static_cast<std::size_t>(tee)].pieces;
  ASSERT_TRUE(gfx.SetCurrent(pipes[0], tee));
  for (int k : {1, 2, 0}) {
    gfx.Change();
    int point, pipe;
    gfx.GetCurrentPosition(point, pipe);
    EXPECT_EQ(point, tee);
    EXPECT_EQ(pipe, pipes[static_cast<std::size_t>(k)]);
  }
  // The tee is a junction with a label: Jump in mode 7 stops there.
  gfx.SetSteppingMode(oxfw::kStepJunctions);
  int point, pipe;
  gfx.GetCurrentPosition(point, pipe);
  EXPECT_EQ(point, tee);
  gfx.SetSteppingMode(0);
  gfx.Jump();
  gfx.SetSteppingMode(oxfw::kStepJunctions);
  gfx.GetCurrentPosition(point, pipe);
  EXPECT_EQ(point, tee);
}

}  // namespace
