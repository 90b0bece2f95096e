#include <gtest/gtest.h>

#include <QMenuBar>
#include <filesystem>
#include <fstream>

#include "dialog_env.hpp"
#include "plat/folders.hpp"
#include "uigraphics/graph_dialogs.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"

namespace uilib {
namespace {

using gtest_env::DialogSurroundings;
using namespace dlgtest;

std::string GraphIni() { return plat::GetUserDataFolder() + "/Graph.ini"; }

TEST(GraphDialog, DataThatCannotBeGraphedEndsAtOnce) {
  DialogSurroundings s;
  GraphData none;
  GraphSettings settings;
  CGraphDlg dlg(nullptr, &none, &settings);
  EXPECT_EQ(dlg.DoModal(), 0);
  ASSERT_EQ(s.env.ui.shown().size(), 1u);
  EXPECT_EQ(s.env.ui.shown()[0].text, "Unable to display graph, data is not valid");
  EXPECT_EQ(s.env.ui.shown()[0].caption, "Graph");
  EXPECT_EQ(s.env.ui.shown()[0].style & plat::kMbIconMask, plat::MB_ICONERROR);
}

TEST(GraphDialog, CaptionIsTheTitleAndTheGraphIsScaled) {
  DialogSurroundings s;
  GraphData d;
  d.points = {{20, 1}, {500, 2}};
  GraphSettings settings;
  settings.title = u"Young's Modulus";
  CGraphDlg dlg(nullptr, &d, &settings);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Young's Modulus");
  EXPECT_EQ(settings.x_ticks, 11);
  ASSERT_NE(dlg.MenuBar(), nullptr);
  EXPECT_EQ(dlg.MenuBar()->actions().size(), 2);
  // The graph fills the dialog under its menu, less the margins, and follows its size both ways.
  const QSize before = dlg.Graph().size();
  const int under_menu = dlg.height() - dlg.MenuBar()->height();
  EXPECT_GT(before.height(), under_menu - 40) << "dialog " << dlg.height() << ", menu " << dlg.MenuBar()->height();
  dlg.resize(dlg.width() + 200, dlg.height() + 100);
  QApplication::processEvents();
  EXPECT_GT(dlg.Graph().width(), before.width());
  EXPECT_EQ(dlg.Graph().height(), before.height() + 100);
  dlg.SendCommand(kCmdGraphExit);
  EXPECT_EQ(dlg.ResultCode(), kIdClose);
}

class GraphOptions : public ::testing::Test {
 protected:
  GraphOptions() {
    settings.x_min = 0;
    settings.x_max = 100;
    settings.x_ticks = 11;
    settings.y_min = 0;
    settings.y_max = 10;
    settings.y_ticks = 6;
  }
  DialogSurroundings s;
  GraphSettings settings;
};

TEST_F(GraphOptions, OpensWithTheSettings) {
  CGraphOptionsDlg dlg(nullptr, &settings);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(1224), "100");
  EXPECT_EQ(dlg.GetText(1225), "10");
  EXPECT_EQ(dlg.GetText(1228), "5");
  EXPECT_EQ(dlg.GetText(1221), "1");
  EXPECT_TRUE(dlg.IsChecked(3013));
}

TEST_F(GraphOptions, OkStoresTheRecordAndTheFourOptions) {
  CGraphOptionsDlg dlg(nullptr, &settings);
  ShowDialog(dlg);
  Type(dlg, 1225, "4", true);  // 0..100 in 4 steps: ticks at 0, 25, 50, 75, 100
  Type(dlg, 1221, "0", true);  // a line width below 1 becomes 1
  Type(dlg, 1220, "3", true);
  Click(dlg, 1066);
  Type(dlg, 1217, "Title", true);
  dlg.SendCommand(kIdOk);
  EXPECT_EQ(dlg.ResultCode(), kIdOk);
  EXPECT_EQ(settings.x_ticks, 5);
  EXPECT_EQ(settings.line_width, 1);
  EXPECT_EQ(settings.cross_size, 3);
  EXPECT_TRUE(settings.monochrome);
  EXPECT_EQ(settings.title, u"Title");
  GraphSettings fresh;  // read back from Graph.ini
  EXPECT_EQ(fresh.cross_size, 3);
  EXPECT_TRUE(fresh.monochrome);
}

TEST_F(GraphOptions, RefusedChecksChangeNothingAndWriteNothing) {
  struct Case {
    int id;
    const char* text;
    const char* message;
    int focus;
  } cases[] = {{1224, "0", "Range is not valid", 1223},
               {1223, "", "Range is not valid", 1223},
               {1225, "0", "Interval must be greater than zero", 1225},
               {1227, "-1", "Range is not valid", 1226},
               {1228, "", "Interval must be greater than zero", 1228},
               {1228, "5000", "The number of steps must not exceed 1000", 1228}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    s.env.ui.Clear();
    CGraphOptionsDlg dlg(nullptr, &settings);
    ShowDialog(dlg);
    dlg.SetText(1221, "7");
    dlg.SetText(c.id, c.text);
    dlg.SendCommand(kIdOk);
    ASSERT_EQ(s.env.ui.shown().size(), 1u);
    EXPECT_EQ(s.env.ui.shown()[0].text, c.message);
    EXPECT_EQ(s.env.ui.shown()[0].caption, "Error");
    EXPECT_EQ(QApplication::focusWidget(), dlg.Control(c.focus));
    EXPECT_EQ(dlg.ResultCode(), 0);  // still open
    EXPECT_EQ(settings.line_width, 1);
    EXPECT_FALSE(std::filesystem::exists(GraphIni()));
  }
}

// The two step boxes take digits alone: "-4.5" typed there is refused as a whole with a word,
// never taken as 45, and the box shows what it had.
TEST_F(GraphOptions, StepBoxesTakeDigitsOnly) {
  CGraphOptionsDlg dlg(nullptr, &settings);
  ShowDialog(dlg);
  const std::string steps = dlg.GetText(1225);
  Type(dlg, 1225, "-4.5", true);
  EXPECT_EQ(dlg.GetText(1225), "-4.5");
  dlg.Control(1228)->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(s.env.ui.shown().size(), 1u);
  EXPECT_EQ(s.env.ui.shown()[0].text, uilib::NotAWholeNumberMessage("-4.5", steps));
  EXPECT_EQ(dlg.GetText(1225), steps);
  Type(dlg, 1228, "12", true);
  Type(dlg, 1221, "-2", true);  // the line width is not a step box
  EXPECT_EQ(s.env.ui.shown().size(), 1u);
  EXPECT_EQ(dlg.GetText(1228), "12");
}

TEST_F(GraphOptions, NotANumberKeepsThePreviousMinimum) {
  CGraphOptionsDlg dlg(nullptr, &settings);
  ShowDialog(dlg);
  dlg.SetText(1223, "abc");
  dlg.SendCommand(kIdOk);
  // The field refuses the text and shows the minimum it had; OK then takes that one.
  EXPECT_EQ(dlg.ResultCode(), 0);
  EXPECT_NE(dlg.GetText(1223), "abc");
  dlg.SendCommand(kIdOk);
  EXPECT_EQ(dlg.ResultCode(), kIdOk);
  EXPECT_EQ(settings.x_min, 0.0);
}

TEST_F(GraphOptions, FailedWriteIsReported) {
  std::filesystem::create_directory(GraphIni());
  CGraphOptionsDlg dlg(nullptr, &settings);
  ShowDialog(dlg);
  dlg.SendCommand(kIdOk);
  ASSERT_EQ(s.env.ui.shown().size(), 1u);
  EXPECT_EQ(s.env.ui.shown()[0].text, "Unable to save the graph options to " + GraphIni());
  EXPECT_EQ(dlg.ResultCode(), kIdOk);  // the graph takes the options all the same
}

}  // namespace
}  // namespace uilib
