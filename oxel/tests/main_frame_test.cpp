// The main frame on the sample job (examples/SAMPLE.INP through free, statics and DSGC13):
// opening, the title, the per-job settings, the centre-line picture, a printed page and a bitmap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QToolBar>
#include <map>
#include <vector>
#include <filesystem>
#include <fstream>

#include "app.hpp"
#include "centre_line_view.hpp"
#include "main_frame.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "sample_run.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace {

class OxelFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    uilib::dlgtest::App();
    dir_ = new talvtest::TempDir("oxel_frame");
    ran_ = oxeltest::RunSampleJob(*dir_);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(ran_);
    std::filesystem::remove(dir_->file("SAMPLE.OXS"));
    previous_store_ = plat::SetSettingsBackend(store_);
    uilib::ResetCamera();
  }
  void TearDown() override { plat::SetSettingsBackend(previous_store_); }
  std::string Sample() const { return dir_->file("SAMPLE.SV1"); }
  // Message boxes shown with the caption.
  int Shown(const std::string& caption) const {
    int n = 0;
    for (const auto& b : ui.shown()) n += b.caption == caption;
    return n;
  }

  static inline talvtest::TempDir* dir_ = nullptr;
  static inline bool ran_ = true;
  std::shared_ptr<plat::MemorySettingsBackend> store_ = std::make_shared<plat::MemorySettingsBackend>();
  std::shared_ptr<plat::SettingsBackend> previous_store_;
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope{ui};
};

// A tool bar button shows its command's text without the keys the menu item names.
TEST_F(OxelFrame, ToolBarButtonsShowTheirTextsWithoutKeys) {
  oxel::CMainFrame frame;
  EXPECT_EQ(frame.Action(oxel::kCmdOpen)->text().toStdString(), "&Open...\tCtrl+O");
  EXPECT_EQ(frame.Action(oxel::kCmdOpen)->iconText().toStdString(), "Open");
  EXPECT_EQ(frame.Action(oxel::kCmdToBranch)->iconText().toStdString(), "To branch number");
}

// The three tool bars show all their buttons, as drawn icons with their tips, in a frame of the
// 1280 x 800 screen: none is left to a bar's overflow.
TEST_F(OxelFrame, EveryToolBarCommandShowsInAFrameOfTheScreensSize) {
  oxel::CMainFrame frame;
  frame.resize(1280, 800);
  frame.show();
  QApplication::processEvents();
  const std::map<std::string, std::vector<std::string>> tips{
      {"File", {"Open", "Print View", "Browser"}},
      {"View", {"Area Zoom", "Zoom In", "Zoom Out", "Fit To Screen", "Centre Current Point", "Up", "Down", "Left",
                "Right", "Viewing Direction", "Centre-line View", "3D View", "Tile", "Configure results windows"}},
      {"Move", {"Move To Label", "Jump", "Change"}}};
  const QList<QToolBar*> bars = frame.findChildren<QToolBar*>();
  ASSERT_EQ(bars.size(), 3);
  for (QToolBar* bar : bars) {
    const std::string name = bar->windowTitle().toStdString();
    ASSERT_TRUE(tips.count(name)) << name;
    std::vector<std::string> shown;
    for (QAction* a : bar->actions()) {
      shown.push_back(a->toolTip().toStdString());
      EXPECT_FALSE(a->icon().isNull()) << name << ": " << shown.back();
      const QWidget* button = bar->widgetForAction(a);
      ASSERT_NE(button, nullptr) << name << ": " << shown.back();
      EXPECT_TRUE(button->isVisible()) << name << ": " << shown.back() << " is in the overflow";
      const QRect r(button->mapTo(&frame, QPoint(0, 0)), button->size());
      EXPECT_TRUE(frame.rect().contains(r)) << name << ": " << shown.back();
    }
    EXPECT_EQ(shown, tips.at(name)) << name;
  }
  EXPECT_EQ(frame.Action(oxel::kCmdZoomDrag)->statusTip().toStdString(), "Zoom by left-dragging a focus rectangle");
}

TEST_F(OxelFrame, ACommandLineJobOpensAndTitlesTheFrame) {
  oxel::COxelApp app({"/TEST:1:2:3:4", Sample()});
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.Frame()->windowTitle().toStdString(), "TALV OXEL : SAMPLE");
  EXPECT_TRUE(oxfw::GetGfxInterface().IsJobLoaded());
  EXPECT_EQ(oxfw::GetGfxInterface().GetSteppingMode(), 0);
  EXPECT_TRUE(app.Frame()->Action(oxel::kCmdJump)->isEnabled());
  EXPECT_EQ(app.Frame()->Pane(4)->text().left(3), "Pt ");
  EXPECT_EQ(app.Frame()->Pane(7)->text(), "Pipes/Points");
  // The path without its extension opens the same file.
  app.Frame()->OpenResultsFile(dir_->file("SAMPLE"), false);
  EXPECT_EQ(app.Frame()->windowTitle().toStdString(), "TALV OXEL : SAMPLE");
}

TEST_F(OxelFrame, AMissingOrDamagedFileLeavesTheFrameWithoutAJob) {
  oxel::CMainFrame frame;
  frame.OpenResultsFile(dir_->file("NONE.SV1"), true);
  EXPECT_FALSE(oxfw::GetGfxInterface().IsJobLoaded());
  EXPECT_EQ(frame.windowTitle().toStdString(), "TALV OXEL");
  EXPECT_GE(Shown("OXEL data error:"), 1);
  EXPECT_FALSE(frame.Action(oxel::kCmdJump)->isEnabled());
  EXPECT_EQ(frame.Pane(0)->text(), "");
  // A file cut short.
  std::ifstream in(Sample(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  dir_->write("CUT.SV1", bytes.substr(0, bytes.size() / 3));
  frame.OpenResultsFile(dir_->file("CUT.SV1"), true);
  EXPECT_FALSE(oxfw::GetGfxInterface().IsJobLoaded());
  EXPECT_EQ(frame.windowTitle().toStdString(), "TALV OXEL");
}

// A damaged file opened over a job: the old job's model, windows and title all go.
TEST_F(OxelFrame, AFailedOpenOverAJobLeavesNothingOfTheOldJob) {
  oxel::CMainFrame frame;
  frame.resize(1000, 700);
  frame.OpenResultsFile(Sample(), false);
  ASSERT_TRUE(oxfw::GetGfxInterface().IsJobLoaded());
  ASSERT_TRUE(frame.ResultManager() && frame.ResultManager()->AnyFormOpen());
  std::ifstream in(Sample(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  dir_->write("HALF.SV1", bytes.substr(0, bytes.size() / 2));
  for (bool save : {false, true}) {
    frame.OpenResultsFile(Sample(), false);
    frame.OpenResultsFile(dir_->file("HALF.SV1"), save);
    EXPECT_FALSE(oxfw::GetGfxInterface().IsJobLoaded()) << save;
    EXPECT_EQ(frame.windowTitle().toStdString(), "TALV OXEL") << save;
    EXPECT_FALSE(frame.ResultManager() && frame.ResultManager()->AnyFormOpen()) << save;
    const QImage picture = frame.View()->RenderImage(QSize(400, 300));
    const QRgb background = picture.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) drawn += picture.pixel(x, y) != background;
    EXPECT_EQ(drawn, 0) << save;
  }
}

TEST_F(OxelFrame, OpeningWritesThePreviousJobsSettingsAndRestoresThem) {
  {
    oxel::CMainFrame frame;
    frame.OpenResultsFile(Sample(), true);
    ASSERT_TRUE(oxfw::GetGfxInterface().IsJobLoaded());
    EXPECT_FALSE(std::filesystem::exists(dir_->file("SAMPLE.OXS")));
    auto& gfx = oxfw::GetGfxInterface();
    gfx.Jump();
    gfx.Jump();
    gfx.SetSteppingMode(oxfw::kStepBends);
    int point, pipe;
    gfx.GetCurrentPosition(point, pipe);
    // Opening a job (the same one here) writes the open job's settings first.
    frame.OpenResultsFile(dir_->file("NONE.SV1"), true);
    ASSERT_TRUE(std::filesystem::exists(dir_->file("SAMPLE.OXS")));
    frame.OpenResultsFile(Sample(), true);
    int point2, pipe2;
    gfx.GetCurrentPosition(point2, pipe2);
    EXPECT_EQ(point2, point);
    EXPECT_EQ(pipe2, pipe);
    EXPECT_EQ(gfx.GetSteppingMode(), oxfw::kStepBends);
    EXPECT_EQ(frame.CurrentFrameState().previous_jobs[0], Sample());
  }
}

TEST_F(OxelFrame, AJobWithoutSettingsOpensThePipePointAndStressWindows) {
  oxel::CMainFrame frame;
  frame.OpenResultsFile(Sample(), false);
  oxfw::CResManager* manager = frame.ResultManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->resultSet(0), nullptr);
  EXPECT_NE(manager->resultSet(0)->form(), nullptr);  // pipe/point results
  ASSERT_NE(manager->resultSet(3), nullptr);
  EXPECT_NE(manager->resultSet(3)->form(), nullptr);  // the job's B31.3 stresses
  EXPECT_EQ(manager->resultSet(1)->form(), nullptr);
  EXPECT_TRUE(manager->AnyFormOpen());
}

TEST_F(OxelFrame, JumpAndChangeMoveTheCurrentPosition) {
  oxel::CMainFrame frame;
  frame.OpenResultsFile(Sample(), false);
  auto& gfx = oxfw::GetGfxInterface();
  gfx.SetSteppingMode(0);
  int p0, q0, p1, q1;
  gfx.GetCurrentPosition(p0, q0);
  frame.RunCommand(oxel::kCmdJump);
  gfx.GetCurrentPosition(p1, q1);
  EXPECT_TRUE(p1 != p0 || q1 != q0);
  frame.RunCommand(oxel::kCmdChange);
  int p2, q2;
  gfx.GetCurrentPosition(p2, q2);
  EXPECT_TRUE(p2 != p1 || q2 != q1);
}

TEST_F(OxelFrame, TheCentreLinePictureShowsThePipeColour) {
  oxel::CMainFrame frame;
  frame.resize(1000, 700);
  frame.show();
  frame.OpenResultsFile(Sample(), false);
  oxel::CResultView& view = *frame.View();
  const QSize size = view.ClientSize();
  uilib::SetViewportSize(size.width(), size.height());
  const QImage image = view.RenderImage(size);
  const QColor pipe = oxel::ToQColor(oxfw::GetGfxInterface().GetColour(7));
  const QColor back = oxel::ToQColor(uilib::ViewBackgroundColour);
  ASSERT_NE(pipe, back);
  int pipePixels = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) pipePixels += QColor(image.pixel(x, y)) == pipe;
  EXPECT_GT(pipePixels, 100);
  EXPECT_EQ(QColor(image.pixel(0, 0)), back);  // the fitted model leaves the corners free
}

// A damaged colour map file (here the user's own copy) is reported when the frame starts, with
// the file and the line; the maps are read as far as they go.
TEST_F(OxelFrame, DamagedColourMapsAreReportedWithFileAndLine) {
  talvtest::TempDir user("oxel_user_maps");
  std::filesystem::create_directories(user.file("TALV_608"));
  talvtest::write_file(user.file("TALV_608/colours.dat"), "Screen\nnot a colour\n");
  talvtest::ScopedEnv env("TALV_USER_DATA_DIR", user.path());
  oxel::CMainFrame frame;
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, "The colour maps are damaged: " + user.file("TALV_608/colours.dat") +
                                    ", line 2: \"not a colour\" is no colour: Nozzle labels of the map \"Screen\" "
                                    "is drawn black");
  EXPECT_EQ(ui.shown()[0].caption, "OXEL");
}

TEST_F(OxelFrame, ABitmapOf800PixelsOfA1000By500Window) {
  oxel::CMainFrame frame;
  frame.OpenResultsFile(Sample(), false);
  frame.View()->Widget()->resize(1000, 500);
  const std::string path = dir_->file("view.bmp");
  ASSERT_TRUE(frame.SaveViewBitmap(path, 800, false));
  QImage read(QString::fromStdString(path));
  EXPECT_EQ(read.width(), 801);
  EXPECT_EQ(read.height(), 401);
  // A minimised window (client width 0) keeps the last usable size.
  frame.View()->Widget()->resize(0, 0);
  const QImage again = frame.ViewBitmap(800);
  EXPECT_EQ(again.width(), 801);
  EXPECT_EQ(again.height(), 401);
}

TEST_F(OxelFrame, APrintedPageAsPdf) {
  oxel::CMainFrame frame;
  frame.OpenResultsFile(Sample(), false);
  const std::string pdf = dir_->file("view.pdf");
  std::string proposed;
  const auto previous = uilib::CGfxView::SetPrinterChooser([&](QPrinter& printer) {
    proposed = printer.outputFileName().toStdString();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  });
  EXPECT_TRUE(frame.PrintView());
  uilib::CGfxView::SetPrinterChooser(previous);
  // Printing to a file proposes the model's name in the job's folder, not the home folder.
  const QString folder = QFileInfo(QString::fromStdString(Sample())).absolutePath();
  EXPECT_EQ(proposed, (folder + "/SAMPLE.pdf").toStdString());
  QFile f(QString::fromStdString(pdf));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5) == "%PDF-");
  // The document's name: "OXEL: " and the model name, the PDF's title.
  const talvtest::RunResult info = talvtest::run({"/usr/bin/pdfinfo", pdf}, {dir_->path(), dir_->file("pdfinfo.out")});
  ASSERT_TRUE(info.exited && info.status == 0) << info.out;
  const std::size_t at = info.out.find("Title:");
  ASSERT_NE(at, std::string::npos) << info.out;
  const std::string line = info.out.substr(at + 6, info.out.find('\n', at) - at - 6);
  EXPECT_EQ(line.substr(line.find_first_not_of(' ')), "OXEL: SAMPLE");
}

// The File menu lists only the previous jobs there are: no empty numbered slots.
TEST_F(OxelFrame, TheFileMenuShowsOnlyThePreviousJobsThereAre) {
  oxel::CMainFrame frame;
  frame.UpdateCommandStates();
  for (int n = 0; n < 5; ++n) EXPECT_FALSE(frame.Action(oxel::kCmdPrevious1 + n)->isVisible()) << n;
  frame.OpenResultsFile(Sample(), false);
  frame.UpdateCommandStates();
  EXPECT_TRUE(frame.Action(oxel::kCmdPrevious1)->isVisible());
  EXPECT_EQ(frame.Action(oxel::kCmdPrevious1)->text().toStdString(), "&1. " + Sample());
  for (int n = 1; n < 5; ++n) EXPECT_FALSE(frame.Action(oxel::kCmdPrevious1 + n)->isVisible()) << n;
}

TEST_F(OxelFrame, TheBrowserGetsTheListingPath) {
  oxel::CMainFrame frame;
  frame.SetProgramFolder("/nonexistent-folder");
  frame.OpenResultsFile(Sample(), false);
  frame.StartBrowser(".tl1");
  EXPECT_EQ(frame.last_browser_call.program, "/nonexistent-folder/browser");
  EXPECT_EQ(frame.last_browser_call.arguments, (std::vector<std::string>{"/TALV", dir_->file("SAMPLE.tl1")}));
}

}  // namespace
