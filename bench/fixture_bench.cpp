// dirpick_fixture_bench: reading a fixture whose entries all stand in one
// folder, the shape that once took time in the square of the entries. Run
// by hand; the fitted complexity should read N or NlgN.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "machine/emulated/formats/fixture.hpp"

namespace {

std::string OneFolder(int entries) {
  std::string text;
  char line[32];
  for (int i = 0; i < entries; ++i) {
    std::snprintf(line, sizeof line, "%s C:\\E%06d\n", i % 2 ? "file" : "dir",
                  i);
    text += line;
  }
  return text;
}

void BM_FixtureOneFolder(benchmark::State &state) {
  const std::string text = OneFolder(static_cast<int>(state.range(0)));
  emu::Pc::Config config;
  config.RecordVideo = false;
  for (auto _ : state) {
    emu::Pc pc(config);
    emu::LoadFixture(pc, text, "bench.fix");
    benchmark::DoNotOptimize(pc.DriveAt('C'));
  }
  state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_FixtureOneFolder)
    ->RangeMultiplier(4)
    ->Range(10000, 640000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK_MAIN();
