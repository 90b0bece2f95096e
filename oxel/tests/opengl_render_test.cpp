// The three-dimensional view drawn by a real GL (Mesa under a virtual display) on the sample job:
// skipped where no OpenGL context with the 1.1 functions can be made.
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QPrinter>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "centre_line_view.hpp"
#include "main_frame.hpp"
#include "opengl_view.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "oxel_fixture.hpp"
#include "talvtest/pdf_pages.hpp"
#include "oxel/families/statics.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/high_table.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "uiwidgets/picture_checks.hpp"

namespace {

class Oxel3DRender : public oxeltest::OxelJobTest {
 protected:
  // The sample in the 3D view of a shown frame, fitted to it: pipes red, the highlight green, the
  // background black (with `mapColours`, the frame's own colours); null without an OpenGL context.
  oxel::COpenGLView* Open3D(oxel::CMainFrame& frame, bool mapColours = false) {
    frame.resize(900, 700);
    frame.show();
    frame.OpenResultsFile(Sample(), false);
    auto& gfx = oxfw::GetGfxInterface();
    EXPECT_TRUE(gfx.IsJobLoaded());
    if (!mapColours)
      gfx.SetColourSource([](int index) -> uilib::ColourRef { return index == 12 ? 0x0000FF : index == 13 ? 0x00FF00 : 0xFFFFFF; });
    uilib::ViewBackgroundColour = 0;
    frame.RunCommand(oxel::kCmd3D);
    auto* view = dynamic_cast<oxel::COpenGLView*>(frame.View());
    if (view) {
      uilib::SetViewportSize(view->ClientSize().width(), view->ClientSize().height());
      gfx.FitToView();
    }
    return view;
  }
  // The B31.3 high table made active (its set-up dialog answered OK), its window open; null
  // without the window.
  static oxfw::CHighManager* ActiveB313Table(oxel::CMainFrame& frame) {
    oxfam::SetTableDialog([](oxfw::CHighTable&, const oxfam::TableDialogSpec&) { return true; });
    oxfw::CHighManager* high = frame.ResultManager()->highManager();
    if (high) high->SetActive(3);
    oxfam::SetTableDialog({});
    return high && high->form() ? high : nullptr;
  }
};

TEST_F(Oxel3DRender, TheBackgroundShowsInTheCornersAndThePipeColourMidPipe) {
  oxel::CMainFrame frame;
  auto& gfx = oxfw::GetGfxInterface();
  auto* view = Open3D(frame);
  if (!view) GTEST_SKIP() << "no OpenGL context";
  ASSERT_TRUE(view->HasContext());
  EXPECT_EQ(ui.shown().size(), 0u);
  const QSize size = view->ClientSize();
  view->Rebuild();
  const QImage image = view->grabFramebuffer();
  ASSERT_EQ(image.size(), size);
  const int w = image.width(), h = image.height();
  for (QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(w - 1, h - 1)})
    EXPECT_EQ(image.pixelColor(corner), QColor(0, 0, 0)) << corner.x() << "," << corner.y();
  // The middle of a straight pipe that is not the current one.
  int point = -1, current = -1;
  gfx.GetCurrentPosition(point, current);
  int tested = 0;
  for (int i = 0; i < gfx.GetPipeCount() && tested < 3; ++i) {
    results::ResultPipe pipe;
    if (i == current || !gfx.GetPipe(i, pipe) || pipe.type == 2 || pipe.type == 3 || pipe.type == 4 || pipe.type == 6) continue;
    const uilib::Vector3D a = gfx.GetPointCoordinates(pipe.point1), b = gfx.GetPointCoordinates(pipe.point2);
    const uilib::ScreenPoint m = uilib::WorldToScreen((a + b) * 0.5);
    if (m.x < 0 || m.y < 0 || m.x >= w || m.y >= h) continue;
    const QColor c = image.pixelColor(m.x, m.y);
    EXPECT_GT(c.red(), 60) << i;
    EXPECT_LT(c.green(), c.red() / 2 + 1) << i;
    EXPECT_LT(c.blue(), c.red() / 2 + 1) << i;
    ++tested;
  }
  EXPECT_GT(tested, 0);
  // A bitmap of the 3D view: 801 pixels wide.
  EXPECT_EQ(frame.ViewBitmap(800).width(), 801);
  frame.RunCommand(oxel::kCmdCentreLine);
  EXPECT_NE(dynamic_cast<oxel::CChildView*>(frame.View()), nullptr);
  gfx.SetColourSource(nullptr);
}

// "Colour Model" of the high table in the 3D view: the pipes in the table's colours (none of
// them in the pipe colour any more) and the legend's swatches at the upper right. The view
// follows the command by itself, as the user meets it: a frame drawn before it (whose picture
// the view keeps while the camera stays) and none of the view's own rebuilds after it.
TEST_F(Oxel3DRender, TheModelInTheHighTablesColours) {
  oxel::CMainFrame frame;
  auto& gfx = oxfw::GetGfxInterface();
  auto* view = Open3D(frame);
  if (!view) GTEST_SKIP() << "no OpenGL context";
  oxfw::CHighManager* high = ActiveB313Table(frame);
  ASSERT_NE(high, nullptr);
  (void)view->grabFramebuffer();
  const QImage before = view->grabFramebuffer();
  ASSERT_TRUE(view->HasKeptPicture());
  high->form()->OnCommand(oxfw::kCmdColourModel);
  // The first frame after the command.
  const QImage image = view->grabFramebuffer();
  // The pipes' pixels (left of the legend) have all changed from the pipe colour to the bands'.
  int pipe = 0, kept = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width() - 320; ++x) {
      if (before.pixelColor(x, y) == QColor(0, 0, 0)) continue;
      ++pipe;
      kept += image.pixelColor(x, y) == before.pixelColor(x, y);
    }
  EXPECT_GT(pipe, 400);
  EXPECT_LT(kept, pipe / 10 + 1);
  // The frame is the one a view recorded afresh draws.
  view->Rebuild();
  const QImage afresh = view->grabFramebuffer();
  int differ = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) differ += image.pixel(x, y) != afresh.pixel(x, y);
  EXPECT_EQ(differ, 0);
  for (const oxfw::ColourBand& b : oxfw::HighColoursLegend.bands) {
    bool found = false;
    for (int y = 0; y < 200 && !found; ++y)
      for (int x = image.width() - 320; x < image.width() && !found; ++x) found = image.pixelColor(x, y) == oxel::ToQColor(b.colour);
    EXPECT_TRUE(found) << b.text;
  }
  high->CloseForm();
  gfx.SetColourSource(nullptr);
}

// The supports in the 3D view: every anchor and constraint of the sample has a symbol in the map's
// "3D supports" colour (here blue, the pipes red) about its point, as the editor's view has.
TEST_F(Oxel3DRender, TheAnchorsAndConstraintsHaveTheirSymbols) {
  oxel::CMainFrame frame;
  auto& gfx = oxfw::GetGfxInterface();
  auto* view = Open3D(frame);
  if (!view) GTEST_SKIP() << "no OpenGL context";
  gfx.SetColourSource([](int index) -> uilib::ColourRef { return index == 12 ? 0x0000FF : index == 20 ? 0xFF0000 : 0xFFFFFF; });
  view->Rebuild();
  const QImage image = view->grabFramebuffer();
  int supports = 0;
  for (int i = 0; i < gfx.GetLabelCount(); ++i) {
    results::ResultLabel label;
    if (!gfx.GetLabel(i, label) || (label.support != 1 && label.support != 2)) continue;
    ++supports;
    const uilib::ScreenPoint at = uilib::WorldToScreen(gfx.GetPointCoordinates(label.point));
    int blue = 0;
    for (int y = at.y - 20; y <= at.y + 20; ++y)
      for (int x = at.x - 20; x <= at.x + 20; ++x) {
        if (!image.rect().contains(x, y)) continue;
        const QColor c = image.pixelColor(x, y);
        blue += c.blue() > 60 && c.blue() > 2 * c.red() && c.blue() > 2 * c.green();
      }
    EXPECT_GT(blue, 20) << label.text;
  }
  EXPECT_GT(supports, 1);
  gfx.SetColourSource(nullptr);
}

// The current pipe in the 3D view on a light grey, a mid grey, black and white, in the frame's
// own colours: drawn plain, it is marked in a colour of its own (a hue, where the other pipes
// are white, grey or black); in the high table's colours it is outlined in the text colour of the
// background, its own bands showing inside the outline as they do without the mark.
TEST_F(Oxel3DRender, TheCurrentPipeIsToldApartOnAnyBackground) {
  oxel::CMainFrame frame;
  auto& gfx = oxfw::GetGfxInterface();
  auto* view = Open3D(frame, true);
  if (!view) GTEST_SKIP() << "no OpenGL context";
  int point = -1, current = -1;
  gfx.GetCurrentPosition(point, current);
  results::ResultPipe pipe;
  ASSERT_TRUE(gfx.GetPipe(current, pipe));
  ASSERT_EQ(pipe.type, 1);
  const uilib::Vector3D a = gfx.GetPointCoordinates(pipe.point1), b = gfx.GetPointCoordinates(pipe.point2);
  const uilib::ScreenPoint s = uilib::WorldToScreen(a * 0.75 + b * 0.25), t = uilib::WorldToScreen(b);
  const QPoint quarter(s.x, s.y);
  const double length = std::hypot(t.x - s.x, t.y - s.y);
  ASSERT_GT(length, 20.0);
  const QPointF across(-(t.y - s.y) / length, (t.x - s.x) / length);
  // The frame with and without the current item's mark.
  const auto frames = [&] {
    view->currentMarker = false;
    view->Redraw(false);
    const QImage bare = view->grabFramebuffer();
    view->currentMarker = true;
    view->Redraw(false);
    return std::make_pair(bare, view->grabFramebuffer());
  };
  const auto hue = [](const QColor& c) { return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}); };
  for (const uilib::ColourRef background : {uilib::MakeRgb(0xd3, 0xd3, 0xd3), uilib::MakeRgb(0x80, 0x80, 0x80),
                                            uilib::MakeRgb(0, 0, 0), uilib::MakeRgb(255, 255, 255)}) {
    uilib::ViewBackgroundColour = background;
    SCOPED_TRACE(oxel::ToQColor(background).name().toStdString());
    view->Rebuild();
    const auto [bare, marked] = frames();
    EXPECT_LT(hue(bare.pixelColor(quarter)), 30);
    EXPECT_GT(hue(marked.pixelColor(quarter)), 60);

    oxfw::CHighManager* high = ActiveB313Table(frame);
    ASSERT_NE(high, nullptr);
    high->form()->OnCommand(oxfw::kCmdColourModel);
    const auto [bands, outlined] = frames();
    EXPECT_EQ(outlined.pixelColor(quarter), bands.pixelColor(quarter));
    // Out from the pipe's middle on either side: the outline in the highlight before the background.
    const QColor highlight = oxel::ModelColoursHighlight();
    for (const double side : {1.0, -1.0}) {
      int run = 0;
      for (int k = 1; k < 40; ++k) {
        const QPoint q = (QPointF(quarter) + side * k * across).toPoint();
        if (outlined.rect().contains(q) && outlined.pixelColor(q) == highlight) ++run;
      }
      EXPECT_GE(run, 2) << side;
    }
    high->CloseForm();
  }
  uilib::ViewBackgroundColour = 0;
}

// Every label of the sample is written over the 3D view, wherever in the window it stands, and
// reads there, on a black and on a white background: each label's text box holds pixels that
// differ plainly from the picture without labels (a black text over a black solid would not).
// On white the map's white pipes turn black to read, and a black solid is drawn mid grey. Run on a
// screen of pixel ratio 2 as well (QT_SCALE_FACTOR=2), where the framebuffer has twice the
// window's pixels each way and the texts' painter doubles its own co-ordinates: the labels beyond
// the window's upper left quarter were left out there.
TEST_F(Oxel3DRender, EveryLabelIsWrittenAtAnyPixelRatio) {
  oxel::CMainFrame frame;
  auto& gfx = oxfw::GetGfxInterface();
  auto* view = Open3D(frame);
  if (!view) GTEST_SKIP() << "no OpenGL context";
  const double ratio = view->devicePixelRatioF();
  const QFontMetrics fm(oxel::ResultLabelFont(gfx.GetDisplaySettings(), 1.0));
  const double fitted = uilib::ViewCamera().viewport.GetZoom();
  // Fitted, and zoomed in 2.5 times about the middle, where the solids are thick enough to lie
  // under the labels (only the labels wholly inside the window are judged then).
  for (double zoom : {1.0, 2.5})
    for (uilib::ColourRef background : {0x000000u, 0xFFFFFFu}) {
      SCOPED_TRACE(std::string(background ? "white" : "black") + ", zoom " + std::to_string(zoom));
      uilib::ViewCamera().viewport.SetZoom(fitted * zoom);
      uilib::ViewBackgroundColour = background;
      // The program's colours as they read on the background (the pipes white, labels yellow).
      gfx.SetColourSource([](int index) {
        return uilib::ReadableOnViewBackground(index == 1 ? 0x00FFFF : 0xFFFFFF);
      });
      view->Rebuild();
      oxfw::Data::LabelsHidden = true;
      const QImage bare = view->grabFramebuffer();
      oxfw::Data::LabelsHidden = false;
      const QImage labelled = view->grabFramebuffer();
      ASSERT_EQ(bare.size(), labelled.size());
      EXPECT_NEAR(labelled.width(), view->ClientSize().width() * ratio, 1.0);
      int labels = 0;
      oxel::ForEachDrawnLabel(QColor(), [&](const oxel::DrawnLabel& l) {
        const QRect r = oxel::LabelTextRect(l, fm, 1.0);
        const QRect pixels(QPoint(static_cast<int>(r.left() * ratio), static_cast<int>(r.top() * ratio)),
                           QPoint(static_cast<int>(r.right() * ratio), static_cast<int>(r.bottom() * ratio)));
        if (!labelled.rect().contains(pixels)) return;
        ++labels;
        int reads = 0;
        for (int y = pixels.top(); y < pixels.bottom(); ++y)
          for (int x = pixels.left(); x < pixels.right(); ++x) {
            const QColor a = labelled.pixelColor(x, y), b = bare.pixelColor(x, y);
            reads += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) > 80;
          }
        EXPECT_GT(reads, 10) << l.text << " at " << r.left() << "," << r.top() << ", pixel ratio " << ratio;
      });
      EXPECT_GE(labels, zoom == 1.0 ? 7 : 3);
    }
  uilib::ViewBackgroundColour = 0;
  gfx.SetColourSource(nullptr);
}

// File > Print view of the 3D view with the colour model on, as a reader sees the PDF page
// (pdftotext's boxes, points): the labels, the axes indicator's letters and the legend are
// written on the page, every word inside the frame of the default margins (1 inch left, 0.75
// inch elsewhere) and at least 5 points high.
TEST_F(Oxel3DRender, APrintedPageOfThe3DViewCarriesItsTexts) {
  oxel::CMainFrame frame;
  auto& gfx = oxfw::GetGfxInterface();
  auto* view = Open3D(frame);
  if (!view) GTEST_SKIP() << "no OpenGL context";
  oxfw::CHighManager* high = ActiveB313Table(frame);
  ASSERT_NE(high, nullptr);
  high->form()->OnCommand(oxfw::kCmdColourModel);
  const std::string pdf = dir_->file("view3d.pdf");
  const auto previous = uilib::CGfxView::SetPrinterChooser([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  });
  EXPECT_TRUE(frame.PrintView());
  uilib::CGfxView::SetPrinterChooser(previous);
  const std::vector<talvtest::PdfPageWords> pages = talvtest::PdfWords(pdf);
  ASSERT_FALSE(pages.empty());
  const talvtest::PdfPageWords& page = pages[0];
  std::set<std::string> words;
  for (const talvtest::PdfWord& w : page.words) {
    words.insert(w.text);
    EXPECT_GE(w.x_min, 72.0 - 0.5) << w.text;
    EXPECT_LE(w.x_max, page.width - 54.0 + 0.5) << w.text;
    EXPECT_GE(w.y_min, 54.0 - 0.5) << w.text;
    EXPECT_LE(w.y_max, page.height - 54.0 + 0.5) << w.text;
    EXPECT_GE(w.Height(), 5.0) << w.text;
  }
  for (const std::string text : {"A10", "C60", "X", "Y", "Z", "relative", "ranked"}) EXPECT_EQ(words.count(text), 1u) << text;
  // The page as painted at 144 per inch (2 pixels a point): the frame's side lines (0.75 points,
  // at 1 inch from the left edge and 0.75 inch from the right) run dark from top to bottom, the
  // view's picture kept inside them.
  const std::string png = talvtest::PdfPagePicture(pdf, 1, 144);
  ASSERT_FALSE(png.empty());
  const QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  const auto darkRows = [&](int x0) {
    int rows = 0;
    for (int y = 54 * 2 + 4; y < picture.height() - 54 * 2 - 4; ++y) {
      bool dark = false;
      for (int x = x0 - 2; x <= x0 + 2; ++x) dark = dark || qGray(picture.pixel(x, y)) < 128;
      rows += dark;
    }
    return rows;
  };
  const int rows = picture.height() - 2 * (54 * 2 + 4);
  EXPECT_EQ(darkRows(72 * 2), rows);
  EXPECT_EQ(darkRows(picture.width() - 54 * 2), rows);
  high->CloseForm();
  gfx.SetColourSource(nullptr);
}

// The frame as a new user meets it: the sample's results opened into a shown window, nothing set
// by hand but the colours.
class OxelViewPictures : public oxeltest::OxelJobTest {
 protected:
  void SetUp() override {
    OxelJobTest::SetUp();
    frame_.resize(900, 700);
    frame_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
    frame_.OpenResultsFile(Sample(), false);
    ASSERT_TRUE(oxfw::GetGfxInterface().IsJobLoaded());
    oxfw::GetGfxInterface().SetColourSource([](int i) -> uilib::ColourRef { return uilib::dlgtest::DistinctColour(i); });
    uilib::ViewBackgroundColour = 0;
  }
  void TearDown() override {
    oxfw::Data::LabelsHidden = false;
    oxfw::GetGfxInterface().SetColourSource(nullptr);
    OxelJobTest::TearDown();
  }
  QImage Grab() {
    frame_.View()->Rebuild();
    QCoreApplication::processEvents();
    if (auto* gl = dynamic_cast<oxel::COpenGLView*>(frame_.View())) return gl->grabFramebuffer();
    return frame_.View()->Widget()->grab().toImage();
  }
  // The drawing fills a third of the window in at least three colours, and the labels show.
  void CheckPicture(const char* which) {
    const QImage labelled = Grab();
    if (const char* keep = std::getenv("TALV_KEEP_PICTURES")) labelled.save(QString("%1/oxel_%2.png").arg(keep, which));
    const uilib::dlgtest::PictureSummary s = uilib::dlgtest::SummarisePicture(labelled);
    EXPECT_GE(s.coveredShare, 1.0 / 3.0) << which;
    EXPECT_GE(s.colours, 3) << which;
    oxfw::Data::LabelsHidden = true;
    const QImage bare = Grab();
    oxfw::Data::LabelsHidden = false;
    // A leader line alone changes about 30 pixels; a name of two or more letters as many again.
    EXPECT_GT(uilib::dlgtest::DifferingPixels(labelled, bare), 60 * oxfw::GetGfxInterface().GetLabelCount())
        << which << ": no label texts";
  }
  // Clicks the middle of a pipe that is not the current one: that pipe (-1 when none lies inside
  // the view) and the current pipe after the click.
  std::pair<int, int> ClickOtherPipe(QWidget& view) {
    auto& gfx = oxfw::GetGfxInterface();
    int point = -1, current = -1;
    gfx.GetCurrentPosition(point, current);
    int target = -1;
    QPoint at;
    for (int i = 0; i < gfx.GetPipeCount() && target < 0; ++i) {
      results::ResultPipe pipe;
      if (i == current || !gfx.GetPipe(i, pipe)) continue;
      const uilib::ScreenPoint m =
          uilib::WorldToScreen((gfx.GetPointCoordinates(pipe.point1) + gfx.GetPointCoordinates(pipe.point2)) * 0.5);
      if (m.x < 10 || m.y < 10 || m.x >= view.width() - 10 || m.y >= view.height() - 10) continue;
      target = i;
      at = QPoint(m.x, m.y);
    }
    if (target >= 0) QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at);
    gfx.GetCurrentPosition(point, current);
    return {target, current};
  }
  // The list built in stages (the job cut into parts of one pipe each) with a quick stand-in that
  // answers every camera change, to its whole picture.
  static void BuildInStages(oxel::COpenGLView& view) {
    view.partCost = 1.0;
    view.quickAboveMs = 0;
    view.refineAfterMs = 0;
    view.Rebuild();
    (void)view.grabFramebuffer();
    for (int k = 0; k < 1000 && (view.Building() || view.Refining() || !view.HasKeptPicture()); ++k)
      (void)view.grabFramebuffer();
    ASSERT_TRUE(view.HasKeptPicture());
  }
  // Frames until the lists' own picture is drawn; it is a whole replay's, which is returned.
  static QImage ExpectRefinedPictureAsAReplay(oxel::COpenGLView& view) {
    QImage refined;
    for (int k = 0; k < 1000 && view.Refining(); ++k) refined = view.grabFramebuffer();
    EXPECT_FALSE(view.Refining());
    view.quickAboveMs = -1;
    view.DropKeptPicture();
    const QImage replayed = view.grabFramebuffer();
    EXPECT_EQ(uilib::dlgtest::DifferingPixels(refined, replayed), 0);
    return replayed;
  }
  // The application before the frame, which is made with the fixture (before SetUp): a run of
  // these tests alone has no application from an earlier test.
  QApplication& app_ = uilib::dlgtest::App();
  oxel::CMainFrame frame_;
};

TEST_F(OxelViewPictures, TheCentreLineViewShowsTheWholeModelInColourWithItsLabels) {
  ASSERT_NE(dynamic_cast<oxel::CChildView*>(frame_.View()), nullptr);
  CheckPicture("centre_line");
}

TEST_F(OxelViewPictures, TheThreeDimensionalViewShowsTheWholeModelInColourWithItsLabels) {
  frame_.RunCommand(oxel::kCmd3D);
  auto* view = dynamic_cast<oxel::COpenGLView*>(frame_.View());
  if (!view || !view->HasContext()) GTEST_SKIP() << "no OpenGL context";
  CheckPicture("3d");
}

TEST_F(OxelViewPictures, TheDisplacedShapeComesBackWithTheCentreLineView) {
  auto& params = *oxfw::Data::ShapesParams;
  ASSERT_FALSE(params.loadcaseShown.empty());
  oxeltest::ShowOneStillShape(params, 0);
  auto* first = dynamic_cast<oxel::CChildView*>(frame_.View());
  ASSERT_NE(first, nullptr);
  first->BuildShapes();
  ASSERT_EQ(first->Shapes().size(), 1u);
  frame_.RunCommand(oxel::kCmd3D);
  frame_.RunCommand(oxel::kCmdCentreLine);
  auto* again = dynamic_cast<oxel::CChildView*>(frame_.View());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Shapes().size(), 1u);
  params.display = false;
}

TEST_F(OxelViewPictures, AClickPicksAndADragEndsInTheThreeDimensionalView) {
  frame_.RunCommand(oxel::kCmd3D);
  auto* view = dynamic_cast<oxel::COpenGLView*>(frame_.View());
  if (!view || !view->HasContext()) GTEST_SKIP() << "no OpenGL context";
  const auto [target, current] = ClickOtherPipe(*view);
  ASSERT_GE(target, 0);
  EXPECT_EQ(current, target);
  // A middle drag ends with the button: the view pans no further after it.
  QTest::mousePress(view, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
  QMouseEvent move(QEvent::MouseMove, QPointF(160, 100), QPointF(view->mapToGlobal(QPoint(160, 100))), Qt::NoButton,
                   Qt::MiddleButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::MiddleButton, Qt::NoModifier, QPoint(160, 100));
  EXPECT_FALSE(view->panning);
  EXPECT_FALSE(view->rotating);
}

// After a pick the frame takes the list's picture kept from the frame before and draws the
// current pipe over it: the same pixels as a frame that replays the list.
TEST_F(OxelViewPictures, AfterAPickTheKeptPictureOfTheListGivesTheSameFrameAsAReplay) {
  frame_.RunCommand(oxel::kCmd3D);
  auto* view = dynamic_cast<oxel::COpenGLView*>(frame_.View());
  if (!view || !view->HasContext()) GTEST_SKIP() << "no OpenGL context";
  (void)Grab();
  const QImage beforePick = view->grabFramebuffer();
  ASSERT_TRUE(view->HasKeptPicture());
  const auto [target, current] = ClickOtherPipe(*view);
  ASSERT_GE(target, 0);
  ASSERT_EQ(current, target);
  const int kept = view->keptFrames;
  const QImage overKept = view->grabFramebuffer();
  EXPECT_EQ(view->keptFrames, kept + 1);
  view->DropKeptPicture();
  const QImage replayed = view->grabFramebuffer();
  EXPECT_EQ(view->keptFrames, kept + 1);
  EXPECT_EQ(uilib::dlgtest::DifferingPixels(overKept, replayed), 0);
  EXPECT_GT(uilib::dlgtest::DifferingPixels(beforePick, overKept), 0);
}

// A list built in stages (the job cut into parts of one pipe each) gets the quick stand-in: after a
// turn the frame shows it at once, and the list drawn behind it over the next frames gives the
// same picture as a whole replay.
TEST_F(OxelViewPictures, ATurnOfAListBuiltInStagesAnswersWithTheQuickListAndEndsWithTheListsPicture) {
  frame_.RunCommand(oxel::kCmd3D);
  auto* view = dynamic_cast<oxel::COpenGLView*>(frame_.View());
  if (!view || !view->HasContext()) GTEST_SKIP() << "no OpenGL context";
  BuildInStages(*view);
  if (HasFatalFailure()) return;
  uilib::ViewCamera().orientation.SetRotation(uilib::ViewCamera().orientation.GetRotation() + 30.0);
  const int quickFrames = view->quickFrames;
  (void)view->grabFramebuffer();
  EXPECT_EQ(view->quickFrames, quickFrames + 1);
  ASSERT_TRUE(view->Refining());
  (void)ExpectRefinedPictureAsAReplay(*view);
}

// Zoomed out until the widest pipe is narrower than two pixels, a turn's quick frame draws the
// pipes' centre lines, unlit in their own colour: about each straight pipe's middle the pixels
// drawn are the pipe colour itself, where the lit solids would shade it (a colour that lighting
// does not reach by chance). The lists' picture drawn after it is still a replay's.
TEST_F(OxelViewPictures, FarOutATurnAnswersWithTheCentreLinesAndEndsWithTheListsPicture) {
  frame_.RunCommand(oxel::kCmd3D);
  auto* view = dynamic_cast<oxel::COpenGLView*>(frame_.View());
  if (!view || !view->HasContext()) GTEST_SKIP() << "no OpenGL context";
  oxfw::Data::LabelsHidden = true;
  auto& gfx = oxfw::GetGfxInterface();
  constexpr uilib::ColourRef kPipe = 0x406080;  // colour index 12, the pipes'
  gfx.SetColourSource([](int i) { return i == 12 ? kPipe : uilib::dlgtest::DistinctColour(i); });
  double widest = 0.0;
  for (int i = 0; i < gfx.GetPipeCount(); ++i) {
    results::ResultPipe pipe;
    if (gfx.GetPipe(i, pipe)) widest = std::max(widest, 1.5 * pipe.diameter);
  }
  ASSERT_GT(widest, 0.0);
  const double pixels = widest * view->PixelsPerUnit(uilib::ViewCamera().viewport, uilib::ViewCamera().extent);
  ASSERT_GT(pixels, oxel::COpenGLView::QuickLinesBelowPixels);
  uilib::ViewCamera().viewport.SetZoom(uilib::ViewCamera().viewport.GetZoom() * 1.5 / pixels);
  BuildInStages(*view);
  if (HasFatalFailure()) return;
  uilib::ViewCamera().orientation.SetRotation(uilib::ViewCamera().orientation.GetRotation() + 30.0);
  const int quickFrames = view->quickFrames;
  const QImage quick = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(view->quickFrames, quickFrames + 1);
  ASSERT_TRUE(view->Refining());
  if (const char* keep = std::getenv("TALV_KEEP_PICTURES")) quick.save(QString("%1/oxel_3d_far_quick.png").arg(keep));
  const QRgb pipeColour = QColor(0x80, 0x60, 0x40).rgb();
  const QRgb background = quick.pixel(quick.width() - 1, 0);
  // The plain pipes (not bends, special or rigid parts), the current one aside (its marker is over it).
  int point = -1, current = -1;
  gfx.GetCurrentPosition(point, current);
  int tested = 0;
  for (int i = 0; i < gfx.GetPipeCount(); ++i) {
    results::ResultPipe pipe;
    if (i == current || !gfx.GetPipe(i, pipe) || (pipe.type >= 2 && pipe.type <= 4) || pipe.type == 6) continue;
    const uilib::ScreenPoint a = uilib::WorldToScreen(gfx.GetPointCoordinates(pipe.point1));
    const uilib::ScreenPoint b = uilib::WorldToScreen(gfx.GetPointCoordinates(pipe.point2));
    if (std::abs(a.x - b.x) + std::abs(a.y - b.y) < 8) continue;
    const int mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    int exact = 0, shaded = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!quick.valid(mx + dx, my + dy)) continue;
        const QRgb c = quick.pixel(mx + dx, my + dy);
        if (c == pipeColour)
          ++exact;
        else if (c != background)
          ++shaded;
      }
    EXPECT_GT(exact, 0) << "pipe " << i << " at " << mx << ", " << my;
    EXPECT_EQ(shaded, 0) << "pipe " << i << " at " << mx << ", " << my;
    ++tested;
  }
  EXPECT_GT(tested, 3);
  const QImage replayed = ExpectRefinedPictureAsAReplay(*view);
  EXPECT_GT(uilib::dlgtest::DifferingPixels(quick, replayed.convertToFormat(QImage::Format_RGB32)), 0);
}

// User labels (all of one colour, not white) in pairs along one direction from a point, the
// farther first: its leader line crosses the nearer one's text. Drawn in runs (a run's texts, then
// its lines together, the labels outside the window left out) the picture is the one drawn label
// by label, pixel for pixel, in fewer runs than labels; also with the model half out of the
// window; in the 3D view (Qt's OpenGL paint engine) and in the centre-line view (its raster one).
TEST_F(OxelViewPictures, LabelsDrawnInRunsGiveThePictureDrawnLabelByLabel) {
  auto& gfx = oxfw::GetGfxInterface();
  gfx.SetColourSource([](int i) { return i == 8 || i == 13 ? 0x3070B0u : uilib::dlgtest::DistinctColour(i); });
  auto& user = oxfw::Data::UserLabels;
  const std::vector<oxfw::ExtraLabel> kept = user;
  const int directions[][2] = {{1, 0}, {-1, 0}, {1, 1}, {-1, -1}, {0, 1}};
  for (int p = 0; p < gfx.GetPointCount(); ++p)
    for (const auto& d : directions)
      for (int far : {90, 35}) {
        oxfw::ExtraLabel l;
        l.text = "U" + std::to_string(p) + "-" + std::to_string(far);
        l.point = p;
        l.dx = d[0] * far;
        l.dy = d[1] * far / 3;
        user.push_back(l);
      }
  const uilib::Viewport camera = uilib::ViewCamera().viewport;
  for (const int command : {oxel::kCmd3D, oxel::kCmdCentreLine}) {
    frame_.RunCommand(command);
    oxel::CResultView* view = frame_.View();
    auto* gl = dynamic_cast<oxel::COpenGLView*>(view);
    if (command == oxel::kCmd3D && (!gl || !gl->HasContext())) continue;
    const auto picture = [&] {
      if (gl) return gl->grabFramebuffer();
      view->Redraw(true);
      return view->Widget()->grab().toImage();
    };
    uilib::ViewCamera().viewport = camera;
    (void)Grab();
    for (const double pan : {0.0, 0.5}) {
      // Panned by half the window: the labels of one half are outside it, some across its edge.
      const uilib::Vector3D left = uilib::Point2D(0, 0).ToView(uilib::ViewCamera().viewport);
      const uilib::Vector3D right = uilib::Point2D(view->Widget()->width(), 0).ToView(uilib::ViewCamera().viewport);
      uilib::ViewCamera().viewport.Pan(pan * (right.x - left.x), 0.0);
      view->longestLabelRun = 1 << 30;
      const QImage inRuns = picture();
      const int runs = view->labelRuns;
      view->longestLabelRun = 1;
      const QImage oneByOne = picture();
      const int labels = view->labelRuns;
      EXPECT_GT(labels, 20) << command << " " << pan;
      EXPECT_LT(runs, labels) << command << " " << pan;
      EXPECT_EQ(uilib::dlgtest::DifferingPixels(inRuns, oneByOne), 0) << command << " " << pan;
      if (const char* keep = std::getenv("TALV_KEEP_PICTURES"))
        inRuns.save(QString("%1/oxel_crossing_labels_%2_%3.png").arg(keep).arg(command).arg(pan));
    }
    view->longestLabelRun = 1 << 30;
  }
  user = kept;
}

}  // namespace
