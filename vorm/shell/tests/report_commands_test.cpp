// The Reports menu's commands and the DXF export hook of the main frame, offscreen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTextBrowser>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "doc_fixture.hpp"
#include "frame_fixture.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "report/report.hpp"
#include "report/report_window.hpp"
#include "talvtest/temp_dir.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormshell/main_frame.hpp"
#include "vormshell/program_services.hpp"

namespace {

class ReportCommands : public shelltest::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    vormdoc::TDoc doc = vormtest::NewDoc();
    const std::string path = dir_.file("PLANT1.VWB");
    ASSERT_TRUE(vormdoc::SaveJobFile(doc, path, true));
    ASSERT_TRUE(frame_->OpenJob(path));
    auto trace = std::make_unique<rep::TraceBackend>();
    trace_ = trace.get();
    previous_backend_ = rep::SetReportBackend(std::move(trace));
  }
  void TearDown() override {
    rep::SetReportBackend(std::move(previous_backend_));
    FrameFixture::TearDown();
  }
  bool Traced(const std::string& call) const {
    return std::find(trace_->calls.begin(), trace_->calls.end(), call) != trace_->calls.end();
  }

  talvtest::TempDir dir_{"vorm_reports"};
  plat::ScriptedUiServices ui_;
  plat::ScopedUiServices use_{ui_};
  rep::TraceBackend* trace_ = nullptr;
  std::unique_ptr<rep::Backend> previous_backend_;
};

TEST_F(ReportCommands, EachReportsMenuCommandBuildsItsReport) {
  const std::pair<int, const char*> commands[] = {
      {32865, "Springs in the System"}, {32916, "Location of Significant Points"}, {32923, "Nozzles"}};
  for (auto [command, title] : commands) {
    frame_->UpdateCommandStates();
    EXPECT_TRUE(frame_->Action(command)->isEnabled()) << command;
    trace_->calls.clear();
    frame_->RunCommand(command);
    EXPECT_TRUE(Traced(std::string("RAddText(") + title + ")")) << command;
    ASSERT_FALSE(trace_->calls.empty());
    EXPECT_EQ(trace_->calls.back(), "Display()");
  }
}

// With the back end the program installs, each report opens its own report window.
TEST_F(ReportCommands, EachReportOpensItsReportWindowWithTheProgramsBackEnd) {
  vormshell::InstallProgramServices();
  auto* windows = dynamic_cast<rep::WindowBackend*>(&rep::CurrentBackend());
  ASSERT_NE(windows, nullptr);
  const std::pair<int, const char*> commands[] = {
      {32865, "Springs in the System"}, {32916, "Location of Significant Points"}, {32923, "Nozzles"}};
  for (auto [command, title] : commands) {
    frame_->RunCommand(command);
    rep::ReportWindow* window = windows->last_window();
    ASSERT_NE(window, nullptr) << command;
    EXPECT_TRUE(window->isVisible()) << command;
    EXPECT_NE(window->view()->toPlainText().toStdString().find(title), std::string::npos) << command;
    window->close();
    QCoreApplication::processEvents();
  }
}

TEST_F(ReportCommands, TheFrameExportsTheViewThroughTheDxfWriter) {
  const std::string path = dir_.file("view.dxf");
  ui_.QueueFile(path);
  frame_->ExportViewToDxf(frame_->DisplaySettingsInEffect());
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].file.filter, "DXF image files (*.DXF)|*.DXF|");
  EXPECT_NE(talvtest::read_file(path).find("ENTITIES"), std::string::npos);
}

// Save view as DXF... from the menu, through the DXF options window's OK: the Save As window
// opens in the job's folder, whatever folder a file dialog used last.
TEST_F(ReportCommands, SaveViewAsDxfProposesTheJobsFolder) {
  talvtest::TempDir elsewhere{"vorm_reports_elsewhere"};
  struct Back {
    std::filesystem::path was = std::filesystem::current_path();
    ~Back() { std::filesystem::current_path(was); }
  } back;
  std::filesystem::current_path(elsewhere.path());
  uilib::dlgtest::WhenModal(224, [](uilib::CTableDialog& d) { uilib::dlgtest::Click(d, uilib::kIdOk); });
  ui_.QueueFile(std::nullopt);
  frame_->UpdateCommandStates();
  frame_->RunCommand(32849);
  ASSERT_EQ(ui_.shown().size(), 1u);
  const plat::FileDialogRequest& req = ui_.shown()[0].file;
  EXPECT_EQ(req.kind, plat::FileDialogRequest::Kind::Save);
  ASSERT_FALSE(req.initial_folder.empty());
  EXPECT_TRUE(std::filesystem::equivalent(req.initial_folder, dir_.path())) << req.initial_folder;
}

}  // namespace
