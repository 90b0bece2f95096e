// The launcher running the suite's own drivers on the sample job: validation, then analysis, each
// through the output dialog. With LAUNCHER_SCREENSHOT_DIR set, the bar and each finished dialog
// are saved there as PNG pictures for a look by eye.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QToolBar>
#include <filesystem>

#include "fixture.hpp"
#include "launcher/launcher_bar.hpp"
#include "launcher/output_dialog.hpp"
#include "launcher/output_lines.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "uiwidgets/list_box.hpp"

namespace launcher {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// The bar above the dialog, in one picture.
void SaveScreenshot(CMainFrame& frame, COutputDlg& dlg, const std::string& name) {
  const char* dir = std::getenv("LAUNCHER_SCREENSHOT_DIR");
  if (!dir || !*dir) return;
  const QPixmap bar = frame.grab();
  const QPixmap out = dlg.grab();
  QImage all(std::max(bar.width(), out.width()) + 20, bar.height() + out.height() + 30, QImage::Format_RGB32);
  all.fill(QColor(90, 110, 140));
  QPainter p(&all);
  p.drawPixmap(10, 10, bar);
  p.drawPixmap(10, bar.height() + 20, out);
  p.end();
  all.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

class SampleJobTest : public testing::Test {
 protected:
  SampleJobTest() : saved_cwd_(fs::current_path()) {}
  ~SampleJobTest() override { fs::current_path(saved_cwd_); }

  // Runs the driver command on the chosen file and returns the dialog's lines.
  std::vector<uilib::SListBoxLine> Run(CMainFrame& frame, int command, const std::string& file,
                                       const std::string& shot) {
    env.ui.QueueFile(file);
    std::vector<uilib::SListBoxLine> lines;
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dlg = dynamic_cast<COutputDlg*>(QApplication::activeModalWidget());
      if (!dlg || seen || !dlg->Started() || dlg->Running()) return;
      seen = true;
      lines = dlg->Lines()->Lines();
      SaveScreenshot(frame, *dlg, shot);
      uilib::dlgtest::Click(*dlg, kOutputCloseId);
    });
    poll.start(5);
    frame.OnCommand(command);
    EXPECT_TRUE(seen);
    return lines;
  }

  static bool Has(const std::vector<uilib::SListBoxLine>& lines, const std::string& text) {
    for (const auto& l : lines) {
      if (l.text.find(text) != std::string::npos) return true;
    }
    return false;
  }

  uilib::dlgtest::DialogTestEnv env;
  TempFolder jobs;
  fs::path saved_cwd_;
};

TEST_F(SampleJobTest, ValidationThenAnalysisOfTheSampleJob) {
  for (const char* p : {"datacheck", "free", "tlrun", "statics", "DSGC13"}) {
    if (!fs::exists(fs::path(TALV_BIN_DIR) / p)) GTEST_SKIP() << p << " is not part of this build";
  }
  fs::copy_file(SAMPLE_INPUT, jobs / "SAMPLE.INP");
  OutputLineMarks::Process().Reset();
  CMainFrame frame(TALV_BIN_DIR);
  frame.ShowAtStoredPosition();
  QApplication::processEvents();

  const auto validation = Run(frame, 32780, jobs / "SAMPLE.INP", "launcher-validation");
  EXPECT_TRUE(Has(validation, "Validation completed successfully"));
  EXPECT_FALSE(Has(validation, "Unexpected process failure"));
  ASSERT_TRUE(fs::exists(jobs / "SAMPLE.BIN"));

  const auto analysis = Run(frame, 32781, jobs / "SAMPLE.BIN", "launcher-analysis");
  ASSERT_FALSE(analysis.empty());
  EXPECT_TRUE(Has(analysis, "Analysis completed successfully"));
  EXPECT_FALSE(Has(analysis, "Unexpected process failure"));
  bool bold_heading = false;
  for (const auto& l : analysis) bold_heading |= l.bold && l.text.rfind("TALV", 0) == 0;
  EXPECT_TRUE(bold_heading);
  EXPECT_TRUE(fs::exists(jobs / "SAMPLE.TL2"));
  EXPECT_TRUE(fs::exists(jobs / "SAMPLE.TL3"));

  // A broken copy of the job: the validator's error lines in red, then the failure line.
  {
    std::ifstream in(SAMPLE_INPUT);
    std::ofstream out(jobs / "BROKEN.INP");
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      if (++n == 14) line = "4,3000.0,0.0,0.0,,,abc,7.11,5.221,28.2025,18.64";
      out << line << '\n';
    }
  }
  const auto broken = Run(frame, 32780, jobs / "BROKEN.INP", "launcher-broken");
  ASSERT_FALSE(broken.empty());
  bool red = false;
  for (const auto& l : broken) red |= l.text.find("ERROR-") != std::string::npos && l.colour == kErrorColour;
  EXPECT_TRUE(red);
  EXPECT_EQ(broken.back().text, "Unexpected process failure : returned 1");
  EXPECT_EQ(broken.back().colour, kFailureColour);
}

}  // namespace
}  // namespace launcher
