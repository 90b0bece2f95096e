#include <gtest/gtest.h>

#include "listing_file.hpp"
#include "logic.hpp"
#include "test_util.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace browser {
namespace {

using testing::TempDir;

// A listing of 200 lines "line N" with "Warning" on line 50, "WARNING" on 120, "warning" on 3
// and a match beyond the first 500 bytes of line 180.
class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string bytes;
    for (int k = 0; k < 200; ++k) {
      std::string line = "line " + std::to_string(k);
      if (k == 3) line += " warning lower";
      if (k == 50) line += " Warning mixed";
      if (k == 120) line += " WARNING upper";
      if (k == 180) line = std::string(600, ' ') + "HIDDEN";
      bytes += line + "\r\n";
    }
    file.Open(dir.Write("s.tl2", bytes), 8000000);
    file.BuildIndex();
  }
  bool Search(const std::string& t, bool matchCase, bool down) { return SearchListing(file, v, t, matchCase, down); }

  uilib::dlgtest::DialogTestEnv env;
  TempDir dir;
  ListingFile file;
  ViewState v;
};

TEST_F(SearchTest, DownwardsFromTheTopLineThenFromTheLastHit) {
  v.topLine = 10;
  EXPECT_FALSE(Search("warning", false, true));
  EXPECT_EQ(v.foundLine, 50);
  EXPECT_EQ(v.topLine, 50);
  v.topLine = 0;  // scrolling does not move the search
  EXPECT_FALSE(Search("warning", false, true));
  EXPECT_EQ(v.foundLine, 120);
  EXPECT_TRUE(env.ui.shown().empty());
}

TEST_F(SearchTest, MatchCase) {
  EXPECT_FALSE(Search("warning", true, true));
  EXPECT_EQ(v.foundLine, 3);
  EXPECT_FALSE(Search("warning", true, true));  // Warning and WARNING are passed over
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].text, "End of file.  Continue from start of file?");
  EXPECT_EQ(env.ui.shown()[0].caption, "Search");
  EXPECT_EQ(v.foundLine, 3);  // No: nothing moved
}

TEST_F(SearchTest, UpwardsPlacesTheHitSixLinesDown) {
  v.foundLine = 130;
  EXPECT_FALSE(Search("WARNING", false, false));
  EXPECT_EQ(v.foundLine, 120);
  EXPECT_EQ(v.topLine, 114);
  EXPECT_FALSE(Search("warning", false, false));
  EXPECT_EQ(v.foundLine, 50);
  EXPECT_FALSE(Search("warning", false, false));
  EXPECT_EQ(v.foundLine, 3);
  EXPECT_EQ(v.topLine, 0);
}

TEST_F(SearchTest, WrapAroundAnswerYesSearchesFromTheOtherEnd) {
  v.foundLine = 120;
  env.ui.QueueAnswer(plat::IDYES);
  EXPECT_TRUE(Search("lower", false, true));
  EXPECT_EQ(v.topLine, 0);
  EXPECT_EQ(v.foundLine, -1);
  EXPECT_FALSE(Search("lower", false, true));
  EXPECT_EQ(v.foundLine, 3);

  v.foundLine = 3;
  env.ui.QueueAnswer(plat::IDYES);
  EXPECT_TRUE(Search("upper", false, false));
  EXPECT_EQ(env.ui.shown().back().text, "Start of file.  Continue from end of file?");
  EXPECT_EQ(v.topLine, 199 + 1);  // the last line (the empty one after the final line end)
  EXPECT_FALSE(Search("upper", false, false));
  EXPECT_EQ(v.foundLine, 120);
}

TEST_F(SearchTest, NothingBeyond500BytesAndNothingAnywhere) {
  env.ui.QueueAnswer(plat::IDYES);
  EXPECT_TRUE(Search("HIDDEN", true, true));
  EXPECT_FALSE(Search("HIDDEN", true, true));  // asked again after a full pass; No
  EXPECT_EQ(env.ui.shown().size(), 2u);
  EXPECT_EQ(v.foundLine, -1);
}

TEST(Jump, PagesAndLines) {
  // Three listing pages: lines 0, 4, 8; the end entry 10.
  const std::vector<std::int32_t> ps{0, 4, 8, 10};
  ViewState v;
  JumpTo(v, JumpKind::Page, 2, 11, ps);
  EXPECT_EQ(v.topLine, 4);
  EXPECT_EQ(v.pageNumber, 2);
  JumpTo(v, JumpKind::Page, 4, 11, ps);  // one above the pages: the last line
  EXPECT_EQ(v.topLine, 10);
  EXPECT_EQ(v.pageNumber, 0);
  JumpTo(v, JumpKind::Line, 1, 11, ps);
  EXPECT_EQ(v.topLine, 0);
  EXPECT_EQ(v.pageNumber, 1);
  JumpTo(v, JumpKind::Line, 500, 11, ps);  // kept inside the receiving listing
  EXPECT_EQ(v.topLine, 10);
  EXPECT_EQ(JumpTooLargeText(JumpKind::Page, 4), "Page  too large (max 4).");
  EXPECT_EQ(JumpTooLargeText(JumpKind::Line, 1234567), "Line  too large (max 1234567).");
}

TEST(Jump, TypedNumbers) {
  EXPECT_EQ(ParseJumpNumber("12"), 12);
  EXPECT_EQ(ParseJumpNumber(" 7abc"), 7);
  EXPECT_EQ(ParseJumpNumber("0"), 0);
  EXPECT_EQ(ParseJumpNumber("-3"), 0);
  EXPECT_EQ(ParseJumpNumber("x"), 0);
  EXPECT_EQ(ParseJumpNumber("99999999999999999999"), INT64_MAX);
}

TEST(Scroll, RequestsAndPageNumbers) {
  const std::vector<std::int32_t> ps{0, 30, 60, 99};
  ViewState v;
  v.screenLines = 20;
  const std::int32_t n = 100;
  EXPECT_EQ(LargestTopLine(n, 20), 83);
  VerticalScroll(v, VScroll::PageDown, n, ps);
  EXPECT_EQ(v.topLine, 20);
  EXPECT_EQ(v.pageNumber, 1);
  VerticalScroll(v, VScroll::NextPage, n, ps);
  EXPECT_EQ(v.topLine, 30);
  EXPECT_EQ(v.pageNumber, 2);
  VerticalScroll(v, VScroll::NextPage, n, ps);
  EXPECT_EQ(v.topLine, 60);
  VerticalScroll(v, VScroll::PrevPage, n, ps);
  EXPECT_EQ(v.topLine, 30);
  VerticalScroll(v, VScroll::Bottom, n, ps);
  EXPECT_EQ(v.topLine, 83);
  v.topLine = 99;  // after a jump to the last line
  VerticalScroll(v, VScroll::LineDown, n, ps);
  EXPECT_EQ(v.topLine, 83);
  VerticalScroll(v, VScroll::Thumb, n, ps, 500);
  EXPECT_EQ(v.topLine, 83);
  VerticalScroll(v, VScroll::Top, n, ps);
  VerticalScroll(v, VScroll::LineUp, n, ps);
  EXPECT_EQ(v.topLine, 0);
  EXPECT_EQ(CurrentPage(ps, 99), 0);
  EXPECT_EQ(NumberText(12345678), "12345678");
}

TEST(Scroll, HorizontalAndMargin) {
  EXPECT_EQ(HorizontalScroll(0, -1, false, 10), 0);
  EXPECT_EQ(HorizontalScroll(8, 5, false, 10), 10);
  EXPECT_EQ(HorizontalScroll(3, 7, true, 10), 7);
  EXPECT_EQ(EffectiveMargin(3, 2).margin, 1);
  EXPECT_EQ(EffectiveMargin(3, 2).column, 0);
  EXPECT_EQ(EffectiveMargin(3, 5).margin, 0);
  EXPECT_EQ(EffectiveMargin(3, 5).column, 2);
  EXPECT_EQ(EffectiveMargin(5, 0).margin, 5);
}

TEST(View, SoftBreaksAndHighlights) {
  const std::vector<std::int32_t> ps{0, 25, 30};
  EXPECT_FALSE(IsSoftBreak(ps, 0, 0, 10));
  EXPECT_TRUE(IsSoftBreak(ps, 10, 0, 10));
  EXPECT_TRUE(IsSoftBreak(ps, 20, 0, 10));
  EXPECT_FALSE(IsSoftBreak(ps, 15, 0, 10));
  EXPECT_FALSE(IsSoftBreak(ps, 25, 1, 10));
  EXPECT_EQ(DrawPageIndex(ps, 1, 5), 0);
  EXPECT_EQ(DrawPageIndex(ps, 1, 26), 1);
  EXPECT_EQ(DrawPageIndex(ps, 2, 5), 0);
  const std::vector<std::string> h{"WARNING", "ERROR"};
  EXPECT_TRUE(IsHighlighted(" *** Warning: support 20", h));
  EXPECT_TRUE(IsHighlighted("error", h));
  EXPECT_FALSE(IsHighlighted("all well", h));
  // The closing counts: a count of none is no fault, a count of some is.
  EXPECT_FALSE(IsHighlighted(" NO OF ERROR MESSAGES -    0", h));
  EXPECT_FALSE(IsHighlighted(" NO OF WARNING MESSAGES -    0", h));
  EXPECT_TRUE(IsHighlighted(" NO OF ERROR MESSAGES -    2", h));
  EXPECT_TRUE(IsHighlighted(" NO OF WARNING MESSAGES -   10", h));
  EXPECT_TRUE(IsHighlighted(" NO OF ERROR MESSAGES -    0 ERROR IN PIPE 20", h));
}

struct SheetCase {
  const char* name;
  std::vector<std::int32_t> ps;
  int first, last, lpp;
  std::vector<std::int32_t> index;
};

class SheetTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetTest, PrintIndex) {
  const SheetCase& c = GetParam();
  EXPECT_EQ(BuildPrintIndex(c.ps, c.first, c.last, c.lpp), c.index);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SheetTest,
    ::testing::Values(
        SheetCase{"one_and_two_sheets", {0, 10, 21, 21}, 1, 2, 10, {0, 10, 20, 21}},       // exactly L lines: one sheet; L+1: two
        SheetCase{"listing_page_2", {0, 5, 10, 15, 20, 25}, 2, 2, 80, {5, 10}},             // one page of a range
        SheetCase{"all_pages", {0, 5, 10, 15, 20, 25}, 1, 5, 80, {0, 5, 10, 15, 20, 25}},
        SheetCase{"empty_page", {0, 0, 3}, 1, 2, 80, {0, 0, 3}},                   // an empty page gets one sheet
        SheetCase{"no_lines_fit", {0, 3}, 1, 1, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace browser
