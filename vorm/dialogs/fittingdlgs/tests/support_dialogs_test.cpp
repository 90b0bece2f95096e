#include <set>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>

#include "fitting_dlg_fixture.hpp"
#include "fittingdlgs/entry_points.hpp"
#include "fittingdlgs/support_dialogs.hpp"
#include "vormrules/support_rules.hpp"
#include "vormrules/vls_catalogue.hpp"
#include "uilib/help.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdatagenui/datagen_dialog.hpp"

using namespace fittingdlgs;
using namespace fittingdlgs_test;

namespace {

class Supports : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    folder_ = std::filesystem::temp_directory_path() /
              ("vls_dlg_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
    libfiles::CVLSManufac m("MAKER", 1);
    m.AddSupportCode(libfiles::CVLSSupportCode("T50", 1, 50.0));
    m.AddSizeCode(libfiles::CVLSSizeCode("S1", 1, 1000.0, 2000.0));
    libfiles::WriteVLSFile(folder_ / "usrvls.dat", {m});
    ResetVariableSupportCatalogue(folder_);
    editops::SetVerticalAxis("Y");
    SetUnitText(Doc(), kUnitSupportSpringRate, "N/mm");
    SetUnitText(Doc(), kUnitSupportDisplacement, "mm");
    SetUnitText(Doc(), kUnitPointForce, "N");
    // A - p1 - p2 - B along x, then a pipe up from B to C (a bend at B).
    Branch(3, "A", "B", -1, 0.0, 0.0, &points);
    up = Point(300, 100);
    Pipe(points[3], up, 0);
    Doc().AddLoadcase(CLoadcase("SUS", 1, 0, 0));
  }
  void TearDown() override {
    ResetVariableSupportCatalogue();
    std::filesystem::remove_all(folder_);
    DialogTest::TearDown();
  }
  std::vector<std::string> KindNames(CSupportDlg& dlg) {
    std::vector<std::string> names;
    for (SupportKind k : dlg.OfferedKinds()) names.push_back(TDoc::SupportTypeName(talv::word(k)));
    return names;
  }
  int SupportAt(const std::string& label, CSupport& s) {
    const TBranchEndLabel l = editops::GetLabelByName(label);
    return Doc().GetSupport(l.support, s) ? l.support : -1;
  }
  std::filesystem::path folder_;
  std::vector<int> points;
  int up = -1;
};

}  // namespace

TEST_F(Supports, KindsAtABendAndAtAStraightPoint) {
  SetCurrent(points[3], 0);  // B: a bend
  {
    CSupportDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    const auto names = KindNames(dlg);
    for (const char* gone : {"Line Stop", "Guide", "Guided Support", "Stopped Support"})
      EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    EXPECT_EQ(std::count(names.begin(), names.end(), "Double Guide"), 1);  // the pipe up is vertical
  }
  SetCurrent(points[1], 0);
  CSupportDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  const auto names = KindNames(dlg);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Guide"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Double Guide"), 0);
}

// The pictures of the top row keep a margin to the list's frame, and every cell holds its picture
// and its name.
TEST_F(Supports, ThePicturesAreNotCutByTheListsFrame) {
  SetCurrent(points[1], 0);
  CSupportDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  QListWidget* list = dlg.List(CSupportDlg::kList);
  ASSERT_GT(list->count(), 0);
  for (int i = 0; i < list->count(); ++i) {
    const QRect cell = list->visualItemRect(list->item(i));
    EXPECT_GT(cell.top(), 0) << i;
    EXPECT_GE(cell.height(), list->iconSize().height() + list->fontMetrics().height()) << i;
  }
}

TEST_F(Supports, NoSupportAtAnUnlabelledPointChangesNothing) {
  SetCurrent(points[1], 0);
  CSupportDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(CSupportDlg::kCurrent), "Current support: No support");
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(Doc().FindLabelAtPoint(points[1]), -1);
  EXPECT_EQ(GetUndoCount(), 0);
}

TEST_F(Supports, AnchorAddedEditedAndDeleted) {
  SetCurrent(points[0], 0);
  {
    CSupportDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    ASSERT_TRUE(dlg.ChooseKind(SupportKind::Anchor));
    EXPECT_EQ(dlg.GetText(CSupportDlg::kCurrent), "Current support: Anchor");
    dlg.SendCommand(uilib::kIdOk);
  }
  CSupport s;
  ASSERT_NE(SupportAt("A", s), -1);
  EXPECT_EQ(s.kind(), SupportKind::Anchor);
  EXPECT_EQ(GetLastUndoText(), "add support");
  {
    CSupportDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.GetText(CSupportDlg::kCurrent), "Current support: Anchor");
    ASSERT_TRUE(dlg.ChooseKind(SupportKind::NoSupport));
    dlg.SendCommand(uilib::kIdOk);
  }
  EXPECT_EQ(SupportAt("A", s), -1);
  EXPECT_EQ(GetLastUndoText(), "delete support");
}

TEST_F(Supports, SpringPageFromTheCatalogueAndItsPresets) {
  SetCurrent(points[1], 0);
  CSupportDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  ASSERT_TRUE(dlg.ChooseKind(SupportKind::Spring));
  CSpringDlg* page = dlg.SpringPage();
  EXPECT_TRUE(page->isVisibleTo(&dlg));
  EXPECT_EQ(page->GetText(CSpringDlg::kRateLabel), "Spring rate (N/mm):");
  EXPECT_EQ(page->GetText(CSpringDlg::kPresetLoad), "Load (N):");
  // 10 N/mm and 5 mm give 50 N; a load of 20 then gives 2 mm.
  page->SetText(CSpringDlg::kRate, "10");
  page->SetText(CSpringDlg::kDeflection, "5");
  EXPECT_EQ(page->GetText(CSpringDlg::kLoad), "50");
  page->SetText(CSpringDlg::kLoad, "20");
  EXPECT_EQ(page->GetText(CSpringDlg::kDeflection), "2");
  page->SetText(CSpringDlg::kRate, "12");  // a new rate empties both
  EXPECT_EQ(page->GetText(CSpringDlg::kLoad), "");
  EXPECT_EQ(page->GetText(CSpringDlg::kDeflection), "");
  // From the catalogue: 1000 to 2000 N over 50 mm.
  page->Combo(CSpringDlg::kManufacturer)->setCurrentIndex(0);
  page->OnManufacturerChange();
  page->Combo(CSpringDlg::kType)->setCurrentIndex(0);
  page->Combo(CSpringDlg::kSize)->setCurrentIndex(0);
  page->OnTypeOrSizeChange();
  EXPECT_EQ(page->GetText(CSpringDlg::kRate), "20");
  dlg.SendCommand(uilib::kIdOk);  // no preset: 49
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(49)}));
  page->SetText(CSpringDlg::kLoad, "1500");
  WhenModal(40, [](uilib::CTableDialog& d) {
    EXPECT_EQ(d.GetText(401), "S1");
    d.SendCommand(uilib::kIdOk);
  });
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  CSupport s;
  ASSERT_NE(SupportAt("S1", s), -1);
  EXPECT_EQ(s.kind(), SupportKind::Spring);
  EXPECT_DOUBLE_EQ(s.d1, 20.0);
  EXPECT_EQ(s.i2, 1);
  EXPECT_DOUBLE_EQ(s.d2, 1500.0);
  EXPECT_EQ(s.manufacturer.str(), "MAKER");
  EXPECT_EQ(s.catalogue_size.str(), "S1");
}

TEST_F(Supports, InchSpringRateAndTwinPage) {
  SetUnitText(Doc(), kUnitSupportSpringRate, "lb/in");
  SetCurrent(points[1], 0);
  CSupportDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  ASSERT_TRUE(dlg.ChooseKind(SupportKind::TwinSpring));
  CSpringDlg* page = dlg.TwinPage();
  EXPECT_EQ(page->GetText(CSpringDlg::kRateLabel), "Individual spring rate (lb/in):");
  EXPECT_EQ(page->GetText(CSpringDlg::kPresetLoad), "Load per spring (lb):");
  // 100 lb/in with the displacement in mm: 25.4 mm gives 100 lb.
  page->SetText(CSpringDlg::kRate, "100");
  page->SetText(CSpringDlg::kDeflection, "25.4");
  EXPECT_EQ(page->GetText(CSpringDlg::kLoad), "100");
  // The catalogue's 20 N/mm is 20 x 25.4 / 4.44822 lb/in.
  page->Combo(CSpringDlg::kManufacturer)->setCurrentIndex(0);
  page->OnManufacturerChange();
  page->Combo(CSpringDlg::kType)->setCurrentIndex(0);
  page->Combo(CSpringDlg::kSize)->setCurrentIndex(0);
  page->OnTypeOrSizeChange();
  double rate = 0;
  page->FloatEdit(CSpringDlg::kRate)->GetValue(rate, false);
  EXPECT_NEAR(rate, 20.0 * 25.4 / 4.4482216, 1e-3);
}

TEST_F(Supports, DefinableForAGuidedSupportStoresANewUserSupport) {
  SetCurrent(points[0], 0);
  CSupport gs = ResetSupport();
  gs.set_kind(SupportKind::GuidedSupport);
  TBranchEndLabel a = editops::GetLabelByName("A");
  a.support = Doc().AddSupport(gs);
  Doc().Labels().Set(Doc().FindLabel("A"), a);
  const int before = Doc().GetUserSupportCount();
  CSupportDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  ASSERT_TRUE(dlg.ChooseKind(SupportKind::Definable));
  CMyListBox* list = dlg.DefinablePage()->ListBox();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text().toStdString(), "T\tZ\t\t\t\t");
  EXPECT_EQ(list->item(1)->text().toStdString(), "T\tY\t\t\t\t");
  EXPECT_EQ(list->Samples().size(), 6u);
  dlg.SendCommand(uilib::kIdOk);
  CSupport s;
  ASSERT_NE(SupportAt("A", s), -1);
  EXPECT_EQ(s.kind(), SupportKind::Definable);
  EXPECT_EQ(Doc().GetUserSupportCount(), before + 1);
  TUserSupport stored;
  ASSERT_TRUE(Doc().GetUserSupport(s.i1, stored));
  EXPECT_EQ(stored.count, 2);
  EXPECT_EQ(GetLastUndoText(), "edit support");
}

TEST_F(Supports, UserSupportLinesAreChecked) {
  TUserSupport lines;
  ClearUserSupport(lines);
  auto share = std::make_shared<TUserSupport>();
  CUserSupportDlg dlg(nullptr, lines, share);
  dt::ShowDialog(dlg);
  uilib::SGrid* g = dlg.Grid();
  EXPECT_EQ(g->GetRowCount(), 500);
  EXPECT_EQ(g->GetColumnHeading(6), "Stiffness\n(N/mm)");
  g->SetCellText(0, 2, "L", false);
  g->SetCellText(1, 2, "X", false);
  g->SetCellText(7, 2, "-2", false);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(232)}));
  EXPECT_EQ(g->GetCurrentColumn(), 7);
  EXPECT_EQ(g->GetCurrentRow(), 2);
  EXPECT_EQ(lines.count, 0);
  g->SetCellText(7, 2, "2", true);
  g->SetCellText(0, 0, "T", false);
  g->SetCellText(1, 0, "Y", false);
  g->SetCellText(6, 0, "4", false);
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(dlg.ResultCode(), uilib::kIdOk);
  ASSERT_EQ(lines.count, 2);  // rows 0 and 2, in order
  EXPECT_DOUBLE_EQ(lines.lines[0].flexibility, 0.25);
  EXPECT_EQ(lines.lines[1].type.str(), "L");
}

TEST_F(Supports, UserSupportLinkOpensTheConstraintFieldsPage) {
  // The link under the grid opens the page of the fields, not the window's own page.
  std::vector<std::string> pages;
  uilib::SetHelpViewer([&pages](QWidget*, const std::string& page) { pages.push_back(page); });
  uilib::SetHelpFile("vorm");
  TUserSupport lines;
  ClearUserSupport(lines);
  CUserSupportDlg dlg(nullptr, lines, std::make_shared<TUserSupport>());
  dt::ShowDialog(dlg);
  emit dlg.Static(CUserSupportDlg::kLink)->linkActivated("help");
  // The page opens, or (when the data folder lacks it) the message names the page looked for.
  const std::string opened = !pages.empty() ? pages.front() : Shown().empty() ? std::string() : Shown().front();
  uilib::SetHelpViewer(nullptr);
  uilib::SetHelpFile("");
  EXPECT_NE(opened.find("/vorm/html/constraint_fields.htm"), std::string::npos) << opened;
}

TEST_F(Supports, UserSupportListsAndStarFillsLoadcases) {
  Doc().AddLoadcase(CLoadcase("TH", 4, 0, 0));
  TUserSupport lines;
  ClearUserSupport(lines);
  auto share = std::make_shared<TUserSupport>();
  CUserSupportDlg dlg(nullptr, lines, share);
  dt::ShowDialog(dlg);
  std::vector<uilib::DropItem> items;
  dlg.OnListRequest(5, items);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "* (list all cases)");
  items.clear();
  dlg.OnListRequest(0, items);
  EXPECT_EQ(items[3].text, "RU - Rotational unidirectional");
  dlg.Grid()->SetCellText(0, 1, "RU - Rotational unidirectional", false);
  dlg.OnCellChanged(0, 1);
  EXPECT_EQ(dlg.Grid()->GetCellText(0, 1), "RU");
  dlg.Grid()->SetCellText(5, 3, "* (list all cases)", false);
  dlg.OnCellChanged(5, 3);
  EXPECT_EQ(dlg.Grid()->GetCellText(5, 3), "SUS");
  EXPECT_EQ(dlg.Grid()->GetCellText(5, 4), "TH");
}

TEST_F(Supports, VariableSupportTableFindsALoad) {
  std::string m = " MAKER ", t = "T50", s;
  CSpringSelectDlg dlg(nullptr, m, t, s);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Combo(CSpringSelectDlg::kManufacturer)->currentText(), "MAKER");
  EXPECT_EQ(dlg.LoadsGrid()->GetRowCount(), 61);
  EXPECT_EQ(dlg.LoadsGrid()->GetCellText(0, 0), "900");
  EXPECT_EQ(dlg.TravelGrid()->RowHeading(5), "Min WL");
  EXPECT_EQ(dlg.GetText(CSpringSelectDlg::kSelectedType), "T50");
  dlg.SetText(CSpringSelectDlg::kSearch, "1500");
  dlg.SendCommand(CSpringSelectDlg::kFind);
  EXPECT_EQ(dlg.GetText(CSpringSelectDlg::kSelectedSize), "S1");
  dlg.SetText(CSpringSelectDlg::kSearch, "99999");
  dlg.SendCommand(CSpringSelectDlg::kFind);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(175)}));
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(m, "MAKER");
  EXPECT_EQ(s, "S1");
}

TEST_F(Supports, AManufacturerWithoutSupportTypesShowsAnEmptyTable) {
  libfiles::CVLSManufac empty("EMPTY", 0);
  empty.AddSizeCode(libfiles::CVLSSizeCode("S1", 0, 1000.0, 2000.0));
  libfiles::WriteVLSFile(folder_ / "sysvls.dat", {empty});
  ResetVariableSupportCatalogue(folder_);
  std::string m = "EMPTY", t, s;
  CSpringSelectDlg dlg(nullptr, m, t, s);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.LoadsGrid()->GetRowCount(), 0);
  dlg.SetText(CSpringSelectDlg::kSearch, "1500");
  dlg.SendCommand(CSpringSelectDlg::kFind);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(175)}));
  EXPECT_TRUE(libfiles::IsUnset(GetCatalogueSpringRate("EMPTY", "", "S1")));
}

TEST_F(Supports, TabbedListLooks) {
  EXPECT_EQ(TabStops({10, 20, 5}), (std::vector<int>{10, 30, 35}));
  const ListItemLook blue = LookOfItem("T\tX\t$");
  EXPECT_TRUE(blue.blue);
  EXPECT_EQ(blue.text, "T\tX\t");
  EXPECT_FALSE(LookOfItem("T\tX").blue);
}

TEST_F(Supports, CommandsOpenTheirDialogs) {
  InstallFittingDialogs();
  SetCurrent(points[1], 0);
  QWidget frame;
  struct Case {
    int command, dialog;
  };
  for (const Case c : {Case{402, 314}, Case{404, 342}, Case{406, 342}, Case{304, 337}, Case{407, 23}, Case{210, 300},
                     Case{51682, 70}}) {
    const modeldlgs::DialogEntry* e = modeldlgs::FindModelDialogEntry(c.command);
    ASSERT_NE(e, nullptr) << c.command;
    int opened = 0;
    WhenModal(c.dialog, [&](uilib::CTableDialog& d) {
      opened = d.TemplateId();
      d.SendCommand(uilib::kIdCancel);
    });
    EXPECT_FALSE(e->run(&frame)) << c.command;
    EXPECT_EQ(opened, c.dialog) << c.command;
  }
  EXPECT_TRUE(vormdatagenui::DefaultHangerParametersDialog());
}

// The window keeps one width whichever kind is chosen (it once changed from 493 to 876 to 671
// pixels and moved under the mouse), wide enough for its widest page.
TEST_F(Supports, TheWindowKeepsOneWidthAcrossKinds) {
  SetCurrent(points[1], 0);
  CSupportDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  std::set<int> widths;
  for (SupportKind k : {SupportKind::Anchor, SupportKind::Spring, SupportKind::Definable, SupportKind::Support,
                        SupportKind::ConstantEffort, SupportKind::TwinSpring, SupportKind::Guide}) {
    if (!dlg.ChooseKind(k)) continue;
    QApplication::processEvents();
    widths.insert(dlg.width());
    EXPECT_GE(dlg.width(), dlg.sizeHint().width()) << talv::word(k);
  }
  EXPECT_EQ(widths.size(), 1u);
}

// The guided and stopped supports hold the pipe both ways vertically too, and say so, with the
// road to one the pipe may lift off; the One-way rest button stays with Hanger and Support.
TEST_F(Supports, GuidedAndStoppedSupportsSayTheyHoldBothWays) {
  SetCurrent(points[1], 0);
  CSupportDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  for (SupportKind k : {SupportKind::GuidedSupport, SupportKind::StoppedSupport}) {
    ASSERT_TRUE(dlg.ChooseKind(k));
    EXPECT_TRUE(dlg.IsShown(CSupportDlg::kKindNote));
    EXPECT_NE(dlg.GetText(CSupportDlg::kKindNote).find("both up and down"), std::string::npos);
    EXPECT_NE(dlg.GetText(CSupportDlg::kKindNote).find("U (unidirectional) in direction -Y"), std::string::npos);
    EXPECT_FALSE(dlg.IsShown(CSupportDlg::kOneWayRest));
  }
}

// Guide and Line Stop hold the pipe only across it or along it and carry none of its weight:
// the window says so and names the kind that carries the pipe too. Double Guide (offered only at a
// vertical pipe) likewise, naming the level axes.
TEST_F(Supports, KindsThatCarryNoWeightSaySo) {
  SetCurrent(points[1], 0);
  CSupportDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  const std::pair<SupportKind, const char*> kinds[] = {
      {SupportKind::Guide, "Guide holds the pipe across it, level (at right angles to the pipe and to Y) only"},
      {SupportKind::LineStop, "Line Stop holds the pipe along its length only"}};
  for (const auto& [kind, holds] : kinds) {
    ASSERT_TRUE(dlg.ChooseKind(kind));
    EXPECT_TRUE(dlg.IsShown(CSupportDlg::kKindNote));
    const std::string note = dlg.GetText(CSupportDlg::kKindNote);
    EXPECT_EQ(note.rfind(holds, 0), 0u) << note;
    EXPECT_NE(note.find("it carries none of the pipe's weight"), std::string::npos) << note;
    EXPECT_FALSE(dlg.IsShown(CSupportDlg::kOneWayRest));
  }
  EXPECT_NE(SupportKindNote(SupportKind::Guide, "Y").find("choose Guided Support."), std::string::npos);
  EXPECT_NE(SupportKindNote(SupportKind::LineStop, "Y").find("choose Stopped Support."), std::string::npos);
  EXPECT_EQ(SupportKindNote(SupportKind::DoubleGuide, "Z"),
            "Double Guide holds the pipe in the level directions X and Y only: it carries none of the pipe's weight. "
            "For one that carries the pipe as well, choose Double Guided Support.");
}

// "Support" holds the pipe both ways: the page says so and gives the road to a one-way rest, a
// Definable support of one line U in direction -Y (the vertical axis), which OK stores as such.
TEST_F(Supports, SupportIsNamedTwoWayAndOneWayRestIsOneClickAway) {
  SetCurrent(points[1], 0);
  Label(points[1], "R1");
  CSupportDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  ASSERT_TRUE(dlg.ChooseKind(SupportKind::Support));
  EXPECT_TRUE(dlg.IsShown(CSupportDlg::kKindNote));
  EXPECT_TRUE(dlg.IsShown(CSupportDlg::kOneWayRest));
  EXPECT_EQ(dlg.GetText(CSupportDlg::kKindNote), SupportKindNote(SupportKind::Support, "Y"));
  EXPECT_NE(dlg.GetText(CSupportDlg::kKindNote).find("Support is two-way"), std::string::npos);
  EXPECT_NE(dlg.GetText(CSupportDlg::kKindNote).find("U (unidirectional) in direction -Y"), std::string::npos);
  ASSERT_TRUE(dlg.ChooseKind(SupportKind::Anchor));
  EXPECT_FALSE(dlg.IsShown(CSupportDlg::kKindNote));
  ASSERT_TRUE(dlg.ChooseKind(SupportKind::Support));
  dlg.SendCommand(CSupportDlg::kOneWayRest);
  EXPECT_EQ(dlg.OfferedKinds().at(static_cast<std::size_t>(dlg.List(CSupportDlg::kList)->currentRow())),
            SupportKind::Definable);
  CMyListBox* list = dlg.DefinablePage()->ListBox();
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text().toStdString(), "U\t-Y\t\t\t\t");
  dlg.SendCommand(uilib::kIdOk);
  CSupport s;
  ASSERT_NE(SupportAt("R1", s), -1);
  EXPECT_EQ(s.kind(), SupportKind::Definable);
  TUserSupport stored;
  ASSERT_TRUE(Doc().GetUserSupport(s.i1, stored));
  ASSERT_EQ(stored.count, 1);
  EXPECT_EQ(stored.lines[0].type.str(), "U");
  EXPECT_EQ(stored.lines[0].direction.str(), "-Y");
}

// The user-definable support window names the sense of a one-way line as the engineer thinks of it.
TEST_F(Supports, UserSupportWindowNamesTheSenseOfAOneWayLine) {
  TUserSupport lines;
  ClearUserSupport(lines);
  CUserSupportDlg dlg(nullptr, lines, std::make_shared<TUserSupport>());
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(CUserSupportDlg::kOneWayNote),
            "U and RU act one way: their direction is the one in which the pipe bears on the support. A rest under "
            "the pipe is U in direction -Y: the pipe bears down on it and may lift off; U in direction Y only holds "
            "the pipe down.");
}

// The details page of each kind lies within its place, whether the window opens at a label
// holding that kind (the page shown before the window is) or the kind is chosen in the list, and
// every control of the page shows within the page.
TEST_F(Supports, EachDetailsPageLiesWithinItsPlace) {
  struct Case {
    SupportKind kind;
    int page;
  };
  const Case cases[] = {{SupportKind::Spring, CSupportDlg::kSpringPage},
                        {SupportKind::ConstantEffort, CSupportDlg::kConstantPage},
                        {SupportKind::TwinSpring, CSupportDlg::kTwinPage},
                        {SupportKind::Definable, CSupportDlg::kDefinablePage}};
  SetCurrent(points[1], 0);
  Label(points[1], "R1");
  auto expect_within = [](CSupportDlg& dlg, int id, const std::string& how) {
    QWidget* page = dlg.Control(id);
    ASSERT_TRUE(page->isVisibleTo(&dlg)) << how;
    QWidget* place = page->parentWidget();
    EXPECT_TRUE(place->rect().contains(page->geometry()))
        << how << ": " << page->width() << " x " << page->height() << " at " << page->x() << ", " << page->y()
        << " in " << place->width() << " x " << place->height();
    EXPECT_GE(page->width(), page->minimumSizeHint().width()) << how;
    EXPECT_GE(page->height(), page->minimumSizeHint().height()) << how;
    int shown = 0;
    for (QWidget* c : page->findChildren<QWidget*>()) {
      if (!c->isVisibleTo(page) || c->width() <= 0) continue;
      ++shown;
      const QRect r(c->mapTo(page, QPoint(0, 0)), c->size());
      EXPECT_TRUE(page->rect().contains(r)) << how << ": " << c->metaObject()->className() << " "
                                            << c->objectName().toStdString();
    }
    EXPECT_GT(shown, 0) << how << ": the page shows nothing";
  };
  for (const Case& c : cases) {
    const std::string name = TDoc::SupportTypeName(talv::word(c.kind));
    {
      CSupportDlg dlg(nullptr);
      dt::ShowDialog(dlg);
      ASSERT_TRUE(dlg.ChooseKind(c.kind)) << name;
      QApplication::processEvents();
      expect_within(dlg, c.page, name + " chosen");
    }
    CSupport s = ResetSupport();
    s.set_kind(c.kind);
    TBranchEndLabel l = editops::GetLabelByName("R1");
    l.support = Doc().AddSupport(s);
    Doc().Labels().Set(Doc().FindLabel("R1"), l);
    CSupportDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    expect_within(dlg, c.page, name + " at the label");
    l.support = -1;
    Doc().Labels().Set(Doc().FindLabel("R1"), l);
  }
}
