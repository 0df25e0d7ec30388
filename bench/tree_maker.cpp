/*
 * Makes a benchmark tree on disk once and hands back its path on later calls. TreeFolder derives
 * the folder name from shape and count, and calls Make only when that folder has no completion
 * marker. Make then creates the directories, with short base-36 names from NameOf.
 */
#include "tree_maker.hpp"

#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace bench {
namespace {

// Two-character names keep a 12-level path within DOS's 64 characters.
std::string NameOf(int i) {
  const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string name;
  do {
    name.insert(name.begin(), digits[i % 36]);
    i /= 36;
  } while (i > 0);
  return "D" + name;
}

void Make(const fs::path &root, Shape shape, int count) {
  fs::create_directories(root);
  int made = 0;
  if (shape == Shape::Wide) {
    // The 100 parents count too: a count of 250 gives each = 1, so 200 folders are made here and
    // 50 are left to the rounding loop.
    int top = 100, each = (count - top) / top;
    for (int t = 0; t < top && made < count; ++t, ++made) {
      fs::path parent = root / NameOf(t);
      mkdir(parent.c_str(), 0755);
      // Tests made + 1 because the parent is counted only when the outer loop steps.
      for (int c = 0; c < each && made + 1 < count; ++c, ++made)
        mkdir((parent / NameOf(c)).c_str(), 0755);
    }
    for (int extra = 0; made < count; ++extra, ++made) // the rounding left
      mkdir((root / NameOf(0) / NameOf(each + extra)).c_str(), 0755);
  } else {
    std::deque<fs::path> level{root};
    while (made < count) {
      fs::path parent = level.front();
      level.pop_front();
      for (int c = 0; c < 3 && made < count; ++c, ++made) {
        fs::path child = parent / NameOf(c);
        mkdir(child.c_str(), 0755);
        level.push_back(child);
      }
    }
  }
  std::ofstream(root / "complete") << count << "\n";
}

} // namespace

std::string TreeFolder(const std::string &base, Shape shape, int count) {
  fs::path folder =
      fs::path(base) /
      ((shape == Shape::Wide ? "wide-" : "deep-") + std::to_string(count));
  fs::path tree = folder / "tree";
  // The marker is written after the tree, so a build that was cut short is removed and made anew.
  if (!fs::exists(folder / "complete")) {
    fs::remove_all(folder);
    Make(tree, shape, count);
    std::ofstream(folder / "complete") << "\n";
  }
  return tree.string();
}

} // namespace bench
