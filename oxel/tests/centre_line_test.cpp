// The centre-line view's shapes, gestures and pens on the sample job.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "centre_line_view.hpp"
#include "main_frame.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/oxel_reg.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "oxel_fixture.hpp"
#include "shapes.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace {

// Colours are held with red in the lowest byte, so (51, 255, 0) is 0x00FF33. Index 4 wraps round
// to the first colour. Mode names count from one while the index counts from zero: index 2 is
// "Mode 3".
TEST(OxelShapes, StillColoursCycleThroughFour) {
  // (51, 255, 0), (255, 0, 255), (0, 136, 136), (255, 136, 0), then the first again.
  const unsigned expected[] = {0x00FF33, 0xFF00FF, 0x888800, 0x0088FF, 0x00FF33};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(oxel::StillShapeColour(n), expected[n]) << n;
  EXPECT_EQ(oxel::kAnimationColour, 0xFF8888u);
  EXPECT_EQ(oxel::ModeShapeName(2, 12.5), "Mode 3: 12.5 Hz");
}

// The stepper starts at frame 0, so the first call already gives 1. Neither end frame is repeated
// when the direction turns: 8 is followed by 7, and a full swing takes 2 x (9 - 1) = 16 steps, the
// last of which is back at 0.
TEST(OxelShapes, AModeRunsThroughItsNineFramesAndBack) {
  oxel::FrameStepper s;
  std::vector<int> seen;
  for (int k = 0; k < 16; ++k) seen.push_back(s.Step(9));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

// Opens the sample job in a shown main frame and fits the model to the centre-line view, so that
// positions from WorldToScreen can be used as mouse positions in that view.
class OxelCentreLineJob : public oxeltest::OxelJobTest {
 protected:
  void SetUp() override {
    // The base class goes first because it provides dir_, from which the results file is opened
    // below.
    OxelJobTest::SetUp();
    frame_ = std::make_unique<oxel::CMainFrame>();
    frame_->resize(1000, 700);
    frame_->show();
    frame_->OpenResultsFile(dir_->file("SAMPLE.SV1"), false);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the job
    // and view_ without checking them again.
    ASSERT_TRUE(oxfw::GetGfxInterface().IsJobLoaded());
    view_ = dynamic_cast<oxel::CChildView*>(frame_->View());
    ASSERT_NE(view_, nullptr);
    const QSize size = view_->size();
    // The projection must know the view's real size before the fit, which scales the model to that
    // size.
    uilib::SetViewportSize(size.width(), size.height());
    oxfw::GetGfxInterface().FitToView();
  }
  void TearDown() override {
    // The frame goes before the base class takes down the job it shows; view_ dangles from here
    // on.
    frame_.reset();
    OxelJobTest::TearDown();
  }
  std::unique_ptr<oxel::CMainFrame> frame_;
  // Belongs to the frame and is not deleted here.
  oxel::CChildView* view_ = nullptr;
};

TEST_F(OxelCentreLineJob, AShapeOfScaleZeroLiesOnThePipes) {
  auto& params = *oxfw::Data::ShapesParams;
  ASSERT_FALSE(params.loadcaseShown.empty());
  oxeltest::ShowOneStillShape(params, 0);
  // With no displacement left, each pipe start must equal its point's own coordinates, which is
  // why the comparison below is for equality and not within a tolerance.
  params.staticsScale = 0.0;
  view_->BuildShapes();
  ASSERT_EQ(view_->Shapes().size(), 1u);
  const oxel::ShapeRecord& r = view_->Shapes()[0];
  EXPECT_EQ(r.colour, oxel::StillShapeColour(0));
  EXPECT_EQ(r.name, oxfw::Data::Loadcases[0].name);
  auto& gfx = oxfw::GetGfxInterface();
  ASSERT_FALSE(r.starts.empty());
  for (std::size_t i = 0; i < r.starts.size(); ++i) {
    if (r.startPoints[i] < 0) continue;  // inside a bend arc
    const uilib::Vector3D p = gfx.GetPointCoordinates(r.startPoints[i]);
    EXPECT_DOUBLE_EQ(r.starts[i].x, p.x);
    EXPECT_DOUBLE_EQ(r.starts[i].y, p.y);
    EXPECT_DOUBLE_EQ(r.starts[i].z, p.z);
  }
  // The shape shows in its colour; no display, no legend and no shapes.
  const QImage image = view_->RenderImage(view_->size());
  int shapePixels = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) shapePixels += QColor(image.pixel(x, y)) == oxel::ToQColor(r.colour);
  EXPECT_GT(shapePixels, 50);
  params.display = false;
  view_->BuildShapes();
  EXPECT_TRUE(view_->Shapes().empty());
}

// The displaced shapes' legend on the black screen and on a screen made white: its title and the
// shape's name in the text colour of the background (contrast at least 4.5), the name after a
// sample line of the shape's colour, which on white reads badly itself.
TEST_F(OxelCentreLineJob, TheShapesLegendWritesTheNameInTheBackgroundsTextColourAfterASample) {
  auto& params = *oxfw::Data::ShapesParams;
  ASSERT_FALSE(params.loadcaseShown.empty());
  oxeltest::ShowOneStillShape(params, 0);
  view_->BuildShapes();
  ASSERT_EQ(view_->Shapes().size(), 1u);
  const QColor colour = oxel::ToQColor(view_->Shapes()[0].colour);
  const QString name = QString::fromStdString(view_->Shapes()[0].name);
  // The background is a global, so it is put back at the end for the tests that follow.
  const uilib::ColourRef kept = uilib::ViewBackgroundColour;
  for (const uilib::ColourRef background : {uilib::ColourRef{0}, uilib::ColourRef{0xFFFFFFu}}) {
    uilib::ViewBackgroundColour = background;
    const QImage image = view_->RenderImage(view_->size());
    const QColor back = oxel::ToQColor(background);
    // The legend's lines: the title's, then the name's with its sample at the left.
    const QFontMetrics fm(oxel::ResultLabelFont(oxfw::GetGfxInterface().GetDisplaySettings(), 1.0), &image);
    const int line = fm.height() + fm.leading();
    // Counts the pixels that satisfy keep in a rectangle whose right and bottom edges are
    // excluded.
    const auto count = [&](int x0, int y0, int x1, int y1, auto&& keep) {
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += keep(image.pixelColor(x, y));
      return n;
    };
    const auto readable = [&](const QColor& c) { return uilib::Contrast(c, back) >= 4.5; };
    const auto own = [&](const QColor& c) { return c == colour; };
    const int title = count(line, 0, line + fm.horizontalAdvance("Displaced Shape"), line + fm.descent(), readable);
    EXPECT_GE(title, 20) << background;
    // The sample is looked for between one and three line heights from the left. With a line of 16
    // pixels that is x from 16 to 47, and at least 32 pixels are wanted, as many as one full row
    // across it.
    EXPECT_GE(count(line, line + 1, 3 * line, 2 * line + 1, own), 2 * line) << background << ": the sample";
    // The name starts three and a half line heights in, clear of the sample: 56 pixels for a line
    // of 16.
    const int nameLeft = line * 7 / 2, nameRight = nameLeft + fm.horizontalAdvance(name);
    EXPECT_GE(count(nameLeft, line + fm.descent(), nameRight, 2 * line + fm.descent(), readable), 10) << background;
    // Up to three stray pixels of the shape's colour are allowed; more would mean that the name
    // itself is written in it.
    EXPECT_LE(count(nameLeft, line + fm.descent(), nameRight, 2 * line + fm.descent(), own), 3) << background;
  }
  // Shows that the white case is a real one: the shape's own colour would be too faint there for
  // text.
  EXPECT_LT(uilib::Contrast(colour, Qt::white), uilib::kLeastReadableContrast);
  uilib::ViewBackgroundColour = kept;
}

TEST_F(OxelCentreLineJob, AnAnimatedLoadcaseHasFiveFramesEndingUndisplaced) {
  auto& params = *oxfw::Data::ShapesParams;
  params.display = true;
  params.animate = true;
  // One loadcase alone, so that all five frames counted below belong to it.
  params.loadcaseShown.assign(params.loadcaseShown.size(), false);
  params.loadcaseShown[0] = true;
  // A large scale, so that the last frame lies on the pipes because of its factor and not because
  // the displacements are small.
  params.staticsScale = 1000.0;
  params.animationSpeed = 5;
  view_->BuildShapes();
  ASSERT_EQ(view_->Shapes().size(), 5u);
  EXPECT_TRUE(view_->Animating());
  EXPECT_EQ(params.FrameInterval(), 300);
  EXPECT_EQ(view_->Shapes()[0].colour, oxel::kAnimationColour);
  // Frame 4 has the factor cos(pi / 2) = 0: every pipe end in its place.
  auto& gfx = oxfw::GetGfxInterface();
  const oxel::ShapeRecord& last = view_->Shapes()[4];
  for (std::size_t i = 0; i < last.starts.size(); ++i) {
    if (last.startPoints[i] < 0) continue;
    // Near and not equal, because cos(pi / 2) in floating point is about 6e-17 and not exactly 0.
    EXPECT_NEAR(last.starts[i].x, gfx.GetPointCoordinates(last.startPoints[i]).x, 1e-6);
  }
  view_->StepAnimation();
  EXPECT_EQ(view_->ShownFrame(), 1);
  // Animate stays on here: switching the display off is enough to stop the animation.
  params.display = false;
  view_->BuildShapes();
  EXPECT_FALSE(view_->Animating());
}

TEST_F(OxelCentreLineJob, DraggingALabelAddsToItsOffset) {
  auto& gfx = oxfw::GetGfxInterface();
  oxfw::Data::UserLabels = {{"DRAG ME", true, false, 20, 20, gfx.GetCurrentPoint()}};
  const QFont font = oxel::ResultLabelFont(gfx.GetDisplaySettings(), 1.0);
  oxel::DrawnLabel target;
  // Takes the label as it is drawn, so the press below lands on its text wherever the current
  // point is on the screen. The only user label has the id kUserLabelBase + 0.
  oxel::ForEachDrawnLabel(QColor(), [&](const oxel::DrawnLabel& l) {
    if (l.id == oxfw::kUserLabelBase) target = l;
  });
  ASSERT_EQ(target.id, oxfw::kUserLabelBase);
  const QRect r = oxel::LabelTextRect(target, QFontMetrics(font), 1.0);
  int id = -1;
  QRect hit;
  // Checks the hit test by itself first, so that a miss is told apart from a fault in the drag.
  ASSERT_TRUE(view_->BeginLabelDrag(r.center().x(), r.center().y(), id, hit));
  EXPECT_EQ(id, oxfw::kUserLabelBase);
  view_->OnLButtonDown(r.center().x(), r.center().y());
  ASSERT_TRUE(view_->draggingLabel);
  view_->OnButtonUp(Qt::LeftButton, r.center() + QPoint(12, -7));
  // The drag is added to the starting offset of 20, 20: 20 + 12 = 32 across and 20 - 7 = 13 down.
  EXPECT_EQ(oxfw::Data::UserLabels[0].dx, 32);
  EXPECT_EQ(oxfw::Data::UserLabels[0].dy, 13);
  oxfw::Data::UserLabels.clear();
}

TEST_F(OxelCentreLineJob, AClickPicksTheNearestPipeAndAFivePixelMoveIsAPan) {
  auto& gfx = oxfw::GetGfxInterface();
  oxfw::Data::LabelsHidden = true;  // no label under the click
  int target = -1;
  QPoint at;
  for (int i = 0; i < gfx.GetPipeCount() && target < 0; ++i) {
    results::ResultPipe pipe;
    // The current pipe is passed over, since picking it again would change nothing that the test
    // could see.
    if (!gfx.GetPipe(i, pipe) || pipe.type == 2 || i == gfx.GetCurrentPipe()) continue;
    const uilib::ScreenPoint m =
        uilib::WorldToScreen((gfx.GetPointCoordinates(pipe.point1) + gfx.GetPointCoordinates(pipe.point2)) * 0.5);
    target = i;
    at = QPoint(m.x, m.y);
  }
  ASSERT_GE(target, 0);
  const int before = gfx.GetCurrentPipe();
  // The pan is tried while the target is not yet current. After a successful pick, an unchanged
  // current pipe would prove nothing.
  view_->OnLButtonDown(at.x(), at.y());
  view_->OnButtonUp(Qt::LeftButton, at + QPoint(5, 0));
  EXPECT_EQ(gfx.GetCurrentPipe(), before);
  view_->OnLButtonDown(at.x(), at.y());
  // Four pixels still count as a click, one less than the move above, which pins the limit from
  // both sides.
  view_->OnButtonUp(Qt::LeftButton, at + QPoint(4, 0));
  EXPECT_EQ(gfx.GetCurrentPipe(), target);
  oxfw::Data::LabelsHidden = false;
}

TEST_F(OxelCentreLineJob, ThePenWidthComesFromTheSettings) {
  EXPECT_EQ(view_->PenWidth(), 1);
  oxfw::COxelReg("Pen").SetInt("Width", 3);
  // The same view gives the new width without being rebuilt, so the setting is read when the width
  // is asked for.
  EXPECT_EQ(view_->PenWidth(), 3);
}

}  // namespace

namespace {

TEST_F(OxelCentreLineJob, TheTitleBlockLines) {
  auto& gfx = oxfw::GetGfxInterface();
  // rfind from position 0 compared with 0 tests for a prefix, which leaves the version number
  // open.
  EXPECT_EQ(view_->GetTitleText(0).rfind("TALV OXEL Results System version ", 0), 0u);
  EXPECT_EQ(view_->GetTitleText(1), "Calculation");
  EXPECT_EQ(view_->GetTitleText(2), gfx.GetCalculationId());
  EXPECT_EQ(view_->GetTitleText(3), "File Details");
  EXPECT_EQ(view_->GetTitleText(4), gfx.GetResultsFileCaption());
  EXPECT_EQ(view_->GetTitleText(5), gfx.GetCaption());
  EXPECT_EQ(view_->GetTitleText(6), "Error");
}

// The view keeps its label texts laid out across frames and dots each point once: its picture
// equals a new view's, with the points dotted, before and after a change of the label font.
TEST_F(OxelCentreLineJob, AViewWithItsTextsKeptDrawsWhatANewViewDraws) {
  // A reference to the live settings: changes through it reach the views at once, and the copy
  // below restores them at the end.
  uilib::DisplaySettings& ds = oxfw::GetGfxInterface().GetDisplaySettings();
  const uilib::DisplaySettings saved = ds;
  // A new view starts with no kept texts, so its picture is the reference for what the kept ones
  // must reproduce.
  const auto fresh = [&] {
    oxel::CChildView v;
    v.resize(view_->size());
    return v.RenderImage(view_->size());
  };
  const QImage bare = view_->RenderImage(view_->size());
  ds.dot_points = true;
  const QImage first = view_->RenderImage(view_->size());
  EXPECT_NE(first, bare) << "no dots drawn";
  if (const char* keep = std::getenv("TALV_KEEP_PICTURES")) first.save(QString("%1/results_dotted.png").arg(keep));
  // Without kept texts the next comparison would not exercise their reuse.
  ASSERT_GT(view_->TextCache().Size(), 0u);
  EXPECT_EQ(view_->RenderImage(view_->size()), first);
  EXPECT_EQ(fresh(), first);
  // Changed without a Rebuild, so texts laid out at the old size must not be drawn again.
  ds.label_size = 160;
  const QImage larger = view_->RenderImage(view_->size());
  EXPECT_NE(larger, first) << "the larger font is not drawn";
  EXPECT_EQ(larger, fresh());
  // Rebuild drops the kept texts, and drawing them afresh must give the same picture.
  view_->Rebuild();
  EXPECT_EQ(view_->TextCache().Size(), 0u);
  EXPECT_EQ(view_->RenderImage(view_->size()), larger);
  ds = saved;
}

}  // namespace
