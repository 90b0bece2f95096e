#include <QComboBox>
#include <QListWidget>

#include "code_fixture.hpp"
#include "codedlg/b31_dialogs.hpp"
#include "codedlg/b31_records.hpp"
#include "codedlg/loadcase_references.hpp"
#include "codedlg/static_loadcases_dlg.hpp"
#include "vormdoc/document.hpp"

using namespace codedlg;
using namespace codedlg_test;
using vormdoc::CLoadcase;
using vormdoc::TLoadcaseCombinations;
using vormdoc::UnsetValue;

TEST(LoadcaseReferences, NamesFollowAndDeletedRowsGo) {
  const LoadcaseRenames r({{"SUS", "SUS"}, {"TH", "OP"}, {"OP", "TH"}, {"", "NEW"}});
  std::string out;
  EXPECT_TRUE(r.Resolve("TH", out));
  EXPECT_EQ(out, "OP");  // a previous name wins over a current one
  EXPECT_TRUE(r.Resolve("NEW", out));
  EXPECT_TRUE(r.Resolve("", out));
  EXPECT_FALSE(r.Resolve("GONE", out));

  TLoadcaseCombinations b31;
  b31.count = 3;
  b31.entries[0].sustained = "SUS";
  b31.entries[0].thermal = "TH";
  b31.entries[1].sustained = "GONE";
  b31.entries[2].sustained = "SUS";
  b31.entries[2].support_movement = "OP";  // the fourth name follows too
  UpdateReferences(b31, r);
  ASSERT_EQ(b31.count, 2);
  EXPECT_EQ(b31.entries[0].thermal.str(), "OP");
  EXPECT_EQ(b31.entries[1].support_movement.str(), "TH");
  EXPECT_TRUE(b31.entries[2].sustained.empty());

  vormdoc::TAsme3Data asme;
  asme.class1_count = 2;
  asme.class1[0].conditions = {0, 3, 5, 4, -1, -1, -1, -1, -1, -1};
  asme.class1[0].loadcases[0] = "TH";
  asme.class1[0].loadcases[1] = "1";  // dynamic case numbers and the null placeholder are no names
  asme.class1[0].loadcases[2] = "2";
  asme.class1[0].loadcases[3] = "(NULL)";
  asme.class1[1].conditions[0] = 1;
  asme.class1[1].loadcases[0] = "GONE";
  UpdateReferences(asme, r);
  ASSERT_EQ(asme.class1_count, 1);
  EXPECT_EQ(asme.class1[0].loadcases[0].str(), "OP");
  EXPECT_EQ(asme.class1[0].loadcases[2].str(), "2");

  vormdoc::TBS806Table bs;
  bs.sustained = "SUS";
  bs.non_intensified = "GONE";
  bs.max_range[0] = "GONE";
  bs.max_range[1] = "TH";
  bs.occasional_count = 2;
  bs.occasional[0].sustained = "SUS";
  bs.occasional[0].loads[0] = "TH";
  bs.occasional[0].loads[1] = "Dyn 1";
  bs.occasional[1].sustained = "SUS";
  bs.occasional[1].loads[0] = "GONE";
  UpdateReferences(bs, r);
  EXPECT_TRUE(bs.sustained.empty());  // one of the pair gone: both cleared
  EXPECT_EQ(bs.max_range[0].str(), "OP");
  EXPECT_TRUE(bs.max_range[1].empty());
  ASSERT_EQ(bs.occasional_count, 1);
  EXPECT_EQ(bs.occasional[0].loads[0].str(), "OP");
  EXPECT_EQ(bs.occasional[0].loads[1].str(), "Dyn 1");

  vormdoc::TEN13480Block en;
  en.count = 2;
  en.combinations[0].count = 1;
  en.combinations[0].loads[0].kind = 6;
  en.combinations[0].loads[0].loadcase = "GONE";
  en.combinations[1].count = 1;
  en.combinations[1].loads[0].kind = 2;
  en.combinations[1].loads[0].loadcase = "TH";
  UpdateReferences(en, r);
  ASSERT_EQ(en.count, 1);
  EXPECT_EQ(en.combinations[0].loads[0].loadcase.str(), "OP");
}

TEST(LoadcaseReferences, DefaultCombinationsAndBS806Table) {
  const std::vector<CLoadcase> lcs{{"SUS", 1, 1, 0}, {"OCC", 3, 2, 0}, {"TH", 4, 3, 0}, {"SUS2", 1, 4, 0},
                                   {"HYD", 7, 5, 0}, {"NIDW", 2, 6, 0}, {"TH2", 4, 7, 0}, {"HS", 5, 8, 0}};
  const auto rows = DefaultCombinationRows(lcs);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1].second, "OCC");
  EXPECT_EQ(rows[2].third, "TH");
  EXPECT_EQ(rows[3].third, "TH2");
  EXPECT_EQ(rows[4].first, "SUS2");
  EXPECT_EQ(rows[5].first, "HYD");
  const auto b31 = DefaultB31Data(lcs, false);
  EXPECT_EQ(b31.count, 6);
  EXPECT_TRUE(b31.entries[0].support_movement.empty());
  EXPECT_TRUE(IsNotGiven(b31.entries[1].stress_scale));
  // B31.1 proposes its occasional rows with the factor k its check asks for (1.15), so that the
  // proposal passes its own OK; the rows without an occasional case have none.
  const auto factors = [](const auto& d) {
    EXPECT_DOUBLE_EQ(d[1].stress_scale, 1.15);
    EXPECT_TRUE(IsNotGiven(d[0].stress_scale));
    EXPECT_TRUE(IsNotGiven(d[2].stress_scale));
  };
  factors(DefaultB31Data(lcs, true, true).entries);
  factors(DefaultB31180Data(lcs).entries);
  const auto b311 = DefaultB31Data(lcs, true, true);
  for (int i = 0; i < b311.count; ++i) EXPECT_FALSE(CheckB311Entry(b311.entries[static_cast<std::size_t>(i)], false, 2016)) << i;
  const auto b31180 = DefaultB31180Data(lcs);
  for (int i = 0; i < b31180.count; ++i) EXPECT_FALSE(CheckB31180Entry(b31180.entries[static_cast<std::size_t>(i)])) << i;
  const auto bs = DefaultBS806Data(lcs);
  EXPECT_EQ(bs.sustained.str(), "SUS");
  EXPECT_EQ(bs.non_intensified.str(), "NIDW");
  EXPECT_EQ(bs.max_range[1].str(), "TH2");
  EXPECT_EQ(bs.hot_stress[0].str(), "HS");
  // Two thermal loadcases set no flag: the table has only the sectionalised switch and the
  // occasional word.
  EXPECT_EQ(bs.sectionalised, 0);
  EXPECT_EQ(bs.reserved.b, (std::array<unsigned char, 4>{0, 0, 0, 0}));
  EXPECT_EQ(vormdoc::EncodeRecord(bs).size(), vormdoc::TBS806Table::kSize);
}

class StaticLoadcases : public DialogTest {
 protected:
  void SetCode(int code, int year) {
    editops::SetDesignCodeAndEdition(code, year ? vormdoc::FindEditionSlot(code, year) : -1);
  }
  void Add(const std::string& name, int type, int mode = 0) {
    Doc().AddLoadcase(CLoadcase(name, type, static_cast<int>(editops::GetLoadcases().size()) + 1, mode));
  }
  std::vector<std::string> JobNames() {
    std::vector<std::string> n;
    Doc().GetLoadcaseNames(n);
    return n;
  }
  static void Select(CStaticLoadcasesDlg& dlg, int row) { dlg.List(CStaticLoadcasesDlg::kList)->setCurrentRow(row); }
  static void Rename(CStaticLoadcasesDlg& dlg, int row, const std::string& name) {
    Select(dlg, row);
    dlg.SetText(CStaticLoadcasesDlg::kName, name);
    dlg.OnNameKillFocus();
  }
  TLoadcaseCombinations Stored() {
    TLoadcaseCombinations c;
    auto image = vormdoc::EncodeRecord(c);
    editops::GetComplianceBlock(image.data(), image.size());
    return vormdoc::DecodeRecord<TLoadcaseCombinations>(image, "test");
  }
  std::string LastShown() const { return Shown().empty() ? std::string() : Shown().back(); }
};

TEST_F(StaticLoadcases, DefaultsByDesignCode) {
  SetCode(2, 2004);
  {
    CStaticLoadcasesDlg dlg(nullptr, false);
    dt::ShowDialog(dlg);
    EXPECT_EQ(dlg.windowTitle(), "Static Loadcases");
    ASSERT_EQ(dlg.Entries().size(), 3u);  // no OCC without dynamics
    EXPECT_EQ(dlg.Entries()[2].loadcase.name.str(), "OP");
    EXPECT_EQ(dlg.Entries()[2].loadcase.modulus_mode, 1);
    EXPECT_EQ(dlg.GetText(CStaticLoadcasesDlg::kHeader), "Loadcase SUS");
    // B31.3 offers no support movement type.
    EXPECT_EQ(dlg.Combo(CStaticLoadcasesDlg::kType)->findText("Support movement"), -1);
  }
  editops::SetDynamicsAnalysis(true);
  SetCode(5, 1993);
  {
    CStaticLoadcasesDlg dlg(nullptr, false);
    dt::ShowDialog(dlg);
    ASSERT_EQ(dlg.Entries().size(), 5u);
    EXPECT_EQ(dlg.Entries()[1].loadcase.name.str(), "OCC");
    EXPECT_EQ(dlg.Entries()[2].loadcase.name.str(), "NIDW");
  }
  SetCode(0, 0);
  CStaticLoadcasesDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.Entries().empty());
  EXPECT_EQ(dlg.GetText(CStaticLoadcasesDlg::kHeader), "New loadcase:");
  EXPECT_EQ(dlg.CurrentIndex(), -1);
}

TEST_F(StaticLoadcases, CommitRules) {
  SetCode(2, 2004);
  Add("SUS", 1);
  Add("TH", 4);
  Add("OP", 6, 1);
  Add("SM", 9);  // a type B31.3 does not offer
  CStaticLoadcasesDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  Rename(dlg, 1, "   ");
  EXPECT_EQ(LastShown(), Msg(236));
  Rename(dlg, 1, "OP");
  EXPECT_EQ(LastShown(), Msg(44));
  const std::size_t shown = Shown().size();
  Rename(dlg, 1, " TH ");  // its own name, blanks dropped
  EXPECT_EQ(Shown().size(), shown);
  EXPECT_FALSE(dlg.IsPending());
  Select(dlg, 3);
  EXPECT_EQ(dlg.Combo(CStaticLoadcasesDlg::kType)->currentIndex(), -1);
  Rename(dlg, 3, "SM2");
  EXPECT_EQ(LastShown(), Msg(237));
  // New starts with the type and modulus temperature shown before.
  Select(dlg, 2);
  dt::Click(dlg, CStaticLoadcasesDlg::kNew);
  EXPECT_EQ(dlg.GetText(CStaticLoadcasesDlg::kHeader), "New loadcase:");
  EXPECT_EQ(dlg.Combo(CStaticLoadcasesDlg::kType)->currentText(), "Operational");
  EXPECT_TRUE(dlg.IsChecked(CStaticLoadcasesDlg::kSameAsExpansion));
  // A click on a new loadcase's options before it is named asks for nothing: they are taken with
  // the name.
  const std::size_t said = Shown().size();
  dt::Click(dlg, CStaticLoadcasesDlg::kSeparately);
  dt::Click(dlg, CStaticLoadcasesDlg::kInclude);
  EXPECT_EQ(Shown().size(), said);
  dlg.SetText(CStaticLoadcasesDlg::kName, "SUS");
  dlg.OnNameKillFocus();
  EXPECT_EQ(LastShown(), Msg(44));
  dlg.SetText(CStaticLoadcasesDlg::kName, "OP2");
  dlg.OnNameKillFocus();
  ASSERT_EQ(dlg.Entries().size(), 5u);
  EXPECT_EQ(dlg.Entries()[4].loadcase.modulus_mode, 2);
  EXPECT_EQ(dlg.Entries()[4].loadcase.included, 0);
  EXPECT_EQ(dlg.Entries()[4].loadcase.type, 6);
  EXPECT_TRUE(dlg.Entries()[4].previous.empty());
  EXPECT_EQ(dlg.CurrentIndex(), 4);
}

TEST_F(StaticLoadcases, SwappingNamesSwapsThemInTheJobAndTheCombinationFollows) {
  SetCode(2, 2004);
  Add("SUS", 1);
  Add("TH", 4);
  Add("OP", 6, 1);
  TLoadcaseCombinations c;
  c.count = 1;
  c.entries[0].sustained = "SUS";
  c.entries[0].thermal = "TH";
  auto image = vormdoc::EncodeRecord(c);
  editops::SetComplianceBlock(image.data(), image.size());
  vormdoc::CLoadcaseData data;
  data.items[0][1] = 150.0f;  // TH's temperature
  Doc().LoadcaseDataRecords().Add(data);
  CStaticLoadcasesDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  Rename(dlg, 1, "TMP");
  Rename(dlg, 2, "TH");
  Rename(dlg, 1, "OP");
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(JobNames(), (std::vector<std::string>{"SUS", "OP", "TH"}));
  EXPECT_EQ(editops::GetLoadcases()[1].type, 4);  // the thermal loadcase, now named OP
  EXPECT_EQ(Stored().entries[0].thermal.str(), "OP");
  vormdoc::CLoadcaseData after;
  Doc().GetLoadcaseData(0, after);
  EXPECT_EQ(after.items[0][1], 150.0f);  // the data stay with their loadcase
  EXPECT_TRUE(dlg.WarningText().empty());  // a rename changes no set of names
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);
}

TEST_F(StaticLoadcases, DeletingANamedLoadcaseRemovesItsCombinationAndWarns) {
  SetCode(2, 2004);
  Add("SUS", 1);
  Add("TH", 4);
  Add("OP", 6, 1);
  TLoadcaseCombinations c;
  c.count = 2;
  c.entries[0].sustained = "SUS";
  c.entries[1].sustained = "SUS";
  c.entries[1].thermal = "TH";
  auto image = vormdoc::EncodeRecord(c);
  editops::SetComplianceBlock(image.data(), image.size());
  vormdoc::TFrictionParams fp;
  fp.stored = 1;
  fp.statuses = {};
  fp.statuses[0] = 1;
  fp.statuses[1] = 2;
  fp.statuses[2] = 3;
  Doc().SetFrictionParams(fp);
  CStaticLoadcasesDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  Select(dlg, 1);
  dt::Click(dlg, CStaticLoadcasesDlg::kDelete);
  EXPECT_EQ(dlg.CurrentIndex(), 1);
  EXPECT_EQ(dlg.GetText(CStaticLoadcasesDlg::kHeader), "Loadcase OP");
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(JobNames(), (std::vector<std::string>{"SUS", "OP"}));
  EXPECT_EQ(Stored().count, 1);
  EXPECT_EQ(dlg.WarningText(), "Warning: Check any definable supports\nWarning: Check code compliance data\n");
  EXPECT_EQ(env.ui.shown().back().caption, "Warning");
  vormdoc::TFrictionParams after;
  Doc().GetFrictionParams(after);
  EXPECT_EQ(after.statuses[0], 1);
  EXPECT_EQ(after.statuses[1], 3);  // OP's status moved with it, TH's went
  EXPECT_EQ(after.statuses[2], 0);
}

TEST_F(StaticLoadcases, MovingTwoSelectedLinesAndThePointForceWarning) {
  SetCode(2, 2004);
  Add("SUS", 1);
  Add("TH", 4);
  Add("OP", 6, 1);
  vormdoc::TLoadcaseVectors v;
  for (int j = 0; j < 3; ++j) v.values[static_cast<std::size_t>(j)].fill(10.0 * (j + 1));
  Doc().PointForces().Add(v);
  CStaticLoadcasesDlg dlg(nullptr, false);
  dt::ShowDialog(dlg);
  QListWidget* list = dlg.List(CStaticLoadcasesDlg::kList);
  list->item(1)->setSelected(true);
  list->item(2)->setSelected(true);
  list->item(0)->setSelected(false);
  EXPECT_FALSE(dlg.IsShown(CStaticLoadcasesDlg::kName));  // two lines: no detail controls
  dt::Click(dlg, CStaticLoadcasesDlg::kMoveUp);
  EXPECT_EQ(dlg.Entries()[0].loadcase.name.str(), "TH");
  EXPECT_EQ(dlg.Entries()[1].loadcase.name.str(), "OP");
  EXPECT_TRUE(list->item(0)->isSelected() && list->item(1)->isSelected());
  dt::Click(dlg, CStaticLoadcasesDlg::kMoveUp);  // the first line is first: nothing moves
  EXPECT_EQ(dlg.Entries()[0].loadcase.name.str(), "TH");
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(JobNames(), (std::vector<std::string>{"TH", "OP", "SUS"}));
  EXPECT_EQ(dlg.WarningText(), "Warning: Check point force data\n");
}

TEST_F(StaticLoadcases, WizardBackSavesWithoutUndoAndNextStoresDefaultCodeData) {
  SetCode(2, 2004);
  {
    CStaticLoadcasesDlg dlg(nullptr, true);
    dt::ShowDialog(dlg);
    EXPECT_TRUE(dlg.IsShown(vormshell::kIdBack));
    dt::Click(dlg, vormshell::kIdBack);
    EXPECT_EQ(dlg.ResultCode(), vormshell::kIdBack);
  }
  EXPECT_EQ(JobNames(), (std::vector<std::string>{"SUS", "TH", "OP"}));
  EXPECT_EQ(vormdoc::GetUndoCount(), 0);
  CStaticLoadcasesDlg dlg(nullptr, true);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Entries()[0].previous, "SUS");  // read back from the job
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(vormdoc::GetUndoCount(), 1);
  const TLoadcaseCombinations c = Stored();
  ASSERT_EQ(c.count, 2);
  EXPECT_EQ(c.entries[0].sustained.str(), "SUS");
  EXPECT_EQ(c.entries[1].thermal.str(), "TH");
  EXPECT_TRUE(env.ui.shown().empty());  // the wizard shows no warning
}

// The combinations a new job gets from the wizard pass the code's own dialog as they stand: the
// sustained + thermal row carries f = 1.0, the factor of up to 7,000 full cycles, which lies
// inside the bounds of every edition (B31.1 and BS 3351 up to 1.0, B31.3 up to 1.0 or 1.2).
// B31.4 keeps no f.
TEST_F(StaticLoadcases, NewJobCombinationsPassTheCodeDialogAsTheyStand) {
  struct Case { int code, year; double f; };
  const Case cases[] = {{2, 2018, 1.0}, {2, 1995, 1.0}, {1, 2014, 1.0}, {7, 0, 1.0}, {3, 0, UnsetValue}};
  for (const Case& c : cases) {
    SetCode(c.code, c.year);
    {
      CStaticLoadcasesDlg page(nullptr, true);
      dt::ShowDialog(page);
      dt::Click(page, uilib::kIdOk);
      ASSERT_EQ(page.ResultCode(), uilib::kIdOk) << c.code;
    }
    const TLoadcaseCombinations stored = Stored();
    ASSERT_EQ(stored.count, 2) << c.code;
    EXPECT_EQ(stored.entries[0].reduction_f, UnsetValue) << c.code;  // SUS alone
    EXPECT_EQ(stored.entries[1].thermal.str(), "TH") << c.code;
    EXPECT_EQ(stored.entries[1].reduction_f, c.f) << c.code;
    std::unique_ptr<CCodeDlg> dlg;
    if (c.code == 2) dlg = std::make_unique<CB313Dlg>(nullptr);
    else if (c.code == 3) dlg = std::make_unique<CB314Dlg>(nullptr);
    else dlg = std::make_unique<CB311Dlg>(nullptr, c.code == 7);
    dt::ShowDialog(*dlg);
    dt::Click(*dlg, uilib::kIdOk);
    EXPECT_EQ(dlg->ResultCode(), uilib::kIdOk) << c.code << " " << c.year << ": " << LastShown();
  }
  EXPECT_TRUE(env.ui.shown().empty()) << LastShown();
}
