// How long dirpick takes from start to its first screen on big trees: the
// scan of a host drive through the emulated DOS, and the line builder, on
// trees of 10k, 100k and 300k folders, wide and deep; beside it the time of
// "find DIR -xdev -type d" on the same tree, as a ratio.
//
// Run by hand: dirpick_bench [--benchmark_filter=...]. The trees are made
// once under $DIRPICK_BENCH_DIR (default /tmp/dirpick-bench) and kept.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/read_tree.hpp"
#include "host/drives/host_drive.hpp"
#include "line_walks.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "scan_setup.hpp"
#include "tree/dir_list.hpp"
#include "tree/line_builder.hpp"
#include "tree_maker.hpp"

namespace {

// NodeCount saturates at 65535; the benchmark reports the real count.
double ListLength() {
  double n = 0;
  for (NodeRef node = TreeHead; node != NoNode; node = Next(node))
    ++n;
  return n;
}

std::string Base() {
  const char *dir = std::getenv("DIRPICK_BENCH_DIR");
  return dir ? dir : "/tmp/dirpick-bench";
}

double SecondsOfFind(const std::string &folder) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execlp("find", "find", folder.c_str(), "-xdev", "-type", "d",
           static_cast<char *>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

// A PC with the tree as drive C:, set up as the driver is before ReadTree.
std::unique_ptr<emu::Pc> PcWithDrive(const std::string &folder) {
  emu::Pc::Config config;
  config.RecordVideo = false;
  auto pc = std::make_unique<emu::Pc>(config);
  pc->AddDrive('C', std::make_unique<host::HostDrive>(folder));
  pc->SetCurrentDrive('C');
  pc->Install();
  test::PrepareScan();
  return pc;
}

// From nothing to the finished list: a new host drive (nothing cached),
// the scan, the lines.
void ScanAndLines(benchmark::State &state, bench::Shape shape) {
  int count = static_cast<int>(state.range(0));
  std::string folder = bench::TreeFolder(Base(), shape, count);
  double find = SecondsOfFind(folder); // also warms the cache for both
  find = std::min(find, SecondsOfFind(folder));
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto pc = PcWithDrive(folder);
    ReadTree();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count();
    state.SetIterationTime(seconds);
    total += seconds;
    state.counters["nodes"] = ListLength();
  }
  state.counters["find_s"] = find;
  state.counters["ratio_vs_find"] = total / state.iterations() / find;
}

void LinesOnly(benchmark::State &state, bench::Shape shape, void (*build)()) {
  std::string folder =
      bench::TreeFolder(Base(), shape, static_cast<int>(state.range(0)));
  auto pc = PcWithDrive(folder);
  ReadTree();
  for (auto _ : state)
    build();
  state.counters["nodes"] = ListLength();
}

void BM_ScanWide(benchmark::State &s) {
  ScanAndLines(s, bench::Shape::Wide);
}
void BM_ScanDeep(benchmark::State &s) {
  ScanAndLines(s, bench::Shape::Deep);
}
void BM_LinesWide(benchmark::State &s) {
  LinesOnly(s, bench::Shape::Wide, BuildLines);
}
void BM_LinesWalksWide(benchmark::State &s) {
  LinesOnly(s, bench::Shape::Wide, walks::BuildLinesByWalks);
}

} // namespace

BENCHMARK(BM_ScanWide)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ScanDeep)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_LinesWide)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// The walks as written, for comparison: quadratic, so the small tree only.
BENCHMARK(BM_LinesWalksWide)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
