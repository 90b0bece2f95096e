// The Substructure menu's dialogs run from the frame: the Substructures dialog from the property
// button, the visual pick with its posted command and message, and the copy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "doc_fixture.hpp"
#include "editops/editops.hpp"
#include "grid/sgrid.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormgroups/copy_dlg.hpp"
#include "vormgroups/substructures_dlg.hpp"
#include "vormshell/main_frame.hpp"

namespace {

using namespace vormdoc;
using vormshell::CMainFrame;

void WhenModalOpens(std::function<void(uilib::CTableDialog&)> act) {
  QTimer::singleShot(0, [act] {
    if (auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget())) act(*d);
  });
}

class GroupCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uilib::dlgtest::App();
    previous_store_ = plat::SetSettingsBackend(store_);
    dir_ = std::filesystem::temp_directory_path() / ("vorm_groups_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    vormdoc::CVormReg("ModelNotes").SetInt("ShowOnLoad", 0);
    frame_ = std::make_unique<CMainFrame>(std::filesystem::path(LIBFILES_SHARE_DIR));
    const std::string path = (dir_ / "JOB.VWB").string();
    TDoc doc = vormtest::NewDoc();
    ASSERT_TRUE(vormdoc::SaveJobFile(doc, path, true));
    ASSERT_TRUE(frame_->OpenJob(path));
    // A - B - C along x: branch 0 from A to B, branch 1 from B to C.
    TDoc& d = frame_->Document();
    const int a = d.AddPoint(TVormPoint(0, 0, 0)), b = d.AddPoint(TVormPoint(100, 0, 0)),
              c = d.AddPoint(TVormPoint(200, 0, 0));
    for (auto [s, e, br] : {std::tuple{a, b, 0}, std::tuple{b, c, 1}}) {
      TPipe p(s, e);
      p.branch = br;
      d.AddPipe(p);
      CBranch branch;
      branch.start = s;
      branch.end = e;
      d.AddBranch(branch);
    }
    for (auto [pt, name] : {std::pair{a, "A"}, std::pair{b, "B"}, std::pair{c, "C"}}) {
      TBranchEndLabel l;
      l.point = pt;
      l.name = name;
      d.AddLabel(l);
    }
    TGroup g;
    g.name = "Arm";
    g.members = {1};
    d.AddGroup(g);
  }
  void TearDown() override {
    frame_.reset();
    vormgroups::FrameHooks() = {};
    vormgroups::FixedWorkingList().clear();
    std::filesystem::remove_all(dir_);
    plat::SetSettingsBackend(previous_store_);
  }

  std::shared_ptr<plat::SettingsBackend> store_ = std::make_shared<plat::MemorySettingsBackend>();
  std::shared_ptr<plat::SettingsBackend> previous_store_;
  plat::ScriptedUiServices ui_;
  plat::ScopedUiServices use_{ui_};
  std::filesystem::path dir_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(GroupCommandsTest, VisualPickReturnsToTheSubstructuresDialog) {
  bool first = false, second = false;
  WhenModalOpens([&first](uilib::CTableDialog& d) {
    auto& dlg = dynamic_cast<vormgroups::TSubstructuresDlg&>(d);
    first = true;
    dlg.SelectEntry(0);
    dlg.FixedPage()->SendCommand(vormgroups::TGroupDefineDlg::kVisually);
  });
  frame_->OnRegisteredCommand(65536u + 800u, (300u << 16) | 400u);
  QWidget* window = frame_->VisualGroupWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(first);
  EXPECT_TRUE(editops::IsVisualGroupActive());
  editops::VisualGroupRecord().record.members.push_back(0);  // picked in the view
  auto* finished = dynamic_cast<uilib::CTableDialog*>(window);
  ASSERT_NE(finished, nullptr);
  finished->SendCommand(uilib::kIdOk);
  WhenModalOpens([&second](uilib::CTableDialog& d) {
    second = true;
    d.SendCommand(uilib::kIdOk);
  });
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(second);
  EXPECT_EQ(frame_->VisualGroupWindow(), nullptr);
  TGroup g;
  ASSERT_TRUE(frame_->Document().GetGroup(0, g));
  // The page collects its checks in list order.
  EXPECT_EQ(g.members, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(frame_->Document().CurrentGroup(), 0);
}

TEST_F(GroupCommandsTest, CopyAttachesTheArmAtTheChosenLabel) {
  frame_->Document().SetCurrentGroup(0);
  const int branches = frame_->Document().GetBranchCount();
  WhenModalOpens([](uilib::CTableDialog& d) {
    auto& dlg = dynamic_cast<vormgroups::TSubstructureCopyDlg&>(d);
    ASSERT_EQ(dlg.Grid()->GetCellText(0, 0), "B");
    dlg.Grid()->SetCellText(1, 0, "A", false);
    dlg.SetText(vormgroups::TSubstructureCopyDlg::kPrefix, "K");
    dlg.SendCommand(uilib::kIdOk);
  });
  frame_->OnMenuCommand(801);
  EXPECT_EQ(frame_->Document().GetBranchCount(), branches + 1);
  EXPECT_GE(frame_->Document().FindLabel("K1"), 0);
}

}  // namespace
