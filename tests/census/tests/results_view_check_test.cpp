// The view check of the results program: the sample job's results opened into a shown main
// window (no Fit pressed), its centre-line and three-dimensional views drawn in the colour map's
// colours; the picture covers a third of the view, in three colours, with its label texts. A view
// left at the 100 x 100 default viewport fails the check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>

#include "app.hpp"
#include "census/census.hpp"
#include "centre_line_view.hpp"
#include "main_frame.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "opengl_view.hpp"
#include "plat/settings.hpp"
#include "program_census.hpp"
#include "result_view.hpp"
#include "uilib/view.hpp"
#include "uiwidgets/picture_checks.hpp"

namespace {

// On the platform the test runs on (a virtual X display for the OpenGL view), not the census's
// offscreen screen.
class ViewCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(censustest::RunSample(jobs_));
    uilib::ResetCamera();
    oxel::RegisterResultFamilies();
    frame_ = std::make_unique<oxel::CMainFrame>();
    frame_->resize(900, 700);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    frame_->OpenResultsFile(jobs_.file("SAMPLE.SV1"), false);
    ASSERT_TRUE(oxfw::GetGfxInterface().IsJobLoaded());
    oxfw::GetGfxInterface().SetColourSource([](int i) -> uilib::ColourRef { return uilib::dlgtest::DistinctColour(i); });
    uilib::ViewBackgroundColour = 0;
  }
  void TearDown() override {
    oxfw::Data::LabelsHidden = false;
    oxfw::GetGfxInterface().SetColourSource(nullptr);
    frame_.reset();
  }
  QImage Grab() {
    frame_->View()->Rebuild();
    QCoreApplication::processEvents();
    if (auto* gl = dynamic_cast<oxel::COpenGLView*>(frame_->View())) return gl->grabFramebuffer();
    return frame_->View()->Widget()->grab().toImage();
  }
  std::vector<census::Finding> Check(const std::string& view) {
    const QImage labelled = Grab();
    oxfw::Data::LabelsHidden = true;
    const QImage bare = Grab();
    oxfw::Data::LabelsHidden = false;
    return census::CheckViewPicture(labelled, bare, oxfw::GetGfxInterface().GetLabelCount(), view);
  }
  static std::string Text(const std::vector<census::Finding>& f) {
    std::string s;
    for (const auto& x : f) s += x.window + ": " + x.problem + "\n";
    return s;
  }

  uilib::dlgtest::DialogTestEnv env_;
  talvtest::TempDir home_{"view_check_home"};
  talvtest::ScopedEnv home_env_{"HOME", home_.path()};
  talvtest::TempDir jobs_{"view_check_results"};
  std::unique_ptr<oxel::CMainFrame> frame_;
};

TEST_F(ViewCheck, ResultsCentreLineView) {
  ASSERT_NE(dynamic_cast<oxel::CChildView*>(frame_->View()), nullptr);
  const auto f = Check("results centre-line view");
  EXPECT_TRUE(f.empty()) << Text(f);
}

TEST_F(ViewCheck, ResultsThreeDimensionalView) {
  frame_->RunCommand(oxel::kCmd3D);
  auto* view = dynamic_cast<oxel::COpenGLView*>(frame_->View());
  if (!view || !view->HasContext()) GTEST_SKIP() << "no OpenGL context";
  const auto f = Check("results 3D view");
  EXPECT_TRUE(f.empty()) << Text(f);
}

// The fault the check is for: a view that draws with the viewport left at its 100 x 100 default
// shows the model in a 100 x 100 corner of its window, the rest background.
TEST_F(ViewCheck, AViewLeftAtTheDefaultViewportFailsTheCoverage) {
  const QImage window = Grab();
  const auto draw = [&](bool labels) {
    oxfw::Data::LabelsHidden = !labels;
    QImage picture(window.size(), QImage::Format_RGB32);
    picture.fill(window.pixel(window.width() - 1, 0));
    QPainter p(&picture);
    p.drawImage(0, 0, frame_->View()->RenderImage(QSize(100, 100)));
    p.end();
    oxfw::Data::LabelsHidden = false;
    return picture;
  };
  const auto f = census::CheckViewPicture(draw(true), draw(false), oxfw::GetGfxInterface().GetLabelCount(),
                                          "results centre-line view at 100 x 100");
  EXPECT_NE(Text(f).find("less than a third"), std::string::npos) << Text(f);
  // The same view at its window's size passes.
  EXPECT_TRUE(census::CheckViewPicture(window, window, -1, "results centre-line view").empty());
}

}  // namespace
