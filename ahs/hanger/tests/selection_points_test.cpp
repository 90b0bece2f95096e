#include <gtest/gtest.h>

#include <sstream>

#include "hanger/selection_points.hpp"

namespace {

using namespace hanger;

std::string pad(std::string s, std::size_t w) {
  s.resize(std::max(s.size(), w), ' ');
  return s;
}

std::string point_line(const std::string& label, char mode, const std::string& count, const std::string& limit,
                       const std::string& tolerance = "0") {
  return pad(label, 8) + pad("MAKER ONE", 40) + pad("MAKER TWO", 40) + pad(tolerance, 8) + mode + pad(count, 8) + limit;
}

const char* kHead = "W1\n2\nT1\nT2\n1\nOP1\nZ\n";

TEST(SelectionPointsFile, ReadsCasesAndPointLines) {
  std::istringstream in(std::string(kHead) + "3\n" + point_line("H1", 'F', "3", "25", "2.5") + "\n" +
                        point_line("H2", 'A', "", "12.5") + "\n" + point_line("LONGLAB8", ' ', "0", "0") + "\n");
  SelectionPoints sp;
  std::string error;
  ASSERT_TRUE(ReadPointsFile(in, sp, error)) << error;
  EXPECT_EQ(sp.weight_case, "W1");
  EXPECT_EQ(sp.thermal_cases, (std::vector<std::string>{"T1", "T2"}));
  EXPECT_EQ(sp.operational_cases, (std::vector<std::string>{"OP1"}));
  EXPECT_EQ(talv::vertical_from_letter(sp.axis_text), talv::VerticalAxis::Z);
  ASSERT_EQ(sp.points.size(), 3u);
  const SelectionPoint& a = sp.points[0];
  EXPECT_EQ(a.label, "H1");
  EXPECT_EQ(a.vls_manufacturer, "MAKER ONE");
  EXPECT_EQ(a.cls_manufacturer, "MAKER TWO");
  EXPECT_DOUBLE_EQ(a.rigid_tolerance, 2.5);
  EXPECT_TRUE(a.fixed_count);
  EXPECT_EQ(a.max_springs, 3);
  EXPECT_DOUBLE_EQ(a.variation_limit, 25.0);
  EXPECT_EQ(a.support_type, kNotSelected);
  EXPECT_DOUBLE_EQ(a.max_travel, 100.0);
  EXPECT_TRUE(sp.points[1].any_count);
  EXPECT_EQ(sp.points[1].max_springs, 1);  // an empty count gives one spring
  EXPECT_EQ(sp.points[2].label, "LONGLAB8");
  EXPECT_EQ(sp.points[2].max_springs, 1);
}

TEST(SelectionPointsFile, TheCharacterAfterTheCountIsConsumed) {
  // "1 " then the line end: the blank is consumed, the rest of that line (empty) is too short.
  std::istringstream in(std::string(kHead) + "1 \n" + point_line("H1", 'N', "1", "25") + "\n");
  SelectionPoints sp;
  std::string error;
  EXPECT_FALSE(ReadPointsFile(in, sp, error));
  EXPECT_EQ(error, "selection point line 1 holds 0 characters, fewer than the 105 of its columns");
}

TEST(SelectionPointsFile, DamagedFilesAreRefused) {
  const struct {
    std::string text, error;
  } cases[] = {
      {"", "the file holds no weight case"},
      {"W1\n-1\n", "the number of thermal cases \"-1\" is not a count from 0 to 100"},
      {"W1\n101\n", "the number of thermal cases \"101\" is not a count from 0 to 100"},
      {"W1\n2\nT1\n", "the file ends within the names of thermal cases"},
      // The bytes of a file that is no selection points file are shown, not echoed.
      {std::string("W1\n\x7f" "ELF\x02\x01\x01\n", 11), "the number of thermal cases \"\\x7FELF\\x02\\x01\\x01\" is not a count from 0 to 100"},
      {"W1\n" + std::string(60, '9') + "\n",
       "the number of thermal cases \"" + std::string(40, '9') + "...\" is not a count from 0 to 100"},
      {"W1\n0\n0\nY\n2x\n", "the number of selection points \"2x\" is not a count from 0 to 1000000"},
      {"W1\n0\n0\nY\n2\n" + point_line("H1", 'N', "1", "25") + "\n", "the file ends after 1 of 2 selection point lines"},
      {"W1\n0\n0\nY\n1\n" + point_line("H1", 'N', "1", "25").substr(0, 104) + "\n",
       "selection point line 1 holds 104 characters, fewer than the 105 of its columns"},
      // A spring count the result line cannot hold, and that would keep the selection walking
      // spring counts for a very long time.
      {"W1\n0\n0\nY\n1\n" + point_line("H1", 'A', "99999999", "25") + "\n",
       "selection point line 1 names 99999999 springs, more than 999"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    SelectionPoints sp;
    std::string error;
    EXPECT_FALSE(ReadPointsFile(in, sp, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  // Exactly 105 characters: the limit field is empty and reads 0.
  std::istringstream in("W1\n0\n0\nY\n1\n" + point_line("H1", 'N', "1", "") + "\n");
  SelectionPoints sp;
  std::string error;
  ASSERT_TRUE(ReadPointsFile(in, sp, error)) << error;
  EXPECT_DOUBLE_EQ(sp.points[0].variation_limit, 0.0);
  // 999 springs is still a count the result line holds.
  std::istringstream most("W1\n0\n0\nY\n1\n" + point_line("H1", 'A', "999", "25") + "\n");
  ASSERT_TRUE(ReadPointsFile(most, sp, error)) << error;
  EXPECT_EQ(sp.points[0].max_springs, 999);
}

TEST(SelectionResults, FormatAndReadBack) {
  SelectionPoint p;
  p.label = "H1";
  p.support_type = kVariableLoad;
  p.support_code = "V50";
  p.size_code = "S04";
  p.max_travel = 50;
  p.min_load = 2500;
  p.max_load = 4000;
  p.springs = 2;
  p.working_load = 3190.9166;
  p.installed_deflection = 120.7114;
  const std::string line = FormatPointResult(p);
  EXPECT_EQ(line,
            "SV50             S04                             50.000    2500.000    4000.000       0.000  2"
            "    3190.917     120.711");
  SelectionPoint c;
  c.support_type = kConstantLoad;
  c.travel_code = "T050";
  c.size_code = "C04";
  c.max_load = 4000;
  c.actual_travel = 50;
  c.working_load = 2945.19;
  const std::string cl = FormatPointResult(c);
  EXPECT_EQ(cl.substr(0, 55), "C                C04             T050           100.000");
  EXPECT_EQ(cl.substr(91, 3), "  0");

  SelectionPoints sp;
  sp.points.resize(4);
  for (auto& q : sp.points) q.label = "X";
  std::string rigid = FormatPointResult(SelectionPoint{});
  rigid[0] = 'R';
  std::string failed = rigid;
  failed[0] = 'F';
  std::istringstream in("\n" + line + "\n\n" + failed + "\n" + rigid.substr(0, 105) + "\n" + rigid + "\n");
  std::vector<std::string> messages;
  ReadSelectedSupports(in, sp, messages);
  const SelectionPoint& r = sp.points[0];
  EXPECT_EQ(r.support_type, kVariableLoad);
  EXPECT_EQ(r.support_code, "V50");
  EXPECT_EQ(r.size_code, "S04");
  EXPECT_DOUBLE_EQ(r.max_travel, 50.0);
  EXPECT_DOUBLE_EQ(r.min_load, 2500.0);
  EXPECT_DOUBLE_EQ(r.max_load, 4000.0);
  EXPECT_EQ(r.springs, 2);
  EXPECT_DOUBLE_EQ(r.working_load, 3190.917);
  EXPECT_DOUBLE_EQ(r.installed_deflection, 120.711);
  EXPECT_EQ(sp.points[1].support_type, kNotSelected);  // "F"
  EXPECT_EQ(sp.points[2].support_type, kNotSelected);  // too short
  EXPECT_EQ(sp.points[3].support_type, kRigid);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Error: the selection result line of label X holds 105 characters, fewer than 106");
}

TEST(SelectionResults, FewerLinesThanPointsLeaveTheRestUnselected) {
  SelectionPoints sp;
  sp.points.resize(2);
  SelectionPoint r;
  r.support_type = kRigid;
  std::istringstream in(FormatPointResult(r) + "\n");
  std::vector<std::string> messages;
  ReadSelectedSupports(in, sp, messages);
  EXPECT_EQ(sp.points[0].support_type, kRigid);
  EXPECT_EQ(sp.points[1].support_type, kNotSelected);
}

}  // namespace

namespace {

TEST(SelectionResults, FieldsThatWouldMoveColumnsAreRefused) {
  hanger::SelectionPoint p;
  EXPECT_TRUE(hanger::ResultFitsColumns(p));
  p.travel_code = "TRAVEL1234";  // 10 characters fit
  p.working_load = 99999999.999;
  EXPECT_TRUE(hanger::ResultFitsColumns(p));
  p.travel_code = "TRAVEL12345";
  EXPECT_FALSE(hanger::ResultFitsColumns(p));
  p.travel_code.clear();
  p.working_load = 100000000.0;  // "100000000.000" takes 13 columns
  EXPECT_FALSE(hanger::ResultFitsColumns(p));
}

}  // namespace
