#include "dlg_fixture.hpp"
#include "modeldlgs/autosave.hpp"
#include "talvtest/temp_dir.hpp"
#include "vormdoc/vorm_reg.hpp"

using namespace modeldlgs;
using namespace modeldlgs_test;
using editops::TAutosaveSettings;

namespace {

class Autosave : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    saved_ = editops::GetAutosaveSettings();
  }
  void TearDown() override {
    editops::SetAutosaveSettings(saved_);
    DialogTest::TearDown();
  }
  std::optional<std::string> Stored(const char* name) {
    return store_->Get(plat::SplitKeyPath(plat::ProgramRegistryKey() + "VORM\\AutoSave"), name);
  }
  void Store(const char* name, int v) { vormdoc::CVormReg("AutoSave").SetInt(name, v); }
  TAutosaveSettings saved_;
};

TAutosaveSettings Settings(bool enabled, std::uint32_t last, std::uint32_t minutes) {
  TAutosaveSettings s;
  s.enabled = enabled ? 1 : 0;
  s.last_tick = last;
  s.delay_minutes = minutes;
  return s;
}

}  // namespace

TEST_F(Autosave, AFreshStoreGivesOnBackupEveryFiveMinutes) {
  const TAutosaveSettings s = ReadAutosaveSettings();
  EXPECT_EQ(s.enabled, 1);
  EXPECT_EQ(s.file_type, 0);
  EXPECT_EQ(s.delay_minutes, 5u);
  EXPECT_EQ(s.last_tick, 0u);
  EXPECT_FALSE(Stored("Yes").has_value());  // reading writes nothing
}

TEST_F(Autosave, ValuesOtherThanOneReadAsOff) {
  Store("Yes", 2);
  Store("FileType", 1);
  Store("Delay", 12);
  const TAutosaveSettings s = ReadAutosaveSettings();
  EXPECT_EQ(s.enabled, 0);
  EXPECT_EQ(s.file_type, 1);
  EXPECT_EQ(s.delay_minutes, 12u);
}

TEST(AutosaveRule, TheFirstPassStartsTheClock) {
  TAutosaveSettings s = Settings(true, 0, 5);
  EXPECT_FALSE(AutosaveDue(s, 1000));
  EXPECT_EQ(s.last_tick, 1000u);
  EXPECT_FALSE(AutosaveDue(s, 1000 + 300000));  // exactly 5 minutes: not yet
  EXPECT_TRUE(AutosaveDue(s, 1000 + 300001));
  EXPECT_EQ(s.last_tick, 301001u);
  EXPECT_FALSE(AutosaveDue(s, 301002));
}

TEST(AutosaveRule, OffNeverSavesAndAWrappedTickCountsOn) {
  TAutosaveSettings off = Settings(false, 5, 0);
  EXPECT_FALSE(AutosaveDue(off, 1u << 31));
  EXPECT_EQ(off.last_tick, 5u);
  // 0xFFFFFF00 to 0x100 is 512 ms later in unsigned arithmetic.
  TAutosaveSettings wrap = Settings(true, 0xFFFFFF00u, 0);
  EXPECT_TRUE(AutosaveDue(wrap, 0x100u));
  TAutosaveSettings zero = Settings(true, 100, 0);
  EXPECT_FALSE(AutosaveDue(zero, 100));  // the tick count has not advanced
  EXPECT_TRUE(AutosaveDue(zero, 101));
}

TEST_F(Autosave, SavesTheJobsOwnFileAndTheBackupBesideIt) {
  talvtest::TempDir dir;
  dir.write("plant.vwb", "job as saved");
  const std::filesystem::path job = dir / "plant.vwb";
  EXPECT_EQ(AutosaveFilesFor(job).backup, dir / "plant.VBK");
  std::vector<std::filesystem::path> saves;
  const auto save = [&](const std::filesystem::path& p) {
    saves.push_back(p);
    talvtest::write_file(p.string(), "job now");
    return true;
  };
  // Backup mode: the job file stays as the user saved it.
  editops::SetAutosaveSettings(Settings(true, 0, 1));
  EXPECT_FALSE(RunIdleAutosave(10, job, save));
  EXPECT_FALSE(RunIdleAutosave(60010, job, save));
  EXPECT_TRUE(RunIdleAutosave(60011, job, save));
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0], dir / "plant.VBK");
  EXPECT_EQ(dir.read("plant.vwb"), "job as saved");
  EXPECT_EQ(editops::GetAutosaveSettings().last_tick, 60011u);
  // Overwrite mode: the job file goes to the backup first.
  TAutosaveSettings s = Settings(true, 1, 1);
  s.file_type = 1;
  editops::SetAutosaveSettings(s);
  EXPECT_TRUE(RunIdleAutosave(70000, job, save));
  EXPECT_EQ(saves.back(), job);
  EXPECT_EQ(dir.read("plant.VBK"), "job as saved");
  EXPECT_EQ(dir.read("plant.vwb"), "job now");
  // A job without a file of its own is not saved; the idle passes write no settings.
  EXPECT_FALSE(RunIdleAutosave(900000, {}, save));
  EXPECT_FALSE(Stored("Delay").has_value());
}

TEST_F(Autosave, DialogShowsAndStoresTheSettings) {
  editops::SetAutosaveSettings(Settings(true, 777, 5));
  CAutosaveDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Autosave Options");
  EXPECT_EQ(dlg.HelpId(), 13);
  EXPECT_TRUE(dlg.IsChecked(CAutosaveDlg::kEnabled));
  EXPECT_TRUE(dlg.IsChecked(CAutosaveDlg::kBackup));
  EXPECT_EQ(dlg.GetText(CAutosaveDlg::kInterval), "5");
  EXPECT_FALSE(Stored("Yes").has_value());  // opening writes nothing
  dt::Click(dlg, CAutosaveDlg::kOverwrite);
  dt::Type(dlg, CAutosaveDlg::kInterval, "12", true);
  dt::Click(dlg, CAutosaveDlg::kEnabled);
  for (int id : {CAutosaveDlg::kBackup, CAutosaveDlg::kOverwrite, CAutosaveDlg::kIntervalText, CAutosaveDlg::kInterval})
    EXPECT_FALSE(dlg.Control(id)->isEnabled()) << id;
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  const TAutosaveSettings s = editops::GetAutosaveSettings();
  EXPECT_EQ(s.enabled, 0);
  EXPECT_EQ(s.file_type, 1);
  EXPECT_EQ(s.delay_minutes, 12u);
  EXPECT_EQ(s.last_tick, 777u);
  EXPECT_EQ(Stored("Yes"), "0");
  EXPECT_EQ(Stored("FileType"), "1");
  EXPECT_EQ(Stored("Delay"), "12");
}

TEST_F(Autosave, AnIntervalThatIsNoNumberKeepsTheOldOneAndCancelStoresNothing) {
  editops::SetAutosaveSettings(Settings(true, 0, 7));
  {
    CAutosaveDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.SetText(CAutosaveDlg::kInterval, "abc");
    dt::Click(dlg, uilib::kIdOk);
    EXPECT_EQ(editops::GetAutosaveSettings().delay_minutes, 7u);
  }
  {
    // Nor is a text that only begins with a number ("12abc" is no 12).
    CAutosaveDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.SetText(CAutosaveDlg::kInterval, "12abc");
    dt::Click(dlg, uilib::kIdOk);
    EXPECT_EQ(editops::GetAutosaveSettings().delay_minutes, 7u);
  }
  store_->ClearValues(plat::SplitKeyPath(plat::ProgramRegistryKey() + "VORM\\AutoSave"));
  CAutosaveDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Click(dlg, CAutosaveDlg::kEnabled);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdCancel);
  EXPECT_EQ(editops::GetAutosaveSettings().enabled, 1);
  EXPECT_FALSE(Stored("Yes").has_value());
}

TEST_F(Autosave, LoadedAtStartAndWrittenAtTheEnd) {
  Store("Delay", 9);
  LoadAutosaveSettings();
  EXPECT_EQ(editops::GetAutosaveSettings().delay_minutes, 9u);
  EXPECT_EQ(editops::GetAutosaveSettings().enabled, 1);
  TAutosaveSettings s = editops::GetAutosaveSettings();
  s.delay_minutes = 15;
  editops::SetAutosaveSettings(s);
  StoreAutosaveSettingsAtExit();
  EXPECT_EQ(Stored("Delay"), "15");
  EXPECT_EQ(Stored("Yes"), "1");
  EXPECT_EQ(Stored("FileType"), "0");
}
