// The shared library dialog base: the lock of an owning window over the dialog's own one, the
// tree records and look-ups, the text conversion of the listings and the reducer list.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "uilibdlg/library_dlg.hpp"
#include "uilibdlg/library_views.hpp"
#include "uilibdlg/tree_items.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace {

using namespace uilibdlg;
namespace dt = uilib::dlgtest;

const uilib::DialogTemplate kEmpty{1, "Library", {{uilib::kIdOk, uilib::Kind::DialogButton, "OK"}}};

class CountingLock : public QWidget, public LibraryLock {
 public:
  bool UnlockSystemLibrary() override {
    ++asked;
    return answer;
  }
  int asked = 0;
  bool answer = true;
};

class LibraryDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPasswordAsker([this](QWidget*) {
      ++own_asked;
      return own_answer;
    });
  }
  void TearDown() override { SetPasswordAsker({}); }
  dt::DialogTestEnv env;
  int own_asked = 0;
  bool own_answer = true;
};

TEST_F(LibraryDlgTest, WithoutALockingWindowTheDialogAsksOnceAndKeepsTheAnswer) {
  own_answer = false;
  CLibraryDlg dlg(kEmpty, nullptr);
  EXPECT_FALSE(dlg.UnlockSystemLibrary());
  own_answer = true;
  EXPECT_TRUE(dlg.UnlockSystemLibrary());
  EXPECT_TRUE(dlg.UnlockSystemLibrary());
  EXPECT_EQ(own_asked, 2);
  EXPECT_TRUE(dlg.IsUnlocked());
}

TEST_F(LibraryDlgTest, AnOwningWindowsLockDecidesForEveryDialogItOwns) {
  CountingLock frame;
  frame.answer = false;
  CLibraryDlg first(kEmpty, &frame);
  EXPECT_FALSE(first.UnlockSystemLibrary());
  frame.answer = true;
  CLibraryDlg second(kEmpty, &frame);
  CLibraryDlg inner(kEmpty, &second);
  EXPECT_TRUE(inner.UnlockSystemLibrary());
  EXPECT_EQ(frame.asked, 2);
  EXPECT_EQ(own_asked, 0);
}

TEST_F(LibraryDlgTest, ADialogThatTakesOnlyItsOwnersLockStaysLockedWithoutOne) {
  CLibraryDlg alone(kEmpty, nullptr, CLibraryDlg::Placement::kBesideOwner, CLibraryDlg::Lock::kOwnersOnly);
  EXPECT_FALSE(alone.UnlockSystemLibrary());
  EXPECT_EQ(own_asked, 0);
  CountingLock frame;
  CLibraryDlg owned(kEmpty, &frame, CLibraryDlg::Placement::kBesideOwner, CLibraryDlg::Lock::kOwnersOnly);
  EXPECT_TRUE(owned.UnlockSystemLibrary());
  EXPECT_EQ(frame.asked, 1);
}

TEST(TreeItems, RecordsTravelWithTheirItemsAndAMissingOneHasKindMinusOne) {
  dt::App();
  uilib::CTreeCtrl tree;
  auto* root = InsertFittingItem(tree, "Valves", CFittingTreeItem{}, {0, 0}, nullptr);
  auto* code = InsertFittingItem(tree, "GV : Gate", {"GV", UserCode, "ROOT", 0, "Error", 0}, {7, 8}, root);
  EXPECT_EQ(FittingRecord(code).name, "GV");
  EXPECT_EQ(FittingRecord(code).kind, UserCode);
  EXPECT_EQ(tree.GetItemImage(code, true), 8);
  EXPECT_EQ(FittingRecord(root).kind, FittingRoot);
  EXPECT_EQ(FittingRecord(nullptr).kind, -1);
  EXPECT_EQ(FittingRecord(nullptr).name, "");
  // A fitting record is no pipe record.
  EXPECT_EQ(PipeRecord(code).kind, -1);
}

TEST(TreeItems, APathFindsTheLastMatchBelowAnyItemOfTheSameText) {
  dt::App();
  uilib::CTreeCtrl tree;
  auto* root = InsertPipeItem(tree, "Pipe Sizes", {}, {0, 0}, nullptr);
  // A library nominal size and a local one of the same name, each with schedule 40.
  auto* lib = InsertPipeItem(tree, "4IN", {"4IN", SystemNominal}, {1, 2}, root);
  auto* lib40 = InsertPipeItem(tree, "40", {"40", SystemSchedule, "4IN", SystemNominal}, {3, 4}, lib);
  auto* local = InsertPipeItem(tree, "4IN", {"4IN", LocalNominal}, {9, 10}, root);
  InsertPipeItem(tree, "80", {"80", LocalSchedule, "4IN", LocalNominal}, {11, 12}, local);
  EXPECT_EQ(FindItemPath(tree, root, {"4IN"}), local);
  EXPECT_EQ(FindItemPath(tree, root, {"4IN", "40"}), lib40);
  EXPECT_EQ(FindItemPath(tree, root, {"4IN", "XS"}), nullptr);
  EXPECT_EQ(FindItemPath(tree, root, {}), nullptr);
  EXPECT_EQ(FindItemPath(tree, nullptr, {"Pipe Sizes", "4IN", "80"})->text(0).toStdString(), "80");
}

TEST(ListingText, Windows1252BytesBecomeUtf8) {
  EXPECT_EQ(Windows1252ToUtf8("PN16"), "PN16");
  EXPECT_EQ(Windows1252ToUtf8("\xE9t\xE9"), "\xC3\xA9t\xC3\xA9");   // é
  EXPECT_EQ(Windows1252ToUtf8("\x80"), "\xE2\x82\xAC");             // euro sign
  EXPECT_EQ(Windows1252ToUtf8("\xB0"), "\xC2\xB0");                 // degree sign
  EXPECT_EQ(Windows1252ToUtf8("\x81"), "\xEF\xBF\xBD");             // undefined in the code page
}

TEST(ReducerList, GroupsShowTheirLargerSizeOnceAndSkipEntriesWithoutOne) {
  dt::App();
  libfiles::ReducerLibrary lib;
  auto add = [&](const char* large, const char* small, double length) {
    libfiles::ReducerLibraryEntry e;
    e.large = large;
    e.small = small;
    e.length = length;
    lib.insert(e);
  };
  add("4IN", "2IN", 4.0);
  add("4IN", "3IN", 4.5);
  add("6IN", "4IN", 5.5);
  add("", "1IN", 1.0);
  QTreeWidget list;
  FillReducerList(list, lib);
  ASSERT_EQ(list.topLevelItemCount(), 3);
  EXPECT_EQ(list.headerItem()->text(2).toStdString(), "Length (in)");
  const char* expected[3][3] = {{"4IN", "2IN", "4"}, {"", "3IN", "4.5"}, {"6IN", "4IN", "5.5"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(list.topLevelItem(r)->text(c).toStdString(), expected[r][c]) << r << c;
}

}  // namespace
