#include "uiwidgets/dialog.hpp"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace {

using namespace uilib;
using dlgtest::Click;
using dlgtest::DialogTestEnv;
using dlgtest::ShowDialog;
using dlgtest::Type;

// A dialog written the way the suite's data dialogs are: a control table keyed by ids, an
// opening step, a change handler and checks on OK that store into a record.
struct BranchRecord {
  std::string material;
  double contents = UnsetValue;
  double cladding_density = UnsetValue;
  double cladding_thickness = UnsetValue;
  double yield = UnsetValue;
  bool reverse = false;
  char vertical = ' ';
};

std::vector<ControlSpec> SampleControls() {
  std::vector<ControlSpec> c{
      {1497, Kind::MainInstruction},
      {813, Kind::Static, "Branch number:"},
      {1320, Kind::IntEdit, "", 5, kSameRow},
      {1351, Kind::CheckBox, "Reverse direction: "},
      {1188, Kind::DropList, "Material:"},
      {1132, Kind::Button, "&Library", 0, kSameRow},
      {1422, Kind::Static, "Density:", 0, kFieldColumn},
      {1423, Kind::Static, "Thickness:", 0, kSameRow},
      {1357, Kind::FloatEdit, "Contents:", 20},
      {1361, Kind::ComboEdit, "Cladding:", 20},
      {1358, Kind::FloatEdit, "", 20, kSameRow},
      {-1, Kind::Static, "Vertical:"},
      {101, Kind::Radio, "X", 0, kSameRow},
      {102, Kind::Radio, "Y", 0, kInline},
      {103, Kind::Radio, "Z", 0, kInline},
      {1427, Kind::NextColumn},
      {1459, Kind::GroupHeader, "ASME III:"},
      {1194, Kind::DropList, "Branch class:"},
      {1355, Kind::FloatEdit, "Yield stress:", 20},
      {1600, Kind::Placeholder},
  };
  for (auto& b : StandardButtons()) c.push_back(b);
  return c;
}

class TSampleDlg : public CBaseDialog {
 public:
  TSampleDlg(QWidget* parent, BranchRecord& rec, bool asme)
      : CBaseDialog(DialogTemplate{12, "Branch Data", SampleControls()}, parent), rec_(rec), asme_(asme) {
    MapChange(1188, &TSampleDlg::OnMaterialChanged);
    MapCommand(1132, &TSampleDlg::OnLibrary);
  }
  int material_changes = 0;
  int library_opened = 0;
  int help_shown = 0;

 protected:
  bool OnInitDialog() override {
    SetText(1497, "Branch from A00 to B00");
    Combo(1188)->addItems({"A106-B", "A312-TP304"});
    Combo(1188)->setCurrentIndex(-1);
    Combo(1361)->addItems({"2710 (Aluminium)", "7850 (Carbon Steel)"});
    Combo(1194)->addItems({"1", "2", "3"});
    FloatEdit(1357)->SetValue(rec_.contents);
    SetChecked(102, true);
    if (!asme_) {
      Show(1427, false);
      Enable(1355, false);
    }
    return true;
  }
  void OnOK() override {
    BranchRecord r;
    if (Combo(1188)->currentIndex() < 0) return Refuse(1188, "Please select a material.");
    r.material = GetText(1188);
    FloatEdit(1357)->GetValue(r.contents, false);
    // The leading number of the list text or of what was typed.
    r.cladding_density = GetText(1361).empty() ? UnsetValue : TextToDouble(GetText(1361).c_str());
    FloatEdit(1358)->GetValue(r.cladding_thickness, false);
    if (IsUnset(r.cladding_density) != IsUnset(r.cladding_thickness)) {
      return Refuse(IsUnset(r.cladding_density) ? 1361 : 1358,
                    "Please enter both density and thickness, or neither.");
    }
    if (asme_ && !FloatEdit(1355)->GetValue(r.yield, false)) return Refuse(1355, "Please enter the yield stress.");
    r.reverse = IsChecked(1351);
    for (int id : {101, 102, 103}) {
      if (IsChecked(id)) r.vertical = GetText(id)[0];
    }
    rec_ = r;
    EndDialog(kIdOk);
  }
  void OnHelp() override { ++help_shown; }

 private:
  void OnMaterialChanged() { ++material_changes; }
  void OnLibrary() { ++library_opened; }
  BranchRecord& rec_;
  bool asme_;
};

class DialogTest : public ::testing::Test {
 protected:
  DialogTestEnv env;
  BranchRecord rec;
};

TEST_F(DialogTest, TypedValuesAreCheckedAndStoredOnOk) {
  rec.contents = 1000;
  TSampleDlg dlg(nullptr, rec, true);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(1357), "1000");
  EXPECT_EQ(dlg.GetText(1497), "Branch from A00 to B00");

  dlg.Combo(1188)->setFocus();
  QTest::keyClick(dlg.Combo(1188), Qt::Key_Down);  // the user picks the first material
  EXPECT_EQ(dlg.GetText(1188), "A106-B");
  EXPECT_EQ(dlg.material_changes, 1);

  Type(dlg, 1357, "850.5", true);
  Type(dlg, 1361, "144", true);
  Type(dlg, 1358, "50");
  Type(dlg, 1355, "240");
  ASSERT_TRUE(Click(dlg, 1351));
  ASSERT_TRUE(Click(dlg, 103));
  ASSERT_TRUE(Click(dlg, kIdOk));

  EXPECT_EQ(dlg.ResultCode(), kIdOk);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(env.ui.shown().empty());
  EXPECT_EQ(rec.material, "A106-B");
  EXPECT_DOUBLE_EQ(rec.contents, 850.5);
  EXPECT_DOUBLE_EQ(rec.cladding_density, 144);
  EXPECT_DOUBLE_EQ(rec.cladding_thickness, 50);
  EXPECT_DOUBLE_EQ(rec.yield, 240);
  EXPECT_TRUE(rec.reverse);
  EXPECT_EQ(rec.vertical, 'Z');
}

TEST_F(DialogTest, FailedCheckShowsMessageTitledWithCaptionAndStaysOpenWithFocusOnField) {
  TSampleDlg dlg(nullptr, rec, true);
  ShowDialog(dlg);
  dlg.Combo(1188)->setCurrentIndex(1);
  Type(dlg, 1355, "240");
  Type(dlg, 1361, "2710");  // density without thickness

  ASSERT_TRUE(Click(dlg, kIdOk));
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].kind, plat::ShownBox::Kind::Message);
  EXPECT_EQ(env.ui.shown()[0].text, "Please enter both density and thickness, or neither.");
  EXPECT_EQ(env.ui.shown()[0].caption, "Branch Data");
  EXPECT_EQ(env.ui.shown()[0].style, plat::MB_OK);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.ResultCode(), 0);
  EXPECT_EQ(QApplication::focusWidget(), dlg.Control(1358));
  EXPECT_EQ(rec.material, "");  // nothing stored

  // The user completes the field; OK now passes.
  Type(dlg, 1358, "0.5");
  ASSERT_TRUE(Click(dlg, kIdOk));
  EXPECT_EQ(dlg.ResultCode(), kIdOk);
  EXPECT_EQ(env.ui.shown().size(), 1u);
  EXPECT_DOUBLE_EQ(rec.cladding_density, 2710);
  EXPECT_EQ(rec.vertical, 'Y');
  EXPECT_EQ(env.ui.unanswered(), 1);  // the one box had no scripted answer: OK assumed
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
  TSampleDlg dlg(nullptr, rec, false);
  ShowDialog(dlg);
  QTest::keyClick(dlg.Control(1357), Qt::Key_Return);
  ASSERT_EQ(env.ui.shown().size(), 1u);  // OK ran its checks
  EXPECT_EQ(env.ui.shown()[0].text, "Please select a material.");
  EXPECT_EQ(QApplication::focusWidget(), dlg.Control(1188));
  QTest::keyClick(dlg.Control(1357), Qt::Key_Escape);
  EXPECT_EQ(dlg.ResultCode(), kIdCancel);
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(DialogTest, StandardCommands) {
  TSampleDlg dlg(nullptr, rec, false);
  ShowDialog(dlg);
  ASSERT_TRUE(Click(dlg, kIdHelp));
  EXPECT_EQ(dlg.help_shown, 1);
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_TRUE(Click(dlg, 1132));
  EXPECT_EQ(dlg.library_opened, 1);
  dlg.SendCommand(kIdClose);  // a "Close" button behaves exactly as Cancel
  EXPECT_EQ(dlg.ResultCode(), kIdCancel);
  EXPECT_FALSE(dlg.isVisible());

  // Without a help topic of its own, Help does nothing.
  CBaseDialog plain(DialogTemplate{5, "Plain", StandardButtons()}, nullptr);
  ShowDialog(plain);
  ASSERT_TRUE(Click(plain, kIdHelp));
  EXPECT_TRUE(plain.isVisible());
  EXPECT_TRUE(env.ui.shown().empty());
}

TEST_F(DialogTest, ShowingAndEnablingByIdTakeTheLabelAlong) {
  TSampleDlg dlg(nullptr, rec, true);
  ShowDialog(dlg);
  ASSERT_NE(dlg.LabelOf(1357), nullptr);
  EXPECT_EQ(dlg.LabelOf(1357)->text(), "Contents:");
  dlg.Show(1357, false);
  EXPECT_FALSE(dlg.Control(1357)->isVisible());
  EXPECT_FALSE(dlg.LabelOf(1357)->isVisible());
  EXPECT_FALSE(dlg.IsShown(1357));
  dlg.Enable(1361, false);
  EXPECT_FALSE(dlg.LabelOf(1361)->isEnabled());
  EXPECT_FALSE(Click(dlg, 9999));
}

TEST_F(DialogTest, HidingASectionMakesTheDialogNarrower) {
  TSampleDlg with(nullptr, rec, true);
  TSampleDlg without(nullptr, rec, false);
  ShowDialog(with);
  ShowDialog(without);
  EXPECT_FALSE(without.Control(1355)->isVisible());
  EXPECT_FALSE(without.Control(1355)->isEnabled());
  const int section = with.Control(1427)->width();
  EXPECT_GT(section, 0);
  EXPECT_LT(without.width(), with.width() - section / 2);
}

TEST_F(DialogTest, RadioButtonsOfOneRunAreExclusive) {
  TSampleDlg dlg(nullptr, rec, false);
  ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsChecked(102));
  Click(dlg, 101);
  EXPECT_TRUE(dlg.IsChecked(101));
  EXPECT_FALSE(dlg.IsChecked(102));
  dlg.SetChecked(101, false);  // the program may clear the whole group
  EXPECT_FALSE(dlg.IsChecked(101) || dlg.IsChecked(102) || dlg.IsChecked(103));
}

// A click of a check box or radio button is its command, as a push button's is: the handler
// mapped to it runs, and so does a dialog's own routing of the id; the program's SetChecked is no
// click. A dialog's check box mapped as a command once ran nothing when clicked.
TEST_F(DialogTest, ACheckBoxOrRadioButtonClickedIsItsCommand) {
  struct Routing : TSampleDlg {
    Routing(BranchRecord& r) : TSampleDlg(nullptr, r, false) { MapCommand(1351, [this] { ++reversed; }); }
    void SendCommand(int id) override {
      if (id >= 101 && id <= 103) routed.push_back(id);
      TSampleDlg::SendCommand(id);
    }
    int reversed = 0;
    std::vector<int> routed;
  };
  Routing dlg(rec);
  ShowDialog(dlg);
  ASSERT_TRUE(Click(dlg, 1351));
  ASSERT_TRUE(Click(dlg, 103));
  dlg.SetChecked(1351, false);
  dlg.SetChecked(101, true);
  EXPECT_EQ(dlg.reversed, 1);
  EXPECT_EQ(dlg.routed, std::vector<int>{103});
}

// The form reads as a person expects: labels in one column, fields of one column left-aligned
// with each other and with their column heading, no control smaller than it needs.
TEST_F(DialogTest, LayoutAlignsLabelsAndFieldsAndClipsNothing) {
  TSampleDlg dlg(nullptr, rec, true);
  ShowDialog(dlg);
  auto left = [&](int id) { return dlg.Control(id)->mapTo(&dlg, QPoint(0, 0)).x(); };
  auto label_left = [&](int id) { return dlg.LabelOf(id)->mapTo(&dlg, QPoint(0, 0)).x(); };
  EXPECT_EQ(label_left(1357), label_left(1361));
  EXPECT_EQ(label_left(1357), left(813));
  EXPECT_EQ(left(1357), left(1361));    // density column
  EXPECT_EQ(left(1357), left(1188));
  EXPECT_EQ(left(1357), left(1320));
  EXPECT_EQ(left(1357), left(1422));    // its heading
  EXPECT_EQ(left(1358), left(1423));    // thickness column and its heading
  EXPECT_GT(left(1358), left(1361) + dlg.Control(1361)->width() - 1);
  EXPECT_GT(left(1194), left(1358));    // the second section lies to the right

  for (QWidget* w : dlg.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->parentWidget() != &dlg) continue;
    const QRect r(w->mapTo(&dlg, QPoint(0, 0)), w->size());
    EXPECT_TRUE(dlg.rect().contains(r)) << w->objectName().toStdString();
    const QSize need = w->minimumSizeHint();
    if (need.isValid()) {
      EXPECT_GE(w->width(), need.width()) << w->objectName().toStdString();
      EXPECT_GE(w->height(), need.height()) << w->objectName().toStdString();
    }
  }
  EXPECT_EQ(dlg.Static(813)->buddy(), dlg.Control(1320));  // a static opening a row labels its field
  EXPECT_EQ(dlg.LabelOf(1361)->buddy(), dlg.Control(1361));
  // Labels and their fields share a row.
  const int field_mid = dlg.Control(1357)->mapTo(&dlg, QPoint(0, dlg.Control(1357)->height() / 2)).y();
  const QRect label(dlg.LabelOf(1357)->mapTo(&dlg, QPoint(0, 0)), dlg.LabelOf(1357)->size());
  EXPECT_TRUE(label.top() <= field_mid && field_mid <= label.bottom());
}

TEST_F(DialogTest, PlaceholderTakesTheRealControl) {
  TSampleDlg dlg(nullptr, rec, true);
  auto* list = new QListWidget;
  dlg.Attach(1600, list);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.Control(1600), list);
  EXPECT_EQ(dlg.List(1600), list);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->window(), &dlg);
}

// A dialog placed inside another window's placeholder takes its whole size: its body never
// scrolls inside the window's (a tall inner dialog makes the window scroll once, not twice).
TEST_F(DialogTest, ADialogInsideAWindowDoesNotScrollItself) {
  TSampleDlg outer(nullptr, rec, true);
  std::vector<ControlSpec> rows;
  for (int i = 0; i < 60; ++i) rows.push_back({400 + i, Kind::Edit, "Field " + std::to_string(i) + ":"});
  auto* inner = new CBaseDialog(DialogTemplate{31, "Inner", rows}, &outer);
  outer.Attach(1600, inner);
  ShowDialog(outer);
  inner->show();
  QApplication::processEvents();
  auto* inner_area = inner->findChild<QScrollArea*>();
  ASSERT_NE(inner_area, nullptr);
  EXPECT_GE(inner_area->viewport()->height(), inner_area->widget()->height());
  EXPECT_FALSE(inner_area->verticalScrollBar()->isVisible());
}

// The Tab key goes from control to control: the body that holds them (and scrolls a tall dialog)
// is no stop of its own, and still brings the control the key reached into view.
TEST_F(DialogTest, TheTabKeyStopsOnlyAtControlsAndScrollsThemIntoView) {
  std::vector<ControlSpec> rows;
  for (int i = 0; i < 60; ++i) rows.push_back({400 + i, Kind::Edit, "Field " + std::to_string(i) + ":"});
  rows.push_back({kIdOk, Kind::DialogButton, "OK"});
  CBaseDialog dlg(DialogTemplate{32, "Tall", rows}, nullptr);
  ShowDialog(dlg);
  auto* area = dlg.findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  ASSERT_LT(area->viewport()->height(), area->widget()->height());  // the body scrolls
  dlg.Control(400)->setFocus(Qt::TabFocusReason);
  // Once round: the 60 fields and OK, each stop a control the user sees.
  for (int step = 1; step <= 61; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(qobject_cast<QScrollArea*>(f), nullptr) << "step " << step;
    const int expected = step < 60 ? 400 + step : step == 60 ? kIdOk : 400;
    EXPECT_EQ(f, dlg.Control(expected)) << "step " << step;
    if (area->isAncestorOf(f)) {
      const QRect shown(f->mapTo(area->viewport(), QPoint()), f->size());
      EXPECT_TRUE(area->viewport()->rect().contains(shown)) << "step " << step;
    }
  }
}

// The coordinate boxes' axis keys reach the dialog, which moves the focus to that axis' box.
class TPointDlg : public CBaseDialog {
 public:
  TPointDlg()
      : CBaseDialog(DialogTemplate{30, "Point", {{401, Kind::CoordEdit, "X:"}, {402, Kind::CoordEdit, "Y:"},
                                                 {403, Kind::CoordEdit, "Z:"}, {kIdOk, Kind::DialogButton, "OK"}}},
                    nullptr) {}

 protected:
  void OnPostedMessage(int message) override { FloatEdit(401 + message - 1124)->FocusAndSelect(); }
};

TEST_F(DialogTest, AxisKeysOfCoordinateBoxesReachTheDialog) {
  TPointDlg dlg;
  ShowDialog(dlg);
  Type(dlg, 401, "12z");
  QApplication::processEvents();
  EXPECT_EQ(dlg.GetText(401), "12");
  EXPECT_EQ(QApplication::focusWidget(), dlg.Control(403));
  QTest::keyClicks(QApplication::focusWidget(), "-4y");
  QApplication::processEvents();
  EXPECT_EQ(dlg.GetText(403), "-4");
  EXPECT_EQ(QApplication::focusWidget(), dlg.Control(402));
}

TEST_F(DialogTest, TableFaultsAreReported) {
  EXPECT_THROW(CTableDialog(DialogTemplate{1, "x", {{5, Kind::Edit}, {5, Kind::CheckBox}}}, nullptr),
               std::logic_error);
  CTableDialog dlg(DialogTemplate{1, "x", {{5, Kind::Edit}}}, nullptr);
  EXPECT_THROW(dlg.Combo(5), std::logic_error);
  EXPECT_THROW(dlg.SetText(6, "a"), std::logic_error);
  EXPECT_EQ(dlg.Control(6), nullptr);
  EXPECT_EQ(dlg.Item<QComboBox>(5), nullptr);
}

// A derived dialog whose edit reports losing the focus: when the dialog is taken apart (hidden
// with the focus in that edit, just typed in), the report must not reach the derived part, which is gone.
TEST_F(DialogTest, ControlsSignalNothingOnceTheDerivedDialogIsGone) {
  struct Reporting : CTableDialog {
    Reporting(bool& alive, int& late) : CTableDialog(DialogTemplate{1, "x", {{5, Kind::Edit}}}, nullptr) {
      QObject::connect(static_cast<QLineEdit*>(Control(5)), &QLineEdit::editingFinished, this,
                       [&alive, &late] { late += alive ? 0 : 1; });
      alive_ = &alive;
    }
    ~Reporting() override { *alive_ = false; }
    bool* alive_;
  };
  bool alive = true;
  int late = 0;
  {
    Reporting dlg(alive, late);
    ShowDialog(dlg);
    dlg.activateWindow();
    Type(dlg, 5, "7");
    ASSERT_EQ(QApplication::focusWidget(), dlg.Control(5));
    ASSERT_EQ(QApplication::activeWindow(), &dlg);
  }
  EXPECT_EQ(late, 0);
}

TEST_F(DialogTest, OpeningPlace) {
  const QRect work(0, 0, 1000, 700);
  struct Case {
    QRect parent;
    QSize dialog;
    QPoint place;
  } cases[] = {
      {{100, 100, 400, 300}, {300, 200}, {180, 120}},    // fits: 80 right, 20 down
      {{960, 100, 400, 300}, {300, 200}, {700, 120}},    // parent 40 from the right edge
      {{100, 600, 400, 300}, {300, 200}, {180, 500}},    // pulled up to the bottom edge
      {{-300, -100, 200, 100}, {300, 200}, {-220, -80}}, // left and top are not corrected
      {{100, 100, 400, 300}, {1200, 200}, {-200, 120}},  // wider than the work area
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DialogPlace(c.parent, c.dialog, work), c.place) << c.parent.x() << "," << c.parent.y();
  }
}

TEST_F(DialogTest, DialogOpensOffsetFromItsParentInsideTheScreen) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget parent;
  parent.setGeometry(work.x() + work.width() - 40, work.y() + 50, 300, 200);
  parent.show();
  TSampleDlg dlg(&parent, rec, false);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.frameGeometry().x() + dlg.frameGeometry().width(), work.x() + work.width());
  EXPECT_EQ(dlg.frameGeometry().y(), parent.frameGeometry().y() + 20);
}

}  // namespace

// The line between two columns shows only while a column on each side of it shows something: the
// controls of one column hidden (at opening or later) leave no line at the window's edge.
TEST_F(DialogTest, AColumnLineShowsOnlyBetweenColumnsThatShow) {
  struct Case {
    std::vector<int> hidden;
    int lines;
  };
  const Case cases[] = {{{}, 2}, {{11}, 1}, {{21}, 1}, {{31}, 1}, {{11, 21}, 0}, {{21, 31}, 0}, {{11, 31}, 0}};
  for (const Case& c : cases) {
    std::vector<ControlSpec> controls{{11, Kind::CheckBox, "First"},  {-1, Kind::NextColumn},
                                      {21, Kind::CheckBox, "Second"}, {-1, Kind::NextColumn},
                                      {31, Kind::CheckBox, "Third"}};
    for (auto& b : StandardButtons()) controls.push_back(b);
    CBaseDialog dlg(DialogTemplate{40, "Columns", controls}, nullptr);
    for (int id : c.hidden) dlg.Show(id, false);
    ShowDialog(dlg);
    auto shown_lines = [&dlg] {
      int n = 0;
      for (QFrame* f : dlg.findChildren<QFrame*>())
        if (f->frameShape() == QFrame::VLine && f->isVisible()) ++n;
      return n;
    };
    EXPECT_EQ(shown_lines(), c.lines) << c.hidden.size();
    for (int id : c.hidden) dlg.Show(id, true);
    EXPECT_EQ(shown_lines(), 2) << "all shown again";
  }
}
