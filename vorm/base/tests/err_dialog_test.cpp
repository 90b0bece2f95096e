#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "uiwidgets/dialog_testing.hpp"
#include "vormbase/err_dialog.hpp"

using namespace vormshell;
using uilib::ControlSpec;
using uilib::DialogTemplate;
using uilib::Kind;
namespace dt = uilib::dlgtest;

namespace {

DialogTemplate PageTemplate() {
  std::vector<ControlSpec> c{{401, Kind::Edit, "Name:"}};
  for (const ControlSpec& b : WizardPageButtons()) c.push_back(b);
  return DialogTemplate{20, "Input Units", c};
}

struct Page : TNewJobDialog {
  Page(bool wizard, bool back) : TNewJobDialog(PageTemplate(), nullptr, wizard, back) {}
};

// Index of the widget in the layout that holds it.
int IndexInRow(QWidget* w) {
  std::function<int(QLayout*)> find = [&](QLayout* l) -> int {
    for (int i = 0; l && i < l->count(); ++i) {
      if (l->itemAt(i)->widget() == w) return i;
      if (int j = find(l->itemAt(i)->layout()); j >= 0) return j;
    }
    return -1;
  };
  return find(w->window()->layout());
}

}  // namespace

TEST(WizardPage, WithoutBackTheOkButtonTakesBacksPlace) {
  dt::DialogTestEnv env;
  Page page(true, false);
  QWidget* back = page.Control(kIdBack);
  QWidget* ok = page.Control(uilib::kIdOk);
  const int back_at = IndexInRow(back);
  ASSERT_GE(back_at, 0);
  EXPECT_EQ(IndexInRow(ok), back_at + 1);
  dt::ShowDialog(page);
  EXPECT_EQ(page.Button(uilib::kIdOk)->text(), "&Next");
  EXPECT_FALSE(back->isVisible());
  EXPECT_EQ(IndexInRow(ok), back_at);
  EXPECT_FALSE(dt::Click(page, kIdBack));
}

TEST(WizardPage, WithBackBothShowAndBackEndsThePageWith996) {
  dt::DialogTestEnv env;
  Page page(true, true);
  dt::ShowDialog(page);
  EXPECT_TRUE(page.Control(kIdBack)->isVisible());
  EXPECT_TRUE(page.IsGoingForward());
  EXPECT_FALSE(page.IsGoingBack());
  ASSERT_TRUE(dt::Click(page, kIdBack));
  EXPECT_EQ(page.ResultCode(), kIdBack);
  EXPECT_FALSE(page.IsGoingForward());
  EXPECT_TRUE(page.IsGoingBack());
}

TEST(WizardPage, OutsideTheWizardOkKeepsItsCaption) {
  dt::DialogTestEnv env;
  Page page(false, false);
  dt::ShowDialog(page);
  EXPECT_EQ(page.Button(uilib::kIdOk)->text(), "OK");
  ASSERT_TRUE(dt::Click(page, uilib::kIdOk));
  EXPECT_EQ(page.ResultCode(), uilib::kIdOk);
  EXPECT_TRUE(page.IsGoingForward());
}

TEST(ErrDialog, CommandEightEndsTheDialogAsCancel) {
  dt::DialogTestEnv env;
  TErrDialog dlg(DialogTemplate{57, "Substructures", {{8, Kind::DialogButton, "Close"}}}, nullptr);
  dt::ShowDialog(dlg);
  ASSERT_TRUE(dt::Click(dlg, 8));
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdCancel);
}

TEST(ErrDialog, PlacedNextToItsParentUnlessItsOwnerPlacesIt) {
  dt::DialogTestEnv env;
  QWidget parent;
  parent.setGeometry(200, 150, 400, 300);
  parent.show();
  QApplication::processEvents();
  const QPoint corner = parent.frameGeometry().topLeft();
  TErrDialog next(DialogTemplate{1, "A", uilib::StandardButtons()}, &parent);
  next.Open();
  EXPECT_EQ(next.frameGeometry().topLeft(), corner + QPoint(80, 20));
  TErrDialog owned(DialogTemplate{1, "B", uilib::StandardButtons()}, &parent, kPlaceByOwner);
  owned.move(5, 7);
  owned.Open();
  EXPECT_EQ(owned.pos(), QPoint(5, 7));
}

TEST(ErrDialog, SetControlTextSetsTheText) {
  dt::DialogTestEnv env;
  TErrDialog dlg(DialogTemplate{1, "A", {{1401, Kind::Static, "old"}}}, nullptr);
  dt::ShowDialog(dlg);
  dlg.SetControlText(1401, "new text");
  EXPECT_EQ(dlg.GetText(1401), "new text");
}

TEST(ListMoves, AllItemsFirstToLastIntoTheTargetsOrder) {
  dt::App();
  QListWidget source, target;
  for (const char* t : {"C", "A", "B"}) source.addItem(t);
  target.setSortingEnabled(true);
  target.addItem("AA");
  MoveAllListItems(&source, &target);
  EXPECT_EQ(source.count(), 0);
  std::vector<std::string> got;
  for (int i = 0; i < target.count(); ++i) got.push_back(target.item(i)->text().toStdString());
  EXPECT_EQ(got, (std::vector<std::string>{"A", "AA", "B", "C"}));
}

TEST(ListMoves, SelectedItemsLastToFirst) {
  dt::App();
  QListWidget source, target;
  source.setSelectionMode(QAbstractItemView::MultiSelection);
  for (const char* t : {"L1", "L2", "L3", "L4", "L5"}) source.addItem(t);
  source.item(0)->setSelected(true);
  source.item(2)->setSelected(true);
  source.item(3)->setSelected(true);
  MoveSelectedListItems(&source, &target);
  std::vector<std::string> left, moved;
  for (int i = 0; i < source.count(); ++i) left.push_back(source.item(i)->text().toStdString());
  for (int i = 0; i < target.count(); ++i) moved.push_back(target.item(i)->text().toStdString());
  EXPECT_EQ(left, (std::vector<std::string>{"L2", "L5"}));
  EXPECT_EQ(moved, (std::vector<std::string>{"L4", "L3", "L1"}));
}

TEST(QuestionBox, InstructionGivesTheQuestionBoxElseAPlainBox) {
  dt::DialogTestEnv env;
  QWidget owner;
  owner.setWindowTitle("VORM - job1");
  ShowQuestionBox(&owner, "Text one", "Merge branches");
  ShowQuestionBox(&owner, "Text two", "");
  ASSERT_EQ(env.ui.shown().size(), 2u);
  EXPECT_EQ(env.ui.shown()[0].kind, plat::ShownBox::Kind::Question);
  EXPECT_EQ(env.ui.shown()[0].instruction, "Merge branches");
  EXPECT_EQ(env.ui.shown()[0].caption, "VORM - job1");
  ASSERT_EQ(env.ui.shown()[0].buttons.size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].buttons[0].caption, "OK");
  EXPECT_EQ(env.ui.shown()[1].kind, plat::ShownBox::Kind::Message);
  EXPECT_EQ(env.ui.shown()[1].text, "Text two");
  EXPECT_EQ(env.ui.shown()[1].caption, "VORM - job1");
}
