// The pipe geometry dialog and its New Nominal Size and New Schedule dialogs: the tree of both
// tables, what each kind of item shows, Apply with its checks, Delete, adding with OK, Cancel
// and Escape, the sorted write of usrpip.dat and the user report.
#include <QTest>

#include "pipes_dlg.hpp"
#include "test_util.hpp"
#include "uiwidgets/controls.hpp"

namespace libedit::test {
namespace {

using libfiles::CPipeSize;
using uilib::dlgtest::Click;
using uilib::dlgtest::ShowDialog;
using uilib::dlgtest::Type;
using PipesD = CPipesDlg;

CPipeSize Pipe(const char* nominal, const char* schedule, int units, double od, double lr, double sr, double wall,
               int user) {
  CPipeSize p;
  p.nominal = nominal;
  p.schedule = schedule;
  p.units = units;
  p.diameter = od;
  p.long_radius = lr;
  p.short_radius = sr;
  p.wall = wall;
  p.nominal_user = user;
  p.schedule_user = user;
  return p;
}

class PipesTest : public LibeditTest {
 protected:
  void WriteStandard() {
    // NPS 2 and 4 of ASME B36.10M with their B16.9 elbow radii (LR 1.5 x NPS, SR 1 x NPS).
    libfiles::WritePipeFile(FilePath("syspip.dat"), {Pipe("2IN", "40", 0, 2.375, 3.0, 2.0, 0.154, 0),
                                                      Pipe("4IN", "40", 0, 4.5, 6.0, 4.0, 0.237, 0),
                                                      Pipe("4IN", "80", 0, 4.5, 6.0, 4.0, 0.337, 0)});
  }
  void WriteUser() {
    CPipeSize cb = Pipe("CB1", "S1", 1, 100.0, 150.0, 100.0, 5.0, 1);
    cb.od_flag = 0;
    libfiles::WritePipeFile(FilePath("usrpip.dat"), {Pipe("4IN", "40", 0, 4.5, 6.0, 4.0, 0.237, 1),
                                                      Pipe("4IN", "80", 0, 4.5, 6.0, 4.0, 0.337, 1), cb});
  }
  std::unique_ptr<PipesD> Open() {
    auto dlg = std::make_unique<PipesD>(frame_.get());
    ShowDialog(*dlg);
    return dlg;
  }
  void Select(PipesD& dlg, const std::vector<std::string>& path) {
    auto item = FindItem(dlg.TreeCtrl(), path);
    ASSERT_NE(item, nullptr);
    dlg.TreeCtrl()->SelectItem(item);
  }
  std::vector<CPipeSize> UserFile() { return libfiles::ReadPipeFile(FilePath("usrpip.dat")); }
};

TEST_F(PipesTest, TheTreeShowsBothTablesAndEachKindItsGroups) {
  WriteStandard();
  WriteUser();
  auto dlg = Open();
  EXPECT_EQ(dlg->windowTitle(), "Pipe Geometry Library");
  auto* tree = dlg->TreeCtrl();
  // Standard nominal sizes first; the user's 4IN follows the standard one at once, so its
  // schedules join that item.
  EXPECT_EQ(Texts(tree, dlg->RootItem()), (std::vector<std::string>{"2IN", "4IN", "CB1"}));
  EXPECT_EQ(Texts(tree, FindItem(tree, {"Pipe Sizes", "4IN"})), (std::vector<std::string>{"40", "80", "40", "80"}));
  EXPECT_EQ(tree->GetItemImage(tree->Children(dlg->RootItem())[2], false), 5);
  EXPECT_EQ(dlg->GetText(PipesD::kAdd), "Add Nominal");
  EXPECT_FALSE(dlg->IsShown(PipesD::kDiameter));

  Select(*dlg, {"Pipe Sizes", "2IN"});
  EXPECT_EQ(dlg->GetText(PipesD::kAdd), "Add Schedule");
  EXPECT_FALSE(dlg->Button(PipesD::kDelete)->isEnabled());
  EXPECT_FALSE(dlg->IsShown(PipesD::kMillimetres));
  EXPECT_TRUE(dlg->FloatEdit(PipesD::kDiameter)->IsReadOnly());
  EXPECT_EQ(dlg->GetText(PipesD::kDiameter), "2.375");
  EXPECT_EQ(dlg->GetText(PipesD::kDiameterLabel), "Outer diameter (in):");
  EXPECT_FALSE(dlg->IsShown(PipesD::kWall));

  Select(*dlg, {"Pipe Sizes", "2IN", "40"});
  EXPECT_TRUE(dlg->IsShown(PipesD::kWall));
  EXPECT_EQ(dlg->GetText(PipesD::kWall), "0.154");
  EXPECT_EQ(dlg->GetText(PipesD::kWallLabel), "Wall thickness (in):");
  EXPECT_FALSE(dlg->IsShown(PipesD::kApplySchedule));
  EXPECT_FALSE(dlg->EditChanged());

  Select(*dlg, {"Pipe Sizes", "CB1"});
  EXPECT_EQ(dlg->GetText(PipesD::kDelete), "Delete Nominal");
  EXPECT_TRUE(dlg->IsShown(PipesD::kMillimetres));
  EXPECT_TRUE(dlg->IsChecked(PipesD::kInnerDiameter));
  EXPECT_EQ(dlg->GetText(PipesD::kDiameterLabel), "Inner diameter (mm):");
  EXPECT_FALSE(dlg->FloatEdit(PipesD::kDiameter)->IsReadOnly());
  Select(*dlg, {"Pipe Sizes", "CB1", "S1"});
  EXPECT_EQ(dlg->GetText(PipesD::kDelete), "Delete Schedule");
  EXPECT_FALSE(dlg->FloatEdit(PipesD::kWall)->IsReadOnly());
  EXPECT_TRUE(dlg->FloatEdit(PipesD::kDiameter)->IsReadOnly());
}

TEST_F(PipesTest, ANewNominalSizeWithASchedulePassesTheChecksAndIsWrittenSorted) {
  WriteStandard();
  {
    auto dlg = Open();
    WhenModal([this](uilib::CTableDialog& d) {
      EXPECT_EQ(d.windowTitle(), "New Nominal Size");
      EXPECT_EQ(d.GetText(CNewNominalDlg::kDiameterLabel), "Outer diameter (mm):");
      Click(d, uilib::kIdOk);
      EXPECT_EQ(env_.ui.shown().back().text, LibMessage(25));
      EXPECT_EQ(env_.ui.shown().back().caption, "New Nominal Size");
      Type(d, CNewNominalDlg::kNominal, "4in");
      Type(d, CNewNominalDlg::kDiameter, "0");
      Click(d, uilib::kIdOk);
      EXPECT_EQ(env_.ui.shown().back().text, LibMessage(27));
      Type(d, CNewNominalDlg::kDiameter, "114.3", true);
      Type(d, CNewNominalDlg::kLongRadius, "-1");
      Click(d, uilib::kIdOk);
      EXPECT_EQ(env_.ui.shown().back().text, LibMessage(28));
      Type(d, CNewNominalDlg::kLongRadius, "152.4", true);
      Type(d, CNewNominalDlg::kShortRadius, "101.6");
      Click(d, uilib::kIdOk);  // 4IN is a standard nominal size
      EXPECT_EQ(env_.ui.shown().back().text, LibMessage(26));
      Type(d, CNewNominalDlg::kNominal, "X", false);
      Click(d, CNewNominalDlg::kInnerDiameter);
      EXPECT_EQ(d.GetText(CNewNominalDlg::kDiameterLabel), "Inner diameter (mm):");
      Click(d, CNewNominalDlg::kInnerDiameter);
      Click(d, uilib::kIdOk);
    });
    dlg->SendCommand(PipesD::kAdd);
    EXPECT_EQ(dlg->TreeCtrl()->GetItemText(dlg->TreeCtrl()->GetSelectedItem()), "4INX");
    EXPECT_EQ(dlg->GetText(PipesD::kAdd), "Add Schedule");
    WhenModal([this](uilib::CTableDialog& d) {
      EXPECT_EQ(d.windowTitle(), "New Schedule");
      EXPECT_EQ(d.GetText(CNewScheduleDlg::kNominal), "4INX");
      EXPECT_EQ(d.GetText(CNewScheduleDlg::kWallLabel), "Wall thickness (mm):");
      Type(d, CNewScheduleDlg::kSchedule, "40s");
      Click(d, uilib::kIdOk);
      EXPECT_EQ(env_.ui.shown().back().text, LibMessage(33));
      Type(d, CNewScheduleDlg::kWall, "6.02");
      Click(d, uilib::kIdOk);
    });
    dlg->SendCommand(PipesD::kAdd);
    EXPECT_EQ(dlg->TreeCtrl()->GetItemText(dlg->TreeCtrl()->GetSelectedItem()), "40S");
    EXPECT_EQ(dlg->GetText(PipesD::kWall), "6.02");
    EXPECT_EQ(password_asked_, 1);
  }
  const std::string bytes = FileBytes("usrpip.dat");
  ASSERT_EQ(bytes.size(), 72u);
  const CPipeSize p = libfiles::DecodePipeSize(bytes.data());
  EXPECT_EQ(p.nominal.str(), "4INX");
  EXPECT_EQ(p.schedule.str(), "40S");
  EXPECT_EQ(p.diameter, 114.3);
  EXPECT_EQ(p.long_radius, 152.4);
  EXPECT_EQ(p.short_radius, 101.6);
  EXPECT_EQ(p.wall, 6.02);
  EXPECT_EQ(p.units, 1);
  EXPECT_EQ(p.od_flag, 1);
  EXPECT_EQ(p.nominal_user, 1);
  EXPECT_EQ(p.schedule_user, 1);
}

TEST_F(PipesTest, AUserScheduleOfAStandardNominalSizeCarriesTheStandardData) {
  WriteStandard();
  {
    auto dlg = Open();
    Select(*dlg, {"Pipe Sizes", "4IN"});
    WhenModal([this](uilib::CTableDialog& d) {
      Type(d, CNewScheduleDlg::kSchedule, "80");
      Type(d, CNewScheduleDlg::kWall, "0.3");
      Click(d, uilib::kIdOk);
      EXPECT_EQ(env_.ui.shown().back().text, LibMessage(34));
      Type(d, CNewScheduleDlg::kSchedule, "XS", true);
      Click(d, uilib::kIdOk);
    });
    dlg->SendCommand(PipesD::kAdd);
    // A nominal size added and left without a schedule is not written.
    WhenModal([](uilib::CTableDialog& d) {
      Type(d, CNewNominalDlg::kNominal, "EMPTY");
      for (int id : {CNewNominalDlg::kDiameter, CNewNominalDlg::kLongRadius, CNewNominalDlg::kShortRadius})
        Type(d, id, "1");
      Click(d, uilib::kIdOk);
    });
    Select(*dlg, {"Pipe Sizes"});
    dlg->SendCommand(PipesD::kAdd);
    // Cancel and Escape add nothing.
    WhenModal([](uilib::CTableDialog& d) {
      Type(d, CNewNominalDlg::kNominal, "NONE");
      Click(d, uilib::kIdCancel);
    });
    Select(*dlg, {"Pipe Sizes"});
    dlg->SendCommand(PipesD::kAdd);
    WhenModal([](uilib::CTableDialog& d) {
      Type(d, CNewNominalDlg::kNominal, "NONE");
      QTest::keyClick(&d, Qt::Key_Escape);
    });
    Select(*dlg, {"Pipe Sizes"});
    dlg->SendCommand(PipesD::kAdd);
    EXPECT_FALSE(dlg->NominalExists("NONE"));
  }
  const auto file = UserFile();
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0].nominal.str(), "4IN");
  EXPECT_EQ(file[0].schedule.str(), "XS");
  EXPECT_EQ(file[0].nominal_user, 0);
  EXPECT_EQ(file[0].diameter, 4.5);
  EXPECT_EQ(file[0].units, 0);
  EXPECT_EQ(file[0].schedule_user, 1);
}

TEST_F(PipesTest, ApplyStoresTheTypedNumbersInTheNewUnitsAndDeleteRemovesUserEntries) {
  WriteUser();
  {
    auto dlg = Open();
    Select(*dlg, {"Pipe Sizes", "CB1"});
    Click(*dlg, PipesD::kInches);
    EXPECT_EQ(dlg->GetText(PipesD::kDiameterLabel), "Inner diameter (in):");
    EXPECT_TRUE(dlg->IsShown(PipesD::kApplyNominal));
    Click(*dlg, PipesD::kInnerDiameter);  // an outside diameter from now on
    dlg->SetText(PipesD::kShortRadius, "");
    Click(*dlg, PipesD::kApplyNominal);
    EXPECT_EQ(env_.ui.shown().back().text, LibMessage(29));
    EXPECT_TRUE(dlg->EditChanged());
    Type(*dlg, PipesD::kShortRadius, "4");
    Click(*dlg, PipesD::kApplyNominal);
    const auto& n = dlg->TableOf(PipesD::kUser).at("CB1");
    EXPECT_EQ(n.units, 0);
    EXPECT_EQ(n.od_flag, 1);
    EXPECT_EQ(n.diameter, 100.0);  // not converted
    EXPECT_EQ(n.short_radius, 4.0);
    EXPECT_EQ(n.user, 1);
    EXPECT_FALSE(dlg->EditChanged());

    Select(*dlg, {"Pipe Sizes", "4IN", "80"});
    Type(*dlg, PipesD::kWall, "0.5", true);
    env_.ui.QueueAnswer(plat::IDCANCEL);
    Select(*dlg, {"Pipe Sizes", "4IN", "40"});
    EXPECT_EQ(env_.ui.shown().back().text,
              "You have changed data for pipes size 4IN/80. Do you wish to save these changes?");
    EXPECT_EQ(env_.ui.shown().back().caption, "Pipe Geometry");
    EXPECT_EQ(dlg->TreeCtrl()->GetItemText(dlg->TreeCtrl()->GetSelectedItem()), "80");
    env_.ui.QueueAnswer(plat::IDYES);
    Select(*dlg, {"Pipe Sizes", "4IN", "40"});
    EXPECT_EQ(dlg->TableOf(PipesD::kUser).at("4IN").schedules.at("80").wall, 0.5);

    env_.ui.QueueAnswer(plat::IDNO);
    Click(*dlg, PipesD::kDelete);
    EXPECT_EQ(env_.ui.shown().back().caption, "Delete Schedule");
    EXPECT_EQ(dlg->TableOf(PipesD::kUser).at("4IN").schedules.size(), 2u);
    env_.ui.QueueAnswer(plat::IDYES);
    Click(*dlg, PipesD::kDelete);
    EXPECT_EQ(dlg->TableOf(PipesD::kUser).at("4IN").schedules.size(), 1u);
    Select(*dlg, {"Pipe Sizes", "CB1"});
    env_.ui.QueueAnswer(plat::IDOK);
    Click(*dlg, PipesD::kDelete);
    EXPECT_EQ(env_.ui.shown().back().text, "Warning: This will delete all user pipe geometry for this nominal size.");
    EXPECT_EQ(FindItem(dlg->TreeCtrl(), {"Pipe Sizes", "CB1"}), nullptr);
    // Escape ends the dialog without a question; the change is still written.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
  }
  const auto file = UserFile();
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0].schedule.str(), "80");
  EXPECT_EQ(file[0].wall, 0.5);
}

TEST_F(PipesTest, TheCloseButtonAsksAboutAPendingEdit) {
  WriteUser();
  auto dlg = Open();
  Select(*dlg, {"Pipe Sizes", "CB1"});
  dlg->SetText(PipesD::kDiameter, "");
  env_.ui.QueueAnswer(plat::IDYES);
  Click(*dlg, PipesD::kClose);
  EXPECT_EQ(env_.ui.shown().back().text, LibMessage(27));
  EXPECT_TRUE(dlg->isVisible());
  env_.ui.QueueAnswer(plat::IDNO);
  Click(*dlg, PipesD::kClose);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->ResultCode(), PipesD::kClose);
  EXPECT_FALSE(dlg->Modified());
}

TEST_F(PipesTest, TheUserReportEqualsItsGoldenFile) {
  WriteStandard();
  WriteUser();
  auto dlg = Open();
  env_.ui.QueueFile(temp_.file("user.txt"));
  dlg->MenuCommand(PipesD::kReportUser)->trigger();
  EXPECT_EQ(temp_.read("user.txt"), Golden("pipes_user.txt"));
  EXPECT_EQ(env_.ui.shown().back().file.initial_name, "User Pipe Geometry.txt");
  env_.ui.QueueFile(std::nullopt);
  dlg->MenuCommand(PipesD::kReportStandard)->trigger();
  EXPECT_EQ(env_.ui.shown().back().file.initial_name, "Standard Pipe Geometry.txt");
  EXPECT_FALSE(dlg->Modified());
  dlg->MenuCommand(PipesD::kExit)->trigger();
  EXPECT_FALSE(dlg->isVisible());
}

}  // namespace
}  // namespace libedit::test
