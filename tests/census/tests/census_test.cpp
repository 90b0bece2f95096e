// The census's checks find the faults they are for: each case builds a small dialog with one
// fault and expects a finding that names it, and the sound dialog gives none.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QToolBar>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>

#include "census/census.hpp"
#include "grid/sgrid.hpp"
#include "uiwidgets/dialog.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace {

using uilib::ControlSpec;
using uilib::Kind;

uilib::DialogTemplate Sound() {
  std::vector<ControlSpec> c{{-1, Kind::Static, "A plain window with a field and a list."},
                             {101, Kind::Edit, "&Name"},
                             {102, Kind::CheckBox, "&Flexible"},
                             {103, Kind::Button, "&Add"}};
  for (auto& b : uilib::StandardButtons()) c.push_back(b);
  return {900, "Census sample", c};
}

class SampleDlg : public uilib::CBaseDialog {
 public:
  explicit SampleDlg(const uilib::DialogTemplate& t = Sound()) : CBaseDialog(t, nullptr) {}
};

bool Has(const std::vector<census::Finding>& f, const std::string& control, const std::string& words) {
  for (const auto& x : f)
    if (x.control.find(control) != std::string::npos && x.problem.find(words) != std::string::npos) return true;
  return false;
}

std::string Text(const std::vector<census::Finding>& f) {
  std::string s;
  for (const auto& x : f) s += x.window + ": " + x.control + ": " + x.problem + "\n";
  return s;
}

struct Shown {
  uilib::dlgtest::DialogTestEnv env;
  SampleDlg dlg;
  explicit Shown(const uilib::DialogTemplate& t = Sound()) : dlg(t) { uilib::dlgtest::ShowDialog(dlg); }
};

TEST(CensusChecks, TheScreenIs1280By800AndASoundWindowPasses) {
  census::App();
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 800));
  Shown s;
  const auto f = census::CheckWindow(&s.dlg);
  EXPECT_TRUE(f.empty()) << Text(f);
}

// One fault per case, made on the shown sound window, and the finding it must give.
struct FaultCase {
  const char* what;
  std::function<void(SampleDlg&)> make;
  const char* control;
  const char* words;
};

TEST(CensusChecks, EachFaultIsFound) {
  census::App();
  const FaultCase cases[] = {
      {"a control shrunk to nothing", [](SampleDlg& d) { d.Control(101)->setFixedSize(0, 0); }, "ctl101", "no size"},
      {"OK moved off the screen", [](SampleDlg& d) { d.move(1200, 700); }, "ctl1", "OK button"},
      {"a text cut short", [](SampleDlg& d) { d.Control(102)->setFixedWidth(20); }, "ctl102", "cut short"},
      {"two controls on one place",
       [](SampleDlg& d) {
         QWidget* edit = d.Control(101);
         auto* over = new QLabel("Over", edit->parentWidget());
         over->setObjectName("ctl778");
         over->setGeometry(edit->geometry());
         over->show();
       },
       "ctl", "overlaps"},
      {"a keyboard letter twice", [](SampleDlg& d) { d.SetText(103, "&Flip"); }, "ctl10", "Alt+F"},
      {"a control outside its parent",
       [](SampleDlg& d) {
         auto* stray = new QPushButton("Stray", d.Control(103)->parentWidget());
         stray->setObjectName("ctl777");
         stray->setGeometry(5000, 5, 60, 24);
         stray->show();
       },
       "ctl777", "inside its parent"},
  };
  for (const auto& c : cases) {
    Shown s;
    c.make(s.dlg);
    QApplication::processEvents();
    const auto f = census::CheckWindow(&s.dlg);
    EXPECT_TRUE(Has(f, c.control, c.words)) << c.what << ":\n" << Text(f);
  }
}

TEST(CensusChecks, AWindowLargerThanTheScreenIsFound) {
  census::App();
  QDialog wide;
  wide.setWindowTitle("Wide");
  wide.resize(1500, 300);
  wide.show();
  QApplication::processEvents();
  const auto f = census::CheckWindow(&wide);
  EXPECT_TRUE(Has(f, "", "1500 x 300, larger than the 1280 x 800 screen")) << Text(f);
}

TEST(CensusChecks, LabelsBesideAGridsColumnsAreFound) {
  census::App();
  const uilib::DialogTemplate t{901, "Grid sample", {{-1, Kind::Static, "Heading one", 0, 0, 30}, {200, Kind::Placeholder}, {1, Kind::DialogButton, "OK"}}};
  uilib::dlgtest::DialogTestEnv env;
  SampleDlg dlg(t);
  auto* grid = new uilib::SGrid;
  grid->SetColumnCount(3);
  grid->SetRowCount(2);
  grid->SetHeadingHeight(0);
  for (int c = 0; c < 3; ++c) grid->SetColumnWidth(c, 40);
  dlg.Attach(200, grid);
  uilib::dlgtest::ShowDialog(dlg);
  const auto f = census::CheckWindow(&dlg);
  EXPECT_TRUE(Has(f, "Heading one", "does not stand over a column")) << Text(f);
}

TEST(CensusChecks, AGridTallerThanItsFittedRowsIsFound) {
  census::App();
  const uilib::DialogTemplate t{902, "Grid sample", {{-1, Kind::Static, "Sustained:"}, {200, Kind::Placeholder, "", 0, uilib::kSameRow}, {1, Kind::DialogButton, "OK"}}};
  uilib::dlgtest::DialogTestEnv env;
  for (const bool held_taller : {false, true}) {
    SampleDlg dlg(t);
    auto* grid = new uilib::SGrid;
    grid->SubclassDlgItem(200, &dlg);
    grid->SetColumnCount(1);
    grid->SetRowCount(1);
    grid->SetHeadingHeight(0);
    grid->SetRowHeadingWidth(0);
    grid->SetColumnWidth(0, 80);
    grid->FitWindow();
    if (held_taller) grid->setMinimumHeight(grid->TotalHeight() + 30);
    uilib::dlgtest::ShowDialog(dlg);
    const auto f = census::CheckWindow(&dlg);
    EXPECT_EQ(Has(f, "ctl200", "stands below its last row"), held_taller) << Text(f);
  }
}

TEST(CensusChecks, ToolBarCommandsInTheOverflowAreFound) {
  census::App();
  for (const int commands : {4, 40}) {
    QMainWindow frame;
    frame.setCentralWidget(new QWidget(&frame));
    QToolBar* bar = frame.addToolBar("View");
    for (int i = 0; i < commands; ++i) bar->addAction(QStringLiteral("Command %1").arg(i));
    frame.resize(1000, 600);
    frame.show();
    QApplication::processEvents();
    const auto f = census::CheckWindow(&frame);
    EXPECT_EQ(Has(f, "tool bar View", "\"Command 39\" is not in view"), commands == 40) << Text(f);
    EXPECT_EQ(Has(f, "tool bar View", "not in view"), commands == 40) << Text(f);
  }
}

// A dialog that keeps itself open on Escape, or that ends on Return in its notes.
class StubbornDlg : public SampleDlg {
 public:
  using SampleDlg::SampleDlg;
  bool refuse_escape = false;
  std::string* job = nullptr;

 protected:
  void OnCancel() override {
    if (job) *job += "x";
    if (!refuse_escape) SampleDlg::OnCancel();
  }
};

TEST(CensusChecks, ReachFindsEscapeAndReturnFaults) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  census::Census census("census_self");
  std::string job = "job";
  census.SetJobState([&] { return job; });

  EXPECT_EQ(census.Reach("sound", [] { SampleDlg d; d.DoModal(); }), 1);
  EXPECT_TRUE(census.Findings().empty()) << census.FindingsText();

  census.Reach("stubborn", [] { StubbornDlg d; d.refuse_escape = true; d.DoModal(); });
  EXPECT_NE(census.FindingsText().find("Escape does not close"), std::string::npos) << census.FindingsText();

  census.Reach("changes the job", [&] { StubbornDlg d; d.job = &job; d.DoModal(); });
  EXPECT_NE(census.FindingsText().find("changed the job"), std::string::npos) << census.FindingsText();

  // A multi-line field whose Return reaches the default button.
  class ReturnEnds : public QPlainTextEdit {
   protected:
    void keyPressEvent(QKeyEvent* e) override {
      if (e->key() == Qt::Key_Return) window()->close();
      else QPlainTextEdit::keyPressEvent(e);
    }
  };
  census.Reach("return", [] {
    const uilib::DialogTemplate t{902, "Notes", {{300, Kind::Placeholder}, {1, Kind::DialogButton, "OK", 0, uilib::kDefault}}};
    SampleDlg d(t);
    d.Attach(300, new ReturnEnds);
    d.DoModal();
  });
  EXPECT_NE(census.FindingsText().find("Return in it ended the window"), std::string::npos) << census.FindingsText();
  EXPECT_EQ(census.Checked(), 4);
  EXPECT_NE(census.Summary().find("4 windows checked"), std::string::npos);
}

// A window its hook closes (a modeless window that Escape does not close) may change the job;
// a finding the program's own texts give on purpose is listed with its reason, not failed.
TEST(CensusChecks, HookClosedWindowsAndAcceptedFindings) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  census::Census census("census_self");
  std::string job = "job";
  census.SetJobState([&] { return job; });
  census.Reach("closed by its hook", [&] { StubbornDlg d; d.job = &job; d.DoModal(); },
               [](QWidget* w, census::Census&) { static_cast<QDialog*>(w)->done(QDialog::Rejected); });
  EXPECT_TRUE(census.Findings().empty()) << census.FindingsText();
  census.Reach("changes the job", [&] { StubbornDlg d; d.job = &job; d.DoModal(); });
  ASSERT_EQ(census.Findings().size(), 1u);
  census.Accept("changes the job: closing", "the test's own");
  EXPECT_TRUE(census.Findings().empty()) << census.FindingsText();
  EXPECT_NE(census.Summary().find("accepted: changes the job: closing its window with Escape changed the job (the test's own)"),
            std::string::npos) << census.Summary();
}

// The view picture's checks: a drawing in a corner, in one colour, without label texts.
TEST(CensusChecks, AViewPictureInACornerWithoutColoursOrLabelsIsFound) {
  census::App();
  QImage corner(900, 700, QImage::Format_RGB32);
  corner.fill(Qt::black);
  for (int y = 10; y < 90; ++y)
    for (int x = 10; x < 90; ++x) corner.setPixel(x, y, qRgb(255, 255, 0));
  std::string all;
  for (const auto& f : census::CheckViewPicture(corner, corner, 7, "view")) all += f.problem + "\n";
  EXPECT_NE(all.find("less than a third"), std::string::npos) << all;
  EXPECT_NE(all.find("fewer than three"), std::string::npos) << all;
  EXPECT_NE(all.find("label texts are not drawn"), std::string::npos) << all;
}

TEST(CensusChecks, NestedWindowsAreEachChecked) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  census::Census census("census_self");
  const int opened = census.Reach("outer", [] { SampleDlg d; d.DoModal(); },
                                  [](QWidget*, census::Census& c) { c.Reach("inner", [] { SampleDlg d; d.DoModal(); }); });
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(census.Checked(), 2);
}

// Return is typed into a grid's cell editor, which keeps it: a sound grid gives no finding
// (Return on the grid itself, with no cell open, goes to the window as in a list).
TEST(CensusChecks, ReturnInAGridCellIsTypedIntoTheCell) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  census::Census census("census_self");
  census.Reach("grid", [] {
    const uilib::DialogTemplate t{903, "Grid", {{300, Kind::Placeholder}, {1, Kind::DialogButton, "OK", 0, uilib::kDefault},
                                                {2, Kind::DialogButton, "Cancel"}}};
    SampleDlg d(t);
    auto* grid = new uilib::SGrid;
    grid->SetColumnCount(2);
    grid->SetRowCount(2);
    for (int c = 0; c < 2; ++c) grid->SetColumn(c, 0, uilib::kFreeText, 60, 0);
    d.Attach(300, grid);
    d.DoModal();
  });
  EXPECT_EQ(census.FindingsText().find("Return in it"), std::string::npos) << census.FindingsText();
  EXPECT_EQ(census.Checked(), 1);
}

// A window listed as not reached in one state and reached in another is no longer listed; a
// window listed twice keeps the later reason.
TEST(CensusChecks, NotReachedListsEachWindowOnceUntilItIsReached) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  census::Census census("census_self");
  census.NotReached("Menu > Item", "not available in this state");
  census.NotReached("Menu > Other", "not available in this state");
  census.NotReached("Menu > Other", "not available in any state");
  census.Reach("Menu > Item", [] { SampleDlg d; d.DoModal(); });
  ASSERT_EQ(census.Unreached().size(), 1u);
  EXPECT_EQ(census.Unreached()[0].first, "Menu > Other");
  EXPECT_EQ(census.Unreached()[0].second, "not available in any state");
}

}  // namespace
