// The user axes: the checks, the rotation, the short forms, the projection of the drawing and the
// "Specify new coordinate system" dialog offscreen; and the results report base.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "grid/sgrid.hpp"
#include "oxel/framework/oxel_report.hpp"
#include "oxel/framework/result_form.hpp"
#include "oxel/reports/axes.hpp"
#include "oxel/reports/axes_dialog.hpp"
#include "uiwidgets/dialog_testing.hpp"

using oxrep::Axes;

namespace {

// ---- the report base

TEST(ResultsReportBase, HeaderFileNameAndTitle) {
  rep::TraceBackend trace;
  rep::ReportBuilder::SetClock([] {
    std::tm t{};
    t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 3, t.tm_hour = 9, t.tm_min = 5;
    return std::optional<std::tm>(t);
  });
  oxfw::OxelReport r("Plant one", "/jobs/Plant1", trace);
  r.Start("Anchor Report", "/jobs/Plant1.sv1  date");
  rep::ReportBuilder::SetClock({});
  const std::vector<std::string> want = {
      "SetHeader(TALV Results System||Job Name|Plant one|Results File|/jobs/Plant1.sv1  date|Created|03-Mar-2024  09:05)",
      "SetFileName(/jobs/Plant1 Anchor Report)",
      "RAddText( )",
      "TxtFontName(Arial)", "TxtFontSize(14)", "TxtFontBold(0)", "TxtFontItal(0)", "TxtFontUndl(1)",
      "RAddText(Anchor Report)"};
  EXPECT_EQ(trace.calls, want);
}

TEST(ResultsReportBase, ATimeThatCannotBeHadLeavesCreatedEmpty) {
  rep::TraceBackend trace;
  rep::ReportBuilder::SetClock([] { return std::optional<std::tm>(); });
  oxfw::OxelReport r("J", "P", trace);
  r.Start("T", "F");
  rep::ReportBuilder::SetClock({});
  ASSERT_FALSE(trace.calls.empty());
  EXPECT_EQ(trace.calls[0], "SetHeader(TALV Results System||Job Name|J|Results File|F|Created|)");
}

// The user's title never leads the saved report into another folder.
TEST(ResultsReportBase, TheTitleIsMadeSafeForTheFileName) {
  EXPECT_EQ(oxfw::SafeTitlePart("Anchor Report"), "Anchor Report");
  EXPECT_EQ(oxfw::SafeTitlePart("../../etc/passwd"), "____etc_passwd");
  EXPECT_EQ(oxfw::SafeTitlePart("a\\b:c"), "a_bc");
  // The high table's title: its colons go, nothing stands in their place.
  EXPECT_EQ(oxfw::SafeTitlePart("High Table: B31.3 Results: (All categories)"),
            "High Table B31.3 Results (All categories)");
  EXPECT_EQ(oxfw::SafeTitlePart(".hidden"), "hidden");
  rep::TraceBackend trace;
  oxfw::OxelReport r("J", "/jobs/Plant1", trace);
  r.Start("../x/y", "F");
  EXPECT_EQ(trace.calls[1], "SetFileName(/jobs/Plant1 __x_y)");
}

// The report's window and its print job are named as the report is ("Class 2/3"), while the
// files made from its name keep to the job's folder.
TEST(ResultsReportBase, TheReportIsNamedAsItsTitleStandsAndItsFilesSafely) {
  rep::DocumentBackend doc;
  oxfw::OxelReport r("Plant1", "/jobs/Plant1", doc);
  r.Start("High Table: ASME III Class 2/3 Results", "F");
  r.Display();
  EXPECT_EQ(rep::ReportTitle(doc.last_shown()), "Plant1 High Table: ASME III Class 2/3 Results");
  EXPECT_EQ(rep::ReportPath(doc.last_shown(), ".pdf"), "/jobs/Plant1 High Table ASME III Class 2_3 Results.pdf");
}

TEST(ResultsReportBase, NumberCellsInFixedNotation) {
  EXPECT_EQ(oxfw::FixedText(1234.5, 3), "1234.500");
  // A value that rounds to zero has no sign, as in the listings; other negatives keep theirs.
  EXPECT_EQ(oxfw::FixedText(-0.0004, 3), "0.000");
  EXPECT_EQ(oxfw::FixedText(-0.4, 0), "0");
  EXPECT_EQ(oxfw::FixedText(-0.0, 2), "0.00");
  EXPECT_EQ(oxfw::FixedText(-0.0006, 3), "-0.001");
  EXPECT_EQ(oxfw::FormatFixed(-0.0004, 3), "0.000");
  EXPECT_EQ(oxfw::FixedText(17.6, 0), "18");
  EXPECT_EQ(oxfw::FixedText(1e22, 0), "10000000000000000000000");
  rep::TraceBackend trace;
  oxfw::OxelReport r("J", "P", trace);
  r.BeginTable();
  r.AddSpacerRow();
  trace.calls.clear();
  r.AddNumberCell(2.5, 1, 0, 0, -1);
  // The width of the spacer cell is kept.
  const std::vector<std::string> want = {"TblCellWidth(0.5)", "TblCellHeight(0.25)", "TblCellJust(1)",
                                         "RAddCell(2.5)"};
  EXPECT_EQ(trace.calls, want);
}

// ---- axes

TEST(UserAxes, RightHandedSetsAndTheRotation) {
  const Axes a = oxrep::CompleteAxes({{{0, 1, 0}, {-1, 0, 0}, {0, 0, 0}}});
  EXPECT_EQ(a[2], (oxrep::Vec3{0, 0, 1}));
  EXPECT_TRUE(oxrep::IsRightHandedSet(a));
  EXPECT_FALSE(oxrep::IsIdentityAxes(a));
  EXPECT_EQ(oxrep::ToUserAxes(a, {100, 200, 300}), (oxrep::Vec3{200, -100, 300}));
  EXPECT_TRUE(oxrep::IsIdentityAxes(oxrep::kIdentityAxes));
  // U and V not at right angles.
  EXPECT_FALSE(oxrep::IsRightHandedSet(oxrep::CompleteAxes({{{1, 1, 0}, {0, 1, 0}, {0, 0, 0}}})));
  // A left-handed set.
  EXPECT_FALSE(oxrep::IsRightHandedSet({{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}));
  // A zero axis stays zero and fails.
  EXPECT_FALSE(oxrep::IsRightHandedSet(oxrep::CompleteAxes({{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}})));
}

TEST(UserAxes, ShortFormsAndTheNote) {
  EXPECT_EQ(oxrep::ShortNumber(0.70710678, 3), "0.707");
  EXPECT_EQ(oxrep::ShortNumber(1, 3), "1");
  EXPECT_EQ(oxrep::ShortNumber(0.70710678), "0.707107");
  EXPECT_EQ(oxrep::ShortNumber(1e-7), "1e-07");
  EXPECT_EQ(oxrep::AxesNote({{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}), "U: (0,1,0)  V: (-1,0,0)  W: (0,0,1)");
}

// Camera at 45 and 30 degrees: X to (0.7071, -0.3536) with depth 0.6124, Y to (0, 0.8660) with
// depth 0.5; with L = 80 the ends are cut to (56, -28), (0, 69) and (-56, -28).
TEST(UserAxes, TheProjectionOfTheDrawing) {
  const oxrep::ProjectedAxis x = oxrep::ProjectAxis({1, 0, 0}, 80), y = oxrep::ProjectAxis({0, 1, 0}, 80),
                             z = oxrep::ProjectAxis({0, 0, 1}, 80);
  EXPECT_EQ(x.x, 56);
  EXPECT_EQ(x.y, -28);
  EXPECT_NEAR(x.depth, 80 * 0.612372, 1e-4);
  EXPECT_EQ(y.x, 0);
  EXPECT_EQ(y.y, 69);
  EXPECT_NEAR(y.depth, 40, 1e-9);
  EXPECT_EQ(z.x, -56);
  EXPECT_EQ(z.y, -28);
  EXPECT_TRUE(x.InFront() && y.InFront() && z.InFront());
  EXPECT_FALSE(oxrep::ProjectAxis({-1, 0, 0}, 80).InFront());
  const oxrep::ProjectedAxis unit = oxrep::ProjectAxis({2, 0, 0}, 1);  // normalised first
  EXPECT_EQ(unit.x, 0);
}

TEST(UserAxes, TheDrawingOfBothSets) {
  // Client 200 x 200: centre (100, 100), L = 80; origins moved 10 right and 10 up.
  const auto lines = oxrep::AxesDrawing(oxrep::kIdentityAxes, 200, 200);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].letter, 'X');
  EXPECT_EQ(lines[0].x0, 110);
  EXPECT_EQ(lines[0].y0, 90);
  EXPECT_EQ(lines[0].x1, 166);  // lower right
  EXPECT_EQ(lines[0].y1, 118);
  EXPECT_EQ(lines[0].hAlign, -1);
  EXPECT_FALSE(lines[0].endAtBottom);
  EXPECT_EQ(lines[1].x1, 110);  // straight up, the letter centred on its bottom edge
  EXPECT_EQ(lines[1].y1, 21);
  EXPECT_EQ(lines[1].hAlign, 0);
  EXPECT_TRUE(lines[1].endAtBottom);
  EXPECT_EQ(lines[2].x1, 54);  // lower left, the letter's right edge
  EXPECT_EQ(lines[2].hAlign, 1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(lines[static_cast<std::size_t>(k)].solid);
    EXPECT_TRUE(lines[static_cast<std::size_t>(k + 3)].user);
    EXPECT_EQ(lines[static_cast<std::size_t>(k + 3)].letter, "UVW"[k]);
    EXPECT_EQ(lines[static_cast<std::size_t>(k + 3)].x1, lines[static_cast<std::size_t>(k)].x1 + 5);
    EXPECT_EQ(lines[static_cast<std::size_t>(k + 3)].y1, lines[static_cast<std::size_t>(k)].y1 + 5);
  }
  // Three zero axes project to one point: only the global set is drawn.
  EXPECT_EQ(oxrep::AxesDrawing(Axes{}, 200, 200).size(), 3u);
  // An axis behind the screen is broken.
  EXPECT_FALSE(oxrep::AxesDrawing({{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}, 200, 200)[3].solid);
}

TEST(UserAxes, TheDrawingPaintsOnBlack) {
  uilib::dlgtest::App();
  oxrep::CAxesDraw d;
  d.resize(200, 200);
  QImage img(200, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  d.render(&img);
  EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::black));
  // A point on the grey Y axis, and one on the yellow V axis 5 pixels right.
  EXPECT_EQ(img.pixelColor(110, 60), QColor(153, 153, 153));
  EXPECT_EQ(img.pixelColor(115, 60), QColor(238, 238, 51));
}

struct AxesDialog : ::testing::Test {
  uilib::dlgtest::DialogTestEnv env;
  static void Edit(oxrep::CAxesHelperDlg& dlg, int column, int row, const std::string& text) {
    dlg.grid().SetCellText(column, row, text, false);
    dlg.OnCellChanged();
  }
  static std::string Angle(oxrep::CAxesHelperDlg& dlg, int id) { return dlg.GetText(id); }
};

TEST_F(AxesDialog, OpensWithTheAxesAndTheirAngles) {
  oxrep::CAxesHelperDlg dlg;
  dlg.axes = {{{0.70710678, 0.70710678, 0}, {-0.70710678, 0.70710678, 0}, {0, 0, 1}}};
  uilib::dlgtest::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Specify new coordinate system");
  EXPECT_EQ(dlg.grid().GetCellText(0, 0), "0.707");
  EXPECT_EQ(dlg.grid().GetCellText(2, 2), "1");
  EXPECT_EQ(dlg.grid().GetColumnHeading(0), "X");
  EXPECT_TRUE(dlg.grid().IsRowLocked(2));
  EXPECT_EQ(dlg.grid().GetCellTextColour(1, 2), uilib::Rgb(100, 100, 100));
  EXPECT_EQ(Angle(dlg, 1083), "45");
  EXPECT_EQ(Angle(dlg, 1057), "45");
  EXPECT_EQ(Angle(dlg, 1056), "0");
}

TEST_F(AxesDialog, EditsFillTheWRowAndTheAngles) {
  oxrep::CAxesHelperDlg dlg;
  uilib::dlgtest::ShowDialog(dlg);
  EXPECT_EQ(Angle(dlg, 1083), "0");
  Edit(dlg, 0, 0, "0");
  Edit(dlg, 1, 0, "1");
  Edit(dlg, 0, 1, "-1");
  Edit(dlg, 1, 1, "0");
  EXPECT_EQ(dlg.grid().GetCellText(0, 2), "0");
  EXPECT_EQ(dlg.grid().GetCellText(1, 2), "0");
  EXPECT_EQ(dlg.grid().GetCellText(2, 2), "1");
  EXPECT_EQ(Angle(dlg, 1083), "90");
  EXPECT_EQ(Angle(dlg, 1057), "90");
  EXPECT_EQ(Angle(dlg, 1056), "0");
  EXPECT_EQ(dlg.drawing().axes()[0], (oxrep::Vec3{0, 1, 0}));
  // An emptied V cell empties the W row and leaves the angles.
  Edit(dlg, 2, 1, "");
  EXPECT_EQ(dlg.grid().GetCellText(0, 2), "");
  EXPECT_EQ(Angle(dlg, 1083), "90");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(dlg.axes[0], (oxrep::Vec3{0, 1, 0}));
  EXPECT_DOUBLE_EQ(dlg.axes[1][2], uilib::UnsetValue);  // empty cells come back unset
}

}  // namespace
