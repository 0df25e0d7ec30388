// Which folders of a host drive the tree's own ignore rules leave out:
// .gitignore files, a repository's info/exclude and the user's global
// excludes file (inside git repositories, as git reads them), and .ignore
// files (anywhere, as fd and ripgrep read them). The matching is libgit2's.
//
// Safe to use from several threads: calls into libgit2 take turns.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct git_repository;

namespace host {

// The rules of a .ignore file in the folder dir (relative to the drive's
// folder, "" for the folder itself), rewritten for one rule set rooted at
// the drive's folder: a pattern with a slash before its end is anchored
// at dir, one without matches at any depth below dir.
std::string RulesOfIgnoreFile(std::string_view dir, std::string_view text);

class IgnoreRules {
public:
  IgnoreRules();
  ~IgnoreRules();
  IgnoreRules(const IgnoreRules &) = delete;
  IgnoreRules &operator=(const IgnoreRules &) = delete;

  // The git repository whose work tree holds folder: found from folder
  // upward when searchUp (never across a file system), else only when
  // folder is a work tree's top. Its number for Ignored, or -1 when there
  // is none; workTree becomes the top of its work tree, a real path
  // without the trailing slash.
  int OpenRepository(const std::string &folder, bool searchUp,
                     std::string &workTree);

  // Adds the rules of the .ignore file in dir (relative to the drive's
  // folder) with the given text.
  void AddIgnoreFile(std::string_view dir, std::string_view text);

  // Whether the folder is ignored: inRepo is its path inside repository
  // repo (-1: in none), inDrive its path inside the drive's folder.
  bool Ignored(int repo, const std::string &inRepo, const std::string &inDrive);

  // Whether any .ignore file has added rules.
  bool AnyIgnoreFile() const { return anyIgnoreFile_.load(); }

private:
  void Start();

  std::mutex lock_;
  bool started_ = false;
  std::vector<git_repository *> repos_;
  git_repository *ignoreFiles_ = nullptr; // in memory: .ignore rules only
  std::atomic<bool> anyIgnoreFile_{false};
};

} // namespace host
