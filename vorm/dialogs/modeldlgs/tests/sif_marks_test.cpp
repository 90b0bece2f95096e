#include <gtest/gtest.h>

#include "modeldlgs/sif_marks.hpp"

using namespace modeldlgs;

namespace {

std::vector<std::string> Marks(const SifMarkJob& job) {
  std::vector<std::string> out;
  for (const std::string& item : SifMarkItems(job)) out.push_back(SifMarkOfItem(item));
  return out;
}

using Rows = std::vector<std::string>;

}  // namespace

TEST(SifMarks, ItemsByCodeYearAndClass) {
  struct Case {
    SifMarkJob job;
    Rows marks;
  };
  const Case cases[] = {
      {{1, 1986, 0, 0}, {"I", "TT", "TJ", "F1", "F2", "BT"}},
      {{2, 2004, 0, 0}, {"I", "TJ", "F2", "FL", "LJ", "BT"}},
      {{5, 1990, 0, 0}, {"I"}},
      // ASME III: class 3 of 1986 offers TT, F2 (full fillet), F3 and BT after the user SIF.
      {{4, 1986, 0, 3}, {"I", "TT", "F2", "F3", "BT"}},
      {{4, 1980, 0, 3}, {"I", "TT", "TJ", "BR", "F1", "F2", "F3", "BT"}},
      {{4, 1982, 0, 2}, {"I", "TT", "F1", "BT"}},
      {{4, 1980, 0, 2}, {"I", "TT", "TJ", "BR", "F1", "F2", "BT"}},
      {{4, 1980, 0, 1}, {"I", "TT", "TF", "F1", "F2", "BT", "B2", "L1", "L2"}},
      {{4, 1995, 0, 1}, {"I", "TT", "TF", "3T", "3F", "F1", "F2", "BT", "B2", "L1", "L2"}},
      // No branch data: class 0 offers the user SIF only.
      {{4, 1995, 0, 0}, {"I"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Marks(c.job), c.marks) << c.job.code << " " << c.job.year << " " << c.job.cls;
  const auto items = SifMarkItems({4, 1986, 0, 3});
  EXPECT_EQ(items.front(), "I  - User specified SIF");
  EXPECT_EQ(items[2], "F2 - Full fillet weld");
  EXPECT_EQ(items[3], "F3 - Circumferential fillet welded or socket welded joint");
  EXPECT_EQ(SifMarkOfItem(""), "");
}

TEST(SifMarks, ValueRowsByMark) {
  // B31.3 asks eight values of the user SIF, any other code one.
  EXPECT_EQ(SifValueRows("I", {2, 2004, 0, 0}, "mm").size(), 8u);
  EXPECT_EQ(SifValueRows("I", {2, 2004, 0, 0}, "mm")[4], "Out-of-plane SSI");
  EXPECT_EQ(SifValueRows("I", {1, 1986, 0, 0}, "mm"), Rows{"Stress intensification factor"});
  EXPECT_EQ(SifValueRows("TT", {1, 1980, 0, 0}, "mm"), Rows{});
  EXPECT_EQ(SifValueRows("TT", {1, 1981, 0, 0}, "mm"), Rows{"Mismatch ratio"});
  EXPECT_EQ(SifValueRows("TT", {4, 1980, 0, 1}, "mm"), Rows{});
  EXPECT_EQ(SifValueRows("F2", {2, 1990, 0, 0}, "in"), Rows{"Fillet weld length Cx (in)"});
  EXPECT_EQ(SifValueRows("F2", {2, 2010, 0, 0}, "in"), Rows{});
  EXPECT_EQ(SifValueRows("F2", {4, 1988, 0, 3}, "mm"), Rows{"Fillet weld length Cx (mm)"});
  EXPECT_EQ(SifValueRows("BT", {1, 1986, 0, 0}, "mm").size(), 2u);
  EXPECT_EQ(SifValueRows("BT", {4, 1995, 21, 2}, "mm"), Rows{"Weld offset ratio d/t"});
  EXPECT_EQ(SifValueRows("BT", {4, 1995, 20, 2}, "mm"), Rows{});
  EXPECT_EQ(SifValueRows("BT", {2, 2004, 0, 0}, "mm"), Rows{"Weld joint strength factor"});
  EXPECT_EQ(SifValueRows("F3", {4, 1983, 0, 2}, "mm"), Rows{"Fillet weld length Cx (mm)"});
  EXPECT_EQ(SifValueRows("3F", {4, 1995, 0, 1}, "mm"), Rows{"Mismatch ratio"});
  EXPECT_EQ(SifValueRows("B2", {4, 2003, 0, 1}, "mm"), Rows{"Weld offset ratio d/t"});
  EXPECT_EQ(SifValueRows("B2", {4, 2004, 0, 1}, "mm"), Rows{});
  for (const char* none : {"TJ", "FL", "LJ", "BR", "L1", "L2", ""})
    EXPECT_EQ(SifValueRows(none, {4, 1995, 21, 2}, "mm"), Rows{}) << none;
}
