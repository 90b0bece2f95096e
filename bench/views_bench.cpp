// The editor's centre-line view on a job of 10,000 pipes: 500 branches of 20 pipes each (a flange
// on every fifth pipe, an anchor, a guide and a spring with their labels on each branch), drawn
// into a 1600 x 1000 image, and one pipe pick at the window centre.
//   views_bench [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <memory>

#include "editops/editops.hpp"
#include "plat/settings.hpp"
#include "test_host.hpp"
#include "view_scene.hpp"
#include "vormviews/child_view.hpp"

namespace {

struct Job {
  vormdoc::TDoc doc{std::filesystem::path(LIBFILES_SHARE_DIR)};
  views_test::TestHost host;
  std::unique_ptr<vormviews::CChildView> view;

  Job() {
    views_scene::BuildBranchGrid(doc, 25, 20);
    editops::SetCurrentDocument(&doc);
    vormviews::SetViewHost(&host);
    vormviews::GetGfxInterface().LoadDisplaySettings();
    view = std::make_unique<vormviews::CChildView>();
    view->resize(1600, 1000);
    uilib::SetViewportSize(1600, 1000);
    doc.FitViewToModel();
  }
  ~Job() {
    view.reset();
    vormviews::SetViewHost(nullptr);
    editops::SetCurrentDocument(nullptr);
  }
};

Job& TheJob() {
  static Job job;
  return job;
}

void BM_DrawCentreLineView(benchmark::State& state) {
  Job& job = TheJob();
  QImage image(1600, 1000, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&image);
    job.view->PaintWindow(p);
  }
  state.counters["pipes"] = job.doc.GetPipeCount();
}
BENCHMARK(BM_DrawCentreLineView)->Unit(benchmark::kMillisecond);

void BM_PipePick(benchmark::State& state) {
  Job& job = TheJob();
  int pipe = -1, point = -1;
  for (auto _ : state) {
    vormviews::GetGfxInterface().HitTest(0, 800, 500, pipe, point);
    benchmark::DoNotOptimize(pipe);
  }
  state.counters["pipes"] = job.doc.GetPipeCount();
}
BENCHMARK(BM_PipePick)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  plat::SetSettingsBackend(std::make_shared<plat::MemorySettingsBackend>());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
