#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <cmath>

#include "fitting_dlg_fixture.hpp"
#include "fitting_jobs.hpp"
#include "fittingdlgs/tee_dlg.hpp"
#include "uiwidgets/tree_ctrl.hpp"

using namespace fittingdlgs;
using namespace fittingdlgs_test;

namespace {

class TeeDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    fittingtest::AddMmSize(Doc(), "RUN6", "S40", fittingtest::kRunOD, fittingtest::kRunT);
    SetUnitText(Doc(), kUnitDiameterThickness, "mm");
    const int data = Doc().AddPipeData(CPipeData("RUN6", "S40", "", UnsetValue, UnsetValue, UnsetValue));
    centre = Point(0);
    for (int other : {Point(-1000), Point(1000), Point(0, 500)}) Pipe(centre, other, 0, data);
    TCurrentState s;
    Doc().GetCurrentState(s);
    s.pipe_data = data;
    Doc().SetCurrentState(s);
    label = Label(centre, "J1");
    SetCurrent(centre, 0);
    editops::SetDesignCodeAndEdition(2, FindEditionSlot(2, 2010));
  }
  void Choose(CTeeDlg& dlg, const std::string& name) {
    uilib::CTreeCtrl* tree = dlg.Tree(CTeeDlg::kTypes);
    for (auto* item : tree->Children())
      if (tree->GetItemText(item) == name) tree->SelectItem(item);
  }
  std::vector<std::string> TypeNames(CTeeDlg& dlg) {
    std::vector<std::string> names;
    uilib::CTreeCtrl* tree = dlg.Tree(CTeeDlg::kTypes);
    for (auto* item : tree->Children()) names.push_back(tree->GetItemText(item));
    return names;
  }
  int centre = -1, label = -1;
};

// 3.1 T / R without the crotch values; R = (168.3 - 7.11) / 2.
const double kH31 = 3.1 * 7.11 / ((168.3 - 7.11) / 2.0);
std::string Sif(const char* prefix, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%.3f", prefix, v);
  return buf;
}

}  // namespace

TEST_F(TeeDialog, WeldingTeeUnderB313ShowsHintsAndFactors) {
  CTeeDlg dlg(nullptr, false, -1);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Additional Tee Data: J1");
  EXPECT_EQ(TypeNames(dlg), (std::vector<std::string>{"Welding tee", "Reinforced fabricated tee",
                                                      "Unreinforced fabricated tee", "Extruded welding tee",
                                                      "Welded-in contour insert", "Branch welded-on fitting",
                                                      "Definable tee", "No marker"}));
  Choose(dlg, "Welding tee");
  EXPECT_EQ(dlg.GetText(CTeeDlg::kTypeName), "Welding tee");
  ASSERT_EQ(dlg.Grid()->GetRowCount(), 2);
  EXPECT_EQ(dlg.Grid()->RowHeading(0), "Crotch thickness (mm)");
  const double io = 0.9 / std::pow(kH31, 2.0 / 3.0);
  EXPECT_EQ(dlg.Notes(), (std::vector<std::string>{"Crotch thickness and external crotch radius", "may be given if known.",
                                                   "If they are omitted the conservative SIF",
                                                   "calculation specified will be used.", "",
                                                   Sif("I/P SIF = ", 0.75 * io + 0.25), Sif("O/P SIF = ", io)}));
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  TBranchEndLabel l;
  Doc().GetLabel(label, l);
  CTee stored;
  ASSERT_TRUE(Doc().GetTee(l.tee, stored));
  EXPECT_EQ(stored.type.str(), "T1");
  EXPECT_EQ(GetLastUndoText(), "add tee");
}

TEST_F(TeeDialog, TypingRefreshesTheNotesAndATextThatIsNoNumberStopsOK) {
  CTeeDlg dlg(nullptr, false, -1);
  dt::ShowDialog(dlg);
  Choose(dlg, "Reinforced fabricated tee");
  // The pad starts as thick as the current pipe data's wall.
  EXPECT_EQ(dlg.Grid()->GetCellText(0, 0), "7.11");
  const std::vector<std::string> before = dlg.Notes();
  ASSERT_EQ(before.size(), 2u);
  dlg.Grid()->setFocus();
  dlg.Grid()->EditCell(0, 0);
  QLineEdit* editor = dlg.Grid()->Editor();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "20");
  QApplication::processEvents();
  ASSERT_EQ(dlg.Notes().size(), 2u);
  EXPECT_NE(dlg.Notes(), before);  // 20 > 1.5 T: h = 4 T / R
  const double io = 0.9 / std::pow(4.0 * 7.11 / ((168.3 - 7.11) / 2.0), 2.0 / 3.0);
  EXPECT_EQ(dlg.Notes()[1], Sif("O/P SIF = ", io));
  dlg.Grid()->CommitEdit();
  dlg.Grid()->SetCellText(0, 0, "abc", true);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), 0);  // stays open, nothing stored
  EXPECT_EQ(GetUndoCount(), 0);
  dlg.Grid()->SetCellText(0, 0, "", true);  // required
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), 0);
}

TEST_F(TeeDialog, StoredTypeNotOfferedOpensEmptyAndBS806DefaultsTheFactor) {
  CTee tee;
  tee.type = "T7";
  TBranchEndLabel l;
  Doc().GetLabel(label, l);
  l.tee = Doc().AddTee(tee);
  Doc().Labels().Set(label, l);
  {
    CTeeDlg dlg(nullptr, false, label);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.Tree(CTeeDlg::kTypes)->GetSelectedItem(), nullptr);
    EXPECT_EQ(dlg.Grid()->GetRowCount(), 0);
    dlg.SendCommand(uilib::kIdOk);
    EXPECT_EQ(dlg.ResultCode(), 0);
  }
  tee.type = "T1";
  Doc().Tees().Set(l.tee, tee);
  editops::SetDesignCodeAndEdition(5, FindEditionSlot(5, 1993));
  CTeeDlg dlg(nullptr, true, label);
  dt::ShowDialog(dlg);
  ASSERT_EQ(dlg.Grid()->GetRowCount(), 1);
  EXPECT_EQ(dlg.Grid()->RowHeading(0), "Branch interaction factor");
  EXPECT_EQ(dlg.Grid()->GetCellText(0, 0), "1");
  Choose(dlg, "Unreinforced fabricated tee");
  EXPECT_EQ(dlg.Grid()->GetCellText(0, 0), "");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(171)}));
  EXPECT_EQ(GetLastUndoText(), "edit tee");
}

TEST_F(TeeDialog, NamesAndRows) {
  EXPECT_EQ(TeeTypeName(0, 6), "Moulded tee");
  EXPECT_EQ(TeeTypeName(2, 6), "Fabricated tee");
  EXPECT_EQ(TeeTypeName(9, 2), "Unknown");
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(TeeTypeOffered(i, 8));  // BS 8010 offers none
  EXPECT_TRUE(TeeValueRows(0, 1, 2003, "mm", "mm").empty());
  EXPECT_EQ(TeeValueRows(0, 1, 2004, "mm", "mm").size(), 2u);
  EXPECT_EQ(TeeValueRows(7, 2, 2010, "mm", "mm").size(), 4u);
  EXPECT_EQ(TeeValueRows(8, 6, 1989, "mm", "m").back().heading, "Thickened branch length (m)");
}

// Every type name shows whole beside its picture, the list's scroll bar taking its room.
TEST_F(TeeDialog, TheTypeListShowsEachNameWhole) {
  CTeeDlg dlg(nullptr, false, -1);
  dt::ShowDialog(dlg);
  uilib::CTreeCtrl* tree = dlg.Tree(CTeeDlg::kTypes);
  const QFontMetrics m(tree->font());
  const int scroll_bar = tree->verticalScrollBar()->sizeHint().width();
  for (auto* item : tree->Children()) {
    const QRect r = tree->visualItemRect(item);
    const int needed = r.left() + tree->iconSize().width() + m.horizontalAdvance(item->text(0)) + 12;
    EXPECT_LE(needed, tree->viewport()->width() - (tree->verticalScrollBar()->isVisible() ? 0 : scroll_bar))
        << tree->GetItemText(item);
  }
}
