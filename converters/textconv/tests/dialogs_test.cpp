// The main dialog and the material matching dialog driven offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <filesystem>

#include "grid/sgrid.hpp"
#include "libfiles/material.hpp"
#include "plat/folders.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "textconv/match_materials_dialog.hpp"
#include "textconv/textconv_dialog.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "uiwidgets/small_dialogs.hpp"

using namespace textconv;
using uilib::dlgtest::Click;
using uilib::dlgtest::ShowDialog;
using uilib::dlgtest::Type;

namespace {

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override { home = std::filesystem::current_path(); }
  void TearDown() override { std::filesystem::current_path(home); }
  void Store(const char* name, int value) { plat::CReg("Textconv\\Options").SetInt(name, value); }
  void StoreAllOff() {
    Store("MatchPipes", 0);
    Store("MatchMaterials", 0);
    Store("MatchTemperatures", 0);
  }
  std::string Stored(const char* name) { return plat::CReg("Textconv\\Options").GetString(name, "absent"); }

  uilib::dlgtest::DialogTestEnv env;
  talvtest::TempDir data{"textconv_dlg_data"};
  talvtest::ScopedEnv data_env{"TALV_DATA_DIR", data.path()};
  talvtest::TempDir dir{"textconv_dlg"};
  std::filesystem::path home;
};

// An input the validator takes: two pieces in feet from A to B.
const char* const kInput =
    "1,T\n1,Two pieces\n1\n1\n1\n1\n1,Y,31.3,2018,Y,Y,N,20\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n"
    "3,1,A,B,0,0,0\n4,UNITS,FT,MM,MM,MM,KG,M,KG,M\n4,10,0,0,,,168.3,7.11\n4,0,5,0\n"
    "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.20339,0.1379,1,1\n*\n";

}  // namespace

TEST_F(Dialogs, GoWithoutAFileAsksForOne) {
  CTextconvDlg dlg({});
  ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "FREE Format Import");
  EXPECT_EQ(dlg.GetText(CTextconvDlg::kFile), "Click Browse to select file to convert");
  EXPECT_TRUE(dlg.Button(CTextconvDlg::kBrowse)->isEnabled());
  // Nothing stored: every option on, ambient 20.
  EXPECT_TRUE(dlg.IsChecked(CTextconvDlg::kMatchPipes));
  EXPECT_TRUE(dlg.IsChecked(CTextconvDlg::kMatchMaterials));
  EXPECT_TRUE(dlg.IsChecked(CTextconvDlg::kDeduce));
  EXPECT_EQ(dlg.GetText(CTextconvDlg::kAmbient), "20");
  ASSERT_TRUE(Click(dlg, CTextconvDlg::kGo));
  EXPECT_EQ(dlg.ListLines(), std::vector<std::string>{"Please select a file to convert."});
}

TEST_F(Dialogs, AStoredTwoReadsAsOff) {
  Store("MatchPipes", 2);
  Store("MatchMaterials", 1);
  CTextconvDlg dlg({});
  ShowDialog(dlg);
  EXPECT_FALSE(dlg.IsChecked(CTextconvDlg::kMatchPipes));
  EXPECT_FALSE(dlg.Options().MatchPipes);
  EXPECT_TRUE(dlg.IsChecked(CTextconvDlg::kMatchMaterials));
}

TEST_F(Dialogs, DeduceFollowsMatchMaterialsAndKeepsItsCheck) {
  dir.write("t.INP", kInput);
  {
    CTextconvDlg dlg({dir.file("t.INP")});
    ShowDialog(dlg);
    ASSERT_TRUE(Click(dlg, CTextconvDlg::kMatchMaterials));
    EXPECT_FALSE(dlg.IsChecked(CTextconvDlg::kMatchMaterials));
    EXPECT_FALSE(dlg.Button(CTextconvDlg::kDeduce)->isEnabled());
    EXPECT_TRUE(dlg.IsChecked(CTextconvDlg::kDeduce));
    ASSERT_TRUE(Click(dlg, CTextconvDlg::kMatchPipes));
    ASSERT_TRUE(Click(dlg, CTextconvDlg::kGo));
    EXPECT_TRUE(dlg.Options().MatchTemperatures);
  }
  EXPECT_EQ(Stored("MatchMaterials"), "0");
  EXPECT_EQ(Stored("MatchTemperatures"), "1");
  EXPECT_EQ(Stored("MatchPipes"), "0");
}

TEST_F(Dialogs, StartedWithAPathConvertsItInItsFolder) {
  StoreAllOff();
  dir.write("t.inp", kInput);
  {
    CTextconvDlg dlg({dir.file("t.dat")});
    ShowDialog(dlg);
    EXPECT_EQ(dlg.GetText(CTextconvDlg::kFile), dir.file("t.dat"));
    EXPECT_FALSE(dlg.Button(CTextconvDlg::kBrowse)->isEnabled());
    // The ambient emptied: 20.
    Type(dlg, CTextconvDlg::kAmbient, "35", true);
    dlg.FloatEdit(CTextconvDlg::kAmbient)->clear();
    ASSERT_TRUE(Click(dlg, CTextconvDlg::kGo));
    ASSERT_TRUE(Click(dlg, CTextconvDlg::kGo));
    const auto lines = dlg.ListLines();
    // Without a material matched the case's modulus is named as not carried.
    const std::string lost =
        "Not carried: line 17 (\"5,SUS,0,10,0.20339,0.1379,1,1\"): Young's modulus of load case SUS (no library "
        "material was matched, so no temperature gives it back; the editor takes the material's)";
    EXPECT_EQ(lines, (std::vector<std::string>{"Converting t.INP...", lost, "Finished converting.", "Converting t.INP...",
                                               lost, "Finished converting."}));
    EXPECT_EQ(std::filesystem::canonical(std::filesystem::current_path()), std::filesystem::canonical(dir.path()));
    EXPECT_EQ(dlg.Options().Ambient, 20);
  }
  EXPECT_EQ(Stored("Ambient"), "20");
  const auto out = dir.read("t.CNV");
  EXPECT_NE(out.find("\nAMBIENT=20\nLABEL=A,0,0,0\nLABEL=B,120,60,0\n"), std::string::npos) << out;
}

TEST_F(Dialogs, BrowsePutsTheChosenFileInTheLabel) {
  CTextconvDlg dlg({});
  ShowDialog(dlg);
  env.ui.QueueFile(dir.file("job.INP"));
  ASSERT_TRUE(Click(dlg, CTextconvDlg::kBrowse));
  EXPECT_EQ(dlg.GetText(CTextconvDlg::kFile), dir.file("job.INP"));
  ASSERT_FALSE(env.ui.shown().empty());
  EXPECT_EQ(env.ui.shown().back().file.filter, "INP files (*.INP)|*.INP|");
  EXPECT_TRUE(env.ui.shown().back().file.must_exist);
  env.ui.QueueFile(std::nullopt);  // cancelled: the label stays
  ASSERT_TRUE(Click(dlg, CTextconvDlg::kBrowse));
  EXPECT_EQ(dlg.GetText(CTextconvDlg::kFile), dir.file("job.INP"));
}

TEST_F(Dialogs, AboutBox) {
  CTextconvDlg dlg({});
  ShowDialog(dlg);
  std::string title, first;
  QTimer::singleShot(0, [&] {
    if (auto* box = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget())) {
      title = box->windowTitle().toStdString();
      first = box->GetText(uilib::CAboutDlg::kFirstLine);
      box->EndDialog(uilib::kIdOk);
    }
  });
  ASSERT_TRUE(Click(dlg, CTextconvDlg::kAbout));
  EXPECT_EQ(title, "About TEXTCONV");
  EXPECT_EQ(first.rfind("TEXTCONV ", 0), 0u);
}

// ---- the material matching dialog, shown by the conversion

namespace {

struct DialogHost : ConverterHost {
  std::function<bool(CMatchMaterialsDlg&)> act;
  std::vector<std::string> lines;
  void AddLine(const std::string& l) override { lines.push_back(l); }
  bool ChooseMaterials(const CFreeFormatConverter& c, std::map<double, std::string>& chosen) override {
    CMatchMaterialsDlg dlg(nullptr, c);
    ShowDialog(dlg);
    if (!act(dlg)) {
      dlg.SendCommand(uilib::kIdCancel);
      return false;
    }
    dlg.SendCommand(uilib::kIdOk);
    chosen = dlg.result;
    return true;
  }
};

TextconvOptions Materials() {
  TextconvOptions o;
  o.MatchPipes = false;
  o.MatchMaterials = true;
  o.MatchTemperatures = false;
  return o;
}

}  // namespace

TEST_F(Dialogs, MatchingGridOffersNotAssignedFirst) {
  DialogHost host;
  int rows = -1;
  host.act = [&](CMatchMaterialsDlg& dlg) -> bool {
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Match Materials");
    uilib::SGrid& g = dlg.Grid();
    rows = g.GetRowCount();
    EXPECT_EQ(g.GetColumnHeading(0), "Density");
    EXPECT_EQ(g.GetColumnHeading(1), "Matching materials");
    EXPECT_EQ(g.GetCellText(1, 0), "Not assigned");
    // The grid's own request, answered by the dialog, and sorted as the grid sorts.
    std::vector<uilib::DropItem> items;
    emit g.dropListRequested(1, 0, CMatchMaterialsDlg::kGrid, &items);
    uilib::SortDropItems(items);
    EXPECT_EQ(items.size(), 1u);  // no library: the choice is "Not assigned" only
    if (!items.empty()) {
      EXPECT_EQ(items[0].text, "Not assigned");
    }
    g.SetCellText(1, 0, "MAT1", false);
    return true;
  };
  TextconvOptions o = Materials();
  CFreeFormatConverter c(host, o);
  const std::string out =
      c.ConvertText("1,A\n3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM,KG,M\n4,1000,0,0,,,168.3,7.11,,28.26\n");
  EXPECT_EQ(rows, 1);
  EXPECT_NE(out.find("\nBRANCHDATA=MAT1\nSTARTLABEL=A\n"), std::string::npos) << out;
}

TEST_F(Dialogs, DensitiesThatPrintAlikeKeepTheirOwnRows) {
  DialogHost host;
  host.act = [&](CMatchMaterialsDlg& dlg) -> bool {
    uilib::SGrid& g = dlg.Grid();
    EXPECT_EQ(g.GetRowCount(), 2);
    EXPECT_EQ(g.GetCellText(0, 0), g.GetCellText(0, 1));  // six digits: the same text
    g.SetCellText(1, 0, "LOW", false);
    g.SetCellText(1, 1, "HIGH", false);
    return true;
  };
  TextconvOptions o = Materials();
  CFreeFormatConverter c(host, o);
  // About 1.2345e6 kg/m3, the second 2 kg/m3 more: weights 4444.8 and 4444.8072 kg/m on an
  // area of 0.0036004 m2.
  const std::string out = c.ConvertText(
      "1,A\n4,UNITS,MM,MM,MM,MM,KG,M\n3,1,A,B,0,0,0\n4,1000,0,0,,,168.3,7.11,,4444.8\n"
      "3,2,B,C\n4,1000,0,0,,,168.3,7.11,,4444.8072\n");
  EXPECT_NE(out.find("\nBRANCHDATA=LOW\nSTARTLABEL=A\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nBRANCHDATA=HIGH\nSTARTLABEL=B\n"), std::string::npos) << out;
}

TEST_F(Dialogs, EmptyCandidatesAndCancel) {
  DialogHost host;
  int rows = -1;
  host.act = [&](CMatchMaterialsDlg& dlg) -> bool {
    rows = dlg.Grid().GetRowCount();
    return true;
  };
  TextconvOptions o = Materials();
  {
    CFreeFormatConverter c(host, o);
    c.ConvertText("1,A\n3,1,A,B,0,0,0\n4,1,0,0\n");  // no weight: no density
  }
  EXPECT_EQ(rows, 0);
  host.act = [](CMatchMaterialsDlg& dlg) {
    dlg.Grid().SetCellText(1, 0, "MAT1", false);
    return false;  // Cancel
  };
  CFreeFormatConverter c(host, o);
  const std::string out =
      c.ConvertText("1,A\n3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM,KG,M\n4,1000,0,0,,,168.3,7.11,,28.26\n");
  EXPECT_EQ(out.find("BRANCHDATA"), std::string::npos);
}

TEST_F(Dialogs, RowsBeyond255KeepTheirOwnChoices) {
  // 300 branches of 168.3 x 7.11 mm pipe weighing 28.26 + 10 i kg/m: 300 densities.
  const double area = 3.141592653589793 / 4 * (0.1683 * 0.1683 - 0.15408 * 0.15408);
  libfiles::CMaterial m;
  m.code = "M299";
  m.units = 1;
  m.density = (28.26 + 10 * 299) / area;
  libfiles::WriteMaterialFile(plat::GetDataFolder() + "/sysmat.dat", {m});
  std::string input = "1,A\n4,UNITS,MM,MM,MM,MM,KG,M\n";
  for (int i = 0; i < 300; ++i)
    input += "3," + std::to_string(i + 1) + ",L" + std::to_string(i) + ",L" + std::to_string(i + 1) +
             (i == 0 ? ",0,0,0" : "") + "\n4,1000,0,0,,,168.3,7.11,," + cnv::Real12(28.26 + 10 * i) + "\n";
  DialogHost host;
  host.act = [&](CMatchMaterialsDlg& dlg) -> bool {
    uilib::SGrid& g = dlg.Grid();
    EXPECT_EQ(g.GetRowCount(), 300);
    std::vector<uilib::DropItem> last, alias;
    emit g.dropListRequested(1, 299, CMatchMaterialsDlg::kGrid, &last);
    emit g.dropListRequested(1, 299 - 256, CMatchMaterialsDlg::kGrid, &alias);
    EXPECT_EQ(last.size(), 2u);
    EXPECT_EQ(last.back().text, "M299");
    EXPECT_EQ(alias.size(), 1u);
    g.SetCellText(1, 299, "M299", false);
    return true;
  };
  TextconvOptions o = Materials();
  CFreeFormatConverter c(host, o);
  const std::string out = c.ConvertText(input);
  EXPECT_NE(out.find("\nBRANCHDATA=M299\nSTARTLABEL=L299\n"), std::string::npos);
  EXPECT_EQ(out.find("BRANCHDATA=M299\nSTARTLABEL=L43\n"), std::string::npos);
}

// The program ends 1 when its last conversion wrote no keyword file (a cut input here), 0 when
// it wrote one.
TEST_F(Dialogs, TheExitStatusSaysWhetherTheLastConversionFailed) {
  StoreAllOff();
  dir.write("cut.INP", "1,T\n4,UNITS,MM\n3,1,A,B,0,0,0,1000,0,0\n4,600,0,0,,,168.3,7.11\n*\n");
  dir.write("t.INP", kInput);
  CTextconvDlg cut({dir.file("cut.INP")});
  ShowDialog(cut);
  EXPECT_EQ(cut.ExitStatus(), 0);
  ASSERT_TRUE(Click(cut, CTextconvDlg::kGo));
  EXPECT_EQ(cut.ListLines().back(), "ERROR: No keyword file written");
  EXPECT_EQ(cut.ExitStatus(), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.file("cut.CNV")));
  CTextconvDlg good({dir.file("t.INP")});
  ShowDialog(good);
  ASSERT_TRUE(Click(good, CTextconvDlg::kGo));
  EXPECT_EQ(good.ListLines().back(), "Finished converting.");
  EXPECT_EQ(good.ExitStatus(), 0);
}

// A refusal's whole reason shows in the list: a line longer than the list is wide wraps at its
// edge, and no horizontal scroll bar is needed to read it.
TEST_F(Dialogs, ALongLineIsShownWhole) {
  StoreAllOff();
  std::string bad = kInput;
  bad.replace(bad.find("3,1,A,B,0,0,0"), 13, "3,1,A,B,0,0,0,0,0,0,1");
  dir.write("bad.inp", bad);
  CTextconvDlg dlg({dir.file("bad.inp")});
  ShowDialog(dlg);
  ASSERT_TRUE(Click(dlg, CTextconvDlg::kGo));
  QListWidget* list = dlg.List(CTextconvDlg::kList);
  QListWidgetItem* longest = nullptr;
  for (int i = 0; i < list->count(); ++i)
    if (!longest || list->item(i)->text().size() > longest->text().size()) longest = list->item(i);
  ASSERT_NE(longest, nullptr);
  const QFontMetrics fm(list->font());
  ASSERT_GT(fm.horizontalAdvance(longest->text()), list->viewport()->width()) << longest->text().toStdString();
  const QRect r = list->visualItemRect(longest);
  EXPECT_LE(r.width(), list->viewport()->width());
  EXPECT_GE(r.height(), 2 * fm.lineSpacing());
  if (const char* shots = std::getenv("TALV_TEXTCONV_SHOTS")) dlg.grab().save(QString(shots) + "/textconv_refused.png");
}

// The candidates of a density are offered closest first, after "Not assigned", whatever their
// codes' text order: 28.26 kg/m over pi/4 (168.3^2 - 154.08^2) mm2 = 3600.457 mm2 is 7849.0 kg/m3,
// 0.05 from "ZZ" (7849.05) and 0.09 from "AA" (7848.91).
TEST_F(Dialogs, MatchingGridOffersTheClosestMaterialFirst) {
  auto steel = [](const char* code, float density) {
    libfiles::CMaterial m;
    m.code = code;
    m.description = code;
    m.units = 1;
    m.density = density;
    return m;
  };
  libfiles::WriteMaterialFile(plat::GetDataFolder() + "/sysmat.dat", {steel("AA", 7848.91f), steel("ZZ", 7849.05f)});
  DialogHost host;
  std::vector<std::string> offered;
  host.act = [&](CMatchMaterialsDlg& dlg) -> bool {
    std::vector<uilib::DropItem> items;
    emit dlg.Grid().dropListRequested(1, 0, CMatchMaterialsDlg::kGrid, &items);
    uilib::SortDropItems(items);
    for (const auto& i : items) offered.push_back(i.text);
    return false;
  };
  TextconvOptions o = Materials();
  CFreeFormatConverter c(host, o);
  c.ConvertText("1,A\n3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM,KG,M\n4,1000,0,0,,,168.3,7.11,,28.26\n");
  EXPECT_EQ(offered, (std::vector<std::string>{"Not assigned", "ZZ", "AA"}));
}
