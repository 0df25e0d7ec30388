// Folder trees for the benchmark, made once on disk and kept between runs.
#pragma once

#include <string>

namespace bench {

enum class Shape {
  Wide, // 100 folders in the root, the rest spread evenly beneath them
  Deep, // every folder has three subfolders, level by level, down to ~12
};

// The folder holding a tree of count directories (the root not counted)
// of the shape, made under base when it is not there yet.
std::string TreeFolder(const std::string &base, Shape shape, int count);

} // namespace bench
