// How long the search line takes to list its best matches after each key,
// on 100,000 and 300,000 folders (a home-like tree of made-up names):
// every key of a few queries typed one after another, each key's time the
// whole Find (match, score and rank every candidate), best of five runs.
//
// Goal: every key within a frame (16 ms) on 100,000 folders.
//
// Run by hand: dirpick_search_bench [folders...] (default 100000 300000);
// DIRPICK_SEARCH_THREADS=1 for one core's times.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "host/search/folder_index.hpp"

namespace {

const char *const Words[] = {
    "src",    "lib",     "test",    "docs",    "build",    "assets",  "config",
    "node",   "modules", "images",  "photos",  "music",    "album",   "project",
    "client", "portal",  "server",  "api",     "core",     "util",    "service",
    "impl",   "java",    "com",     "example", "internal", "scripts", "data",
    "backup", "old",     "release", "feature", "main",     "vendor",  "cache",
    "share",  "doc",     "include", "python",  "packages", "work",    "notes"};

// count folders: a few hundred at the top, each level's folders given
// two to twelve subfolders at random until there are enough.
host::FolderIndex MakeIndex(std::size_t count) {
  std::mt19937 random(23);
  host::FolderIndex index;
  std::vector<host::FolderIndex::Id> level;
  auto name = [&] {
    std::string n = Words[random() % std::size(Words)];
    if (random() % 2)
      n += std::string("-") + Words[random() % std::size(Words)];
    if (random() % 3 == 0) {
      n += ' ';
      n += std::to_string(random() % 100);
    }
    return n;
  };
  for (int i = 0; i < 300 && index.Size() < count; ++i) {
    std::string n = name();
    level.push_back(index.Add(host::FolderIndex::None, n, n));
  }
  while (index.Size() < count) {
    std::vector<host::FolderIndex::Id> next;
    for (host::FolderIndex::Id parent : level) {
      int children = 2 + static_cast<int>(random() % 11);
      for (int c = 0; c < children && index.Size() < count; ++c) {
        std::string n = name();
        next.push_back(index.Add(parent, n, n));
      }
    }
    level.swap(next);
  }
  return index;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The slowest key of query typed key by key on a fresh start, best of
// five rounds; each key's time in perKey.
double TypeQuery(host::FolderIndex &index, const std::string &query,
                 std::vector<double> &perKey) {
  perKey.assign(query.size(), 1e9);
  for (int round = 0; round < 5; ++round) {
    index.Find("", 1); // a fresh start
    for (std::size_t n = 1; n <= query.size(); ++n) {
      auto start = std::chrono::steady_clock::now();
      index.Find(query.substr(0, n), 40);
      perKey[n - 1] =
          std::min(perKey[n - 1],
                   Milliseconds(std::chrono::steady_clock::now() - start));
    }
  }
  return *std::max_element(perKey.begin(), perKey.end());
}

} // namespace

int main(int argc, char **argv) {
  std::vector<std::size_t> sizes;
  for (int i = 1; i < argc; ++i)
    sizes.push_back(std::strtoul(argv[i], nullptr, 10));
  if (sizes.empty()) sizes = {100000, 300000};
  const char *queries[] = {"acme portal", "share doc", "impl util", "eaiu",
                           "photos album 2"};
  for (std::size_t size : sizes) {
    auto built = std::chrono::steady_clock::now();
    host::FolderIndex index = MakeIndex(size);
    if (const char *threads = std::getenv("DIRPICK_SEARCH_THREADS"))
      index.UseThreads(std::max(1ul, std::strtoul(threads, nullptr, 10)));
    std::printf("%zu folders (index made in %.0f ms)\n", index.Size(),
                Milliseconds(std::chrono::steady_clock::now() - built));
    double worst = 0;
    for (const char *query : queries) {
      std::vector<double> perKey;
      double slowest = TypeQuery(index, query, perKey);
      worst = std::max(worst, slowest);
      std::printf("  %-16s slowest key %6.2f ms; each:", query, slowest);
      for (double ms : perKey)
        std::printf(" %.1f", ms);
      std::printf("\n");
    }
    std::printf("  slowest key of all: %.2f ms (goal: 16 ms)\n", worst);
  }
  return 0;
}
