// The results program on a generated job of 20,007 pipe pieces (1,053 branches of ten pieces in
// a zigzag line with a bend at every corner, 19 result pieces each; B31.3 with three load cases),
// run once through the validator, the statics solver and the B31.3 check. Timed: opening the
// results file in the main
// frame (data model, fitted view, default result windows), then the centre-line view's picture
// painted offscreen, and painted once more as a turn, a zoom or a pick paints it. Prints the
// median of the repetitions and the targets (2 s, 100 ms, 50 ms).
// With --line PIECES the job is instead the benchmark line of chain_bench (talvtest::LineJob;
// 110,000 pieces in docs/PERFORMANCE.md), and the target is the whole of opening and the first
// drawn view in under 1 s.
//
//   oxel_open_bench [--reps N] [--branches N | --line PIECES | --input FILE.INP] [--pictures FOLDER]
//                   [--3d [--breakdown]]
//
// --input runs the given input file in place of the generated one; --pictures saves the view's
// picture (the rendered image and the window's own painting, PNG files), so that two builds can
// be compared pixel for pixel. --3d (on a display with OpenGL: xvfb-run -a with
// QT_QPA_PLATFORM=xcb) then times the 3D view in a frame of 1600 x 1000: switched to and built to
// its first whole frame, then turns, zooms in and picks of two pipes near the window's centre in
// turn (the picks once the list's own picture is drawn), each to the frame painted after it, as
// editor_job_bench does for the editor; --breakdown prints where each answer went
// (frame_watch.hpp).
//
// A run of the chain that fails, or a results file that does not open, ends the bench with
// status 1 and no figure.
//
// A plain main; Qt runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QOpenGLContext>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "centre_line_view.hpp"
#include "frame_logic.hpp"
#include "frame_watch.hpp"
#include "main_frame.hpp"
#include "opengl_view.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "uilib/frame_memory.hpp"
#include "talvtest/line_job.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/temp_dir.hpp"

namespace {

void WriteInput(const std::string& path, int branches) {
  std::ofstream f(path);
  f << "1,BIG\n1,Generated line of the results program's opening benchmark\n1\n1\n1\n1\n"
       "1,Y,31.3,2018,Y,Y,N,20\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n";
  for (int b = 0; b < branches; ++b) {
    f << "3," << b + 1 << ",P" << b << ",P" << b + 1 << (b == 0 ? ",0.0,0.0,0.0" : "") << "\n";
    for (int i = 0; i < 10; ++i) {
      const bool alongX = i % 2 == 0;
      if (b == 0 && i == 0) f << "4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n";
      f << "4," << (alongX ? "1000.0" : "0.0") << ",0.0," << (alongX ? "0.0" : "1000.0");
      if (i < 9) f << ",,229";
      if (b == 0 && i == 0) f << ",168.3,7.11,5.221,31.2,18.64";
      f << "\n";
      if (b == 0 && i == 0)
        f << "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.20339,0.1379,1,1,,,,,,1\n"
             "5,OPE,2.214,10,0.19139,0.132,1,1,,,,,,1.0627\n5,EXP,2.214,10,0.20339,0.1379,0,0,,,,,,1\n";
    }
  }
  f << "S,SUS,,,1,1,,0.75\nS,,,EXP,1,1\n*\n";
}

using benchframe::Median;

// The 3D view's steps on the opened job: the build to the first whole frame, then turns, zooms and
// picks, each to the next painted frame.
void ThreeDimensionalSteps(benchframe::TracingApp& app, const std::string& results, int reps, bool breakdown) {
  using benchframe::Fail;
  using benchframe::ToNextFrame;
  using benchframe::WaitForPaint;
  QOpenGLContext probe;
  if (!probe.create()) Fail("no OpenGL on this display (run under xvfb-run -a with QT_QPA_PLATFORM=xcb)");
  oxel::CMainFrame frame;
  frame.resize(1600, 1000);
  frame.show();
  if (!QTest::qWaitForWindowExposed(&frame)) Fail("the results program's window was not shown");
  frame.OpenResultsFile(results, false);
  if (!oxfw::GetGfxInterface().IsJobLoaded()) Fail("the results file did not open");
  frame.RunCommand(oxel::kCmd3D);
  auto* gl = dynamic_cast<oxel::COpenGLView*>(frame.View());
  if (gl == nullptr) Fail("the 3D view was not made");
  benchframe::PaintWatch watch;
  gl->installEventFilter(&watch);
  const auto t0 = benchframe::Clock::now();
  watch.last = t0;
  do {
    WaitForPaint(watch, watch.paints, "3D build");
    if (gl->Gl() == nullptr) Fail("no OpenGL context");
  } while (gl->Building());
  const double build = benchframe::Ms(t0, benchframe::Clock::now());
  const int frames = watch.paints;
  const double longest = watch.longestGapMs;
  const auto settle = [&] {
    while (gl->Refining() || gl->Building() || !gl->HasKeptPicture()) WaitForPaint(watch, watch.paints, "3D picture");
  };
  if (breakdown) {
    gl->timeFrames = true;
    benchframe::Traced() = {gl, &app};
  }
  std::vector<double> turn, zoom, pick;
  for (int r = 0; r < reps; ++r)
    turn.push_back(ToNextFrame(watch, [&] { frame.RunCommand(oxel::kCmdRotLeft); }, "turn"));
  for (int r = 0; r < reps; ++r)
    zoom.push_back(ToNextFrame(watch, [&] { frame.RunCommand(oxel::kCmdZoomIn); }, "zoom"));
  // Two pipes near the window's centre that a click at their middles takes.
  auto& gfx = oxfw::GetGfxInterface();
  const QPoint centre(gl->width() / 2, gl->height() / 2);
  std::vector<std::pair<int, int>> near;  // (squared distance, pipe)
  const auto middle = [&](int i) {
    results::ResultPipe pipe;
    if (!gfx.GetPipe(i, pipe)) return QPoint(-1, -1);
    const uilib::ScreenPoint m =
        uilib::WorldToScreen((gfx.GetPointCoordinates(pipe.point1) + gfx.GetPointCoordinates(pipe.point2)) * 0.5);
    return QPoint(static_cast<int>(m.x), static_cast<int>(m.y));
  };
  for (int i = 0; i < gfx.GetPipeCount(); ++i) {
    const QPoint d = middle(i) - centre;
    near.emplace_back(d.x() * d.x() + d.y() * d.y(), i);
  }
  const std::size_t candidates = std::min<std::size_t>(200, near.size());
  std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(candidates), near.end());
  std::vector<std::pair<QPoint, int>> targets;
  for (std::size_t k = 0; k < candidates && targets.size() < 2; ++k) {
    const QPoint at = middle(near[k].second);
    int pipe = -1, point = -1;
    gfx.HitTest(0, at.x(), at.y(), pipe, point);
    if (pipe >= 0 && (targets.empty() || std::abs(pipe - targets[0].second) > 2)) targets.emplace_back(at, pipe);
  }
  if (targets.size() < 2) Fail("3D view: no two pipes to pick");
  settle();
  for (int r = 0; r < reps; ++r) {
    const auto& [at, want] = targets[static_cast<std::size_t>(r % 2)];
    pick.push_back(ToNextFrame(watch, [&] { QTest::mouseClick(gl, Qt::LeftButton, {}, at); }, "pick"));
    int point = -1, current = -1;
    gfx.GetCurrentPosition(point, current);
    if (current != want)
      Fail("3D view: the pick took pipe " + std::to_string(current) + ", not " + std::to_string(want));
  }
  std::printf("3D view: first whole frame %.0f ms in %d frames, the longest between two frames %.0f ms\n", build, frames,
              longest);
  benchframe::Report("3D view: turn", turn, 50);
  benchframe::Report("3D view: zoom", zoom, 50);
  benchframe::Report("3D view: pick", pick, 50);
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 3, branches = 1053;  // 19 pieces a branch in the results (straights and bends)
  int line = 0;
  bool three_d = false, breakdown = false;
  std::string input, pictures;
  for (int k = 1; k < argc; ++k) {
    if (!std::strcmp(argv[k], "--3d")) three_d = true;
    else if (!std::strcmp(argv[k], "--breakdown")) breakdown = true;
    if (k + 1 >= argc) continue;
    if (!std::strcmp(argv[k], "--reps")) reps = std::max(1, std::atoi(argv[++k]));
    else if (!std::strcmp(argv[k], "--branches")) branches = std::max(1, std::atoi(argv[++k]));
    else if (!std::strcmp(argv[k], "--line")) line = std::max(1, std::atoi(argv[++k]));
    else if (!std::strcmp(argv[k], "--input")) input = argv[++k];
    else if (!std::strcmp(argv[k], "--pictures")) pictures = argv[++k];
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchframe::ProgramName() = "oxel_open_bench";
  uilib::KeepFrameMemory();
  benchframe::TracingApp app(argc, argv);
  talvtest::TempDir dir("oxel_open_bench");
  if (!input.empty()) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "the input %s cannot be read\n", input.c_str());
      return 1;
    }
    std::ofstream(dir.file("BIG.INP"), std::ios::binary) << in.rdbuf();
  } else if (line > 0)
    std::ofstream(dir.file("BIG.INP"), std::ios::binary) << talvtest::LineJob(line).input_file("BIG");
  else
    WriteInput(dir.file("BIG.INP"), branches);
  for (const char* program : {"free", "statics", "DSGC13"}) {
    // The line's listings and results file are hundreds of megabytes at 110,000 pieces.
    const talvtest::RunResult r = talvtest::run({std::string(TALV_BIN_DIR) + "/" + program, "BIG"},
                                                {dir.path(), dir.file(std::string(program) + ".out"),
                                                 std::chrono::minutes(10), rlim_t{4} << 30});
    if (!r.exited || r.status != 0) {
      std::fprintf(stderr, "%s failed with status %d%s\n", program, r.status,
                   r.too_much_output ? " (a file beyond the size limit)" : r.timed_out ? " (the time limit)" : "");
      return 1;
    }
  }
  plat::SetSettingsBackend(std::make_shared<plat::MemorySettingsBackend>());
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope(ui);
  std::vector<double> open, paint, repaint;
  for (int r = 0; r < reps; ++r) {
    oxel::CMainFrame frame;
    frame.resize(1200, 900);
    frame.show();
    QApplication::processEvents();
    const auto t0 = std::chrono::steady_clock::now();
    frame.OpenResultsFile(dir.file("BIG.SV1"), false);
    const auto t1 = std::chrono::steady_clock::now();
    if (!oxfw::GetGfxInterface().IsJobLoaded()) {
      std::fprintf(stderr, "the results file did not open\n");
      return 1;
    }
    oxel::CResultView& view = *frame.View();
    const QImage image = view.RenderImage(view.ClientSize());
    const auto t2 = std::chrono::steady_clock::now();
    // The picture again, as a turn, a zoom or a pick draws it: the texts already laid out.
    const QImage again = view.RenderImage(view.ClientSize());
    const auto t3 = std::chrono::steady_clock::now();
    open.push_back(std::chrono::duration<double>(t1 - t0).count());
    paint.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    repaint.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    if (again != image) {
      std::fprintf(stderr, "the centre-line view drew another picture the second time\n");
      return 1;
    }
    if (image.isNull()) {
      std::fprintf(stderr, "the centre-line view drew no picture\n");
      return 1;
    }
    if (!pictures.empty() && r == 0) {
      std::filesystem::create_directories(pictures);
      const QString folder = QString::fromStdString(pictures);
      if (!image.save(folder + "/results_image.png") ||
          !view.Widget()->grab().toImage().save(folder + "/results_window.png")) {
        std::fprintf(stderr, "the pictures were not saved in %s\n", pictures.c_str());
        return 1;
      }
    }
  }
  std::printf("pieces %d: open %.3f s (target 2 s), centre-line paint %.1f ms (target 100 ms), median of %d\n",
              oxfw::GetGfxInterface().GetPipeCount(), Median(open), Median(paint), reps);
  std::printf("centre-line picture drawn again %.1f ms (target 50 ms)\n", Median(repaint));
  if (line > 0) {
    std::vector<double> whole;
    for (std::size_t r = 0; r < open.size(); ++r) whole.push_back(open[r] + paint[r] / 1000.0);
    std::printf("open to a drawn view %.3f s (target 1 s: %s)\n", Median(whole), Median(whole) <= 1.0 ? "met" : "MISSED");
  }
  if (three_d) {
    ThreeDimensionalSteps(app, dir.file("BIG.SV1"), reps, breakdown);
    if (!ui.shown().empty()) benchframe::Fail("a message was shown: " + ui.shown().front().text);
  }
  return 0;
}
