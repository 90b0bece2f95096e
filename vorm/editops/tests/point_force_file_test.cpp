// The point-force change file: reading and checking the whole file, the label list of the
// options box, the three ways of applying it, and every refusal leaving the job unchanged.
#include "editops/group_ops.hpp"
#include "editops_fixture.hpp"
#include "talvtest/temp_dir.hpp"

namespace editops_test {
namespace {

class PointForceFileTest : public EditopsTest {
 protected:
  void SetUp() override {
    EditopsTest::SetUp();
    ui_ = std::make_unique<plat::ScopedUiServices>(scripted_);
    for (const char* n : {"SUS", "OPE", "OCC"}) Doc().AddLoadcase(CLoadcase(n, 6, 0, 0));
    std::vector<int> pts;
    Branch(1, "L1", "L2", -1, 0.0, 0.0, &pts);
    Branch(1, "", "L9", pts.back(), 0.0, 0.0);
  }
  void TearDown() override {
    ui_.reset();
    EditopsTest::TearDown();
  }

  bool Apply(const std::string& text, std::string& message, int answer = editops::kPointForceReplaceAndAdd) {
    dir_.write("forces.txt", text);
    scripted_.QueueAnswer(answer);
    return editops::ApplyPointForceChangeFile(dir_.file("forces.txt"), message);
  }
  CPointForce ForceOf(const std::string& label) {
    CPointForce f;
    Doc().GetPointForce(editops::GetLabelByName(label).point_force, f);
    return f;
  }
  void GiveForce(const std::string& label, double fx) {
    CPointForce f;
    f.values[0][0] = fx;
    const int l = Doc().FindLabel(label);
    TBranchEndLabel rec = editops::GetLabelByName(label);
    rec.point_force = Doc().AddPointForce(f);
    Doc().Labels().Set(l, rec);
  }

  talvtest::TempDir dir_{"pforce"};
  plat::ScriptedUiServices scripted_;
  std::unique_ptr<plat::ScopedUiServices> ui_;
};

TEST_F(PointForceFileTest, EmptyCaseSetsEveryLoadcase) {
  std::string message;
  ASSERT_TRUE(Apply("L1,,1,2,3,0,0,0\n", message)) << message;
  const CPointForce f = ForceOf("L1");
  EXPECT_EQ(f.flag, 0);
  for (std::size_t i = 0; i < 3; ++i) {
    const std::array<double, 6> want{1, 2, 3, 0, 0, 0};
    EXPECT_EQ(f.values[i], want);
  }
  EXPECT_DOUBLE_EQ(f.values[3][0], UnsetValue);
  EXPECT_EQ(GetLastUndoText(), "apply point force change file");
}

TEST_F(PointForceFileTest, NamedCasesSetTheirPositionsOnly) {
  std::string message;
  ASSERT_TRUE(Apply("  L1,SUS,1,,,,,5 \r\nL1 , OPE ,7,0,0,0,0,0\n", message)) << message;
  const CPointForce f = ForceOf("L1");
  EXPECT_DOUBLE_EQ(f.values[0][0], 1.0);
  for (std::size_t k = 1; k < 5; ++k) EXPECT_DOUBLE_EQ(f.values[0][k], UnsetValue);
  EXPECT_DOUBLE_EQ(f.values[0][5], 5.0);
  EXPECT_DOUBLE_EQ(f.values[1][0], 7.0);
  EXPECT_DOUBLE_EQ(f.values[2][0], UnsetValue);
}

TEST_F(PointForceFileTest, FaultyFilesAreRefusedAndNothingApplied) {
  const std::string eight = "8 data items required per line: label,[case],fx,fy,fz,mz,my,mz";
  const std::vector<std::pair<std::string, std::string>> cases{
      {"L1,SUS,1,2,3,4,5,6,\n", ""},  // a trailing comma: still eight fields
      {"L1,SUS,1,2,3,4,5,\n", eight},
      {"L1,SUS,1,2,3,4,5,6\n\nL2,,1,1,1,1,1,1\n", eight},
      {",SUS,1,2,3,4,5,6\n", eight},
      {"L1,SUS,abc,2,3,4,5,6\n", eight},
      {"L1,sus,1,2,3,4,5,6\n", "Unknown loadcase sus"},
      {"", "No point force data found"},
      {"L7,SUS,1,2,3,4,5,6\n", "L7 is not a branch end label"},
  };
  for (const auto& [text, expected] : cases) {
    const auto before = Doc().EncodeJobFile();
    ClearUndoList();
    std::string message;
    const bool ok = Apply(text, message);
    EXPECT_EQ(ok, expected.empty()) << text;
    EXPECT_EQ(message, expected) << text;
    if (!ok) {
      EXPECT_EQ(Doc().EncodeJobFile(), before) << text;
      EXPECT_EQ(GetUndoCount(), 0) << text;
    }
  }
  std::string message;
  EXPECT_FALSE(editops::ApplyPointForceChangeFile(dir_.file("missing.txt"), message));
  EXPECT_EQ(message, "Unable to open file " + dir_.file("missing.txt"));
}

TEST_F(PointForceFileTest, ListOfTwentyFiveLabelsShowsTwentyOneAndMore) {
  std::string text;
  for (int i = 0; i < 25; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "P%02d", i);
    Label(Point(1000.0 + i), name);
    text += std::string(name) + ",,1,1,1,1,1,1\n";
  }
  scripted_.Clear();
  std::string message;
  ASSERT_FALSE(Apply(text, message, plat::IDCANCEL));
  EXPECT_EQ(message, "");
  ASSERT_EQ(scripted_.shown().size(), 1u);
  const plat::ShownBox& box = scripted_.shown()[0];
  EXPECT_EQ(box.caption, "Apply point force changes");
  EXPECT_EQ(box.text,
            "Point force data for the following branch end labels was found:\n"
            "P00,P01,P02,P03,P04,P05,P06,P07,P08,P09,\nP10,P11,P12,P13,P14,P15,P16,P17,P18,P19,\nP20, ...and more");
  ASSERT_EQ(box.buttons.size(), 3u);
  EXPECT_EQ(box.buttons[0].id, 200);
  EXPECT_EQ(GetUndoCount(), 0);
}

TEST_F(PointForceFileTest, FullOverwriteRemovesOtherPointForces) {
  GiveForce("L1", 5.0);
  GiveForce("L9", 9.0);
  std::string message;
  ASSERT_TRUE(Apply("L1,SUS,1,0,0,0,0,0\n", message, editops::kPointForceFullOverwrite));
  EXPECT_EQ(editops::GetLabelByName("L9").point_force, -1);
  EXPECT_DOUBLE_EQ(ForceOf("L1").values[0][0], 1.0);
  EXPECT_DOUBLE_EQ(ForceOf("L1").values[1][0], UnsetValue);  // whole record replaced
}

TEST_F(PointForceFileTest, ReplaceExistingLeavesLabelsWithoutForce) {
  GiveForce("L1", 5.0);
  std::string message;
  ASSERT_TRUE(Apply("L1,SUS,1,0,0,0,0,0\nL2,SUS,2,0,0,0,0,0\n", message, editops::kPointForceReplaceOnly));
  EXPECT_DOUBLE_EQ(ForceOf("L1").values[0][0], 1.0);
  EXPECT_EQ(editops::GetLabelByName("L2").point_force, -1);
}

}  // namespace
}  // namespace editops_test
