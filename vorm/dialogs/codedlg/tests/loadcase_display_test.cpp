#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "code_fixture.hpp"
#include "codedlg/entry_points.hpp"
#include "codedlg/loadcase_display_dlg.hpp"
#include "codedlg/new_job_pages.hpp"
#include "modeldlgs/analysis_params_dlg.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/undo.hpp"

using namespace codedlg;
using namespace codedlg_test;

class LoadcaseData : public CodeTest {
 protected:
  // Every required cell of the grid filled with the row number.
  static void FillRequired(CLoadcaseDisplayDlg& dlg) {
    for (int r = 0; r < dlg.Grid().GetRowCount(); ++r)
      for (int c = 2; c < dlg.Grid().GetColumnCount(); ++c)
        dlg.Grid().SetCellText(c, r, std::to_string(r + 1), true);
  }
  static void Type(CLoadcaseDisplayDlg& dlg, int column, int row, const std::string& text) {
    dlg.Grid().SetCellText(column, row, text, true);
    dlg.OnCellChanged(column, row);
  }
};

TEST_F(LoadcaseData, ColumnsByDesignCode) {
  EXPECT_EQ(LoadcaseDataItems(2).size(), 6u);
  EXPECT_EQ(LoadcaseDataItems(6), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(LoadcaseDataItemNames(false)[4], "Allowable Stress fc");
  SetCode(9, 2017);
  CLoadcaseDisplayDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Loadcase Data");
  EXPECT_EQ(dlg.Grid().GetColumnCount(), 8);
  EXPECT_EQ(dlg.Grid().GetRowCount(), 6);
  EXPECT_EQ(dlg.Grid().GetColumnHeading(2), "Pressure\n(" + editops::GetUnitText(12) + ")");
  EXPECT_EQ(dlg.Grid().GetCellText(0, 0), "Ambient");
}

// The window says which allowable the Allowable column holds for each loadcase: for the B31
// codes the thermal loadcases' value is the expansion allowable SA, the others' the hot allowable
// Sh; for EN 13480 Allowable is f of every loadcase a combination judges, fc f at the minimum
// metal temperature of the thermal ones, fcr the creep design stress.
TEST_F(LoadcaseData, TheAllowableOfEachLoadcaseTypeIsNamed) {
  const std::vector<vormdoc::CLoadcase> cases{{"SUS", 1, 0, 0}, {"OCC", 3, 1, 0}, {"TH", 4, 2, 0}, {"OP", 6, 3, 0},
                                              {"MOVE", 9, 4, 0}};
  EXPECT_EQ(AllowableNote(2, cases),
            "Allowable: SA, the expansion stress range allowable, for TH; Sh, the hot allowable, for SUS, OCC, OP.");
  EXPECT_EQ(AllowableNote(9, cases),
            "Allowable: f, the design stress at the loadcase's temperature (fh), for SUS, OCC, TH, MOVE. fc: f at the "
            "minimum metal temperature, for TH, of which fa = U (1.25 fc + 0.25 fh) Eh/Ec is made (before the 2012 "
            "edition for every loadcase: fc then also limits fh). fcr: the creep design stress, for a loadcase in the "
            "creep range only.");
  SetCode(2, 2018);
  CLoadcaseDisplayDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsShown(CLoadcaseDisplayDlg::kAllowableNote));
  EXPECT_EQ(dlg.GetText(CLoadcaseDisplayDlg::kAllowableNote), AllowableNote(2, editops::GetLoadcases()));
  EXPECT_NE(dlg.GetText(CLoadcaseDisplayDlg::kAllowableNote).find("SA, the expansion"), std::string::npos);
  EXPECT_EQ(dlg.Grid().toolTip().toStdString(), dlg.GetText(CLoadcaseDisplayDlg::kAllowableNote));
  SetCode(9, 2017);
  CLoadcaseDisplayDlg en(nullptr, false);
  dt::ShowDialog(en);
  EXPECT_TRUE(en.IsShown(CLoadcaseDisplayDlg::kAllowableNote));
  EXPECT_EQ(en.GetText(CLoadcaseDisplayDlg::kAllowableNote), AllowableNote(9, editops::GetLoadcases()));
  EXPECT_EQ(en.Grid().toolTip().toStdString(), en.GetText(CLoadcaseDisplayDlg::kAllowableNote));
}

TEST_F(LoadcaseData, RequiredCellsAndTheModulusColumn) {
  SetCode(9, 2017);
  CLoadcaseDisplayDlg dlg(nullptr, true);
  dt::ShowDialog(dlg);
  dlg.SetText(CLoadcaseDisplayDlg::kAmbient, "20");
  FillRequired(dlg);
  for (int r = 0; r < 6; ++r) dlg.Grid().SetCellText(5, r, std::string(""), true);  // fcr may stay empty
  dlg.Grid().SetCellText(2, 3, std::string(""), true);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_NE(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(LastShown(), Msg(243));
  // The message names the field: its column and the loadcase of its row; the cell is edited.
  ASSERT_FALSE(env.ui.shown().empty());
  EXPECT_EQ(env.ui.shown().back().instruction,
            "Pressure (" + editops::GetUnitText(12) + ") of loadcase " + editops::GetLoadcases().at(3).name.str());
  EXPECT_EQ(dlg.Grid().GetCurrentRow(), 3);
  EXPECT_EQ(dlg.Grid().GetCurrentColumn(), 2);
  EXPECT_TRUE(dlg.Grid().Editor()->isVisible());
  // SUS: modulus at ambient; OCC: same as expansion (fixture modes 0 and 1).
  Type(dlg, 0, 0, "150");
  EXPECT_EQ(dlg.Grid().GetCellText(1, 0), "Ambient");
  Type(dlg, 0, 1, "150");
  EXPECT_EQ(dlg.Grid().GetCellText(1, 1), "150");
  Type(dlg, 0, 1, "");
  EXPECT_EQ(dlg.Grid().GetCellText(0, 1), "Ambient");
  EXPECT_EQ(dlg.Grid().GetCellText(1, 1), "Ambient");
  Type(dlg, 0, 1, "150");
  dlg.Grid().SetCellText(2, 3, std::string("7.5"), true);
  dt::Click(dlg, uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  const vormdoc::CLoadcaseData rec = editops::GetCurrentLoadcaseData();
  EXPECT_EQ(rec.items[0][0], 150.0f);
  EXPECT_TRUE(IsNotGiven(rec.items[1][0]));
  EXPECT_EQ(rec.items[1][1], 150.0f);
  EXPECT_EQ(rec.items[2][3], 7.5f);
  EXPECT_TRUE(IsNotGiven(rec.items[8][0]));
  EXPECT_TRUE(IsNotGiven(rec.items[6][0]));  // not shown for EN 13480
  EXPECT_EQ(Doc().GetAnalysisParams().ambient, 20.0);
}

TEST_F(LoadcaseData, EmptyAmbientGives242ButTheDataAreApplied) {
  SetCode(2, 2004);
  CLoadcaseDisplayDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  dlg.SetText(CLoadcaseDisplayDlg::kAmbient, "");
  FillRequired(dlg);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(Shown().front(), Msg(242));
  EXPECT_EQ(editops::GetCurrentLoadcaseData().items[2][0], 1.0f);
}

TEST_F(LoadcaseData, WizardBackAppliesWithoutChecksOrUndo) {
  SetCode(2, 2004);
  CLoadcaseDisplayDlg dlg(nullptr, true);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsShown(vormshell::kIdBack));
  dlg.Grid().SetCellText(2, 0, std::string("12"), true);
  dt::Click(dlg, vormshell::kIdBack);
  EXPECT_EQ(dlg.ResultCode(), vormshell::kIdBack);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(vormdoc::GetUndoCount(), 0);
  EXPECT_EQ(editops::GetCurrentLoadcaseData().items[2][0], 12.0f);
  // The page opened again shows what was kept.
  CLoadcaseDisplayDlg again(nullptr, true);
  dt::ShowDialog(again);
  EXPECT_EQ(again.Grid().GetCellText(2, 0), "12");
}

TEST_F(LoadcaseData, ModelessWindowAppliesEachChangeAtOnce) {
  SetCode(2, 2004);
  modeldlgs::CModeless* slot = nullptr;
  modeldlgs::ShowModelessWindow(slot, new CLoadcaseDisplayDlg(nullptr, false));
  auto* dlg = dynamic_cast<CLoadcaseDisplayDlg*>(slot);
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsModeless());
  EXPECT_FALSE(dlg->IsShown(uilib::kIdOk));
  EXPECT_EQ(dlg->GetText(uilib::kIdCancel), "&Close");
  dlg->Grid().SetCellText(2, 1, std::string("3.5"), true);
  dlg->OnCellChanged(2, 1);
  EXPECT_EQ(editops::GetCurrentLoadcaseData().items[2][1], 3.5f);
  EXPECT_EQ(vormdoc::GetUndoCount(), 0);
  dt::Click(*dlg, uilib::kIdCancel);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(slot, nullptr);
}

// The ambient field of the modeless window: the focus passing through it records no step and
// shows nothing, with a temperature or without one; a changed value is one step.
TEST_F(LoadcaseData, TheAmbientFieldLeftAsItWasChangesNothing) {
  SetCode(2, 2004);
  for (const double ambient : {vormdoc::UnsetValue, 21.123456789}) {
    vormdoc::TAnalysisParams p = Doc().GetAnalysisParams();
    p.ambient = ambient;
    Doc().SetAnalysisParams(p);
    vormdoc::ClearUndoList();
    const std::size_t shown = Shown().size();
    modeldlgs::CModeless* slot = nullptr;
    modeldlgs::ShowModelessWindow(slot, new CLoadcaseDisplayDlg(nullptr, false));
    auto* dlg = dynamic_cast<CLoadcaseDisplayDlg*>(slot);
    ASSERT_NE(dlg, nullptr);
    auto* field = static_cast<QLineEdit*>(dlg->Edit(CLoadcaseDisplayDlg::kAmbient));
    emit field->editingFinished();  // the focus went elsewhere
    EXPECT_EQ(vormdoc::GetUndoCount(), 0) << ambient;
    EXPECT_EQ(Shown().size(), shown) << ambient;
    EXPECT_EQ(Doc().GetAnalysisParams().ambient, ambient);
    dlg->SetText(CLoadcaseDisplayDlg::kAmbient, "25");
    emit field->editingFinished();
    EXPECT_EQ(vormdoc::GetUndoCount(), 1);
    EXPECT_EQ(vormdoc::GetLastUndoText(), "change ambient temperature");
    EXPECT_EQ(Doc().GetAnalysisParams().ambient, 25.0);
    dt::Click(*dlg, uilib::kIdCancel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Loadcase > Data opens a window with OK and Cancel: Cancel and Escape take back what was typed
// (a typed 999 once stayed in the job when Escape closed the window), OK applies it. An OK refused
// for an empty cell applies nothing either: a Cancel after it leaves the typed ambient out.
TEST_F(LoadcaseData, TheMenuWindowTakesBackWhatCancelAndEscapeLeave) {
  SetCode(2, 2004);
  const modeldlgs::DialogEntry* entry = FindCodeDialogEntry(702);
  ASSERT_NE(entry, nullptr);
  enum class Close { Escape, Cancel, Ok, RefusedOkThenCancel };
  for (Close close : {Close::Escape, Close::Cancel, Close::Ok, Close::RefusedOkThenCancel}) {
    SCOPED_TRACE(static_cast<int>(close));
    const float before = editops::GetCurrentLoadcaseData().items[2][1];
    const double ambient = Doc().GetAnalysisParams().ambient;
    const int undo = vormdoc::GetUndoCount();
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dlg = dynamic_cast<CLoadcaseDisplayDlg*>(QApplication::activeModalWidget());
      if (!dlg) return;
      seen = true;
      EXPECT_FALSE(dlg->IsModeless());
      EXPECT_TRUE(dlg->IsShown(uilib::kIdOk));
      EXPECT_EQ(dlg->GetText(uilib::kIdCancel), "Cancel");
      FillRequired(*dlg);
      Type(*dlg, 2, 1, "999");
      dlg->SetText(CLoadcaseDisplayDlg::kAmbient, close == Close::RefusedOkThenCancel ? "45" : "35");
      if (close == Close::RefusedOkThenCancel) {
        dlg->Grid().SetCellText(3, 0, std::string(""), true);
        dt::Click(*dlg, uilib::kIdOk);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(LastShown(), Msg(243));
        dt::Click(*dlg, uilib::kIdCancel);
      } else if (close == Close::Escape) QTest::keyClick(dlg, Qt::Key_Escape);
      else dt::Click(*dlg, close == Close::Cancel ? uilib::kIdCancel : uilib::kIdOk);
      if (dlg->isVisible()) dlg->EndDialog(uilib::kIdCancel);  // never hang the test
    });
    const bool changed = entry->run(nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(changed, close == Close::Ok);
    EXPECT_EQ(editops::GetCurrentLoadcaseData().items[2][1], close == Close::Ok ? 999.0f : before);
    EXPECT_EQ(Doc().GetAnalysisParams().ambient, close == Close::Ok ? 35.0 : ambient);
    if (close != Close::Ok) {
      EXPECT_EQ(vormdoc::GetUndoCount(), undo);
    }
  }
  EXPECT_EQ(LoadcaseDataSlot(), nullptr);
}

// Escape in a cell of the menu's window takes back what was typed there: the cell gets back
// what it held and the window stays; a second Escape then closes the window as Cancel does.
TEST_F(LoadcaseData, EscapeInACellTakesBackTheCellThenASecondClosesTheWindow) {
  SetCode(2, 2004);
  const modeldlgs::DialogEntry* entry = FindCodeDialogEntry(702);
  ASSERT_NE(entry, nullptr);
  const std::string held = RealCellText(editops::GetCurrentLoadcaseData().items[2][0]);
  std::string after_first;
  bool stayed = false, closed = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<CLoadcaseDisplayDlg*>(QApplication::activeModalWidget());
    if (!dlg) return;
    uilib::SGrid& grid = dlg->Grid();
    const uilib::GridRect g = grid.GetCellRect(2, 0, grid.HorizontalPosition(), grid.VerticalPosition());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((g.left + g.right) / 2, (g.top + g.bottom) / 2));
    QTest::keyClicks(grid.Editor(), "999");
    QTest::keyClick(grid.Editor(), Qt::Key_Escape);
    after_first = grid.Editor()->text().toStdString();
    stayed = dlg->isVisible();
    QTest::keyClick(grid.Editor(), Qt::Key_Escape);
    closed = !dlg->isVisible();
    if (dlg->isVisible()) dlg->EndDialog(uilib::kIdCancel);  // never hang the test
  });
  EXPECT_FALSE(entry->run(nullptr));
  EXPECT_EQ(after_first, held);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(closed);
  EXPECT_EQ(RealCellText(editops::GetCurrentLoadcaseData().items[2][0]), held);
}

TEST(NewJobPagesTable, PagesInWizardOrder) {
  const auto& pages = NewJobPages();
  ASSERT_EQ(pages.size(), 6u);
  for (std::size_t i = 1; i < pages.size(); ++i) EXPECT_LT(pages[i - 1].order, pages[i].order);
  EXPECT_STREQ(pages.front().name, "Analysis Parameters");
  EXPECT_STREQ(pages.back().name, "Loadcase Data");
  EXPECT_NE(FindCodeDialogEntry(702), nullptr);
  EXPECT_NE(FindCodeDialogEntry(700), nullptr);
}

namespace {

// Acts on the modal page once its loop runs: `act` gets the page.
void WhenPageOpens(std::function<void(uilib::CTableDialog&)> act) {
  QTimer::singleShot(0, [act] {
    if (auto* page = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget())) act(*page);
  });
}

}  // namespace

TEST_F(LoadcaseData, WizardPagesRunInOrderAndBackKeepsWhatWasStored) {
  const auto& pages = NewJobPages();
  WhenPageOpens([](uilib::CTableDialog& p) {
    p.SetText(1010, "Rig");
    p.SetText(1011, "C1");
    p.Combo(501)->setCurrentIndex(2);
    if (auto* a = dynamic_cast<modeldlgs::TAnalysisParamsDlg*>(&p)) a->OnDesignCodeChange();
    p.SetChecked(301, true);
    p.Combo(503)->setCurrentIndex(1);
    p.SetText(1283, "0.3");
    p.SendCommand(uilib::kIdOk);
  });
  EXPECT_EQ(pages[0].run(nullptr), uilib::kIdOk);
  EXPECT_EQ(editops::GetModelName(), "Rig");
  WhenPageOpens([](uilib::CTableDialog& p) {
    EXPECT_EQ(p.TemplateId(), 20);
    p.SendCommand(vormshell::kIdBack);
  });
  EXPECT_EQ(pages[1].run(nullptr), vormshell::kIdBack);
  // Back on the first page again: it opens on what its Next stored.
  std::string shown;
  WhenPageOpens([&shown](uilib::CTableDialog& p) {
    shown = p.GetText(1010);
    p.SendCommand(uilib::kIdCancel);
  });
  EXPECT_EQ(pages[0].run(nullptr), uilib::kIdCancel);
  EXPECT_EQ(shown, "Rig");
}

// Escape, then No to the wizard's question: the same page comes back with what was typed into
// it, the grid's cells included; Yes then gives the job up. Nothing reaches the job.
TEST_F(LoadcaseData, CancelAnsweredNoShowsThePageAgainWithWhatWasTyped) {
  const NewJobPage& page = NewJobPages().back();
  ASSERT_STREQ(page.name, "Loadcase Data");
  const std::string before = editops::GetLoadcases().front().name.str();
  uilib::CTableDialog* first = nullptr;
  std::string ambient_again, cell_again;
  bool same_window = false;
  WhenPageOpens([&](uilib::CTableDialog& p) {
    first = &p;
    auto& dlg = dynamic_cast<CLoadcaseDisplayDlg&>(p);
    dlg.SetText(CLoadcaseDisplayDlg::kAmbient, "25");
    uilib::SGrid& grid = dlg.Grid();
    const uilib::GridRect g = grid.GetCellRect(2, 0, grid.HorizontalPosition(), grid.VerticalPosition());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((g.left + g.right) / 2, (g.top + g.bottom) / 2));
    QTest::keyClicks(grid.Editor(), "12.5");
    QTest::keyClick(grid.Editor(), Qt::Key_Escape);  // in the cell: takes back what was typed there
    QTest::keyClicks(grid.Editor(), "7");
    QTest::keyClick(grid.Editor(), Qt::Key_Tab);
    env.ui.QueueAnswer(7);  // No: the page again
    env.ui.QueueAnswer(6);  // then Yes: the job given up
    WhenPageOpens([&](uilib::CTableDialog& again) {
      same_window = &again == first;
      ambient_again = again.GetText(CLoadcaseDisplayDlg::kAmbient);
      cell_again = dynamic_cast<CLoadcaseDisplayDlg&>(again).Grid().GetCellText(2, 0);
      QTest::keyClick(&again, Qt::Key_Escape);
    });
    dlg.Edit(CLoadcaseDisplayDlg::kAmbient)->setFocus();
    QTest::keyClick(dlg.Edit(CLoadcaseDisplayDlg::kAmbient), Qt::Key_Escape);  // the page's Cancel
  });
  EXPECT_EQ(page.run(nullptr), vormshell::kIdNewJobGivenUp);
  ASSERT_EQ(env.ui.shown().size(), 2u);
  EXPECT_EQ(env.ui.shown()[0].text, "This will cancel the entire new job. Are you sure ?");
  EXPECT_TRUE(same_window);
  EXPECT_EQ(ambient_again, "25");
  EXPECT_EQ(cell_again, "7");
  EXPECT_EQ(editops::GetLoadcases().front().name.str(), before);
  EXPECT_EQ(vormdoc::GetUndoCount(), 0);
}

// Letters pasted into a number cell: OK names the cell and what is in it, leaves the cell
// selected and stores nothing of the grid; the modeless window applies nothing either.
TEST_F(LoadcaseData, LettersInANumberCellAreNamedAndNothingIsStored) {
  SetCode(2, 2018);
  const vormdoc::CLoadcaseData before = editops::GetCurrentLoadcaseData();
  CLoadcaseDisplayDlg dlg(nullptr, true);
  dt::ShowDialog(dlg);
  dlg.SetText(CLoadcaseDisplayDlg::kAmbient, "20");
  FillRequired(dlg);
  uilib::SGrid& grid = dlg.Grid();
  QGuiApplication::clipboard()->setText("2OO");  // letters O, not zeros
  const uilib::GridRect g = grid.GetCellRect(2, 1, grid.HorizontalPosition(), grid.VerticalPosition());
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint((g.left + g.right) / 2, (g.top + g.bottom) / 2));
  QTest::keyClick(grid.Editor(), Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(grid.Editor(), Qt::Key_Tab);
  // The cell refuses the pasted text as a whole and keeps its number.
  EXPECT_EQ(grid.GetCellText(2, 1), "2");
  EXPECT_NE(LastShown().find("\"2OO\" is not a number"), std::string::npos) << LastShown();
  EXPECT_NE(LastShown().find("keeps 2"), std::string::npos) << LastShown();
  // Such a text set in the cell otherwise is named on OK.
  grid.SetCellText(2, 1, "2OO", true);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_NE(dlg.ResultCode(), uilib::kIdOk);
  const std::string lc = editops::GetLoadcases().at(1).name.str();
  EXPECT_EQ(LastShown(), "Pressure (" + editops::GetUnitText(12) + ") of loadcase " + lc + ": \"2OO\" is not a number.");
  EXPECT_EQ(grid.GetCurrentRow(), 1);
  EXPECT_EQ(grid.GetCurrentColumn(), 2);
  const vormdoc::CLoadcaseData after = editops::GetCurrentLoadcaseData();
  EXPECT_EQ(after.items, before.items);
}

// "1a0" typed over a pressure of 1200 is refused as a whole with a word and the cell keeps 1200:
// no key is dropped, so that it never becomes 10.
TEST_F(LoadcaseData, APressureTyped1a0IsRefusedAndTheCellKeepsItsValue) {
  SetCode(1, 2016);
  CLoadcaseDisplayDlg dlg(nullptr, true);
  dt::ShowDialog(dlg);
  uilib::SGrid& grid = dlg.Grid();
  grid.SetCellText(2, 0, "1200", true);
  const uilib::GridRect g = grid.GetCellRect(2, 0, grid.HorizontalPosition(), grid.VerticalPosition());
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint((g.left + g.right) / 2, (g.top + g.bottom) / 2));
  QTest::keyClicks(grid.Editor(), "1a0");
  QTest::keyClick(grid.Editor(), Qt::Key_Tab);
  EXPECT_EQ(grid.GetCellText(2, 0), "1200");
  EXPECT_EQ(LastShown(), uilib::NotANumberMessage("1a0", "1200"));
}

// The window says what it edits: the data the next branch takes, the current branch alone (and
// how to edit every branch at once), or the branches of the group being edited.
TEST_F(LoadcaseData, TheWindowNamesWhatItEdits) {
  SetCode(2, 2018);
  {
    CLoadcaseDisplayDlg dlg(nullptr, false);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.GetText(CLoadcaseDisplayDlg::kScopeNote), "Edits the data that the next branch drawn takes.");
  }
  std::vector<int> points;
  Branch(2, "A10", "B20", -1, 0.0, 0.0, &points);
  Branch(1, "", "C30", points.back());
  SetCurrent(points[1], 0);
  {
    CLoadcaseDisplayDlg dlg(nullptr, false);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.GetText(CLoadcaseDisplayDlg::kScopeNote),
              "Edits the branch from A10 to B20 only. To edit every branch at once, choose Substructure > "
              "Define/select... and, on its Adapting tab, ALL (Entire System).");
  }
  Doc().SetWholeModel(true);
  ASSERT_TRUE(editops::IsGroupEditing());
  CLoadcaseDisplayDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(CLoadcaseDisplayDlg::kScopeNote), "Edits the 2 branches of Entire system.");
}
