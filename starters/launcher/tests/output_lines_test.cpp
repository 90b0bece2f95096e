#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/output_dialog.hpp"
#include "launcher/output_lines.hpp"

namespace launcher {
namespace {

struct Expect {
  std::string line;
  QColor colour;
  bool bold;
};

struct Sequence {
  const char* name;
  std::vector<Expect> lines;
};

const QColor kBlack = kOrdinaryColour;
const QColor kBlue = kWarningColour;
const QColor kRed = kErrorColour;

void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

class LineSequence : public testing::TestWithParam<Sequence> {};

TEST_P(LineSequence, ColoursAndBoldInOrder) {
  OutputLineMarks marks;
  for (const Expect& e : GetParam().lines) {
    const LineStyle s = marks.Classify(e.line);
    EXPECT_EQ(s.colour, e.colour) << "line \"" << e.line << "\"";
    EXPECT_EQ(s.bold, e.bold) << "line \"" << e.line << "\"";
  }
}

const std::string k8 = "        ";

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSequence,
    testing::Values(
        Sequence{"only_the_first_continuation_follows_a_warning",
                 {{" *** WARNING- spring travel", kBlue, false},
                  {k8 + "at node 40", kBlue, false},
                  {k8 + "at node 50", kBlack, false}}},
        Sequence{"error_and_its_continuation",
                 {{"ERROR- no anchor", kRed, false}, {k8 + "in branch 2", kRed, false}, {"next", kBlack, false}}},
        Sequence{"warning_wins_over_error_on_one_line",
                 {{"ERROR- and WARNING- both", kBlue, false}, {k8 + "cont", kBlue, false}}},
        Sequence{"heading_lines_bold_only_outside_a_continuation",
                 {{"TALV 6.08D statics", kBlack, true},
                  {"WARNING- x", kBlue, false},
                  {"TALV after a warning", kBlack, false},
                  {"TALV again", kBlack, true},
                  {"  TALV indented", kBlack, false},
                  {"TAL", kBlack, false}}},
        Sequence{"eight_blanks_alone_do_not_continue",
                 {{"WARNING- x", kBlue, false}, {k8, kBlack, false}, {k8 + "x", kBlack, false}}},
        Sequence{"seven_blanks_do_not_continue",
                 {{"ERROR- x", kRed, false}, {"       seven", kBlack, false}}},
        Sequence{"a_new_warning_after_an_error_switches_colour",
                 {{"ERROR- a", kRed, false}, {"WARNING- b", kBlue, false}, {k8 + "c", kBlue, false}}},
        Sequence{"lowercase_markers_are_ordinary",
                 {{"warning- small", kBlack, false}, {"Error- small", kBlack, false}}},
        Sequence{"markers_anywhere_in_the_line",
                 {{"  12 lines had ERROR-s", kRed, false}, {"", kBlack, false}}}),
    [](const testing::TestParamInfo<Sequence>& i) { return std::string(i.param.name); });

TEST(OutputLineMarks, ProcessMarksCarryOverToTheNextUse) {
  OutputLineMarks& marks = OutputLineMarks::Process();
  marks.Reset();
  marks.Classify("WARNING- last line of one run");
  EXPECT_TRUE(OutputLineMarks::Process().warning());
  EXPECT_EQ(OutputLineMarks::Process().Classify(k8 + "first line of the next").colour, kBlue);
  EXPECT_FALSE(OutputLineMarks::Process().warning());
}

TEST(FailureLine, ResultReadAsUnsigned32Bits) {
  EXPECT_EQ(FailureLine(1), "Unexpected process failure : returned 1");
  EXPECT_EQ(FailureLine(static_cast<std::uint32_t>(-999)), "Unexpected process failure : returned 4294966297");
  EXPECT_EQ(kFailureColour, QColor(180, 0, 0));
}

struct PlaceCase {
  QSize client;
  QSize button;
  int m, n;
  QRect list;
  QRect close;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << "client " << c.client.width() << " x " << c.client.height();
}

class OutputPlaces : public testing::TestWithParam<PlaceCase> {};

TEST_P(OutputPlaces, ListFillsTheRestAndCloseSitsBottomRight) {
  const PlaceCase& c = GetParam();
  const OutputDialogPlaces p = PlaceOutputControls(c.client, c.button, c.m, c.n);
  EXPECT_EQ(p.list, c.list);
  EXPECT_EQ(p.button, c.close);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputPlaces,
    testing::Values(
        // W - 2m = 586, H - 28 - 3*10 = 342; button at (600 - 75 - 7, 400 - 28 - 10).
        PlaceCase{{600, 400}, {75, 28}, 7, 10, QRect(7, 10, 586, 342), QRect(518, 362, 75, 28)},
        PlaceCase{{300, 120}, {75, 28}, 7, 10, QRect(7, 10, 286, 62), QRect(218, 82, 75, 28)},
        // Smaller than the controls: the list shrinks to nothing, the button keeps its size.
        PlaceCase{{50, 40}, {75, 28}, 7, 10, QRect(7, 10, 36, 0), QRect(-32, 2, 75, 28)}));

}  // namespace
}  // namespace launcher
