// The update check on local texts: the comparison of version texts and the dialog's outcomes with
// a stand-in fetch (no network).
#include <gtest/gtest.h>

#include <QTimer>
#include <QUrl>

#include "plat/settings.hpp"
#include "talvtest/temp_dir.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormshell/update_check.hpp"

namespace {

using vormshell::CompareVersions;
using vormshell::CVerDlg;

TEST(UpdateCheck, VersionsCompareByNumbersThenTheRest) {
  struct Case {
    const char* published;
    const char* program;
    int expected;
  };
  const Case cases[] = {
      {"6.08", "6.08", 0},
      {"6.08\n", "6.08", 0},     // a trailing line feed is no newer version
      {"  6.08  ", "6.08", 0},
      {"10.00", "9.99", 1},      // two-digit major numbers count as numbers
      {"9.99", "10.00", -1},
      {"6.07", "6.08", -1},
      {"6.10", "6.09", 1},
      {"6.08D", "6.08", 1},      // then the rest as text
      {"6.08", "6.08D", -1},
      {"7", "6.08", 1},
      {"garbage", "6.08", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareVersions(c.published, c.program), c.expected) << c.published;
}

class UpdateDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    uilib::dlgtest::App();
    previous_store_ = plat::SetSettingsBackend(store_);
    vormshell::SetProgramVersionText("6.08");
  }
  void TearDown() override {
    vormshell::SetVersionFetch({});
    plat::SetSettingsBackend(previous_store_);
  }
  // A fetch that answers at the next turn of the event loop and records the address.
  void Answer(bool ok, std::string text) {
    vormshell::SetVersionFetch([this, ok, text](const std::string& address, std::function<void(bool, std::string)> done) {
      addresses_.push_back(address);
      QTimer::singleShot(0, [done, ok, text] { done(ok, text); });
    });
  }
  // Runs the dialog; a non-silent one is closed once the answer has come.
  std::string Run(bool silent, bool uncheck = false) {
    CVerDlg dlg(nullptr, silent);
    std::string status;
    QTimer::singleShot(20, &dlg, [&] {
      status = dlg.GetText(CVerDlg::kStatus);
      details_ = dlg.IsShown(CVerDlg::kDetails);
      button_ = dlg.GetText(uilib::kIdCancel);
      if (uncheck) dlg.SetChecked(CVerDlg::kCheckAtStart, false);
      dlg.SendCommand(uilib::kIdCancel);
    });
    result_ = dlg.DoModal();
    if (status.empty()) status = dlg.GetText(CVerDlg::kStatus);
    return status;
  }

  std::shared_ptr<plat::SettingsBackend> store_ = std::make_shared<plat::MemorySettingsBackend>();
  std::shared_ptr<plat::SettingsBackend> previous_store_;
  std::vector<std::string> addresses_;
  bool details_ = false;
  std::string button_;
  int result_ = 0;
};

// Without an address the check is off: nothing at start, and the menu's check fetches nothing
// and says why.
TEST_F(UpdateDialog, WithoutAnAddressTheCheckIsOffAndSilent) {
  Answer(true, "6.08");
  vormshell::RunStartupUpdateCheck(nullptr);
  EXPECT_TRUE(addresses_.empty());
  EXPECT_EQ(Run(false), vormshell::kNoAddressText);
  EXPECT_EQ(button_, "Close");
  EXPECT_TRUE(addresses_.empty());
}

TEST_F(UpdateDialog, OutcomesOfTheComparison) {
  vormdoc::CVormReg("Updates").SetString("File", "https://updates.invalid/version.txt");
  Answer(true, "6.08");
  EXPECT_EQ(Run(false), "No updates available.");
  EXPECT_EQ(button_, "Close");
  EXPECT_FALSE(details_);
  Answer(true, "6.07");
  EXPECT_EQ(Run(false), "This is a pre-release version.");
  Answer(true, "  6.09  ");
  EXPECT_EQ(Run(false), "Version 6.09 available.");
  EXPECT_TRUE(details_);
  Answer(false, "");
  EXPECT_EQ(Run(false), "Error fetching data");
  ASSERT_FALSE(addresses_.empty());
  EXPECT_EQ(addresses_.front(), "https://updates.invalid/version.txt");
}

TEST_F(UpdateDialog, TheSilentCheckClosesItselfWithNothingToReport) {
  vormdoc::CVormReg("Updates").SetString("File", "https://updates.invalid/version.txt");
  Answer(true, "6.08");
  CVerDlg quiet(nullptr, true);
  EXPECT_EQ(quiet.DoModal(), uilib::kIdCancel);
  EXPECT_EQ(quiet.GetText(CVerDlg::kStatus), "No updates available.");
  // An update stays open until the user closes it.
  Answer(true, "6.10");
  EXPECT_EQ(Run(true), "Version 6.10 available.");
}

TEST_F(UpdateDialog, TheAddressIsASettingAndClosingStoresTheCheckBox) {
  vormdoc::CVormReg("Updates").SetString("File", "file:///tmp/version.txt");
  Answer(true, "6.08");
  Run(false, true);
  EXPECT_EQ(addresses_.back(), "file:///tmp/version.txt");
  EXPECT_EQ(vormdoc::CVormReg("Updates").GetInt("Check", 1), 0);
  // With the check off the start-up check shows nothing.
  addresses_.clear();
  vormshell::RunStartupUpdateCheck(nullptr);
  EXPECT_TRUE(addresses_.empty());
}

// The default fetch on local files (no network): the text of a file at a file address, and
// "Error fetching data" for a file that is not there.
TEST_F(UpdateDialog, TheDefaultFetchReadsTheAddressGiven) {
  talvtest::TempDir dir("vorm_version");
  dir.write("version.txt", "6.09\n");
  const auto status_of = [](const std::string& address) {
    vormdoc::CVormReg("Updates").SetString("File", address);
    CVerDlg dlg(nullptr, false);
    std::string status;
    QTimer poll;
    int turns = 0;
    QObject::connect(&poll, &QTimer::timeout, &dlg, [&] {
      status = dlg.GetText(CVerDlg::kStatus);
      // Bounded far above a local read, so that a fault cannot hang the test.
      if (status != "Checking for updates..." || ++turns > 500) dlg.SendCommand(uilib::kIdCancel);
    });
    poll.start(10);
    dlg.DoModal();
    return status;
  };
  EXPECT_EQ(status_of(QUrl::fromLocalFile(QString::fromStdString(dir.file("version.txt"))).toString().toStdString()),
            "Version 6.09 available.");
  EXPECT_EQ(status_of(QUrl::fromLocalFile(QString::fromStdString(dir.file("none.txt"))).toString().toStdString()),
            "Error fetching data");
}

}  // namespace
