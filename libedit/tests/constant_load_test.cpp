// The constant-load support library dialog, its add dialogs and its reports.
#include <QTest>
#include <cstring>

#include "add_dialogs.hpp"
#include "constant_load.hpp"
#include "test_util.hpp"
#include "uiwidgets/controls.hpp"

namespace libedit::test {
namespace {

using libfiles::CCLSManufac;
using libfiles::CCLSSizeCode;
using libfiles::CCLSTravelCode;
using libfiles::UnsetValue;
using uilib::dlgtest::Click;
using uilib::dlgtest::ShowDialog;
using uilib::dlgtest::Type;
using ConstantD = CConstantLoadDlg;

// The flag is 1 for an entry of the user's own and 0 for a system one. The dialog decides by it
// whether an entry can be edited, whichever file the entry came from.
CCLSManufac Manufacturer(const char* name, unsigned char user, std::vector<CCLSTravelCode> travels) {
  CCLSManufac m(name, user);
  m.travel_codes = std::move(travels);
  return m;
}

// The size codes are moved into the travel code, so nested braces at the call build a whole branch
// of the tree.
CCLSTravelCode Travel(const char* code, unsigned char user, double travel, std::vector<CCLSSizeCode> sizes) {
  CCLSTravelCode t(code, user, travel);
  t.size_codes = std::move(sizes);
  return t;
}

// Catalogue files must be written before Open, which reads them. The user file is written only
// when the dialog object is destroyed, so tests that check its bytes first leave the dialog's
// scope or reset its pointer.
class ConstantLoadTest : public LibeditTest {
 protected:
  // The system catalogue of the golden reports, out of order in its file.
  void WriteSystem() {
    // ZETA comes before ALPHA, T200 before T100 and B before A, so the sorted texts expected by
    // the tests can only come from the dialog. ALPHA stands last and has no travel codes, which
    // the test with the cut file relies on.
    libfiles::WriteCLSFile(FilePath("syscls.dat"),
                           {Manufacturer("ZETA WORKS", 0,
                                         {Travel("T200", 0, 200, {{"B", 0, 1000}, {"A", 0, 500}}),
                                          Travel("T100", 0, 100, {{"S1", 0, 2500}})}),
                            Manufacturer("ALPHA", 0, {})});
  }
  void WriteUser() {
    // S2 has no load given and T050 has no size codes, which covers an empty value and an empty
    // branch.
    libfiles::WriteCLSFile(FilePath("usrcls.dat"),
                           {Manufacturer("MY WORKS", 1,
                                         {Travel("T100", 1, 100, {{"S1", 1, 2500}, {"S2", 1, UnsetValue}}),
                                          Travel("T050", 1, 50, {})})});
  }
  std::unique_ptr<ConstantD> Open() {
    auto dlg = std::make_unique<ConstantD>(frame_.get());
    ShowDialog(*dlg);
    return dlg;
  }
  // The path starts below the root. The result is false when the item is not found and also when
  // the tree refuses the change, as it does after Cancel in a pending-edit question.
  bool Select(ConstantD& dlg, const std::vector<std::string>& path) {
    std::vector<std::string> full{"Constant Load Supports"};
    full.insert(full.end(), path.begin(), path.end());
    auto* item = FindItem(dlg.TreeCtrl(), full);
    return item && dlg.TreeCtrl()->SelectItem(item);
  }
  static std::string Selected(ConstantD& dlg) { return dlg.TreeCtrl()->GetItemText(dlg.TreeCtrl()->GetSelectedItem()); }
};

TEST_F(ConstantLoadTest, OpensOnTheRootWithSystemManufacturersBeforeUserOnesAndWritesNothingUnchanged) {
  WriteSystem();
  WriteUser();
  {
    auto dlg = Open();
    auto* tree = dlg->TreeCtrl();
    EXPECT_EQ(Selected(*dlg), "Constant Load Supports");
    // "MY WORKS" would sort between the other two by name. It comes last because the system
    // entries are listed before the user's, each group sorted by itself.
    EXPECT_EQ(Texts(tree, dlg->RootItem()), (std::vector<std::string>{"ALPHA", "ZETA WORKS", "MY WORKS"}));
    auto* zeta = FindItem(tree, {"Constant Load Supports", "ZETA WORKS"});
    EXPECT_EQ(Texts(tree, zeta), (std::vector<std::string>{"T100", "T200"}));
    EXPECT_EQ(Texts(tree, FindItem(tree, {"Constant Load Supports", "ZETA WORKS", "T200"})),
              (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(tree->GetItemImage(zeta, false), 1);
    EXPECT_EQ(tree->GetItemImage(FindItem(tree, {"Constant Load Supports", "MY WORKS"}), true), 8);
    // The add button follows the level of the selected item: the root offers a manufacturer, a
    // manufacturer a travel code, and a travel code a size code.
    EXPECT_EQ(dlg->GetText(ConstantD::kAdd), "Add manufacturer");
    EXPECT_FALSE(dlg->IsShown(ConstantD::kActualTravel));
    EXPECT_FALSE(dlg->IsShown(ConstantD::kMaximumLoad));
  }
  // The second dialog is opened and destroyed without an edit, so its end must leave the bytes as
  // they are.
  const std::string before = FileBytes("usrcls.dat");
  { auto dlg = Open(); }
  EXPECT_EQ(FileBytes("usrcls.dat"), before);
  EXPECT_TRUE(env_.ui.shown().empty());
}

TEST_F(ConstantLoadTest, ItemsShowTheirKindsButtonsAndValues) {
  WriteSystem();
  WriteUser();
  auto dlg = Open();
  // Selecting a size code also fills in the travel of its parent, here 200. As the entry is a
  // system one, its values can be read but not changed, applied or deleted.
  ASSERT_TRUE(Select(*dlg, {"ZETA WORKS", "T200", "B"}));
  EXPECT_EQ(dlg->GetText(ConstantD::kDelete), "Delete size code");
  EXPECT_FALSE(dlg->Control(ConstantD::kDelete)->isEnabled());
  EXPECT_EQ(dlg->GetText(ConstantD::kActualTravel), "200");
  EXPECT_EQ(dlg->GetText(ConstantD::kMaximumLoad), "1000");
  EXPECT_FALSE(dlg->Control(ConstantD::kMaximumLoad)->isEnabled());
  EXPECT_FALSE(dlg->Control(ConstantD::kApplySize)->isEnabled());
  // Headers are red for a system entry and dark green for a user entry, as the check on S2 below
  // shows.
  EXPECT_EQ(dlg->Item<uilib::CColouredStatic>(ConstantD::kSizeHeader)->TextColour(), QColor(255, 0, 0));
  ASSERT_TRUE(Select(*dlg, {"MY WORKS", "T100"}));
  EXPECT_EQ(dlg->GetText(ConstantD::kAdd), "Add size code");
  EXPECT_TRUE(dlg->Control(ConstantD::kAdd)->isEnabled());
  // This is a user entry, so its travel can be edited. The load stays hidden because no size code
  // is selected.
  EXPECT_TRUE(dlg->Control(ConstantD::kActualTravel)->isEnabled());
  EXPECT_FALSE(dlg->IsShown(ConstantD::kMaximumLoad));
  EXPECT_FALSE(dlg->Control(ConstantD::kApplyTravel)->isEnabled());  // writing the value is no edit
  EXPECT_FALSE(dlg->EditChanged());
  ASSERT_TRUE(Select(*dlg, {"MY WORKS", "T100", "S2"}));
  EXPECT_EQ(dlg->GetText(ConstantD::kMaximumLoad), "");  // not given
  EXPECT_EQ(dlg->Item<uilib::CColouredStatic>(ConstantD::kTravelHeader)->TextColour(), QColor(0, 80, 0));
  // The button is still named after the level, but nothing can be added below a system
  // manufacturer.
  ASSERT_TRUE(Select(*dlg, {"ALPHA"}));
  EXPECT_EQ(dlg->GetText(ConstantD::kAdd), "Add total travel code");
  EXPECT_FALSE(dlg->Control(ConstantD::kAdd)->isEnabled());
}

TEST_F(ConstantLoadTest, AddingManufacturerTravelCodeAndSizeCodeWritesA123ByteFileWhenTheDialogEnds) {
  {
    auto dlg = Open();
    // Each new entry becomes the selected item. That is why the same Add command, sent three
    // times, goes one level deeper each time, from manufacturer to travel code to size code.
    WhenModal([](uilib::CTableDialog& d) {
      EXPECT_EQ(d.windowTitle(), "New Manufacturer");
      Type(d, CAddManufacDlg::kName, "NEW WORKS");
      Click(d, uilib::kIdOk);
    });
    dlg->SendCommand(ConstantD::kAdd);
    EXPECT_EQ(Selected(*dlg), "NEW WORKS");
    EXPECT_EQ(dlg->GetText(ConstantD::kAdd), "Add total travel code");
    WhenModal([](uilib::CTableDialog& d) {
      EXPECT_EQ(d.windowTitle(), "NewTotal Travel Code");
      Type(d, CAddCLSTravelCodeDlg::kCode, "T100");
      Type(d, CAddCLSTravelCodeDlg::kActualTravel, "100");
      Click(d, uilib::kIdOk);
    });
    dlg->SendCommand(ConstantD::kAdd);
    EXPECT_EQ(Selected(*dlg), "T100");
    WhenModal([](uilib::CTableDialog& d) {
      EXPECT_EQ(d.GetText(CAddCLSSizeCodeDlg::kLabel), "Maximum load (N):");
      Type(d, CAddCLSSizeCodeDlg::kCode, "S1");
      Type(d, CAddCLSSizeCodeDlg::kMaximumLoad, "2500");
      Click(d, uilib::kIdOk);
    });
    dlg->SendCommand(ConstantD::kAdd);
    EXPECT_EQ(Selected(*dlg), "S1");
    EXPECT_EQ(dlg->GetText(ConstantD::kMaximumLoad), "2500");
    // One question covers all three additions, so an accepted password is not asked for again
    // while the dialog is open. A refused one is asked for anew at each try, as the next test
    // shows.
    EXPECT_EQ(password_asked_, 1);
    EXPECT_FALSE(FileExists("usrcls.dat"));  // written when the dialog ends
  }
  const std::string f = FileBytes("usrcls.dat");
  // The manufacturer takes 64 bytes of name, 1 of flag and 4 of count, 69 in all. The travel code
  // takes 16 of code, 1 of flag, 8 of travel and 4 of count, 29 in all. The size code takes 16 of
  // code, 8 of load and 1 of flag, 25 in all. The travel code therefore starts at 69 and the size
  // code at 69 + 29 = 98.
  ASSERT_EQ(f.size(), 123u);  // 69 + 29 + 25
  // Going through c_str ends the text at its first zero byte, which leaves out the padding of the
  // fixed field.
  EXPECT_EQ(std::string(f.c_str()), "NEW WORKS");
  EXPECT_EQ(f[64], 1);                                     // user flag
  // The count is stored with its low byte first. The explicit length of 4 is needed because the
  // string would otherwise end at the first zero in the literal.
  EXPECT_EQ(f.substr(65, 4), std::string("\1\0\0\0", 4));  // one travel code
  EXPECT_EQ(std::string(f.c_str() + 69), "T100");
  EXPECT_EQ(f[69 + 16], 1);
  double travel = 0;
  // The travel starts at byte 69 + 17 = 86, which is not a multiple of 8, so it is copied out and
  // not read through a double pointer.
  std::memcpy(&travel, f.data() + 69 + 17, 8);
  EXPECT_EQ(travel, 100.0);
  EXPECT_EQ(f.substr(69 + 25, 4), std::string("\1\0\0\0", 4));
  EXPECT_EQ(std::string(f.c_str() + 98), "S1");
  double load = 0;
  std::memcpy(&load, f.data() + 98 + 16, 8);
  EXPECT_EQ(load, 2500.0);
  // In a size code the flag follows the load, while in a travel code it comes before the travel.
  EXPECT_EQ(f[98 + 24], 1);
}

// Add, Delete and Apply each ask for the password, which makes the three questions counted at the
// end. Reset asks for none, as it only puts the stored value back.
TEST_F(ConstantLoadTest, ARefusedPasswordLeavesEveryListUnchanged) {
  WriteUser();
  password_answer_ = false;
  {
    auto dlg = Open();
    ASSERT_TRUE(Select(*dlg, {"MY WORKS", "T100"}));
    dlg->SendCommand(ConstantD::kAdd);  // no add dialog opens
    dlg->SendCommand(ConstantD::kDelete);
    // The typed 5 stays in the box after the refusal, while the stored travel is still 100.
    Type(*dlg, ConstantD::kActualTravel, "5");
    dlg->SendCommand(ConstantD::kApplyTravel);
    EXPECT_FALSE(dlg->Modified());
    EXPECT_EQ(dlg->UserList()[0].travel_codes.size(), 2u);
    EXPECT_EQ(dlg->UserList()[0].FindTravelCode("T100")->travel, 100.0);
    dlg->SendCommand(ConstantD::kResetTravel);
  }
  EXPECT_EQ(password_asked_, 3);
  EXPECT_TRUE(env_.ui.shown().empty());
}

TEST_F(ConstantLoadTest, ThePendingEditQuestionsYesNoAndCancel) {
  WriteUser();
  auto dlg = Open();
  ASSERT_TRUE(Select(*dlg, {"MY WORKS", "T100"}));
  Type(*dlg, ConstantD::kActualTravel, "150", true);
  EXPECT_TRUE(dlg->EditChanged());
  EXPECT_TRUE(dlg->Control(ConstantD::kApplyTravel)->isEnabled());

  // The answer has to be queued before the step that raises the question. Cancel makes the tree
  // refuse the new selection, so T100 stays selected and the typed 150 stays in its box.
  env_.ui.QueueAnswer(plat::IDCANCEL);
  EXPECT_FALSE(Select(*dlg, {"MY WORKS"}));
  ASSERT_EQ(env_.ui.shown().size(), 1u);
  EXPECT_EQ(env_.ui.shown()[0].text,
            "You have changed the data for total travel code MY WORKS/T100. Do you want to save these changes?");
  EXPECT_EQ(env_.ui.shown()[0].caption, "Constant Load Support");
  EXPECT_EQ(env_.ui.shown()[0].style, static_cast<unsigned>(plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION));
  EXPECT_EQ(Selected(*dlg), "T100");
  EXPECT_EQ(dlg->GetText(ConstantD::kActualTravel), "150");

  // No lets the selection move and drops the edit. On coming back the box shows the stored 100,
  // and the list does not count as modified.
  env_.ui.QueueAnswer(plat::IDNO);
  EXPECT_TRUE(Select(*dlg, {"MY WORKS"}));
  EXPECT_FALSE(dlg->Modified());
  ASSERT_TRUE(Select(*dlg, {"MY WORKS", "T100"}));
  EXPECT_EQ(dlg->GetText(ConstantD::kActualTravel), "100");

  Type(*dlg, ConstantD::kActualTravel, "150", true);
  // Moving down to a size code of the same travel code also leaves the edited item, so the
  // question comes here too. Yes stores 150 before the selection moves.
  env_.ui.QueueAnswer(plat::IDYES);
  EXPECT_TRUE(Select(*dlg, {"MY WORKS", "T100", "S1"}));
  EXPECT_TRUE(dlg->Modified());
  EXPECT_EQ(dlg->UserList()[0].FindTravelCode("T100")->travel, 150.0);
  EXPECT_EQ(dlg->UserList()[0].FindTravelCode("T100")->size_codes.size(), 2u);  // only the travel changed

  // A size code: Yes with an empty box shows message 2 and still moves on.
  Type(*dlg, ConstantD::kMaximumLoad, "", true);
  // The box has to be emptied by a key press to count as an edit by the user, without which no
  // question would come.
  QTest::keyClick(dlg->Control(ConstantD::kMaximumLoad), Qt::Key_Delete);
  // The earlier boxes are cleared so that the question is at index 0 and the message at index 1.
  env_.ui.Clear();
  env_.ui.QueueAnswer(plat::IDYES);
  EXPECT_TRUE(Select(*dlg, {"MY WORKS"}));
  ASSERT_EQ(env_.ui.shown().size(), 2u);
  EXPECT_EQ(env_.ui.shown()[0].text,
            "You have changed the data for size code MY WORKS/T100/S1. Do you want to save these changes?");
  EXPECT_EQ(env_.ui.shown()[1].text, "Please enter the maximum load.");
  // The empty load was not stored, so S1 keeps its 2500 although the answer was Yes.
  EXPECT_EQ(dlg->UserList()[0].FindTravelCode("T100")->FindSizeCode("S1")->max_load, 2500.0);
}

// Two loads are in play: 3000 is applied to the list, while 4000 is only typed. Close asks about
// the typed one and, after Cancel, stays open. Escape drops it without a question.
TEST_F(ConstantLoadTest, CloseAsksButEscapeEndsAtOnceAndTheSaveStillRuns) {
  WriteUser();
  auto dlg = Open();
  ASSERT_TRUE(Select(*dlg, {"MY WORKS", "T100", "S1"}));
  Type(*dlg, ConstantD::kMaximumLoad, "3000", true);
  dlg->SendCommand(ConstantD::kApplySize);
  EXPECT_TRUE(dlg->Modified());
  Type(*dlg, ConstantD::kMaximumLoad, "4000", true);
  env_.ui.QueueAnswer(plat::IDCANCEL);
  EXPECT_TRUE(Click(*dlg, uilib::kIdClose));
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(env_.ui.shown().size(), 1u);
  QTest::keyClick(dlg.get(), Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
  // The result is the cancel code, yet the list is still saved. Escape gives up the pending edit
  // and not the changes already applied.
  EXPECT_EQ(dlg->ResultCode(), plat::IDCANCEL);
  EXPECT_EQ(env_.ui.shown().size(), 1u);  // no question
  // Destroying the dialog runs the save, so the file can be read only after this. It must hold the
  // applied 3000.
  dlg.reset();
  const auto user = libfiles::ReadCLSFile(FilePath("usrcls.dat"));
  ASSERT_EQ(user.size(), 1u);
  EXPECT_EQ(user[0].FindTravelCode("T100")->FindSizeCode("S1")->max_load, 3000.0);
}

TEST_F(ConstantLoadTest, CancelInAnAddDialogChangesNothing) {
  auto dlg = Open();
  // The dialog is left once by its Cancel button and once by Escape, each time with a valid name
  // typed, so only the way of leaving can keep the name out of the list.
  WhenModal([](uilib::CTableDialog& d) {
    Type(d, CAddManufacDlg::kName, "NEW WORKS");
    Click(d, uilib::kIdCancel);
  });
  dlg->SendCommand(ConstantD::kAdd);
  WhenModal([](uilib::CTableDialog& d) {
    Type(d, CAddManufacDlg::kName, "NEW WORKS");
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  dlg->SendCommand(ConstantD::kAdd);
  EXPECT_TRUE(dlg->UserList().empty());
  EXPECT_FALSE(dlg->Modified());
  EXPECT_EQ(Selected(*dlg), "Constant Load Supports");
  // Ending an unmodified dialog must not create a user file where there was none.
  dlg.reset();
  EXPECT_FALSE(FileExists("usrcls.dat"));
}

TEST_F(ConstantLoadTest, AddDialogsRefuseEmptyAndDuplicateEntries) {
  WriteSystem();
  WriteUser();
  auto dlg = Open();
  {
    // The add dialogs are created directly on the library dialog here, without its Add command, so
    // they can be kept open and checked after each refused OK.
    CAddCLSManufacDlg add(dlg.get());
    ShowDialog(add);
    // The limit of 63 leaves room for a closing zero in the 64-byte name of the file. The limit of
    // 15 for codes below does the same for their 16 bytes.
    EXPECT_EQ(add.Edit(CAddManufacDlg::kName)->maxLength(), 63);
    Click(add, uilib::kIdOk);
    EXPECT_EQ(env_.Texts().back(), "Please enter the manufacturer name.");
    EXPECT_EQ(env_.ui.shown().back().caption, "New Manufacturer");
    EXPECT_TRUE(add.Control(CAddManufacDlg::kName)->hasFocus());
    // The name must be new in both catalogues, although the entry would only go into the user's.
    Type(add, CAddManufacDlg::kName, "ZETA WORKS");  // a system name
    Click(add, uilib::kIdOk);
    EXPECT_EQ(env_.Texts().back(), "This manufacturer already exists. Please enter a unique name.");
    EXPECT_TRUE(add.isVisible());
    EXPECT_EQ(dlg->UserList().size(), 1u);
    EXPECT_FALSE(dlg->Modified());
  }
  // The travel code dialog is given only the library dialog, so the manufacturer it adds to is the
  // one selected here.
  ASSERT_TRUE(Select(*dlg, {"MY WORKS"}));
  {
    CAddCLSTravelCodeDlg add(dlg.get());
    ShowDialog(add);
    EXPECT_EQ(add.Edit(CAddCLSTravelCodeDlg::kCode)->maxLength(), 15);
    // The checks run in the order code, value, duplicate. With the travel filled in and the code
    // missing, the code is asked for. With T100 typed and the travel empty, the travel is asked
    // for, and only then is T100 found to be in use.
    Type(add, CAddCLSTravelCodeDlg::kActualTravel, "10");
    Click(add, uilib::kIdOk);
    EXPECT_EQ(env_.Texts().back(), "Please enter a total travel code.");
    Type(add, CAddCLSTravelCodeDlg::kCode, "T100");
    Type(add, CAddCLSTravelCodeDlg::kActualTravel, "", true);
    QTest::keyClick(add.Control(CAddCLSTravelCodeDlg::kActualTravel), Qt::Key_Delete);
    Click(add, uilib::kIdOk);
    EXPECT_EQ(env_.Texts().back(), "Please enter the actual travel value.");
    EXPECT_TRUE(add.Control(CAddCLSTravelCodeDlg::kActualTravel)->hasFocus());
    Type(add, CAddCLSTravelCodeDlg::kActualTravel, "10");
    Click(add, uilib::kIdOk);
    EXPECT_EQ(env_.Texts().back(), "This total travel code already exists. Please enter a unique code.");
    EXPECT_TRUE(add.Control(CAddCLSTravelCodeDlg::kCode)->hasFocus());
    EXPECT_TRUE(dlg->Modified());  // set before the duplicate test
    EXPECT_EQ(dlg->UserList()[0].travel_codes.size(), 2u);
  }
  ASSERT_TRUE(Select(*dlg, {"MY WORKS", "T100"}));
  {
    CAddCLSSizeCodeDlg add(dlg.get());
    ShowDialog(add);
    Click(add, uilib::kIdOk);
    EXPECT_EQ(env_.Texts().back(), "Please enter a size code.");
    // "S1" is already in use, but the missing load is reported first, so here too the duplicate is
    // looked for last.
    Type(add, CAddCLSSizeCodeDlg::kCode, "S1");
    Click(add, uilib::kIdOk);
    EXPECT_EQ(env_.Texts().back(), "Please enter the maximum load.");
    Type(add, CAddCLSSizeCodeDlg::kMaximumLoad, "99");
    Click(add, uilib::kIdOk);
    EXPECT_EQ(env_.Texts().back(), "This size code already exists. Please enter a unique code.");
    Type(add, CAddCLSSizeCodeDlg::kCode, "s1", true);  // case counts
    Click(add, uilib::kIdOk);
    EXPECT_FALSE(add.isVisible());
  }
  EXPECT_EQ(Selected(*dlg), "s1");
  // A new size code goes to the end of the stored list, so it is found at the back wherever the
  // tree shows it.
  EXPECT_EQ(dlg->UserList()[0].FindTravelCode("T100")->size_codes.back().code, "s1");
}

TEST_F(ConstantLoadTest, AnEntryStoredWithItsUserFlagClearStaysReadOnlyAndIsWrittenBackUnchanged) {
  libfiles::WriteCLSFile(FilePath("usrcls.dat"),
                         {Manufacturer("OLD WORKS", 0, {Travel("T1", 0, 10, {{"S", 0, 5}})}),
                          Manufacturer("MY WORKS", 1, {})});
  // OLD WORKS is written first and has one travel code with one size code, so its record is the
  // first 123 bytes.
  const std::string old_record = FileBytes("usrcls.dat").substr(0, 69 + 29 + 25);
  {
    auto dlg = Open();
    ASSERT_TRUE(Select(*dlg, {"OLD WORKS"}));
    EXPECT_FALSE(dlg->Control(ConstantD::kAdd)->isEnabled());
    EXPECT_FALSE(dlg->Control(ConstantD::kDelete)->isEnabled());
    ASSERT_TRUE(Select(*dlg, {"OLD WORKS", "T1", "S"}));
    EXPECT_FALSE(dlg->Control(ConstantD::kMaximumLoad)->isEnabled());
    ASSERT_TRUE(Select(*dlg, {"MY WORKS"}));
    // Deleting MY WORKS is what marks the list as modified and so forces the rewrite. Without it
    // the file would be left alone, and the check on the old record would prove nothing.
    env_.ui.QueueAnswer(plat::IDYES);
    dlg->SendCommand(ConstantD::kDelete);
    EXPECT_EQ(env_.ui.shown().back().text, "This will delete all supports under this manufacturer. Proceed?");
    EXPECT_EQ(env_.ui.shown().back().caption, "WARNING");
    EXPECT_EQ(FindItem(dlg->TreeCtrl(), {"Constant Load Supports", "MY WORKS"}), nullptr);
  }
  // Only OLD WORKS is left, so the whole new file must equal its old record, with the user flags
  // still 0.
  EXPECT_EQ(FileBytes("usrcls.dat"), old_record);
}

TEST_F(ConstantLoadTest, DeletingAUserTravelCodeRemovesOnlyItAndKeepsASystemNamesake) {
  WriteSystem();
  libfiles::WriteCLSFile(FilePath("usrcls.dat"),
                         {Manufacturer("ZETA WORKS", 1, {Travel("U1", 1, 10, {{"X", 1, 1}}), Travel("U2", 1, 20, {})})});
  auto dlg = Open();
  auto* tree = dlg->TreeCtrl();
  EXPECT_EQ(Texts(tree, dlg->RootItem()), (std::vector<std::string>{"ALPHA", "ZETA WORKS", "ZETA WORKS"}));
  // Both manufacturers are called ZETA WORKS, so a search by text cannot tell them apart. System
  // items come first, which makes index 2 the user's one.
  auto* user_item = tree->Children(dlg->RootItem())[2];
  ASSERT_TRUE(tree->SelectItem(user_item->child(0)));
  // No leaves both travel codes in the tree, and the same command with Yes then takes out U1
  // alone.
  env_.ui.QueueAnswer(plat::IDNO);
  dlg->SendCommand(ConstantD::kDelete);
  EXPECT_EQ(user_item->childCount(), 2);
  env_.ui.QueueAnswer(plat::IDYES);
  dlg->SendCommand(ConstantD::kDelete);
  EXPECT_EQ(env_.ui.shown().back().text, "This will delete all size codes under this manufacturer. Proceed?");
  EXPECT_EQ(Texts(tree, user_item), (std::vector<std::string>{"U2"}));
  ASSERT_EQ(dlg->UserList()[0].travel_codes.size(), 1u);
  EXPECT_EQ(dlg->UserList()[0].travel_codes[0].code, "U2");
  // The system list is still in file order, with ZETA WORKS first, although the tree shows ALPHA
  // first. Its two travel codes show that the deletion did not reach the system entry of the same
  // name.
  EXPECT_EQ(dlg->SystemList()[0].travel_codes.size(), 2u);
  EXPECT_TRUE(dlg->Modified());
}

TEST_F(ConstantLoadTest, AUserFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
  // A folder of the user file's name takes the place that the file would need.
  std::filesystem::create_directory(FilePath("usrcls.dat"));
  // With a file inside, the folder cannot be cleared away to make room for the new catalogue.
  // Finding that file unchanged at the end shows that the failed save touched nothing.
  talvtest::write_file(FilePath("usrcls.dat") + "/keep", "x");
  {
    auto dlg = Open();
    WhenModal([](uilib::CTableDialog& d) {
      Type(d, CAddManufacDlg::kName, "NEW WORKS");
      Click(d, uilib::kIdOk);
    });
    dlg->SendCommand(ConstantD::kAdd);
    EXPECT_TRUE(dlg->Modified());
  }
  // Opening on the folder shows no message, so the single box comes from the save when the dialog
  // ends. It must name the file that was not written.
  ASSERT_EQ(env_.ui.shown().size(), 1u);
  const plat::ShownBox& box = env_.ui.shown()[0];
  EXPECT_NE(box.text.find(FilePath("usrcls.dat")), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("have not been saved"), std::string::npos) << box.text;
  EXPECT_EQ(box.style, static_cast<unsigned>(plat::MB_OK | plat::MB_ICONERROR));
  EXPECT_EQ(talvtest::read_file(FilePath("usrcls.dat") + "/keep"), "x");
}

TEST_F(ConstantLoadTest, BothReportsEqualTheirGoldenFiles) {
  WriteSystem();
  WriteUser();
  auto dlg = Open();
  // The path is queued first because the menu command asks for a file name at once. The report is
  // complete when the trigger returns.
  env_.ui.QueueFile(temp_.file("standard.txt"));
  dlg->MenuCommand(ConstantD::kReportStandard)->trigger();
  EXPECT_EQ(temp_.read("standard.txt"), Golden("cls_standard.txt"));
  // The file question is recorded among the shown boxes, so its proposed name, extension and
  // overwrite prompt can be checked there.
  const plat::ShownBox& box = env_.ui.shown().back();
  EXPECT_EQ(box.file.initial_name, "Standard Constant Load Supports.txt");
  EXPECT_EQ(box.file.default_ext, ".txt");
  EXPECT_TRUE(box.file.overwrite_prompt);
  env_.ui.QueueFile(temp_.file("user.txt"));
  dlg->MenuCommand(ConstantD::kReportUser)->trigger();
  EXPECT_EQ(temp_.read("user.txt"), Golden("cls_user.txt"));
  EXPECT_EQ(env_.ui.shown().back().file.initial_name, "User Constant Load Supports.txt");
  // Writing a report is no change, so it must not cause the user file to be saved at the end.
  EXPECT_FALSE(dlg->Modified());
}

TEST_F(ConstantLoadTest, AReportNotWrittenIsSaidAndACancelledOneWritesNothing) {
  auto dlg = Open();
  // No file name stands for a cancelled file question. The question itself is recorded, so one box
  // means that no message followed.
  env_.ui.QueueFile(std::nullopt);
  dlg->MenuCommand(ConstantD::kReportStandard)->trigger();
  EXPECT_EQ(env_.ui.shown().size(), 1u);
  env_.ui.QueueFile(temp_.path());  // a folder cannot be opened as a file
  dlg->MenuCommand(ConstantD::kReportUser)->trigger();
  // The three boxes are the cancelled file question, the second file question and the message that
  // the folder could not be opened.
  ASSERT_EQ(env_.ui.shown().size(), 3u);
  EXPECT_EQ(env_.ui.shown()[2].text, "Unable to open file " + temp_.path() + " for writing.");
  EXPECT_EQ(env_.ui.shown()[2].style, static_cast<unsigned>(plat::MB_OK | plat::MB_ICONERROR));
  // On Linux this device can be opened, but writing to it fails as on a full disk. That reaches
  // the message for a failed write, which differs from the one for a failed open. Where the device
  // does not exist the step is left out.
  if (std::filesystem::exists("/dev/full")) {
    env_.ui.QueueFile(std::string("/dev/full"));
    dlg->MenuCommand(ConstantD::kReportStandard)->trigger();
    EXPECT_EQ(env_.ui.shown().back().text.rfind("Unable to write file /dev/full", 0), 0u);
  }
}

TEST_F(ConstantLoadTest, ACatalogueCutInsideAManufacturerKeepsTheOnesBefore) {
  WriteSystem();
  std::string bytes = FileBytes("syscls.dat");
  // ALPHA is the last record and takes 69 bytes, so cutting 10 leaves it incomplete while ZETA
  // WORKS before it stays whole. The reader drops the incomplete manufacturer and keeps the other,
  // and the dialog opens without a message.
  talvtest::write_file(FilePath("syscls.dat"), bytes.substr(0, bytes.size() - 10));
  auto dlg = Open();
  EXPECT_EQ(Texts(dlg->TreeCtrl(), dlg->RootItem()), (std::vector<std::string>{"ZETA WORKS"}));
  EXPECT_TRUE(env_.ui.shown().empty());
}

}  // namespace
}  // namespace libedit::test
