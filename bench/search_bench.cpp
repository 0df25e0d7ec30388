// How long the search line takes to list its best matches after each key,
// on 100,000 and 300,000 folders (a home-like tree of made-up names):
// every key of a few queries typed one after another, each key's time the
// whole Find (match, score and rank every candidate), best of five runs.
//
// Goal: every key within a frame (16 ms) on 100,000 folders.
//
// Run by hand: dirpick_search_bench [folders...] (default 100000 300000);
// DIRPICK_SEARCH_THREADS=1 for one core's times. With --folder DIR, a host
// drive on DIR instead, read whole first: then also the time the first
// "/" takes to index what the drive has listed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "host/drives/host_drive.hpp"
#include "host/run/search_folders.hpp"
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

// Lists dir and every folder below it, as the program's scan does.
void ReadAll(host::HostDrive &drive, const emu::DosPath &dir) {
  std::vector<emu::DosEntry> entries;
  if (drive.List(dir, entries) != 0) return;
  for (const emu::DosEntry &e : entries) {
    if (e.Attr & 0x02) continue;
    emu::DosPath inside = dir;
    inside.push_back(e.Name);
    ReadAll(drive, inside);
  }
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

const char *const Queries[] = {"acme portal", "share doc", "impl util", "eaiu",
                               "photos album 2"};

// Every query typed into index, each key's time printed.
void TypeAll(host::FolderIndex &index) {
  if (const char *threads = std::getenv("DIRPICK_SEARCH_THREADS"))
    index.UseThreads(std::max(1ul, std::strtoul(threads, nullptr, 10)));
  double worst = 0;
  for (const char *query : Queries) {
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

int main(int argc, char **argv) {
  if (argc == 3 && std::string(argv[1]) == "--folder") {
    host::HostDrive drive(argv[2]);
    ReadAll(drive, {});
    host::SearchFolders folders;
    auto start = std::chrono::steady_clock::now();
    folders.Update(&drive);
    std::printf("%s: %zu folders, indexed at the first / in %.0f ms\n", argv[2],
                folders.Index().Size(),
                Milliseconds(std::chrono::steady_clock::now() - start));
    TypeAll(folders.Index());
    return 0;
  }
  std::vector<std::size_t> sizes;
  for (int i = 1; i < argc; ++i)
    sizes.push_back(std::strtoul(argv[i], nullptr, 10));
  if (sizes.empty()) sizes = {100000, 300000};
  for (std::size_t size : sizes) {
    auto built = std::chrono::steady_clock::now();
    host::FolderIndex index = MakeIndex(size);
    std::printf("%zu folders (index made in %.0f ms)\n", index.Size(),
                Milliseconds(std::chrono::steady_clock::now() - built));
    TypeAll(index);
  }
  return 0;
}
