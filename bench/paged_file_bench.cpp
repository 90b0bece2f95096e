// Paged direct-access file against plain buffered reading of the same 100 MB file.
//
//   paged_file_bench [--benchmark_...]     (folder of the work file: $TMPDIR, else /tmp)
//
// The file is written once through PUTVA and SAVEVA before the benchmarks run, so every read
// benchmark finds it in the system's file cache; the numbers compare the cost of the page cache
// with the cost of reading the same bytes through stdio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "rt/units.hpp"
#include "talv/virtual_arrays.hpp"

namespace {

constexpr int kUnit = 31;
constexpr int kFile = 1;
constexpr long long kBytes = 100LL * 1024 * 1024;
constexpr int kWords = static_cast<int>(kBytes / 4);
constexpr int kWorkspace = 40000;  // 303 pages, as statics uses

std::string g_dir;
std::string g_path;

void open_unit() {
  rt::OpenSpec s;
  s.name = g_path;
  s.access = rt::Access::Direct;
  s.form = rt::Form::Unformatted;
  s.recl = 512;
  if (rt::open_unit(kUnit, s) != 0) {
    std::fprintf(stderr, "cannot open %s\n", g_path.c_str());
    std::exit(1);
  }
}

// Writes the whole file sequentially in chunks of `chunk` words.
void write_file(int chunk) {
  rt::close_unit(kUnit);
  std::filesystem::remove(g_path);
  open_unit();
  VIRTUAL_ARRAYS::INIVA(kWorkspace);
  VIRTUAL_ARRAYS::NEWVA(kFile, kUnit);
  std::vector<std::int32_t> buf(static_cast<std::size_t>(chunk));
  for (int adr = 1; adr < kWords; adr += chunk) {
    int n = std::min(chunk, kWords - adr);
    for (int i = 0; i < n; ++i) buf[static_cast<std::size_t>(i)] = adr + i;
    VIRTUAL_ARRAYS::PUTVA(adr, buf.data(), n, kFile);
  }
  VIRTUAL_ARRAYS::SAVEVA(kFile);
}

void attach_for_reading() {
  VIRTUAL_ARRAYS::INIVA(kWorkspace);
  VIRTUAL_ARRAYS::OLDVA(kFile, kUnit);
}

void BM_PlainBufferedRead(benchmark::State& state) {
  const std::size_t chunk = static_cast<std::size_t>(state.range(0));
  std::vector<std::int32_t> buf(chunk);
  for (auto _ : state) {
    std::FILE* f = std::fopen(g_path.c_str(), "rb");
    long long sum = 0;
    std::size_t n;
    while ((n = std::fread(buf.data(), 4, chunk, f)) > 0) sum += buf[n - 1];
    std::fclose(f);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_GetvaSequential(benchmark::State& state) {
  const int chunk = static_cast<int>(state.range(0));
  std::vector<std::int32_t> buf(static_cast<std::size_t>(chunk));
  for (auto _ : state) {
    attach_for_reading();
    long long sum = 0;
    for (int adr = 0; adr < kWords; adr += chunk) {
      int n = std::min(chunk, kWords - adr);
      VIRTUAL_ARRAYS::GETVA(adr, buf.data(), n, kFile);
      sum += buf[static_cast<std::size_t>(n - 1)];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_GetvaRandom(benchmark::State& state) {
  const int chunk = static_cast<int>(state.range(0));
  constexpr int kRequests = 200000;
  std::vector<std::int32_t> buf(static_cast<std::size_t>(chunk));
  std::mt19937 rng(7);
  std::vector<int> adr(kRequests);
  for (int& a : adr) a = static_cast<int>(rng() % static_cast<unsigned>(kWords - chunk));
  for (auto _ : state) {
    attach_for_reading();
    long long sum = 0;
    for (int a : adr) {
      VIRTUAL_ARRAYS::GETVA(a, buf.data(), chunk, kFile);
      sum += buf[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_PutvaSequential(benchmark::State& state) {
  const int chunk = static_cast<int>(state.range(0));
  for (auto _ : state) write_file(chunk);
  state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_PutvaRandom(benchmark::State& state) {
  const int chunk = static_cast<int>(state.range(0));
  constexpr int kRequests = 200000;
  std::vector<std::int32_t> buf(static_cast<std::size_t>(chunk), 5);
  std::mt19937 rng(11);
  std::vector<int> adr(kRequests);
  for (int& a : adr) a = 1 + static_cast<int>(rng() % static_cast<unsigned>(kWords - chunk - 1));
  for (auto _ : state) {
    attach_for_reading();
    for (int a : adr) VIRTUAL_ARRAYS::PUTVA(a, buf.data(), chunk, kFile);
    VIRTUAL_ARRAYS::SAVEVA(kFile);
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}

BENCHMARK(BM_PlainBufferedRead)->Arg(128)->Arg(47)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetvaSequential)->Arg(128)->Arg(47)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetvaRandom)->Arg(47)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutvaSequential)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutvaRandom)->Arg(47)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/talv-bench-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  g_dir = tmpl;
  g_path = g_dir + "/BENCH.SV1";
  write_file(128);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  rt::close_unit(kUnit, rt::Dispose::Delete);
  std::filesystem::remove_all(g_dir);
  return 0;
}
