// The bend library dialog and the Add Bend dialog: fields taken over as their controls lose the
// focus (driven through ApplyChanges), the radius texts, the value rows by type, add, delete and
// the write of USRBND.DAT on Close.
#include <QComboBox>
#include <QListWidget>

#include "bends_dlg.hpp"
#include "test_util.hpp"
#include "uigraphics/print_view_dialog.hpp"
#include "uiwidgets/controls.hpp"

namespace libedit::test {
namespace {

using libfiles::CBend;
using uilib::dlgtest::ShowDialog;
using BendsD = CBendLibraryDlg;

// Types 3 to 5 get a number of cuts because the dialogs refuse such a bend without one (message
// 42). The radius is stored as kind 2 with multiple 1.5, which the dialog shows as "1.5D".
CBend Bend(const char* name, int type) {
  CBend b;
  b.name = name;
  b.type = type;
  b.SetRadius(2, 1.5);
  b.out_of_roundness = 3.0;
  if (type >= 3 && type <= 5) b.cuts = 2;
  return b;
}

// A test writes the user file first, since the dialog reads it while opening. It then drives the
// dialog through control texts, ApplyChanges and commands, and reads the file back after Close.
class BendsTest : public LibeditTest {
 protected:
  void Write(const std::vector<CBend>& list) {
    libfiles::WriteBendFile(FilePath(libfiles::kUserBendFile), list, true);
  }
  std::vector<CBend> UserFile() {
    std::vector<CBend> list;
    libfiles::ReadBendFile(FilePath(libfiles::kUserBendFile), list);
    return list;
  }
  std::unique_ptr<BendsD> Open() {
    auto dlg = std::make_unique<BendsD>(frame_.get());
    ShowDialog(*dlg);
    return dlg;
  }
  // Counts over every box recorded so far, so the expected numbers add up within a test. A message
  // that must not come again is checked by its count staying the same.
  int Messages(int n) const {
    int count = 0;
    for (const auto& box : env_.ui.shown()) count += box.text == LibMessage(n);
    return count;
  }
};

TEST(BendRadius, TextsGiveTheirKinds) {
  struct Case {
    const char* text;
    int kind;
    double value;
  };
  // Kind 2 is a multiple marked with D and kind 3 a plain number. The words and the D are accepted
  // in either case, and blanks around the number do not matter, so " 3 D " gives 3.0.
  for (const Case& c : {Case{"Long", 0, libfiles::UnsetValue}, Case{"short", 1, libfiles::UnsetValue},
                        Case{"2.5D", 2, 2.5}, Case{"2.5d", 2, 2.5}, Case{" 3 D ", 2, 3.0}, Case{"300", 3, 300.0},
                        Case{"1.2e2", 3, 120.0}}) {
    // No case expects -1, so a parser that returned true without setting the kind would fail here.
    int kind = -1;
    double value = 0;
    ASSERT_TRUE(ParseBendRadius(c.text, kind, value)) << c.text;
    EXPECT_EQ(kind, c.kind) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // No radius is taken from a text that is none: neither the number it starts with nor 0.
  for (const char* text : {"", "abc", "1a0", "1a0D", "0", "-2D", "D", "1.5DD", "Longer"}) {
    int kind = -1;
    double value = 0;
    EXPECT_FALSE(ParseBendRadius(text, kind, value)) << text;
  }
  // The code is the part of the combo text before the colon. "None" stands for no weld and gives
  // an empty code.
  EXPECT_EQ(WeldCodeOf("None"), "");
  EXPECT_EQ(WeldCodeOf("L2: Longitudinal butt weld (ground flush)"), "L2");
}

TEST_F(BendsTest, TheFirstBendIsShownWithTheRowsOfItsType) {
  CBend b = Bend("MITRE", 4);
  // Units 0 makes the unit text "Imperial" and puts inches into the radius label, which is checked
  // below.
  b.units = 0;
  libfiles::SetBendWeldCode1(b, "L2");
  Write({b, Bend("ELBOW", 0)});
  auto dlg = Open();
  EXPECT_EQ(dlg->windowTitle(), "Bend Library");
  EXPECT_EQ(dlg->CurrentIndex(), 0);
  EXPECT_EQ(dlg->GetText(BendsD::kName), "MITRE");
  EXPECT_EQ(dlg->GetText(BendsD::kType), libfiles::BendTypeName(4));
  EXPECT_EQ(dlg->GetText(BendsD::kUnits), "Imperial");
  EXPECT_EQ(dlg->GetText(BendsD::kRadiusLabel), "Radius (in):");
  EXPECT_EQ(dlg->GetText(BendsD::kRadius), "1.5D");
  EXPECT_EQ(dlg->GetText(BendsD::kWeld1), "L2: Longitudinal butt weld (ground flush)");
  EXPECT_EQ(dlg->GetText(BendsD::kWeld2), "None");
  EXPECT_EQ(dlg->GetText(BendsD::kLabel1), "Out-of-roundness:");
  EXPECT_EQ(dlg->GetText(BendsD::kValue1), "3");
  EXPECT_EQ(dlg->GetText(BendsD::kLabel2), "Number of cuts:");
  EXPECT_EQ(dlg->GetText(BendsD::kValue2), "2");
  EXPECT_TRUE(dlg->IsShown(BendsD::kValue2));
  EXPECT_EQ(dlg->Combo(BendsD::kType)->count(), 7);  // the user-defined type is not offered

  // Row 1 is the ELBOW of type 0, which has an out-of-roundness but no cuts, so only the first
  // value row stays.
  dlg->SelectRow(1);
  EXPECT_TRUE(dlg->IsShown(BendsD::kValue1));
  EXPECT_FALSE(dlg->IsShown(BendsD::kValue2));
  // The combo is set from code here, so the test itself calls the update that shows or hides the
  // rows. Type 6 has neither value row, and its radius is disabled.
  uilib::ComboSelectString(dlg->Combo(BendsD::kType), libfiles::BendTypeName(6));
  dlg->UpdateFactorControls();
  EXPECT_FALSE(dlg->IsShown(BendsD::kValue1));
  EXPECT_FALSE(dlg->IsShown(BendsD::kValue2));
  EXPECT_FALSE(dlg->Combo(BendsD::kRadius)->isEnabled());
}

TEST_F(BendsTest, NamesAreCheckedWhenTheirControlIsLeft) {
  Write({Bend("A", 0), Bend("B", 1)});
  auto dlg = Open();
  // Fifteen characters are the longest name accepted. With sixteen, message 40 appears and the
  // bend keeps the name it had.
  dlg->SetText(BendsD::kName, std::string(15, 'n'));
  dlg->ApplyChanges(BendsD::kName);
  EXPECT_EQ(dlg->Bends()[0].GetName(), std::string(15, 'n'));
  dlg->SetText(BendsD::kName, std::string(16, 'n'));
  dlg->ApplyChanges(BendsD::kName);
  EXPECT_EQ(Messages(40), 1);
  EXPECT_EQ(dlg->Bends()[0].GetName(), std::string(15, 'n'));

  // Another bend's name: refused in the name edit, kept silently when another control is left,
  // whose field is still taken over.
  dlg->SetText(BendsD::kName, "B");
  dlg->ApplyChanges(BendsD::kName);
  EXPECT_EQ(Messages(39), 1);
  // The name edit still holds the refused "B" while the radius is taken over. Leaving the radius
  // control must neither repeat message 39 nor let the bad name block the radius.
  dlg->Combo(BendsD::kRadius)->setEditText("2.5D");
  dlg->ApplyChanges(BendsD::kRadius);
  EXPECT_EQ(Messages(39), 1);
  EXPECT_EQ(dlg->Bends()[0].GetName(), std::string(15, 'n'));
  EXPECT_EQ(dlg->Bends()[0].radius_kind, 2);
  EXPECT_EQ(dlg->Bends()[0].radius_multiple, 2.5);

  // An empty radius is refused with message 41, and the stored multiple stays at 2.5.
  dlg->Combo(BendsD::kRadius)->setEditText("");
  dlg->ApplyChanges(BendsD::kRadius);
  EXPECT_EQ(Messages(41), 1);
  EXPECT_EQ(dlg->Bends()[0].radius_multiple, 2.5);
}

TEST_F(BendsTest, AMitreNeedsCutsAndEscapeWritesNothing) {
  Write({Bend("M", 3)});
  const std::string before = FileBytes(libfiles::kUserBendFile);
  auto dlg = Open();
  // An empty text and 0 both count as no cuts, so the loop raises message 42 twice.
  for (const char* cuts : {"", "0"}) {
    dlg->SetText(BendsD::kValue2, cuts);
    dlg->ApplyChanges(BendsD::kValue2);
  }
  EXPECT_EQ(Messages(42), 2);
  dlg->SetText(BendsD::kValue2, "5");
  // The out-of-roundness is emptied, but the control reported as left is the cuts edit. Both
  // fields are still taken over, and the empty one is stored as UnsetValue instead of being
  // refused.
  dlg->SetText(BendsD::kValue1, "");
  dlg->ApplyChanges(BendsD::kValue2);
  EXPECT_EQ(dlg->Bends()[0].cuts, 5);
  EXPECT_EQ(dlg->Bends()[0].out_of_roundness, libfiles::UnsetValue);
  EXPECT_TRUE(dlg->Modified());
  // The list has been changed in memory by now, so the unchanged file bytes show that Cancel skips
  // the write.
  dlg->SendCommand(uilib::kIdCancel);
  EXPECT_EQ(FileBytes(libfiles::kUserBendFile), before);
}

// Two bends share a name, so the selected row must lead to its bend by position. A lookup by name
// would show type 0 for row 1 as well.
TEST_F(BendsTest, RepeatedNamesKeepTheirOwnItemsAndDeleteSelectsTheNeighbour) {
  Write({Bend("Same", 0), Bend("Same", 1), Bend("C", 2)});
  auto dlg = Open();
  ASSERT_EQ(dlg->List(BendsD::kList)->count(), 3);
  dlg->SelectRow(1);
  EXPECT_EQ(dlg->CurrentIndex(), 1);
  EXPECT_EQ(dlg->GetText(BendsD::kType), libfiles::BendTypeName(1));
  dlg->SelectRow(2);
  dlg->SendCommand(BendsD::kDelete);  // the last: the new last is selected
  ASSERT_EQ(dlg->Bends().size(), 2u);
  EXPECT_EQ(dlg->CurrentIndex(), 1);
  // The selection goes from index 1 to 0 and then to -1. With no bend left the field controls are
  // hidden, and Close still saves the empty list.
  dlg->SendCommand(BendsD::kDelete);
  dlg->SendCommand(BendsD::kDelete);
  EXPECT_TRUE(dlg->Bends().empty());
  EXPECT_EQ(dlg->CurrentIndex(), -1);
  EXPECT_FALSE(dlg->IsShown(BendsD::kName));
  dlg->SendCommand(BendsD::kClose);
  EXPECT_TRUE(UserFile().empty());
}

TEST_F(BendsTest, AddBendChecksItsFieldsAndAppends) {
  Write({Bend("Old", 0)});
  auto dlg = Open();
  // The handler has to be in place before the Add command, which returns only after the add dialog
  // has ended. Each refused OK leaves that dialog open for the next correction.
  WhenModal([](uilib::CTableDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Add Bend");
    EXPECT_EQ(d.GetText(CBendDlg::kUnits), "Metric");
    d.SendCommand(uilib::kIdOk);  // no name: 43
    d.SetText(CBendDlg::kName, std::string(16, 'x'));
    d.SendCommand(uilib::kIdOk);  // too long: 40
    // "Old" is already in use, yet the missing type is reported first. The name is compared with
    // the list only after type, radius and cuts have passed, which is why message 39 comes last.
    d.SetText(CBendDlg::kName, "Old");
    d.SendCommand(uilib::kIdOk);  // no type: 44
    uilib::ComboSelectString(d.Combo(CBendDlg::kType), libfiles::BendTypeName(5));
    d.SendCommand(uilib::kIdOk);  // no radius: 41
    d.Combo(CBendDlg::kRadius)->setEditText("Short");
    d.SendCommand(uilib::kIdOk);  // no cuts: 42
    d.SetText(CBendDlg::kValue2, "3");
    d.SendCommand(uilib::kIdOk);  // name in use: 39
    // The blanks around the name are dropped before it is stored, as the checks for "New" below
    // show.
    d.SetText(CBendDlg::kName, " New ");
    uilib::ComboSelectString(d.Combo(CBendDlg::kWeld2), "B1: Girth butt weld (as welded)");
    d.SendCommand(uilib::kIdOk);
  });
  dlg->SendCommand(BendsD::kAdd);
  // Each OK must stop at its first failing check. If it went on to later ones, some of these
  // counts would be above 1.
  for (int n : {43, 40, 44, 41, 42, 39}) EXPECT_EQ(Messages(n), 1) << n;
  ASSERT_EQ(dlg->Bends().size(), 2u);
  EXPECT_EQ(dlg->CurrentIndex(), 1);
  EXPECT_EQ(dlg->GetText(BendsD::kName), "New");
  dlg->SendCommand(BendsD::kClose);
  const auto user = UserFile();
  ASSERT_EQ(user.size(), 2u);
  EXPECT_EQ(user[1].GetName(), "New");
  EXPECT_EQ(user[1].type, 5);
  EXPECT_EQ(user[1].radius_kind, 1);
  EXPECT_EQ(user[1].cuts, 3);
  // Units 1 is the "Metric" that the add dialog started with and that was never changed.
  EXPECT_EQ(user[1].units, 1);
  EXPECT_EQ(user[1].GetWeldCode2(), "B1");
  EXPECT_EQ(user[1].GetWeldCode1(), "");
}

// Type 7 is not among the entries of the type combo, so taking over a new name must not replace
// the type or lose the factors.
TEST_F(BendsTest, AUserDefinedBendKeepsItsTwelveFactorsThroughASave) {
  CBend u = Bend("USER", 7);
  // The factors run from 1 to 12, all different, so a swapped, shifted or dropped one shows up
  // after the save.
  for (std::size_t i = 0; i < 12; ++i) u.factors[i] = 1.0 + static_cast<double>(i);
  Write({u, Bend("E", 0)});
  auto dlg = Open();
  dlg->SetText(BendsD::kName, "USER2");
  dlg->ApplyChanges(BendsD::kName);
  dlg->SendCommand(BendsD::kClose);
  const auto user = UserFile();
  ASSERT_EQ(user.size(), 2u);
  EXPECT_EQ(user[0].GetName(), "USER2");
  EXPECT_EQ(user[0].type, 7);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(user[0].factors[i], 1.0 + static_cast<double>(i)) << i;
}

TEST_F(BendsTest, AFileThatCannotBeWrittenIsReportedAndKept) {
  // A folder of the library's name takes the place that the file would need.
  std::filesystem::create_directory(FilePath(libfiles::kUserBendFile));
  // The file inside keeps the folder from being empty, so it cannot simply be removed or replaced
  // by a file during the save.
  talvtest::write_file(FilePath(libfiles::kUserBendFile) + "/keep", "x");
  auto dlg = Open();
  EXPECT_TRUE(dlg->Bends().empty());
  WhenModal([](uilib::CTableDialog& d) {
    d.SetText(CBendDlg::kName, "N");
    // Type 6 needs neither radius nor cuts, so a name and a type are enough for OK.
    uilib::ComboSelectString(d.Combo(CBendDlg::kType), libfiles::BendTypeName(6));
    d.SendCommand(uilib::kIdOk);
  });
  dlg->SendCommand(BendsD::kAdd);
  ASSERT_EQ(dlg->Bends().size(), 1u);
  dlg->SendCommand(BendsD::kClose);
  // A single box means that opening on the unreadable library said nothing and only the failed
  // save on Close was reported.
  ASSERT_EQ(env_.ui.shown().size(), 1u);
  EXPECT_NE(env_.ui.shown()[0].text.find("have not been saved"), std::string::npos);
  EXPECT_EQ(talvtest::read_file(FilePath(libfiles::kUserBendFile) + "/keep"), "x");
}

}  // namespace
}  // namespace libedit::test
