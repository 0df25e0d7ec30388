// How long one folder's entries take to get their DOS names, in
// proportion to their number: 1k to 100k names of four shapes, among them
// the one that once took seconds (1,000 prefixes of 100 names, prefixes
// that share their first five letters ten by ten).
//
// Goal: time per name flat from 1k to 100k in every shape (Complexity()
// below fits O(N); n log n at most), and well under a second for 100k
// names of any shape.
//
// And how long they take to come in the order a file manager shows them
// (CollatedOrder: ICU's sort keys, numbers in numeric order), the same
// shapes, for the locale of the run.
//
// Run by hand: dirpick_names_bench [--benchmark_filter=...].
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/drives/host_drive_names.hpp"
#include "host/drives/name_order.hpp"

namespace {

enum class Shape {
  Prefixes,  // "pfx000 item 00" ... : 100 names to a prefix
  OnePrefix, // "report 000000" ... : every alias in one series
  Fits,      // "d000000" ... : 8.3 names, no alias
  Cyrillic,  // "Документы 000000" ... : ICU transliterates every name
};

std::vector<std::string> Names(Shape shape, int count) {
  std::vector<std::string> names;
  char buffer[64];
  for (int i = 0; i < count; ++i) {
    switch (shape) {
    case Shape::Prefixes:
      std::snprintf(buffer, sizeof buffer, "pfx%03d item %02d", i / 100,
                    i % 100);
      break;
    case Shape::OnePrefix:
      std::snprintf(buffer, sizeof buffer, "report %06d", i);
      break;
    case Shape::Fits:
      std::snprintf(buffer, sizeof buffer, "d%06d", i);
      break;
    case Shape::Cyrillic:
      std::snprintf(buffer, sizeof buffer,
                    "\xd0\x94\xd0\xbe\xd0\xba\xd1\x83\xd0\xbc\xd0\xb5\xd0\xbd"
                    "\xd1\x82\xd1\x8b %06d",
                    i);
      break;
    }
    names.push_back(buffer);
  }
  std::sort(names.begin(), names.end()); // as the host drive gives them
  return names;
}

void Assign(benchmark::State &state, Shape shape) {
  std::vector<std::string> names =
      Names(shape, static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(host::AssignDosNames(names));
  state.SetComplexityN(state.range(0));
  state.counters["ns_per_name"] =
      benchmark::Counter(static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
}

void BM_AliasesPrefixes(benchmark::State &s) {
  Assign(s, Shape::Prefixes);
}
void BM_AliasesOnePrefix(benchmark::State &s) {
  Assign(s, Shape::OnePrefix);
}
void BM_NamesThatFit(benchmark::State &s) {
  Assign(s, Shape::Fits);
}
void BM_NamesCyrillic(benchmark::State &s) {
  Assign(s, Shape::Cyrillic);
}

void Collate(benchmark::State &state, Shape shape) {
  std::vector<std::string> names =
      Names(shape, static_cast<int>(state.range(0)));
  std::reverse(names.begin(), names.end());
  const std::string locale = host::CollationLocale();
  for (auto _ : state)
    benchmark::DoNotOptimize(host::CollatedOrder(names, locale));
  state.SetComplexityN(state.range(0));
  state.counters["ns_per_name"] =
      benchmark::Counter(static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
}

void BM_CollatedPrefixes(benchmark::State &s) {
  Collate(s, Shape::Prefixes);
}
void BM_CollatedCyrillic(benchmark::State &s) {
  Collate(s, Shape::Cyrillic);
}

} // namespace

#define NAMES_RANGE(bm)                                                        \
  BENCHMARK(bm)                                                                \
      ->RangeMultiplier(10)                                                    \
      ->Range(1000, 100000)                                                    \
      ->Unit(benchmark::kMillisecond)                                          \
      ->Complexity(benchmark::oN)
NAMES_RANGE(BM_AliasesPrefixes);
NAMES_RANGE(BM_AliasesOnePrefix);
NAMES_RANGE(BM_NamesThatFit);
NAMES_RANGE(BM_NamesCyrillic);
NAMES_RANGE(BM_CollatedPrefixes);
NAMES_RANGE(BM_CollatedCyrillic);

BENCHMARK_MAIN();
