// A folder tree made for one test under the temp folder, removed after it.
#pragma once

#include <filesystem>
#include <string>

namespace hosttest {

class TempTree {
public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree &) = delete;
  TempTree &operator=(const TempTree &) = delete;

  const std::filesystem::path &Root() const { return root_; }
  // Makes the folder (and its parents) below the root; returns its path.
  std::filesystem::path Dir(const std::string &relative) const;
  void File(const std::string &relative) const;
  void Link(const std::string &relative, const std::string &target) const;

private:
  std::filesystem::path root_;
};

// While it lives, this process cannot pass over file permissions even as
// root (the capabilities that allow it are dropped from the effective set),
// so unreadable folders are unreadable for tests run by root too.
class NoPermissionOverride {
public:
  NoPermissionOverride();
  ~NoPermissionOverride();

private:
  bool dropped_ = false;
  unsigned saved_[2] = {0, 0};
};

} // namespace hosttest
