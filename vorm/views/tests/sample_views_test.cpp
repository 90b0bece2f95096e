// Both views of the editor on the sample job as `vormtool sample` saves it, opened as the editor
// opens a job file into shown windows: the whole model fills the window in colour with its label
// texts, in the centre-line view and the three-dimensional view alike; a click picks, the point
// menu comes, and a drag ends with its button.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <utility>
#include <iterator>
#include <vector>

#include "talvtest/run_program.hpp"
#include "talvtest/temp_dir.hpp"
#include "uilib/frame_memory.hpp"
#include "uiwidgets/picture_checks.hpp"
#include "view_picture.hpp"
#include "views_fixture.hpp"
#include "vormdoc/job_reader.hpp"
#include "vormviews/child_view.hpp"
#include "vormviews/opengl_view.hpp"

using namespace views_test;

namespace {

class EditorViewPictures : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    const talvtest::RunResult r =
        talvtest::run({std::string(TALV_BIN_DIR) + "/vormtool", "sample", dir_.file("SAMPLE.VWB")},
                      {dir_.path(), dir_.file("vormtool.out")});
    ASSERT_TRUE(r.exited && r.status == 0) << r.out;
    uilib::ColourMapList::SlotMap map;
    for (int i = 0; i <= 20; ++i) map[i] = uilib::dlgtest::DistinctColour(i);
    frame_.maps.SetMap("Screen", map);
    uilib::ViewBackgroundColour = 0;
    auto& settings = Gfx().GetDisplaySettings();
    saved_ = settings;
    settings.supports = true;
    ShowLabels(true);
  }
  void TearDown() override {
    Gfx().GetDisplaySettings() = saved_;
    ViewsTest::TearDown();
  }
  void ShowLabels(bool on) {
    auto& s = Gfx().GetDisplaySettings();
    s.local_labels = s.support_labels = s.point_force_labels = s.nozzle_labels = s.tee_labels = on;
  }
  // The job read as the editor reads one, while the view is on the screen.
  void Open() {
    std::string error;
    ASSERT_TRUE(vormdoc::LoadJobFile(dir_.file("SAMPLE.VWB"), LIBFILES_SHARE_DIR, Doc(), &error)) << error;
    editops::SetCurrentDocument(&Doc());
  }
  // The view in a shown 900 x 700 window, the job then opened: false without a GL context for a
  // three-dimensional view.
  template <class View>
  bool ShowAndOpen(View& view) {
    view.resize(900, 700);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) return false;
    if constexpr (std::is_same_v<View, vormviews::COpenGLView>) {
      (void)view.grabFramebuffer();
      if (view.Gl() == nullptr || view.context() == nullptr || !view.context()->isValid()) return false;
    }
    Open();
    return true;
  }
  template <class View>
  QImage Grab(View& view) { return views_test::GrabPicture(view); }
  // A pipe other than the current one whose middle lies inside the 900 x 700 window, and that
  // middle; -1 when there is none.
  int OtherPipeInWindow(QPoint& at) {
    vormdoc::TCurrentState state;
    Doc().GetCurrentState(state);
    std::vector<int> pipes;
    Gfx().GetPipeList(pipes);
    for (int p : pipes) {
      vormdoc::TPipe pipe;
      vormdoc::TVormPoint a, b;
      if (p == state.pipe || !Doc().GetPipe(p, pipe) || !Doc().GetPoint(pipe.start, a) || !Doc().GetPoint(pipe.end, b))
        continue;
      const uilib::ScreenPoint m = uilib::WorldToScreen((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
      if (m.x < 10 || m.y < 10 || m.x >= 890 || m.y >= 690) continue;
      at = QPoint(m.x, m.y);
      return p;
    }
    return -1;
  }
  // Clicks the middle of a pipe other than the current one: that pipe (-1 when there is none)
  // and the current pipe after the click.
  std::pair<int, int> ClickOtherPipe(QWidget& view) {
    QPoint at;
    const int target = OtherPipeInWindow(at);
    if (target >= 0) QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at);
    vormdoc::TCurrentState state;
    Doc().GetCurrentState(state);
    return {target, state.pipe};
  }
  // The drawing fills a third of the window in at least three colours, and the labels show.
  template <class View>
  void CheckPicture(View& view, const char* which) {
    const QImage labelled = Grab(view);
    if (const char* keep = std::getenv("TALV_KEEP_PICTURES")) labelled.save(QString("%1/editor_%2.png").arg(keep, which));
    const uilib::dlgtest::PictureSummary s = uilib::dlgtest::SummarisePicture(labelled);
    EXPECT_GE(s.coveredShare, 1.0 / 3.0) << which;
    EXPECT_GE(s.colours, 3) << which;
    ShowLabels(false);
    const QImage bare = Grab(view);
    ShowLabels(true);
    // A leader line alone changes about 30 pixels; a name of two or more letters as many again.
    EXPECT_GT(uilib::dlgtest::DifferingPixels(labelled, bare), 60 * Gfx().GetLabelCount()) << which << ": no label texts";
  }

  talvtest::TempDir dir_{"editor_views"};
  uilib::DisplaySettings saved_;
};

TEST_F(EditorViewPictures, TheCentreLineViewOfAnOpenedJobShowsTheWholeModelInColourWithItsLabels) {
  vormviews::CChildView view;
  ASSERT_TRUE(ShowAndOpen(view));
  CheckPicture(view, "centre_line");
}

TEST_F(EditorViewPictures, TheThreeDimensionalViewOfAnOpenedJobShowsTheWholeModelInColourWithItsLabels) {
  vormviews::COpenGLView view;
  if (!ShowAndOpen(view)) GTEST_SKIP() << "no OpenGL context";
  CheckPicture(view, "3d");
}

// Every pipe shows at its middle, the sample's far corner (the pipe to the anchor C60 and the
// anchor) among them: the depth range holds the whole turned model, none of it cut away.
TEST_F(EditorViewPictures, TheThreeDimensionalViewDrawsEveryPipeOfTheModelAtItsMiddle) {
  vormviews::COpenGLView view;
  if (!ShowAndOpen(view)) GTEST_SKIP() << "no OpenGL context";
  ShowLabels(false);
  const QImage bare = Grab(view);
  ShowLabels(true);
  std::vector<int> pipes;
  Gfx().GetPipeList(pipes);
  ASSERT_GE(pipes.size(), 6u);
  for (int p : pipes) {
    vormdoc::TPipe pipe;
    vormdoc::TVormPoint a, b;
    ASSERT_TRUE(Doc().GetPipe(p, pipe) && Doc().GetPoint(pipe.start, a) && Doc().GetPoint(pipe.end, b));
    const uilib::ScreenPoint m = uilib::WorldToScreen((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    int drawn = 0;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const QPoint q(static_cast<int>(m.x) + dx, static_cast<int>(m.y) + dy);
        if (bare.rect().contains(q) && (bare.pixel(q) & 0xFFFFFFu) != 0) ++drawn;
      }
    EXPECT_GT(drawn, 0) << "pipe " << p << " from " << pipe.start << " to " << pipe.end << " at " << m.x << ", " << m.y;
  }
}

TEST_F(EditorViewPictures, TheFitAfterANewDocumentUsesTheWindowsSize) {
  vormviews::CChildView view;
  ASSERT_TRUE(ShowAndOpen(view));
  // A new document resets the camera; the window keeps its size in it.
  vormdoc::TDoc fresh(LIBFILES_SHARE_DIR);
  EXPECT_EQ(uilib::ViewCamera().viewport.GetWidth(), 900);
  EXPECT_EQ(uilib::ViewCamera().viewport.GetHeight(), 700);
  Doc().FitViewToModel();
  const uilib::dlgtest::PictureSummary s = uilib::dlgtest::SummarisePicture(Grab(view));
  EXPECT_GE(std::max(s.widthShare, s.heightShare), 0.6);
}

TEST_F(EditorViewPictures, ANewJobsFirstPipeIsDrawnThoughItsExtentWasNeverFitted) {
  vormviews::CChildView view;
  view.resize(900, 700);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  // A new document resets the camera; the first pipe goes in as the Add Pipe window adds it.
  Doc() = vormdoc::TDoc(LIBFILES_SHARE_DIR);
  editops::SetCurrentDocument(&Doc());
  ASSERT_FALSE(uilib::ViewCamera().extent.HasCentre());
  const int a = Point(0.0), b = Point(5000.0);
  Pipe(a, b, BranchOf(a, b));
  const uilib::dlgtest::PictureSummary s = uilib::dlgtest::SummarisePicture(Grab(view));
  EXPECT_GT(s.widthShare, 0.3);
}

TEST_F(EditorViewPictures, InTheThreeDimensionalViewAClickPicksTheMenuComesAndADragEnds) {
  vormviews::COpenGLView view;
  if (!ShowAndOpen(view)) GTEST_SKIP() << "no OpenGL context";
  (void)Grab(view);
  const auto [target, picked] = ClickOtherPipe(view);
  ASSERT_GE(target, 0);
  EXPECT_EQ(picked, target);
  vormdoc::TCurrentState state;
  Doc().GetCurrentState(state);
  // The right button on a point selects it and shows the point menu there.
  vormdoc::TVormPoint end;
  ASSERT_TRUE(Doc().GetPoint(state.point, end));
  const uilib::ScreenPoint q = uilib::WorldToScreen(end.x, end.y, end.z);
  QPoint menuAt;
  const auto previous = vormviews::CVormView::SetPointMenuRunner([&](vormviews::CVormView&, QPoint p) {
    menuAt = p;
    return 0;
  });
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(q.x, q.y), view.mapToGlobal(QPoint(q.x, q.y)));
  QCoreApplication::sendEvent(&view, &menu);
  vormviews::CVormView::SetPointMenuRunner(previous);
  EXPECT_EQ(menuAt, QPoint(q.x, q.y));
  // A middle drag ends with its button: no pan or turn goes on after it.
  QTest::mousePress(&view, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
  QMouseEvent move(QEvent::MouseMove, QPointF(160, 100), QPointF(view.mapToGlobal(QPoint(160, 100))), Qt::NoButton,
                   Qt::MiddleButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &move);
  QTest::mouseRelease(&view, Qt::MiddleButton, Qt::NoModifier, QPoint(160, 100));
  EXPECT_FALSE(view.panning);
  EXPECT_FALSE(view.rotating);
}

// A pick moves only the current-position marker: the frame after it takes the lists' picture
// kept from the frame before and draws the marker over it, and is the same pixel for pixel as a
// frame that replays the lists, with the envelopes translucent, opaque (the marker partly hidden
// by them through the kept depth) and left out.
TEST_F(EditorViewPictures, AfterAPickTheKeptPictureOfTheListsGivesTheSameFrameAsAReplay) {
  vormviews::COpenGLView view;
  if (!ShowAndOpen(view)) GTEST_SKIP() << "no OpenGL context";
  auto& settings = Gfx().GetDisplaySettings();
  for (int insulation : {0, 1, 2}) {
    settings.insulation = insulation;
    view.Rebuild();
    (void)view.grabFramebuffer();  // compiles the lists: nothing kept
    EXPECT_FALSE(view.HasKeptPicture()) << insulation;
    const QImage beforePick = view.grabFramebuffer();  // replays them whole: kept
    ASSERT_TRUE(view.HasKeptPicture()) << insulation;
    const auto [target, picked] = ClickOtherPipe(view);
    ASSERT_GE(target, 0);
    ASSERT_EQ(picked, target);
    const int kept = view.keptFrames;
    const QImage overKept = view.grabFramebuffer();
    EXPECT_EQ(view.keptFrames, kept + 1) << insulation;
    view.DropKeptPicture();
    const QImage replayed = view.grabFramebuffer();
    EXPECT_EQ(view.keptFrames, kept + 1) << insulation;
    ASSERT_EQ(overKept.size(), replayed.size());
    EXPECT_EQ(uilib::dlgtest::DifferingPixels(overKept, replayed), 0) << insulation;
    // The marker moved with the pick.
    EXPECT_GT(uilib::dlgtest::DifferingPixels(beforePick, overKept), 0) << insulation;
  }
}

// Built in stages, a job's bends are calls of their shapes' lists, turned and moved into place:
// the picture is the one of the bends swept in place, but for a pixel in a thousand of the
// model's (the ring's roll is found to a tenth of a degree either way), with the envelopes too.
TEST_F(EditorViewPictures, BendsCalledFromTheirShapesListsGiveThePictureOfBendsSweptInPlace) {
  vormviews::COpenGLView view;
  if (!ShowAndOpen(view)) GTEST_SKIP() << "no OpenGL context";
  ShowLabels(false);
  (void)view.grabFramebuffer();  // the opened job fitted to the window
  // Close on the first bend: eight times the fitted zoom about it.
  for (int i = 0; i < Doc().GetPointCount(); ++i) {
    vormdoc::TVormPoint pt;
    if (!Doc().GetPoint(i, pt) || pt.bend.str().empty() || !Gfx().IsDirectionChange(i)) continue;
    const uilib::ScreenPoint at = uilib::WorldToScreen(pt.x, pt.y, pt.z);
    const double unitsPerPixel = 2.0 * uilib::CBaseGLView::HalfExtent / std::min(view.width(), view.height());
    const double z = uilib::ViewCamera().viewport.GetZoom();
    const uilib::Vector3D c = uilib::ViewCamera().viewport.GetCentre();
    uilib::ViewCamera().viewport.SetCentre(c.x + (at.x - view.width() / 2.0) * unitsPerPixel / z,
                                    c.y + (view.height() / 2.0 - at.y) * unitsPerPixel / z);
    uilib::ViewCamera().viewport.SetZoom(8.0 * z);
    break;
  }
  auto& settings = Gfx().GetDisplaySettings();
  view.quickAboveMs = -1;
  for (int insulation : {0, 2}) {
    settings.insulation = insulation;
    const auto picture = [&](double partCost) {
      view.partCost = partCost;
      view.Rebuild();
      for (int k = 0; k < 3000 && (k == 0 || view.Building()); ++k) (void)view.grabFramebuffer();
      view.DropKeptPicture();
      return view.grabFramebuffer();
    };
    const QImage inPlace = picture(1e12);  // one part: compiled whole, every bend swept in place
    const QImage shared = picture(1.0);  // an item a part: the bends after the first part shared
    EXPECT_GT(view.BendShapeCount(), 0) << insulation;
    if (const char* keep = std::getenv("TALV_KEEP_PICTURES")) {
      inPlace.save(QString("%1/editor_bends_in_place_%2.png").arg(keep).arg(insulation));
      shared.save(QString("%1/editor_bends_shared_%2.png").arg(keep).arg(insulation));
    }
    int modelPixels = 0;
    for (int y = 0; y < inPlace.height(); ++y)
      for (int x = 0; x < inPlace.width(); ++x) modelPixels += (inPlace.pixel(x, y) & 0xFFFFFFu) != 0 ? 1 : 0;
    ASSERT_GT(modelPixels, 1000) << insulation;
    ASSERT_EQ(shared.size(), inPlace.size());
    EXPECT_LE(uilib::dlgtest::DifferingPixels(shared, inPlace), modelPixels / 1000.0) << insulation;
  }
  view.partCost = 5000.0;
}

// What changes the lists' picture drops the kept one: a frame after it replays the lists, and the
// picture kept from that frame gives the same frame again.
TEST_F(EditorViewPictures, AResizeARebuildAndACameraChangeDropTheKeptPicture) {
  vormviews::COpenGLView view;
  if (!ShowAndOpen(view)) GTEST_SKIP() << "no OpenGL context";
  (void)Grab(view);
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"resize", [&] { view.resize(800, 600); }},
      {"rebuild", [&] { view.Rebuild(); }},
      {"turn", [] { uilib::ViewCamera().orientation.SetRotation(uilib::ViewCamera().orientation.GetRotation() + 30.0); }},
      {"zoom", [] { uilib::ViewCamera().viewport.SetZoom(2.0 * uilib::ViewCamera().viewport.GetZoom()); }},
      {"pan", [] { uilib::ViewCamera().viewport.SetCentre(uilib::ViewCamera().viewport.GetCentre().x + 100.0, 0.0); }},
      {"background", [] { uilib::ViewBackgroundColour = uilib::MakeRgb(0, 0, 96); }},
  };
  for (const auto& c : changes) {
    (void)view.grabFramebuffer();
    ASSERT_TRUE(view.HasKeptPicture()) << c.what;
    const int replays = view.listFrames;
    c.change();
    const QImage first = view.grabFramebuffer();
    EXPECT_GT(view.listFrames, replays) << c.what << ": the old picture was taken";
    // A rebuild compiles in its frame; the frame after it replays the lists whole and keeps them.
    if (!view.HasKeptPicture()) (void)view.grabFramebuffer();
    ASSERT_TRUE(view.HasKeptPicture()) << c.what;
    const int kept = view.keptFrames;
    EXPECT_EQ(uilib::dlgtest::DifferingPixels(view.grabFramebuffer(), first), 0) << c.what;
    EXPECT_EQ(view.keptFrames, kept + 1) << c.what;
  }
}

}  // namespace

namespace {

// A rack of 5,200 NPS 6 pipes in 130 rows of 40, the rows joined at bends, with a support at
// every 13th point: 400 supports, drawn in pure green over red pipes.
class LargeJobView : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    const int data = Doc().AddPipeData(CPipeData("6IN", "STD", "", 0, 0, 0));
    std::vector<int> points{Point(0.0)};
    double x = 0.0, z = 0.0;
    for (int row = 0; row < 130; ++row) {
      for (int k = 0; k < 40; ++k) {
        x += row % 2 == 0 ? 1000.0 : -1000.0;
        points.push_back(Point(x, 0.0, z));
      }
      if (row + 1 < 130) {
        z += 1000.0;
        points.push_back(Point(x, 0.0, z));
      }
    }
    const int branch = BranchOf(points.front(), points.back());
    for (std::size_t i = 1; i < points.size(); ++i) Pipe(points[i - 1], points[i], branch, data);
    for (std::size_t i = 0; i < points.size() && supports < 400; i += 13, ++supports) {
      CSupport support;
      support.type = 2;
      TBranchEndLabel label;
      label.point = points[i];
      label.support = Doc().AddSupport(support);
      Doc().AddLabel(label);
    }
    uilib::ColourMapList::SlotMap map;
    for (int i = 0; i <= 20; ++i) map[i] = uilib::MakeRgb(0, 0, 255);
    map[12] = uilib::MakeRgb(255, 0, 0);
    map[20] = uilib::MakeRgb(0, 255, 0);
    frame_.maps.SetMap("Screen", map);
    uilib::ViewBackgroundColour = 0;
    saved_ = Gfx().GetDisplaySettings();
    Gfx().GetDisplaySettings().supports = true;
    // Looking down the vertical onto the rack, the support arrows point at the viewer.
    uilib::ViewCamera().orientation.SetVerticalAxis("Y");
    uilib::ViewCamera().orientation.SetRotation(0.0);
    uilib::ViewCamera().orientation.SetElevation(45.0);
  }
  void TearDown() override {
    Gfx().GetDisplaySettings() = saved_;
    ViewsTest::TearDown();
  }
  static int GreenPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.green() > 100 && c.red() < c.green() / 2) ++n;
      }
    return n;
  }
  // The view in a shown 900 x 700 window with the rack fitted into it; false without a GL context.
  bool ShowFitted(vormviews::COpenGLView& view) {
    view.resize(900, 700);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) return false;
    (void)view.grabFramebuffer();
    if (view.Gl() == nullptr || view.context() == nullptr || !view.context()->isValid()) return false;
    Doc().FitViewToModel();
    return true;
  }
  int supports = 0;
  uilib::DisplaySettings saved_;
};

TEST_F(LargeJobView, EverySupportIsDrawnAndTheBuildPaintsItsProgress) {
  ASSERT_EQ(supports, 400);
  vormviews::COpenGLView view;
  if (!ShowFitted(view)) GTEST_SKIP() << "no GL";
  view.buildBudgetMs = 1;  // a part a frame, however fast the machine
  view.Rebuild();
  // The first frame builds a part of the lists and says so; later frames go on until it is whole.
  QImage image = view.grabFramebuffer();
  EXPECT_TRUE(view.Building());
  int frames = 1;
  while (view.Building() && frames < 1000) {
    // A frame of the build keeps no picture of the lists.
    EXPECT_FALSE(view.HasKeptPicture());
    image = view.grabFramebuffer();
    ++frames;
  }
  EXPECT_FALSE(view.Building());
  EXPECT_FALSE(view.HasKeptPicture());
  // The lists are then drawn behind their quick stand-in into the kept picture, a part at a time.
  for (int k = 0; k < 1000 && !view.HasKeptPicture(); ++k) {
    EXPECT_TRUE(k == 0 || view.Refining());
    (void)view.grabFramebuffer();
  }
  EXPECT_TRUE(view.HasKeptPicture());
  EXPECT_GT(frames, 2);
  if (const char* keep = std::getenv("TALV_KEEP_PICTURES")) image.save(QString("%1/editor_rack.png").arg(keep));
  // Seen whole, a symbol three diameters high is a pixel or two: each support has its arrow of
  // 20 pixels (some overlap the pipes or each other).
  EXPECT_GT(GreenPixels(image), 10 * supports);
}

// The frame that ends a large build leaves a reserve of touched pages at the heap's top, so the
// window compositor's copies of the window image in the frames after it (6.4 MB each at 1600 x
// 1000) take pages already faulted in: six such blocks written a byte a page fault almost none.
TEST_F(LargeJobView, TheFrameThatEndsTheBuildLeavesAReserveThatWindowImagesTakeWithoutPageFaults) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "the reserve is glibc's heap";
#elif defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the reserve is glibc's heap, which AddressSanitizer's allocator replaces (its "
                  "blocks and shadow pages fault whatever glibc keeps)";
#else
  uilib::KeepFrameMemory();  // the allocator's tuning, as the editor's main makes it
  vormviews::COpenGLView view;
  if (!ShowFitted(view)) GTEST_SKIP() << "no GL";
  view.Rebuild();
  for (int k = 0; k < 1000 && (k == 0 || view.Building()); ++k) (void)view.grabFramebuffer();
  ASSERT_FALSE(view.Building());
  const auto faults = [] {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_minflt;
  };
  constexpr std::size_t image = 1600 * 1000 * 4, page = 4096;
  std::vector<void*> blocks;
  const long before = faults();
  for (int i = 0; i < 6; ++i) {
    void* block = std::malloc(image);
    ASSERT_NE(block, nullptr);
    volatile char* bytes = static_cast<volatile char*>(block);
    for (std::size_t at = 0; at < image; at += page) bytes[at] = 1;
    blocks.push_back(block);
  }
  const long faulted = faults() - before;
  for (void* block : blocks) std::free(block);
  EXPECT_LT(faulted, static_cast<long>(6 * image / page / 10));
#endif
}

// After a camera change the frame answers at once with the quick stand-in of the lists (the same
// solids with coarse bends), and the lists are drawn into the kept picture over the next frames;
// the frame after the last part is the same pixel for pixel as a frame that replays the lists
// whole, with the envelopes left out and opaque.
TEST_F(LargeJobView, ACameraChangeAnswersWithTheQuickListsAndEndsWithTheListsPicture) {
  vormviews::COpenGLView view;
  if (!ShowFitted(view)) GTEST_SKIP() << "no GL";
  view.quickAboveMs = 0;  // every replay counts as slow
  auto& settings = Gfx().GetDisplaySettings();
  for (int insulation : {0, 2}) {
    settings.insulation = insulation;
    view.Rebuild();
    (void)view.grabFramebuffer();
    for (int k = 0; k < 3000 && (view.Building() || view.Refining() || !view.HasKeptPicture()); ++k)
      (void)view.grabFramebuffer();
    ASSERT_TRUE(view.HasKeptPicture()) << insulation;
    view.buildBudgetMs = 5;  // a few parts a frame
    uilib::ViewCamera().orientation.SetRotation(uilib::ViewCamera().orientation.GetRotation() + 30.0);
    const int quickFrames = view.quickFrames, listFrames = view.listFrames;
    const QImage quick = view.grabFramebuffer();
    EXPECT_EQ(view.quickFrames, quickFrames + 1) << insulation;
    EXPECT_TRUE(view.Refining()) << insulation;
    EXPECT_GT(GreenPixels(quick), 10 * supports) << insulation;
    // Frames until the lists' picture is whole: the camera rests refineAfterMs first.
    QImage refined;
    int frames = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (view.Refining() && std::chrono::steady_clock::now() < until) {
      refined = view.grabFramebuffer();
      ++frames;
    }
    ASSERT_FALSE(view.Refining()) << insulation;
    EXPECT_GT(frames, 1) << insulation;
    EXPECT_EQ(view.listFrames, listFrames) << insulation << ": no frame replayed the lists whole";
    ASSERT_TRUE(view.HasKeptPicture()) << insulation;
    view.quickAboveMs = -1;
    view.DropKeptPicture();
    const QImage replayed = view.grabFramebuffer();
    EXPECT_EQ(view.listFrames, listFrames + 1) << insulation;
    ASSERT_EQ(refined.size(), replayed.size());
    EXPECT_EQ(uilib::dlgtest::DifferingPixels(refined, replayed), 0) << insulation;
    // The rack's pipes fitted are 0.035 pixels across: both frames show them as the same
    // centre-lines, over which the quick list's coarse bends leave no pixel of their own, so that
    // the quick frame is the quick list's is told by the frame counts above.
    view.quickAboveMs = 0;
    view.buildBudgetMs = 100;
  }
}

}  // namespace
