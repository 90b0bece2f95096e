#include "uiwidgets/tree_ctrl.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "uiwidgets/dialog.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace {

using namespace uilib;
using dlgtest::DialogTestEnv;
using dlgtest::ShowDialog;

const DialogTemplate kTreeTemplate{900, "Tree", {
    {1024, Kind::TreeView},
    {8, Kind::DialogButton, "Close"}},
    {{"&File", {{32780, "&Exit"}, {0, {}}, {32781, "&Other"}}}}};

class TreeDialog : public CTableDialog {
 public:
  TreeDialog() : CTableDialog(kTreeTemplate, nullptr) {
    MapCommand(32780, [this] { ++exits; });
  }
  int exits = 0;
};

std::vector<QPixmap> Images(int n) {
  std::vector<QPixmap> v;
  for (int k = 0; k < n; ++k) {
    QPixmap p(13, 13);
    p.fill(QColor(k * 20, 0, 0));
    v.push_back(p);
  }
  return v;
}

struct TreeFixture : ::testing::Test {
  DialogTestEnv env;
  TreeDialog dlg;
  CTreeCtrl* tree = dlg.Tree(1024);
  CTreeCtrl::Item root = nullptr, a = nullptr, b = nullptr;
  std::vector<std::pair<CTreeCtrl::Item, CTreeCtrl::Item>> changes;
  bool allow = true;
  int asked = 0;

  void SetUp() override {
    tree->SetImageList(Images(4));
    root = tree->InsertItem("Root", 0, 0, nullptr, 10);
    a = tree->InsertItem("A", 1, 2, root, 11);
    b = tree->InsertItem("B", 1, 2, root, 12);
    tree->expandAll();
    tree->SetSelChangingHandler([this](CTreeCtrl::Item, CTreeCtrl::Item) { ++asked; return allow; });
    tree->SetSelChangedHandler([this](CTreeCtrl::Item from, CTreeCtrl::Item to) { changes.emplace_back(from, to); });
    ShowDialog(dlg);
  }
  void ClickOn(CTreeCtrl::Item item) {
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
  }
};

TEST_F(TreeFixture, ItemsKeepTextImagesDataAndOrder) {
  EXPECT_EQ(tree->GetItemText(a), "A");
  EXPECT_EQ(tree->GetItemData(b).toInt(), 12);
  EXPECT_EQ(tree->GetItemImage(a, false), 1);
  EXPECT_EQ(tree->GetItemImage(a, true), 2);
  EXPECT_EQ(tree->GetParentItem(a), root);
  EXPECT_EQ(tree->Children(root), (std::vector<CTreeCtrl::Item>{a, b}));
  EXPECT_EQ(tree->Children(), (std::vector<CTreeCtrl::Item>{root}));
  EXPECT_EQ(tree->iconSize(), QSize(13, 13));
  tree->SetItemData(a, 99);
  EXPECT_EQ(tree->GetItemData(a).toInt(), 99);
}

TEST_F(TreeFixture, ClicksKeysAndTheProgramSelectWhenAllowed) {
  ClickOn(a);
  EXPECT_EQ(tree->GetSelectedItem(), a);
  EXPECT_TRUE(tree->IsSelected(a));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].second, a);
  QTest::keyClick(tree, Qt::Key_Down);
  EXPECT_EQ(tree->GetSelectedItem(), b);
  EXPECT_TRUE(tree->SelectItem(root));
  EXPECT_EQ(tree->GetSelectedItem(), root);
  EXPECT_EQ(changes.size(), 3u);
  EXPECT_EQ(asked, 3);
}

TEST_F(TreeFixture, ARefusedChangeKeepsTheSelectionByMouseKeyAndProgram) {
  ASSERT_TRUE(tree->SelectItem(a));
  changes.clear();
  allow = false;
  ClickOn(b);
  EXPECT_EQ(tree->GetSelectedItem(), a);
  EXPECT_TRUE(tree->IsSelected(a));
  EXPECT_FALSE(tree->IsSelected(b));
  QTest::keyClick(tree, Qt::Key_Down);
  EXPECT_EQ(tree->GetSelectedItem(), a);
  EXPECT_FALSE(tree->SelectItem(b));
  EXPECT_EQ(tree->GetSelectedItem(), a);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(asked, 4);  // the first selection, then the three refused ones
}

TEST_F(TreeFixture, DeletingTheSelectedItemMovesTheSelectionWithoutAsking) {
  ASSERT_TRUE(tree->SelectItem(b));
  asked = 0;
  changes.clear();
  tree->DeleteItem(b);
  EXPECT_EQ(asked, 0);
  ASSERT_FALSE(changes.empty());
  EXPECT_NE(tree->GetSelectedItem(), nullptr);
  tree->DeleteAllItems();
  EXPECT_EQ(tree->GetSelectedItem(), nullptr);
  EXPECT_EQ(tree->topLevelItemCount(), 0);
}

TEST_F(TreeFixture, MenuCommandsReachTheDialog) {
  ASSERT_NE(dlg.MenuCommand(32780), nullptr);
  EXPECT_EQ(dlg.MenuCommand(0), nullptr);
  EXPECT_EQ(dlg.MenuCommand(32780)->text(), "&Exit");
  dlg.MenuCommand(32780)->trigger();
  EXPECT_EQ(dlg.exits, 1);
}

}  // namespace
