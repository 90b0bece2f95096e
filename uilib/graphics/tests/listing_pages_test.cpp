#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <filesystem>
#include <regex>

#include "test_env.hpp"
#include "uigraphics/listing_pages.hpp"

namespace uilib {
namespace {

using Mapping = std::vector<std::int32_t>;

// A listing of three pages of 50, 130 and 40 lines.
const std::vector<std::int32_t> kIndex = {0, 50, 180, 220};

struct PlanCase {
  const char* what;
  bool page_numbers;
  int from, to;
  Mapping mapping;
  int first, last;
  bool to_end;
};

// With 60 lines a sheet: page 1 (50 lines) gives one printed page, page 2 (130 lines) gives
// 130 / 60 + 1 = 3 (50-109, 110-169, 170-179) and page 3 (40 lines) one.
const PlanCase kPlanCases[] = {
    {"all pages", false, 1, 4, {0, 50, 110, 170, 180, 220}, 1, 5, true},
    {"pages 2 to 3 print page 2", true, 2, 3, {50, 110, 170, 180}, 2, 4, false},
    {"pages 2 to 4 print pages 2 and 3", true, 2, 4, {50, 110, 170, 180, 220}, 2, 5, true},
    {"the same first and last page prints none", true, 3, 3, {180}, 3, 2, false},
};

TEST(ListingPages, MappingIndexAndPrintedRange) {
  for (const PlanCase& c : kPlanCases) {
    SCOPED_TRACE(c.what);
    ListingPrintRange range;
    BeginListingPrint(kIndex, range);
    EXPECT_EQ(range.max_page, 4);  // N entries, one more than the pages
    range.page_numbers = c.page_numbers;
    range.from_page = c.from;
    range.to_page = c.to;
    ListingPrintPlan plan;
    ASSERT_TRUE(PlanListingPages(kIndex, 60, range, plan));
    EXPECT_EQ(plan.mapping, c.mapping);
    EXPECT_EQ(range.from_page, c.first);
    EXPECT_EQ(range.to_page, c.last);
    EXPECT_EQ(range.max_page, c.last);
    EXPECT_EQ(plan.print_to_end, c.to_end);
  }
}

TEST(ListingPages, FullAndEmptyPagesEndInAnEmptyPrintedPage) {
  // Page 1 holds exactly 60 lines, page 2 120, page 3 none (two form feeds in one line).
  const std::vector<std::int32_t> index = {0, 60, 180, 180};
  ListingPrintRange range;
  BeginListingPrint(index, range);
  ListingPrintPlan plan;
  ASSERT_TRUE(PlanListingPages(index, 60, range, plan));
  EXPECT_EQ(plan.mapping, (Mapping{0, 60, 60, 120, 180, 180, 180}));
  EXPECT_EQ(plan.PageCount(), 6);
}

TEST(ListingPages, RoundedUpCountGivesNoEmptySheetAfterAFullPage) {
  // Page 1 holds exactly 60 lines (one sheet), page 2 61 (two: 60-119, 120), page 3 none (one
  // empty sheet); the closing entry is 121.
  const std::vector<std::int32_t> index = {0, 60, 121, 121};
  ListingPrintRange range;
  BeginListingPrint(index, range);
  ListingPrintPlan plan;
  ASSERT_TRUE(PlanListingPages(index, 60, range, plan, nullptr, ListingPageCount::kRoundedUp));
  EXPECT_EQ(plan.mapping, (Mapping{0, 60, 120, 121, 121}));
  EXPECT_EQ(plan.PageCount(), 4);
  EXPECT_EQ(range.to_page, 4);
  EXPECT_TRUE(plan.print_to_end);
  // The three pages of 50, 130 and 40 lines take 1 + 3 + 1 sheets either way.
  BeginListingPrint(kIndex, range);
  ASSERT_TRUE(PlanListingPages(kIndex, 60, range, plan, nullptr, ListingPageCount::kRoundedUp));
  EXPECT_EQ(plan.mapping, (Mapping{0, 50, 110, 170, 180, 220}));
  // Pages 2 to 3 in the dialog: listing page 2 alone, sheets 2 to 4.
  BeginListingPrint(kIndex, range);
  range.page_numbers = true;
  range.from_page = 2;
  range.to_page = 3;
  ASSERT_TRUE(PlanListingPages(kIndex, 60, range, plan, nullptr, ListingPageCount::kRoundedUp));
  EXPECT_EQ(plan.mapping, (Mapping{50, 110, 170, 180}));
  EXPECT_EQ(range.to_page, 4);
  EXPECT_FALSE(plan.print_to_end);
}

TEST(ListingPages, RefusedPlans) {
  ListingPrintRange range;
  BeginListingPrint(kIndex, range);
  ListingPrintPlan plan;
  plan.mapping = {1, 2};
  std::string error;
  EXPECT_FALSE(PlanListingPages(kIndex, 0, range, plan, &error));
  EXPECT_TRUE(plan.mapping.empty());
  EXPECT_FALSE(error.empty());
  const std::vector<std::int32_t> backwards = {0, 50, 40};
  EXPECT_FALSE(PlanListingPages(backwards, 60, range, plan, &error));
}

int PdfPageCount(const std::string& pdf) {
  std::smatch m;
  if (!std::regex_search(pdf, m, std::regex("/Type /Pages[^>]*/Count (\\d+)"))) return -1;
  return std::stoi(m[1]);
}

// Courier New at 10 points, or the system's monospaced face in its place.
QFont ListingFont() {
  QFont font("Courier New");
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(10);
  return font;
}

TEST(ListingPages, PrintedToPdfWithThePlannedPageCount) {
  gtest_env::App();
  gtest_env::TempFolder dir;
  std::vector<std::string> lines;
  for (int i = 0; i < 220; ++i) lines.push_back("Line " + std::to_string(i + 1));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(dir.file("listing.pdf")));
  const QFont font = ListingFont();
  // On A4 or Letter at 10 points more than 40 and fewer than 130 lines fit; the planned pages
  // follow from the printer's own count.
  const int L = ListingLinesPerPage(printer, font);
  ASSERT_GT(L, 40);
  ASSERT_LT(L, 130);
  ListingPrintRange range;
  BeginListingPrint(kIndex, range);
  ListingPrintPlan plan;
  ASSERT_TRUE(PlanListingPages(kIndex, L, range, plan));
  const int expected = (50 / L + 1) + (130 / L + 1) + (40 / L + 1);
  EXPECT_EQ(plan.PageCount(), expected);
  ASSERT_TRUE(PrintListingPages(printer, lines, plan, font));
  EXPECT_EQ(PdfPageCount(dir.read("listing.pdf")), expected);

  // With 60 lines a sheet the listing takes the five printed pages of the first example.
  QPrinter second(QPrinter::HighResolution);
  second.setOutputFormat(QPrinter::PdfFormat);
  second.setOutputFileName(QString::fromStdString(dir.file("sixty.pdf")));
  BeginListingPrint(kIndex, range);
  ASSERT_TRUE(PlanListingPages(kIndex, 60, range, plan));
  ASSERT_TRUE(PrintListingPages(second, lines, plan, font));
  EXPECT_EQ(PdfPageCount(dir.read("sixty.pdf")), 5);

  // The range 3 to 3 chooses no page: nothing is printed and no file is made.
  QPrinter none(QPrinter::HighResolution);
  none.setOutputFormat(QPrinter::PdfFormat);
  none.setOutputFileName(QString::fromStdString(dir.file("none.pdf")));
  BeginListingPrint(kIndex, range);
  range.page_numbers = true;
  range.from_page = range.to_page = 3;
  ASSERT_TRUE(PlanListingPages(kIndex, 60, range, plan));
  EXPECT_EQ(plan.PageCount(), 0);
  EXPECT_FALSE(PrintListingPages(none, lines, plan, font));
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.pdf")));
}

TEST(ListingPages, LinesPerPageFollowScaleSpacingAndTopMargin) {
  gtest_env::App();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QFont font = ListingFont();
  const int L = ListingLinesPerPage(printer, font);
  ASSERT_GT(L, 40);
  ListingSheetLayout layout;
  layout.top_margin = 5;
  EXPECT_EQ(ListingLinesPerPage(printer, font, layout), L - 5);
  layout = {};
  layout.vertical_scale = 0.5;  // half-height units: twice the lines, give or take the rounding
  EXPECT_NEAR(ListingLinesPerPage(printer, font, layout), 2 * L, 1);
  // An extra spacing of one or two whole rows: floor(H / 2 row) = floor(L / 2), floor(L / 3).
  const QFontMetrics fm(font, &printer);
  const int row = fm.height() + fm.leading();
  layout = {};
  layout.extra_line_spacing = row;
  EXPECT_EQ(ListingLinesPerPage(printer, font, layout), L / 2);
  layout.extra_line_spacing = 2 * row;
  EXPECT_EQ(ListingLinesPerPage(printer, font, layout), L / 3);
}

TEST(ListingPages, LayoutAndEndMarkOnTheLastPage) {
  gtest_env::App();
  gtest_env::TempFolder dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(dir.file("marked.pdf")));
  const QFont font = ListingFont();
  ListingPrintRange range;
  BeginListingPrint(kIndex, range);
  ListingPrintPlan plan;
  ASSERT_TRUE(PlanListingPages(kIndex, 60, range, plan));
  ListingSheetLayout layout;
  layout.top_margin = 2;
  layout.left_margin = 3;
  int asked = 0, marks = 0, baseline = 0, height = 0, ascent = 0;
  const ListingLineText text = [&](std::int32_t line) {
    ++asked;
    return QString::number(line);
  };
  const ListingEndMark mark = [&](QPainter&, const QFontMetrics& fm, int y, int h) {
    ++marks;
    baseline = y;
    height = h;
    ascent = fm.ascent();
  };
  ASSERT_TRUE(PrintListingPages(printer, text, plan, font, layout, mark));
  EXPECT_EQ(asked, 220);  // every line once
  EXPECT_EQ(marks, 1);    // on the last page only
  // The last page holds lines 180-219: its 40th line stands 2 + 39 rows down.
  ASSERT_GT(height, 0);
  EXPECT_EQ(baseline, 41 * height + ascent);
  EXPECT_EQ(PdfPageCount(dir.read("marked.pdf")), 5);
}

}  // namespace
}  // namespace uilib
