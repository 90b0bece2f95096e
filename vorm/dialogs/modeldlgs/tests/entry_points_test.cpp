#include <QComboBox>
#include <QTimer>

#include "dlg_fixture.hpp"
#include "modeldlgs/copy_merge_dialogs.hpp"
#include "modeldlgs/entry_points.hpp"
#include "vormdoc/undo.hpp"

using namespace modeldlgs;
using namespace modeldlgs_test;

namespace {

// Acts on the first modal table dialog that opens (after the modal loop has started).
void WhenModal(std::function<void(uilib::CTableDialog&)> act) {
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(*d);
  });
  timer->start();
}

class Entries : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Branch(2, "A", "B", -1, 0.0, 0.0, &points);
    Doc().AddLoadcase(CLoadcase("W", 1, 0, 0));
    SetCurrent(points[1], 0);
  }
  std::vector<int> points;
  QWidget frame;
};

}  // namespace

TEST_F(Entries, EveryMenuCommandOpensItsDialog) {
  struct Case {
    int command;
    int dialog;
  };
  const Case cases[] = {{300, 56},    {302, 17},    {400, 40},    {405, 40},    {509, 62},
                        {601, 35},    {901, 41},    {1201, 47},   {32849, 224}, {32875, 301},
                        {32906, 366}, {32911, 364}, {500, 26},   {600, 12}};
  EXPECT_EQ(ModelDialogEntries().size(), std::size(cases) + 1);
  for (const Case& c : cases) {
    const DialogEntry* e = FindModelDialogEntry(c.command);
    ASSERT_NE(e, nullptr) << c.command;
    int opened = 0;
    WhenModal([&](uilib::CTableDialog& d) {
      opened = d.TemplateId();
      QTest::keyClick(&d, Qt::Key_Escape);
    });
    const bool changed = e->run(&frame);
    EXPECT_EQ(opened, c.dialog) << e->name;
    if (c.command != 32906) {
      EXPECT_FALSE(changed) << e->name;  // cancelled
    }
  }
  EXPECT_EQ(FindModelDialogEntry(1), nullptr);
  EXPECT_EQ(GetUndoCount(), 0);
}

TEST_F(Entries, TheNotesIndexIsModelessInItsSlot) {
  const DialogEntry* e = FindModelDialogEntry(32915);
  ASSERT_NE(e, nullptr);
  e->run(&frame);
  CModeless* open = NotesIndexSlot();
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(ModelessWindow(open)->isVisible());
  e->run(&frame);
  EXPECT_EQ(NotesIndexSlot(), open);
  RefreshModeless(&NotesIndexSlot(), 1);
  QTest::keyClick(ModelessWindow(open), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(NotesIndexSlot(), nullptr);
}

TEST_F(Entries, FreeEndOnlyWhereThePointHasNoLabel) {
  SetCurrent(points[0], 0);
  EXPECT_FALSE(FindModelDialogEntry(405)->run(&frame));  // at label A: no dialog
  SetCurrent(points[1], 0);
  WhenModal([](uilib::CTableDialog& d) { d.SendCommand(uilib::kIdOk); });
  EXPECT_TRUE(RunFreeEnd(&frame));
  EXPECT_EQ(Doc().FindLabelAtPoint(points[1]), Doc().FindLabel("FE1"));
}

TEST_F(Entries, MoveToLabelMovesTheCurrentPoint) {
  WhenModal([](uilib::CTableDialog& d) {
    d.Combo(501)->setEditText("B");
    d.SendCommand(uilib::kIdOk);
  });
  EXPECT_TRUE(RunMoveToLabel(&frame));
  EXPECT_EQ(editops::GetCurrentPoint(), points[2]);
}

TEST_F(Entries, CopyLoadcaseCopiesAndSaysSo) {
  WhenModal([](uilib::CTableDialog& d) {
    d.Combo(1149)->setEditText("W");
    d.SetText(1006, "W2");
    d.SendCommand(uilib::kIdOk);
  });
  EXPECT_TRUE(RunCopyLoadcase(&frame));
  EXPECT_EQ(editops::GetStaticLoadcaseNames(), (std::vector<std::string>{"W", "W2"}));
  EXPECT_EQ(GetLastUndoText(), "copy loadcase");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], Msg(213));
}

TEST_F(Entries, ReduceFlexibilitiesHandsTheAnswersBack) {
  bool reduce = true, rigid = false;
  double percent = 25.0;
  WhenModal([](uilib::CTableDialog& d) {
    d.SetText(401, "100.5");
    d.SendCommand(uilib::kIdOk);  // refused
    d.SetText(401, "100");
    d.SendCommand(uilib::kIdOk);
  });
  EXPECT_TRUE(RunReduceFlexibilities(&frame, reduce, percent, false, rigid));
  EXPECT_TRUE(reduce);
  EXPECT_FALSE(rigid);
  EXPECT_DOUBLE_EQ(percent, 100.0);
  ASSERT_EQ(env.ui.shown().size(), 1u);
  WhenModal([](uilib::CTableDialog& d) { d.close(); });
  EXPECT_FALSE(RunReduceFlexibilities(&frame, reduce, percent, false, rigid));
  EXPECT_DOUBLE_EQ(percent, 100.0);  // the caller keeps its values
}

TEST_F(Entries, DampingFunctionFromTheForcingFunctions) {
  WhenModal([](uilib::CTableDialog& d) {
    EXPECT_EQ(d.TemplateId(), 294);
    d.SendCommand(uilib::kIdOk);
  });
  EXPECT_TRUE(RunDampingFunction(&frame));
  EXPECT_EQ(Doc().ResponseSpectra().Count(), 1);
}

TEST_F(Entries, BranchCopyAttachesTheCopy) {
  const int branches = Doc().Branches().CountInUse();
  WhenModal([](uilib::CTableDialog& d) {
    d.SetText(401, "D");
    d.SendCommand(uilib::kIdOk);
  });
  EXPECT_TRUE(RunBranchCopy(&frame));
  EXPECT_EQ(GetLastUndoText(), "copy branch");
  EXPECT_NE(Doc().FindLabel("D"), -1);
  EXPECT_EQ(Doc().Branches().CountInUse(), branches + 1);
}

// A copy attached where two pipes already meet makes a tee there: it is asked for as for a pipe
// added at that point; refused, nothing is copied and no undo step stays.
TEST_F(Entries, BranchCopyAtAJunctionAsksForItsTee) {
  Branch(1, "", "C", points[2]);  // B now lies inside the line A - B - C
  const int branches = Doc().Branches().CountInUse();
  const int steps = vormdoc::GetUndoCount();
  std::vector<std::pair<int, int>> asked;  // kind, label
  bool accept = false;
  Frame().confirm_junction = [&](int kind, int label, const std::array<double, 3>& direction) {
    asked.emplace_back(kind, label);
    EXPECT_DOUBLE_EQ(direction[0], 1.0);  // the copy leaves B along +X, as the source leaves A
    return accept;
  };
  const auto copy = [this] {
    WhenModal([](uilib::CTableDialog& d) {
      EXPECT_EQ(d.GetText(TBranchCopyDlg::kAttachTo), "B");
      d.SetText(TBranchCopyDlg::kNewLabel, "D");
      d.SendCommand(uilib::kIdOk);
    });
    return RunBranchCopy(&frame);
  };
  copy();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_pair(2, Doc().FindLabel("B")));
  EXPECT_EQ(Doc().Branches().CountInUse(), branches);
  EXPECT_EQ(Doc().FindLabel("D"), -1);
  EXPECT_EQ(vormdoc::GetUndoCount(), steps);
  accept = true;
  copy();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(Doc().Branches().CountInUse(), branches + 1);
  EXPECT_NE(Doc().FindLabel("D"), -1);
  EXPECT_EQ(vormdoc::GetUndoCount(), steps + 1);
  EXPECT_EQ(GetLastUndoText(), "copy branch");
}
