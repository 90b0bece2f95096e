// The census's checks find the faults they are for: each case builds a small dialog with one
// fault and expects a finding that names it, and the sound dialog gives none.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QToolBar>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "census/census.hpp"
#include "plat/settings.hpp"
#include "grid/sgrid.hpp"
#include "uiwidgets/dialog.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "uiwidgets/list_box.hpp"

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

// Its box acts when clicked (a flexible part takes no name): the census judges every switch, and
// a box that could not be judged would be a finding of every case.
class SampleDlg : public uilib::CBaseDialog {
 public:
  explicit SampleDlg(const uilib::DialogTemplate& t = Sound()) : CBaseDialog(t, nullptr) {
    MapCommand(102, [this] { Enable(101, !IsChecked(102)); });
  }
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

// Each column of a grid has its own heading over it. The Class 2/3 combination grid of six columns
// (row headings 28 pixels wide), its headings in the grid's own heading row or in labels above a
// grid without one: sound, shifted one column (the first heading over the second column, the last
// column without one) and with one heading missing.
TEST(CensusChecks, GridHeadingsShiftedOrMissingAreFound) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  const std::vector<std::string> headings{"Sustained", "Occ. Static", "Occ. Dyn", "Thermal", "Support mvmt", "Level"};
  const int widths[] = {80, 90, 70, 80, 110, 60};
  enum class Fault { kNone, kShifted, kMissing };
  struct HeadingCase {
    const char* what;
    bool own_row;
    Fault fault;
    const char* words;  // nullptr: no finding
  };
  const HeadingCase cases[] = {
      {"own row, sound", true, Fault::kNone, nullptr},
      {"own row, shifted", true, Fault::kShifted, "its column 6 has no heading in its heading row"},
      {"own row, one missing", true, Fault::kMissing, "its column 3 has no heading in its heading row"},
      {"labels, sound", false, Fault::kNone, nullptr},
      {"labels, shifted", false, Fault::kShifted, "its column 1 has no heading over it"},
      {"labels, one missing", false, Fault::kMissing, "its column 3 has no heading over it"},
  };
  // The heading of column c after the fault; empty for none.
  const auto heading_of = [&](Fault fault, int c) -> std::string {
    if (fault == Fault::kShifted) return c == 0 ? std::string() : headings[static_cast<std::size_t>(c - 1)];
    if (fault == Fault::kMissing && c == 2) return {};
    return headings[static_cast<std::size_t>(c)];
  };
  for (const HeadingCase& c : cases) {
    const uilib::DialogTemplate t{910, "ASME III Loadcase Combinations", {{200, Kind::Placeholder}, {1, Kind::DialogButton, "OK"}}};
    SampleDlg dlg(t);
    auto* grid = new uilib::SGrid;
    grid->SetColumnCount(6);
    grid->SetRowCount(4);
    grid->SetRowHeadingWidth(28);
    grid->SetHeadingHeight(c.own_row ? 19 : 0);
    for (int col = 0; col < 6; ++col) {
      grid->SetColumnWidth(col, widths[col]);
      // Shifted in the heading row: each heading one column back ("Occ. Static" over the
      // sustained column), the last column without one. Shifted labels go one column on, the last
      // off the grid, the first column without one.
      const std::string text = c.fault == Fault::kShifted && c.own_row
                                   ? (col == 5 ? std::string() : headings[static_cast<std::size_t>(col + 1)])
                                   : heading_of(c.fault, col);
      if (c.own_row) grid->SetColumnHeading(col, text);
    }
    grid->FitWindow();
    auto* holder = new QWidget;
    auto* place = new QVBoxLayout(holder);
    place->setContentsMargins(0, 30, 0, 0);
    place->addWidget(grid);
    dlg.Attach(200, holder);
    uilib::dlgtest::ShowDialog(dlg);
    if (!c.own_row) {
      // Labels 20 pixels above the grid, each centred over the column it heads.
      const QPoint origin = grid->viewport()->mapTo(holder, QPoint(0, 0));
      for (int col = 0; col < 6; ++col) {
        const std::string text = heading_of(c.fault, col);
        if (text.empty()) continue;
        const uilib::GridRect cell = grid->GetCellRectUnscrolled(col, 0);
        auto* label = new QLabel(QString::fromStdString(text), holder);
        label->setObjectName(QStringLiteral("ctl%1").arg(600 + col));
        label->adjustSize();
        label->move(origin.x() + (cell.left + cell.right - label->width()) / 2, origin.y() - 22);
        label->show();
      }
      QApplication::processEvents();
    }
    const auto f = census::CheckWindow(&dlg);
    if (c.words) EXPECT_TRUE(Has(f, "SGrid", c.words)) << c.what << ":\n" << Text(f);
    else EXPECT_TRUE(f.empty()) << c.what << ":\n" << Text(f);
  }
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

// A window of one placeholder (200) that a case fills, and OK.
uilib::DialogTemplate OnePlaceholder(int id, const char* caption) {
  return {id, caption, {{200, Kind::Placeholder}, {1, Kind::DialogButton, "OK"}}};
}

// A dialog body capped at the screen scrolls: what it hides must be brought into view by its one
// scroll. A field wider than the view, a body that scrolls both ways and a scrolled body inside
// another are found; a tall body that only scrolls down, with every field reached by it, passes.
TEST(CensusChecks, ControlsOutOfViewInAScrolledBodyAreFound) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  struct BodyCase {
    const char* what;
    std::function<uilib::DialogTemplate()> make;
    std::function<void(SampleDlg&)> attach;
    const char* control;
    const char* words;  // nullptr: no finding
  };
  const auto tall = [] {
    std::vector<ControlSpec> c;
    for (int i = 0; i < 40; ++i) c.push_back({300 + i, Kind::Edit, "Field " + std::to_string(i)});
    c.push_back({1, Kind::DialogButton, "OK"});
    return uilib::DialogTemplate{904, "Tall", c};
  };
  const auto wide_field = [] {
    uilib::DialogTemplate t = Sound();
    t.controls[1].width = 260;
    return t;
  };
  const auto holder = [] {
    return uilib::DialogTemplate{905, "Holder", {{101, Kind::Edit, "&Name", 0, 0, 220}, {200, Kind::Placeholder},
                                                 {1, Kind::DialogButton, "OK"}}};
  };
  const auto inner_area = [](SampleDlg& d) {
    auto* area = new QScrollArea;
    auto* body = new QWidget;
    body->setMinimumSize(1600, 1600);
    auto* far = new QPushButton("Far", body);
    far->setObjectName("ctl779");
    far->setGeometry(1500, 1500, 60, 24);
    area->setWidget(body);
    area->setMinimumSize(400, 900);
    d.Attach(200, area);
  };
  const BodyCase cases[] = {
      {"a tall body scrolled down", tall, {}, "", nullptr},
      {"a field 260 characters wide", wide_field, {}, "ctl101", "does not bring it whole into view"},
      {"a body that scrolls both ways", holder, inner_area, "ctl101", "scrolls both ways"},
      {"a scrolled body in a scrolled body", holder, inner_area, "QScrollArea", "lies in another scrolled body"},
  };
  for (const auto& c : cases) {
    SampleDlg dlg(c.make());
    if (c.attach) c.attach(dlg);
    uilib::dlgtest::ShowDialog(dlg);
    QApplication::processEvents();
    const auto f = census::CheckWindow(&dlg);
    if (c.words) EXPECT_TRUE(Has(f, c.control, c.words)) << c.what << ":\n" << Text(f);
    else EXPECT_TRUE(f.empty()) << c.what << ":\n" << Text(f);
  }
}

// A grid's own headings show whole: a heading wider than its column, or with more lines than the
// heading row holds, is cut short.
TEST(CensusChecks, CutGridHeadingsAreFound) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  const uilib::DialogTemplate t = OnePlaceholder(906, "Grid headings");
  struct HeadingCase {
    const char* heading;
    int width, height;
    bool cut;
  };
  for (const HeadingCase& c : {HeadingCase{"Max Accel\n(% of g)", 100, 34, false}, HeadingCase{"Max Accel\n(% of g)", 40, 34, true},
                               HeadingCase{"Max Accel\n(% of g)", 100, 18, true}}) {
    SampleDlg dlg(t);
    auto* grid = new uilib::SGrid;
    grid->SetColumnCount(2);
    grid->SetRowCount(2);
    grid->SetHeadingHeight(c.height);
    grid->SetColumnWidth(0, 100);
    grid->SetColumnWidth(1, c.width);
    grid->SetColumnHeading(0, "Name");
    grid->SetColumnHeading(1, c.heading);
    dlg.Attach(200, grid);
    uilib::dlgtest::ShowDialog(dlg);
    const auto f = census::CheckWindow(&dlg);
    EXPECT_EQ(Has(f, "", "\"Max Accel (% of g)\" of column 2 is cut short"), c.cut) << c.width << " x " << c.height << ":\n" << Text(f);
    EXPECT_FALSE(Has(f, "", "\"Name\"")) << Text(f);
  }
}

// A list's items stand out from their background, and an output list's lines are not cut at the
// right where the list cannot scroll across to them.
TEST(CensusChecks, UnreadableListItemsAndCutLinesAreFound) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  const uilib::DialogTemplate t = OnePlaceholder(907, "Lists");
  struct ListCase {
    const char* what;
    std::function<QWidget*()> make;
    const char* words;  // nullptr: no finding
  };
  const auto coloured = [](QColor fore) {
    return [fore]() -> QWidget* {
      auto* list = new QListWidget;
      for (const char* n : {"Sustained", "Thermal"}) {
        auto* item = new QListWidgetItem(n, list);
        item->setForeground(fore);
        item->setBackground(Qt::black);
      }
      return list;
    };
  };
  const auto output = [](int characters, bool bar) {
    return [characters, bar]() -> QWidget* {
      auto* list = new uilib::SListBox;
      list->setFixedWidth(300);
      if (!bar) list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      list->AddLine("TALV", Qt::black);
      list->AddLine(std::string(static_cast<std::size_t>(characters), 'W'), Qt::darkBlue);
      return list;
    };
  };
  const ListCase cases[] = {
      {"light on black", coloured(QColor(255, 255, 0)), nullptr},
      {"dark on black", coloured(QColor(0, 0, 90)), "\"Sustained\" hardly stands out"},
      {"short lines", output(10, false), nullptr},
      {"a long line, no scroll across", output(120, false), "is cut at the right"},
  };
  for (const auto& c : cases) {
    SampleDlg dlg(t);
    dlg.Attach(200, c.make());
    uilib::dlgtest::ShowDialog(dlg);
    const auto f = census::CheckWindow(&dlg);
    if (c.words) EXPECT_TRUE(Has(f, "", c.words)) << c.what << ":\n" << Text(f);
    else EXPECT_TRUE(f.empty()) << c.what << ":\n" << Text(f);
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

// Every check box and radio button is clicked and seen to act: one that changes what the window
// shows (hides a text, relabels one through its mapped command), one read at OK and shown again
// when the window opens again, one whose OK writes the job (judged against OK without it); a box
// that does nothing is found.
class SwitchDlg : public uilib::CBaseDialog {
 public:
  static uilib::DialogTemplate Template() {
    std::vector<ControlSpec> c{{401, Kind::Static, "Hidden by Shows"},
                               {402, Kind::Static, "Length (ft)"},
                               {301, Kind::CheckBox, "&Shows"},
                               {302, Kind::CheckBox, "S&tored"},
                               {303, Kind::CheckBox, "&Dead"},
                               {304, Kind::CheckBox, "&Job"},
                               {101, Kind::Radio, "&Feet", 0, uilib::kGroupStart},
                               {102, Kind::Radio, "&Metres"}};
    for (auto& b : uilib::StandardButtons(false)) c.push_back(b);
    return {905, "Switches", c};
  }
  SwitchDlg(bool& stored, std::string& job) : CBaseDialog(Template(), nullptr), stored_(stored), job_(job) {
    MapChange(301, &SwitchDlg::OnShows);
    MapCommand(101, [this] { SetText(402, "Length (ft)"); });
    MapCommand(102, [this] { SetText(402, "Length (m)"); });
  }
  void OnShows() { Show(401, !IsChecked(301)); }

 protected:
  bool OnInitDialog() override {
    SetChecked(302, stored_);
    SetChecked(101, true);
    return true;
  }
  void OnOK() override {
    stored_ = IsChecked(302);
    if (IsChecked(304)) job_ += "j";
    EndDialog(uilib::kIdOk);
  }

 private:
  bool& stored_;
  std::string& job_;
};

TEST(CensusChecks, EveryCheckBoxAndRadioButtonIsSeenActing) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  census::Census census("census_self");
  std::string job = "job";
  bool stored = false;
  census.SetJobState([&] { return job; });
  census.SetJobKeeping([&] {
    const std::string kept = job;
    return std::function<void()>([&job, kept] { job = kept; });
  });
  census.Reach("switches", [&] { SwitchDlg d(stored, job); d.DoModal(); });
  const std::vector<census::Finding> f = census.Findings();
  EXPECT_TRUE(Has(f, "Dead", "changes nothing the window shows, nor what its OK stores")) << Text(f);
  EXPECT_EQ(f.size(), 1u) << Text(f);
  EXPECT_NE(census.Summary().find("6 check boxes and radio buttons, 5 seen acting when clicked"), std::string::npos)
      << census.Summary();
  // The job and the stored choice as they were: the census put back what its OK presses stored.
  EXPECT_EQ(job, "job");
  EXPECT_FALSE(stored);
}

// Switches judged in the state that makes them act: a box disabled by the click of the box that
// enables it ("Header" ticked as the window opens) is clicked once that box is ticked again; an
// OK that asks for a ticked item of a list of ticks has its first ticked; and where the census
// cannot keep the job, the settings OK stores with the click and without it judge the radio
// button the window opens with (Portrait, the stored default).
class PageDlg : public uilib::CBaseDialog {
 public:
  static uilib::DialogTemplate Template() {
    std::vector<ControlSpec> c{{101, Kind::Radio, "&Landscape", 0, uilib::kGroupStart},
                               {102, Kind::Radio, "&Portrait"},
                               {301, Kind::CheckBox, "&Header"},
                               {302, Kind::CheckBox, "L&ocation"},
                               {501, Kind::ListBox}};
    for (auto& b : uilib::StandardButtons(false)) c.push_back(b);
    return {907, "Page", c};
  }
  PageDlg() : CBaseDialog(Template(), nullptr) { MapCommand(301, [this] { Enable(302, IsChecked(301)); }); }

 protected:
  bool OnInitDialog() override {
    plat::CReg reg("CENSUS");
    SetChecked(reg.GetInt("Portrait", 1) == 1 ? 102 : 101, true);
    SetChecked(301, true);
    SetChecked(302, reg.GetInt("Location", 0) == 1);
    for (const char* sheet : {"First sheet", "Second sheet"}) {
      auto* item = new QListWidgetItem(sheet, List(501));
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
    return true;
  }
  void OnOK() override {
    bool any = false;
    for (int i = 0; i < List(501)->count(); ++i) any = any || List(501)->item(i)->checkState() == Qt::Checked;
    if (!any) return;
    plat::CReg reg("CENSUS");
    reg.SetInt("Portrait", IsChecked(102) ? 1 : 0);
    reg.SetInt("Location", IsChecked(302) ? 1 : 0);
    EndDialog(uilib::kIdOk);
  }
};

TEST(CensusChecks, SwitchesAreJudgedInTheStateThatMakesThemAct) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  census::Census census("census_self");
  census.Reach("page", [] { PageDlg d; d.DoModal(); });
  EXPECT_TRUE(census.Findings().empty()) << census.FindingsText();
  EXPECT_NE(census.Summary().find("4 check boxes and radio buttons, 4 seen acting when clicked"), std::string::npos)
      << census.Summary();
  // The settings as they were: the census put back what its OK presses stored.
  EXPECT_TRUE(env.settings().ValueNames(plat::SplitKeyPath(plat::ProgramRegistryKey() + "CENSUS")).empty());
}

// A window without OK (a search): its switches cannot be judged at OK, which is a finding unless
// accepted with its reason; judged through its own button, from the state the census prepares,
// the box the button reads acts, and one it ignores is found. The button asks for a choice in a
// window of its own, which `answer` gives.
class SearchDlg : public uilib::CBaseDialog {
 public:
  static uilib::DialogTemplate Template() {
    return {908, "Search", {{101, Kind::Edit, "&Text"},
                            {301, Kind::CheckBox, "&Match case"},
                            {302, Kind::CheckBox, "&Whole words"},
                            {201, Kind::DialogButton, "&Search"},
                            {uilib::kIdCancel, Kind::DialogButton, "Close"}}};
  }
  explicit SearchDlg(std::string& found) : CBaseDialog(Template(), nullptr), found_(found) {
    MapCommand(201, [this] {
      SampleDlg where;  // asks where to search; Escape gives up
      if (where.DoModal() != uilib::kIdOk || GetText(101).empty()) return;
      found_ = IsChecked(301) ? "Line 9" : "Line 2";
    });
  }

 private:
  std::string& found_;
};

TEST(CensusChecks, AWindowWithoutOkIsJudgedThroughItsOwnButton) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  std::string found = "Line 1";
  const auto search = [&found] { SearchDlg d(found); d.DoModal(); };
  {
    census::Census census("census_self");
    census.Reach("search", search);
    const std::vector<census::Finding> f = census.Findings();
    EXPECT_TRUE(Has(f, "Match case", "it could not be judged: its window has no OK button")) << Text(f);
    EXPECT_TRUE(Has(f, "Whole words", "it could not be judged")) << Text(f);
    census.Accept("Search: ctl30", "the test's own");
    EXPECT_TRUE(census.Findings().empty()) << census.FindingsText();
    EXPECT_EQ(census.Summary().find("not judged"), std::string::npos) << census.Summary();
    EXPECT_NE(census.Summary().find("accepted: Search: ctl301 QCheckBox \"Match case\": it could not be judged"),
              std::string::npos) << census.Summary();
  }
  census::Census census("census_self");
  census.SetJobState([&found] { return found; });
  census.SetJobKeeping([&found] {
    const std::string kept = found;
    return std::function<void()>([&found, kept] { found = kept; });
  });
  census.JudgeWith("Search", "Search", [](QWidget* w) { static_cast<SearchDlg*>(w)->SetText(101, "pipe"); },
                   [](QWidget* w) { static_cast<SampleDlg*>(w)->SendCommand(uilib::kIdOk); });
  census.Reach("search", search);
  const std::vector<census::Finding> f = census.Findings();
  EXPECT_TRUE(Has(f, "Whole words", "changes nothing the window shows, nor what its Search stores")) << Text(f);
  EXPECT_EQ(f.size(), 1u) << Text(f);
  EXPECT_EQ(found, "Line 1");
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

namespace {

// A window whose buttons open a window, act on the job at once, are disabled or left by name.
class ButtonsDlg : public SampleDlg {
 public:
  static uilib::DialogTemplate Buttons() {
    return {908, "Buttons", {{301, Kind::Button, "&Details..."}, {302, Kind::Button, "&Remove"},
                             {303, Kind::Button, "&Graph", 0, uilib::kDisabled}, {304, Kind::Button, "R&un"},
                             {1, Kind::DialogButton, "OK"}, {2, Kind::DialogButton, "Cancel"}}};
  }
  explicit ButtonsDlg(std::string& job) : SampleDlg(Buttons()) {
    MapCommand(301, [] { SampleDlg inner; inner.DoModal(); });
    MapCommand(302, [&job] { job += "-"; });
    MapCommand(304, [] { ADD_FAILURE() << "a button left by name was pressed"; });
  }
};

}  // namespace

// The census presses a window's buttons: the window a button opens is checked, a button that acts
// on the job at once is listed and is not a fault of the window's Escape, disabled and skipped
// buttons are listed as not reached with the reason.
TEST(CensusChecks, ButtonsOfEachWindowArePressed) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  census::Census census("census_self");
  std::string job = "job";
  census.SetJobState([&] { return job; });
  census.WalkButtons({{"Run", "starts a run of programs"}});
  EXPECT_EQ(census.Reach("buttons", [&] { ButtonsDlg d(job); d.DoModal(); }), 2);
  EXPECT_EQ(census.Checked(), 2);
  EXPECT_EQ(job, "job-");
  EXPECT_TRUE(census.Findings().empty()) << census.FindingsText();
  const std::string summary = census.Summary();
  EXPECT_NE(summary.find("Buttons > Graph: not available in this state"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Buttons > Run: starts a run of programs"), std::string::npos) << summary;
  EXPECT_NE(summary.find("commands changed the job at once:\n  Buttons > Remove"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("Buttons > OK"), std::string::npos) << summary;
}

namespace {

// How a window leaves work to the event loop: a queued call (a queued signal, a zero-delay single
// shot), a timer of interval 0, or the deferred delete of an object whose end does the work.
enum class Deferred { kQueuedCall, kZeroTimer, kDeferredDelete };

// Runs the work after the given number of turns of the event loop: each turn a queued call that
// leaves the next, the last of the given kind. Three turns outlast the event loop's turns between
// a window's Escape and the end of its command.
void Later(Deferred kind, int turns, const std::function<void()>& work) {
  if (turns > 1) {
    QMetaObject::invokeMethod(qApp, [=] { Later(kind, turns - 1, work); }, Qt::QueuedConnection);
    return;
  }
  switch (kind) {
    case Deferred::kQueuedCall:
      QMetaObject::invokeMethod(qApp, work, Qt::QueuedConnection);
      break;
    case Deferred::kZeroTimer: {
      auto* timer = new QTimer(qApp);
      timer->setSingleShot(true);
      QObject::connect(timer, &QTimer::timeout, [timer, work] {
        work();
        timer->deleteLater();
      });
      timer->start(0);
      break;
    }
    case Deferred::kDeferredDelete: {
      auto* end = new QObject;
      QObject::connect(end, &QObject::destroyed, work);
      end->deleteLater();
      break;
    }
  }
}

// A window whose Escape leaves its work on the job to the event loop: it takes back the mark it put
// on the job when it opened (a window that applies its edits at once and takes them back on
// Escape), or it changes the job, a fault; or its Escape leaves the job alone. Its button Renumber
// changes the job through the event loop too, at once for the user.
class DeferringDlg : public SampleDlg {
 public:
  enum class OnEscape { kKeeps, kTakesBack, kChanges };
  static uilib::DialogTemplate Template() {
    return {909, "Deferring", {{305, Kind::Button, "Re&number"}, {1, Kind::DialogButton, "OK"}, {2, Kind::DialogButton, "Cancel"}}};
  }
  DeferringDlg(std::string& job, Deferred kind, OnEscape escape) : SampleDlg(Template()), job_(job), kind_(kind), escape_(escape) {
    MapCommand(305, [this] { Later(kind_, 3, [&job = job_] { job += "#"; }); });
  }

 protected:
  bool OnInitDialog() override {
    if (escape_ == OnEscape::kTakesBack) job_ += "*";
    return SampleDlg::OnInitDialog();
  }
  void OnCancel() override {
    if (escape_ == OnEscape::kTakesBack) Later(kind_, 3, [&job = job_] { job.erase(job.find('*'), 1); });
    if (escape_ == OnEscape::kChanges) Later(kind_, 3, [&job = job_] { job += "x"; });
    SampleDlg::OnCancel();
  }

 private:
  std::string& job_;
  Deferred kind_;
  OnEscape escape_;
};

}  // namespace

// The job is compared with the one before a window once the work its Escape left to the event loop
// has run, however many turns of the loop that takes: a window that takes its mark back that way
// holds, one that changes the job that way is found, and the window after it is not blamed; a
// button that changes the job through the event loop is listed as acting at once.
TEST(CensusChecks, EscapeIsHeldToTheJobOnceTheWorkItLeftHasRun) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  using Escape = DeferringDlg::OnEscape;
  struct Case {
    const char* what;
    Deferred kind;
    Escape escape;
    bool found;
  };
  const Case cases[] = {
      {"takes its mark back through a queued call", Deferred::kQueuedCall, Escape::kTakesBack, false},
      {"takes its mark back through a zero timer", Deferred::kZeroTimer, Escape::kTakesBack, false},
      {"takes its mark back through a deferred delete", Deferred::kDeferredDelete, Escape::kTakesBack, false},
      {"changes the job through a queued call", Deferred::kQueuedCall, Escape::kChanges, true},
      {"changes the job through a zero timer", Deferred::kZeroTimer, Escape::kChanges, true},
      {"changes the job through a deferred delete", Deferred::kDeferredDelete, Escape::kChanges, true},
  };
  for (const Case& c : cases) {
    census::Census census("census_self");
    std::string job = "job";
    census.SetJobState([&] { return job; });
    census.Reach("deferring", [&] { DeferringDlg d(job, c.kind, c.escape); d.DoModal(); });
    census.Reach("next", [] { SampleDlg d; d.DoModal(); });
    const std::string found = census.FindingsText();
    EXPECT_EQ(found.find("deferring: closing its window with Escape changed the job") != std::string::npos, c.found)
        << c.what << ":\n" << found;
    EXPECT_EQ(found.find("next:"), std::string::npos) << c.what << ":\n" << found;
    EXPECT_EQ(job, c.escape == Escape::kTakesBack ? "job" : "jobx") << c.what;
  }
  // The button's change, left to the event loop, is the button's: the window's Escape keeps the job
  // as the button left it.
  census::Census census("census_self");
  std::string job = "job";
  census.SetJobState([&] { return job; });
  census.WalkButtons({});
  census.Reach("renumbered", [&] { DeferringDlg d(job, Deferred::kZeroTimer, Escape::kKeeps); d.DoModal(); });
  EXPECT_EQ(job, "job#");
  EXPECT_TRUE(census.Findings().empty()) << census.FindingsText();
  EXPECT_NE(census.Summary().find("commands changed the job at once:\n  Deferring > Renumber"), std::string::npos)
      << census.Summary();
}

namespace {

// A list whose context menu has an item that opens a window, a submenu and a disabled item.
class MenuList : public QListWidget {
 public:
  int removed = 0;

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override {
    QMenu menu(this);
    QAction* edit = menu.addAction("&Edit...");
    QMenu* show = menu.addMenu("&Show");
    QAction* names = show->addAction("&Names");
    menu.addAction("&Paste")->setEnabled(false);
    QAction* chosen = menu.exec(e->globalPos());
    if (chosen == edit) {
      SampleDlg d;
      d.DoModal();
    } else if (chosen == names) {
      ++removed;
    }
  }
};

}  // namespace

// Every item of a context menu is chosen in turn, its submenus' too: the windows they open are
// checked, a disabled item is listed as not reached, a widget without a menu is a finding.
TEST(CensusChecks, ContextMenuItemsAreEachChosen) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  census::Census census("census_self");
  MenuList list;
  list.resize(200, 200);
  list.show();
  QApplication::processEvents();
  EXPECT_EQ(census::Census::ContextMenuItems(list.viewport(), QPoint(20, 20)),
            (std::vector<std::string>{"Edit...", "Show > Names", "Paste"}));
  int fresh = 0;
  EXPECT_EQ(census.WalkContextMenu("list", list.viewport(), QPoint(20, 20), [&] { ++fresh; }), 3);
  EXPECT_EQ(census.Checked(), 1);
  EXPECT_EQ(list.removed, 1);
  EXPECT_EQ(fresh, 4);
  ASSERT_EQ(census.Unreached().size(), 1u);
  EXPECT_EQ(census.Unreached()[0].first, "list > Paste");
  EXPECT_TRUE(census.Findings().empty()) << census.FindingsText();

  QLabel plain("No menu");
  plain.setContextMenuPolicy(Qt::PreventContextMenu);
  plain.show();
  census.WalkContextMenu("label", &plain, QPoint(5, 5));
  EXPECT_NE(census.FindingsText().find("label: no context menu opened"), std::string::npos) << census.FindingsText();
}

namespace {

// A window holding a list with a context menu (the MenuList's) and one without.
class ListsDlg : public SampleDlg {
 public:
  static uilib::DialogTemplate Lists() {
    return {909, "Lists", {{310, Kind::ListBox}, {311, Kind::ListBox}, {1, Kind::DialogButton, "OK"},
                           {2, Kind::DialogButton, "Cancel"}}};
  }
  ListsDlg() : SampleDlg(Lists()) {}
  bool OnInitDialog() override {
    SampleDlg::OnInitDialog();
    auto* list = new MenuList;
    list->addItem("first");
    Attach(310, list);
    List(311)->addItem("plain");
    return true;
  }
};

}  // namespace

// With the buttons walked, the lists of each window a Reach opens have their context menus
// walked: the window an item opens is checked, a disabled item is listed as not reached, a list
// without a menu is passed over.
TEST(CensusChecks, TheContextMenusOfAWindowsListsAreWalked) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  census::Census census("census_self");
  census.WalkButtons({});
  EXPECT_EQ(census.Reach("lists", [] { ListsDlg d; d.DoModal(); }), 2);
  EXPECT_EQ(census.Checked(), 2);
  EXPECT_TRUE(census.Findings().empty()) << census.FindingsText();
  const std::string summary = census.Summary();
  EXPECT_NE(summary.find("Lists > ctl310 "), std::string::npos) << summary;
  EXPECT_NE(summary.find(" menu > Paste: not available in this state"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("ctl311"), std::string::npos) << summary;
}

namespace {

// A window three deep whose buttons open a window of their own: Outer > Middle > Inner > Deep.
class NestingDlg : public SampleDlg {
 public:
  static uilib::DialogTemplate Named(int id, const char* caption) {
    return {id, caption, {{320, Kind::Button, "&Next..."}, {1, Kind::DialogButton, "OK"}, {2, Kind::DialogButton, "Cancel"}}};
  }
  NestingDlg(int id, const char* caption, std::function<void()> next) : SampleDlg(Named(id, caption)) {
    MapCommand(320, std::move(next));
  }
};

}  // namespace

// Every button of every window the census opens is pressed or listed with its reason: the
// buttons of a window beyond the depth the census presses to are listed as not reached.
TEST(CensusChecks, ButtonsBeyondTheDepthPressedAreListed) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  census::Census census("census_self");
  census.WalkButtons({});
  int deepest = 0;
  const auto chain = [&](int depth) {
    std::function<void(int)> open = [&](int d) {
      static const char* const names[] = {"Outer", "Middle", "Inner", "Deep", "Deeper"};
      deepest = std::max(deepest, d);
      NestingDlg dlg(911 + d, names[d], [&open, d] { if (d < 4) open(d + 1); });
      dlg.DoModal();
    };
    open(depth);
  };
  EXPECT_EQ(census.Reach("outer", [&] { chain(0); }), 4);
  EXPECT_EQ(deepest, 3);
  const std::string summary = census.Summary();
  EXPECT_NE(summary.find("Deep > Next...: its window lies 4 windows deep"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("Inner > Next...:"), std::string::npos) << summary;
  EXPECT_TRUE(census.Findings().empty()) << census.FindingsText();
}

// Commands that must open a window (the report commands) give a finding when they open none, and
// the window they open is checked like any other: a report window of 800 x 900 is too tall.
TEST(CensusChecks, ACommandThatMustOpenAWindowAndOpensNoneIsFound) {
  census::App();
  uilib::dlgtest::DialogTestEnv env;
  census::Census census("census_self");
  census.ExpectWindow("Reports > ", "a report window");
  std::unique_ptr<QWidget> report;
  census.Reach("Reports > Springs", [] {});
  census.Reach("Reports > Nozzles", [&] {
    report = std::make_unique<QWidget>();
    report->setWindowTitle("Nozzles");
    report->resize(800, 900);
    report->show();
  }, [&](QWidget* w, census::Census&) { w->close(); });
  census.Reach("View > Refresh", [] {});
  const std::string found = census.FindingsText();
  EXPECT_NE(found.find("Reports > Springs: it opened no window (a report window expected)"), std::string::npos) << found;
  EXPECT_NE(found.find("Nozzles: the window is 800 x 900, larger than the 1280 x 800 screen"), std::string::npos) << found;
  EXPECT_EQ(found.find("Refresh"), std::string::npos) << found;
  EXPECT_NE(census.Summary().find("commands opened no window:\n  View > Refresh\n"), std::string::npos) << census.Summary();
}

// A window of pages keeps its place and size while the user walks them: a page that grows the
// window (and moves it up to stay on the screen) is found, pages of one size are not.
TEST(CensusChecks, AWindowThatMovesOrResizesBetweenItsPagesIsFound) {
  census::App();
  for (const bool grows : {false, true}) {
    census::Census census("census_self");
    QDialog window;
    window.setWindowTitle("Pages");
    window.setGeometry(100, 300, 600, 300);
    window.show();
    QApplication::processEvents();
    census.CheckPages(&window, 3, [&](int i) {
      if (grows && i == 1) window.setGeometry(100, 200, 600, 560);
      return std::string(i == 1 ? "Grid" : "Plain") + std::to_string(i);
    });
    EXPECT_EQ(census.Checked(), 3);
    const std::string found = census.FindingsText();
    EXPECT_EQ(found.find("Pages: the page Grid1 moves or resizes the window") != std::string::npos, grows) << found;
    if (grows) {
      EXPECT_EQ(census.Findings().size(), 1u) << found;
    }
  }
}

// A command that only a state enables is reached in that state, set anew before each command (so
// one that ends the state, named first, does not hide the others), and its window is checked; a
// command that no state enables is listed with the reason given once all states are tried, and is
// a finding when it must open a window.
TEST(CensusChecks, CommandsAStateEnablesAreReachedInItAndTheOthersListed) {
  census::App();
  QMainWindow frame;
  QMenu* menu = frame.menuBar()->addMenu("&Substructure");
  bool selected = false;
  QAction* cancel = menu->addAction("&Cancel selection");
  QAction* copy = menu->addAction("C&opy...");
  QAction* jump = menu->addAction("&Jump (don't include)");
  const auto update = [&] {
    cancel->setEnabled(selected);
    copy->setEnabled(selected);
    jump->setEnabled(false);
  };
  QObject::connect(cancel, &QAction::triggered, [&] {
    selected = false;
    update();
  });
  QObject::connect(copy, &QAction::triggered, [] {
    QDialog wide;
    wide.setWindowTitle("Substructure Copy");
    wide.resize(1500, 300);
    wide.exec();
  });
  update();
  frame.resize(600, 400);
  frame.show();
  census::Census census("census_self");
  census.ExpectWindow("Substructure > Copy", "its window");
  census.ExpectWindow("Substructure > Jump", "its window");
  census.WalkMenus(frame, {});
  EXPECT_TRUE(census.Findings().empty()) << census.FindingsText();

  int sets = 0;
  EXPECT_EQ(census.ReachInState(frame, [&] {
    ++sets;
    selected = true;
    update();
  }), 2);
  EXPECT_EQ(sets, 3);  // before each command and once more to find none left
  const std::string found = census.FindingsText();
  EXPECT_NE(found.find("Substructure Copy: the window is 1500 x 300, larger than the 1280 x 800 screen"), std::string::npos)
      << found;
  census.ListNotAvailable(frame, "not available in any state the census sets");
  EXPECT_NE(census.FindingsText().find("Substructure > Jump (don't include): it was never available, its window not reached "
                                       "(its window expected)"),
            std::string::npos)
      << census.FindingsText();
  const std::string summary = census.Summary();
  EXPECT_NE(summary.find("1 windows not reached:\n  Substructure > Jump (don't include): not available in any state the census sets\n"),
            std::string::npos)
      << summary;
  EXPECT_EQ(summary.find("Copy..."), std::string::npos) << summary;
}
