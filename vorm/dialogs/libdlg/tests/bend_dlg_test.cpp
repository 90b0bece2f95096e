/*
 * Drives the bend library, single-bend and default-bend dialogs as a user would and checks what
 * reaches the job. The fixture writes a small user library file and gives the job a nameless
 * default bend; tests add bends or points, build a dialog, edit its controls and commit a field or
 * press OK. The library dialog edits a working list and collects renames, which OK passes to the
 * job and its points. Refusals and questions are read back from the recorded messages.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "lib_fixture.hpp"
#include "libdlg/bend_dlg.hpp"
#include "libfiles/bend.hpp"
#include "uilib/text.hpp"
#include "vormdoc/design_codes.hpp"

using namespace libdlg;
using namespace libdlg_test;
using libfiles::CBend;

namespace {

// Every bend starts with a 300 radius stored as a length (kind 3). Types 3 to 5 get 2 cuts and the
// others 0, so MakeBend("A"), of type 0, has none. Units 1 means mm, 0 inches.
CBend MakeBend(const std::string& name, int type = 0, int units = 1) {
  CBend b;
  b.name = name;
  b.weld1 = "";
  b.weld2 = "";
  b.cuts = type >= 3 && type <= 5 ? 2 : 0;
  b.type = type;
  b.units = units;
  b.SetRadius(3, 300.0);
  return b;
}

class Bends : public LibraryTest {
 protected:
  // LIB6 is held in inches, so its lengths must be converted for a metric job. A is there for a
  // job bend to repeat a library name.
  void WriteLibraryFiles() override {
    CBend lib = MakeBend("LIB6", 0, 0);
    lib.SetRadius(3, 6.0);  // 6 in
    CBend same = MakeBend("A");
    libfiles::WriteBendFile(File("usrbnd.dat"), {lib, same}, true);
  }
  // Puts the nameless default bend at index 0. Tests count on it: the first bend they push is
  // WorkingList()[1], and a size of 2 means the default plus one.
  void SetUp() override {
    LibraryTest::SetUp();
    Doc().JobBends().clear();
    Doc().JobBends().push_back(MakeBend(""));  // the default bend
  }
  int PointWithBend(const std::string& name) {
    TVormPoint p(0, 0, 0);
    p.SetBendName(name);
    return Doc().AddPoint(p);
  }
  void SetCode(int code) { editops::SetDesignCodeAndEdition(code, vormdoc::FindEditionSlot(code, 2010)); }
  static std::vector<std::string> Lines(CBendLibraryDlg& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.List(CBendLibraryDlg::kList)->count(); ++i)
      out.push_back(d.List(CBendLibraryDlg::kList)->item(i)->text().toStdString());
    return out;
  }
  // Matches kind as well as name, since a name can occur twice: 0 is a library bend, 1 a job bend
  // sharing a library name, 2 a job bend of its own. A negative kind accepts either job kind.
  // Returns -1 if nothing matches; otherwise the index is also the list row.
  static int LineOf(CBendLibraryDlg& d, const std::string& name, int kind) {
    for (std::size_t i = 0; i < d.Entries().size(); ++i)
      if (d.Entries()[i].name == name && (kind < 0 ? d.Entries()[i].kind != 0 : d.Entries()[i].kind == kind))
        return static_cast<int>(i);
    return -1;
  }
};

}  // namespace

TEST_F(Bends, LocalBendNamedLikeALibraryBendFollowsIt) {
  Doc().JobBends().push_back(MakeBend("A"));
  Doc().JobBends().push_back(MakeBend("B"));
  CBendLibraryDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  const auto lines = Lines(dlg);
  const int lib_a = LineOf(dlg, "A", 0), loc_a = LineOf(dlg, "A", 1);
  // Without this a missing library line could pass the next check, as -1 + 1 is row 0. It also
  // keeps item(lib_a) below on an existing row.
  ASSERT_GE(lib_a, 0);
  EXPECT_EQ(loc_a, lib_a + 1);
  EXPECT_EQ(lines.back(), "B");  // kind 2 entries after the rest
  EXPECT_EQ(dlg.List(CBendLibraryDlg::kList)->item(lib_a)->foreground().color(), uilibdlg::kLibraryColour);
  EXPECT_EQ(dlg.List(CBendLibraryDlg::kList)->item(loc_a)->foreground().color(), uilibdlg::kLocalColour);
}

TEST_F(Bends, LibraryLengthsShowInTheJobsUnit) {
  CBendLibraryDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SelectLine(LineOf(dlg, "LIB6", 0));
  // 6 in times 25.4 is 152.4 mm.
  EXPECT_EQ(dlg.GetText(CBendLibraryDlg::kRadiusText), "152.4");
  EXPECT_FALSE(dlg.Button(CBendLibraryDlg::kDelete)->isEnabled());
  CBend mm = MakeBend("MM");
  mm.SetRadius(3, 304.8);
  EXPECT_EQ(BendRadiusDisplay(mm, false), "304.8");
  SetLengthUnit("in");
  Doc().JobBends().push_back(mm);
  // 304.8 / 25.4 is 12. The bend still holds 304.8 mm; only the shown text follows the length
  // unit.
  EXPECT_EQ(BendRadiusDisplay(mm, true), "12");
}

TEST_F(Bends, RenamingTwiceKeepsOnePairAndRenamesThePointsOnOk) {
  Doc().JobBends().push_back(MakeBend("A1"));
  const int p = PointWithBend("A1");
  CBendLibraryDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SelectLine(LineOf(dlg, "A1", -1));
  dlg.SetText(CBendLibraryDlg::kName, "B1");
  ASSERT_TRUE(dlg.CommitEdits(CBendLibraryDlg::kName));
  dlg.SetText(CBendLibraryDlg::kName, "C1");
  ASSERT_TRUE(dlg.CommitEdits(CBendLibraryDlg::kName));
  // A1 to B1 and B1 to C1 fold into one pair, from the name the points still carry to the last one
  // typed. A pair starting at B1 would match no point.
  ASSERT_EQ(dlg.Renames().size(), 1u);
  EXPECT_EQ(dlg.Renames()[0], (std::pair<std::string, std::string>{"A1", "C1"}));
  EXPECT_EQ(dlg.Entries()[static_cast<std::size_t>(dlg.Selected())].name, "C1");
  ASSERT_TRUE(dt::Click(dlg, uilib::kIdOk));
  TVormPoint pt;
  Doc().GetPoint(p, pt);
  EXPECT_EQ(pt.bend.str(), "C1");
  EXPECT_EQ(GetLastUndoText(), "modify bend library");
  CBend b;
  EXPECT_TRUE(Doc().FindJobBend("C1", b));
  EXPECT_FALSE(Doc().FindJobBend("A1", b));
}

TEST_F(Bends, NameChecksKeepTheDialogOnTheBend) {
  Doc().JobBends().push_back(MakeBend("X"));
  Doc().JobBends().push_back(MakeBend("Y"));
  CBendLibraryDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SelectLine(LineOf(dlg, "X", -1));
  // Y is another job bend, so this name would be a duplicate. The empty name is refused as well,
  // and neither refusal marks the dialog modified.
  dlg.SetText(CBendLibraryDlg::kName, "Y");
  EXPECT_FALSE(dlg.CommitEdits(CBendLibraryDlg::kName));
  EXPECT_EQ(Shown().back(), Msg(255));
  dlg.SetText(CBendLibraryDlg::kName, "");
  EXPECT_FALSE(dlg.CommitEdits(CBendLibraryDlg::kName));
  EXPECT_EQ(Shown().back(), Msg(256));
  EXPECT_FALSE(dlg.Modified());
}

TEST_F(Bends, RadiusTextsStoreKindAndValue) {
  Doc().JobBends().push_back(MakeBend("R"));
  CBendLibraryDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SelectLine(LineOf(dlg, "R", -1));
  dlg.Combo(kBendRadius)->setEditText("1.5D");
  ASSERT_TRUE(dlg.CommitEdits(kBendRadius));
  // The default bend is at 0, so R is at 1. "1.5D" is stored as a multiple (kind 2), with D in
  // either case, and a bare "300" as a length (kind 3).
  const auto& b = dlg.WorkingList()[1];
  EXPECT_EQ(b.radius_kind, 2);
  EXPECT_DOUBLE_EQ(b.radius_multiple, 1.5);
  dlg.Combo(kBendRadius)->setEditText("1.5d");
  ASSERT_TRUE(dlg.CommitEdits(kBendRadius));
  EXPECT_EQ(dlg.WorkingList()[1].radius_kind, 2);
  EXPECT_DOUBLE_EQ(dlg.WorkingList()[1].radius_multiple, 1.5);
  dlg.Combo(kBendRadius)->setEditText("300");
  ASSERT_TRUE(dlg.CommitEdits(kBendRadius));
  EXPECT_EQ(dlg.WorkingList()[1].radius_kind, 3);
  EXPECT_DOUBLE_EQ(dlg.WorkingList()[1].radius_length, 300.0);
  // A text that is no radius is refused, the bend keeping its radius: "1a0" is not 1, "abc" not 0.
  for (const char* text : {"", "1a0", "abc"}) {
    dlg.Combo(kBendRadius)->setEditText(text);
    EXPECT_FALSE(dlg.CommitEdits(kBendRadius)) << text;
    EXPECT_EQ(Shown().back(), Msg(19));
    EXPECT_DOUBLE_EQ(dlg.WorkingList()[1].radius_length, 300.0) << text;
  }
}

TEST_F(Bends, ManageListsFiveNamesAndTheRestAsACount) {
  // Pushed out of order, so the message text also proves the sorting. Seven bends less USED leave
  // six unused: five are named and the sixth becomes "and 1 more".
  for (const char* n : {"U6", "U1", "U5", "U2", "U4", "U3", "USED"}) Doc().JobBends().push_back(MakeBend(n));
  PointWithBend("USED");
  CBendLibraryDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  env.ui.QueueAnswer(plat::IDYES);
  ASSERT_TRUE(dt::Click(dlg, CBendLibraryDlg::kManage));
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].text,
            "The following local bend library entries are not in use in this model. Delete them?\n\nU1,U2,U3,U4,U5 and 1 more");
  EXPECT_EQ(env.ui.shown()[0].caption, "Delete unused bends");
  ASSERT_EQ(dlg.WorkingList().size(), 2u);
  EXPECT_EQ(dlg.WorkingList()[1].GetName(), "USED");
  EXPECT_TRUE(dlg.Modified());
}

TEST_F(Bends, BendInUseCannotBeDeletedUnderItsOldName) {
  Doc().JobBends().push_back(MakeBend("OLD"));
  PointWithBend("OLD");
  CBendLibraryDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SelectLine(LineOf(dlg, "OLD", -1));
  // The rename is still pending, so the point goes on naming OLD. The in-use check has to look for
  // that name; a search for NEW alone would find no point and allow the deletion.
  dlg.SetText(CBendLibraryDlg::kName, "NEW");
  ASSERT_TRUE(dlg.CommitEdits(CBendLibraryDlg::kName));
  ASSERT_TRUE(dt::Click(dlg, CBendLibraryDlg::kDelete));
  EXPECT_EQ(Shown().back(), Msg(257));
  EXPECT_EQ(dlg.WorkingList().size(), 2u);
}

TEST_F(Bends, CancelAfterAnEditAsksAndLoseChangesKeepsTheJob) {
  Doc().JobBends().push_back(MakeBend("K"));
  CBendLibraryDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SelectLine(LineOf(dlg, "K", -1));
  dlg.SetText(CBendLibraryDlg::kName, "K2");
  dlg.CommitEdits(CBendLibraryDlg::kName);
  // Answer 2 to the question that Cancel raises drops the edit: the job keeps K under its old name
  // and no undo step is made.
  env.ui.QueueAnswer(2);
  dlg.SendCommand(uilib::kIdCancel);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdCancel);
  CBend b;
  EXPECT_TRUE(Doc().FindJobBend("K", b));
  EXPECT_EQ(GetUndoCount(), 0);
}

TEST_F(Bends, Bs7159OffersFourTypesAndMitreRows) {
  SetCode(6);
  CBendDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  QComboBox* types = dlg.Combo(kBendType);
  ASSERT_EQ(types->count(), 4);
  EXPECT_EQ(types->itemText(1).toStdString(), "Mitre");
  types->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
  // signal that updates the rows is emitted by hand.
  emit types->activated(1);
  EXPECT_EQ(dlg.GetText(kBendRowLabel + 2), "Number of cuts:");
  EXPECT_TRUE(dlg.IsShown(kBendRowEdit + 2));
  EXPECT_FALSE(dlg.IsShown(kBendRowEdit + 3));
  EXPECT_FALSE(dlg.IsShown(kWeld1));
}

TEST_F(Bends, DefaultBendOfAJobWithoutBendsBecomesTheFirstBend) {
  Doc().JobBends().clear();
  CDefaultBendDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Default Bend");
  dlg.Combo(kBendType)->setCurrentIndex(0);
  dlg.Combo(kBendRadius)->setEditText("Long");
  ASSERT_TRUE(dt::Click(dlg, uilib::kIdOk));
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  ASSERT_EQ(Doc().GetJobBends().size(), 1u);
  EXPECT_EQ(Doc().GetJobBends()[0].GetName(), "");
  EXPECT_EQ(GetLastUndoText(), "edit default bend");
}

// A corner that names no bend uses the job's default bend: the dialog shows its values; a job
// without bends bends it as a fresh bend record, a long-radius elbow.
TEST_F(Bends, APointWithoutABendNameShowsTheDefaultBend) {
  const struct {
    const char* job;
    bool default_bend;
    const char* radius;
  } cases[] = {{"with its default bend", true, "300"}, {"without bends", false, "Long"}};
  for (const auto& c : cases) {
    Doc().JobBends().clear();
    if (c.default_bend) Doc().JobBends().push_back(MakeBend(""));
    const int p = PointWithBend("");
    SetCurrent(p, -1);
    CBendDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.GetText(kBendType), "Elbow") << c.job;
    EXPECT_EQ(uilib::Trimmed(dlg.GetText(kBendRadius)), c.radius) << c.job;
    EXPECT_EQ(dlg.Combo(CBendDlg::kName)->currentText().toStdString(), "") << c.job;
    EXPECT_EQ(dlg.Combo(CBendDlg::kName)->lineEdit()->placeholderText().toStdString(), "Default bend") << c.job;
  }
}

TEST_F(Bends, PointUseStoresANewBendWithoutAQuestion) {
  const int p = PointWithBend("");
  SetCurrent(p, -1);
  CBendDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  // Setting the text from code does not emit editingFinished either, hence the explicit signal on
  // the next line.
  dlg.Combo(CBendDlg::kName)->setEditText("LIB6");
  emit dlg.Combo(CBendDlg::kName)->lineEdit()->editingFinished();  // shows the library bend
  dlg.Combo(kBendRadius)->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(dlg.GetText(kBendType), "Elbow");
  dlg.Combo(kBendType)->setCurrentIndex(3);  // Mitre
  emit dlg.Combo(kBendType)->activated(3);
  dlg.Combo(kBendRadius)->setEditText("2D");
  dlg.SetText(kBendRowEdit, "");
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown().back(), Msg(20));
  dlg.SetText(kBendRowEdit, "3");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  CBend b;
  // The edited bend is now a job bend named LIB6, with 3 cuts and a 2D radius in place of the
  // library's 6 in.
  ASSERT_TRUE(Doc().FindJobBend("LIB6", b));
  EXPECT_EQ(b.cuts, 3);
  EXPECT_EQ(b.radius_kind, 2);
  TVormPoint pt;
  Doc().GetPoint(p, pt);
  EXPECT_EQ(pt.bend.str(), "LIB6");
}

TEST_F(Bends, AddModeRefusesLocalNamesAndOverridesLibraryOnes) {
  Doc().JobBends().push_back(MakeBend("LOC"));
  CBendLibraryDlg lib(nullptr);
  dt::ShowDialog(lib);
  CBendDlg dlg(&lib);
  // The dialog works on the library dialog's own lists through these pointers, so lib must outlive
  // dlg.
  dlg.SetAddMode(&lib.WorkingList(), &lib.Entries());
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Add Bend");
  dlg.Combo(kBendType)->setCurrentIndex(0);
  dlg.Combo(kBendRadius)->setEditText("Long");
  dt::Type(dlg, CBendDlg::kAddName, "LOC");
  ASSERT_TRUE(dt::Click(dlg, uilib::kIdOk));
  EXPECT_EQ(Shown().back(), Msg(255));
  dlg.SetText(CBendDlg::kAddName, "LIB6");
  ASSERT_TRUE(dt::Click(dlg, uilib::kIdOk));
  // Unlike LOC, a library name draws only a notice: OK goes through and the new entry gets kind 1.
  EXPECT_EQ(Shown().back(), Msg(258));
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(lib.Entries().back().kind, 1);
  EXPECT_EQ(lib.WorkingList().back().GetName(), "LIB6");
}
