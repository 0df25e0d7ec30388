#include "host/drives/host_drive_ignore.hpp"

#include <git2.h>
#include <git2/sys/repository.h>

namespace host {
namespace {

// The folder form libgit2 asks for: a trailing slash marks a directory,
// so rules like "build/" match.
std::string AsFolder(const std::string &path) {
  return path + "/";
}

} // namespace

std::string RulesOfIgnoreFile(std::string_view dir, std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    std::string rule;
    if (line[0] == '!') {
      rule = "!";
      line.remove_prefix(1);
    }
    if (!dir.empty()) {
      // A slash anywhere but at the end anchors the pattern at its file's
      // folder; otherwise it matches at any depth below it.
      std::string_view body = line;
      while (!body.empty() && body.back() == '/')
        body.remove_suffix(1);
      bool anchored = body.find('/') != std::string_view::npos;
      rule.append(dir).append(anchored ? "" : "/**");
      if (line[0] != '/') rule.push_back('/');
    }
    rule.append(line).push_back('\n');
    out += rule;
  }
  return out;
}

IgnoreRules::IgnoreRules() = default;

IgnoreRules::~IgnoreRules() {
  for (git_repository *repo : repos_)
    git_repository_free(repo);
  if (ignoreFiles_) git_repository_free(ignoreFiles_);
  if (started_) git_libgit2_shutdown();
}

void IgnoreRules::Start() {
  // Only once there are rules to read: libgit2 starts by loading the
  // system's TLS certificates, which costs a tree with none 10 ms.
  if (!started_) git_libgit2_init();
  started_ = true;
}

int IgnoreRules::OpenRepository(const std::string &folder, bool searchUp,
                                std::string &workTree) {
  std::lock_guard<std::mutex> hold(lock_);
  Start();
  git_repository *repo = nullptr;
  unsigned flags = searchUp ? 0 : GIT_REPOSITORY_OPEN_NO_SEARCH;
  if (git_repository_open_ext(&repo, folder.c_str(), flags, nullptr) != 0)
    return -1;
  const char *top = git_repository_workdir(repo);
  if (!top) { // a bare repository has no files to ignore
    git_repository_free(repo);
    return -1;
  }
  workTree = top;
  while (workTree.size() > 1 && workTree.back() == '/')
    workTree.pop_back();
  repos_.push_back(repo);
  return static_cast<int>(repos_.size()) - 1;
}

void IgnoreRules::AddIgnoreFile(std::string_view dir, std::string_view text) {
  std::string rules = RulesOfIgnoreFile(dir, text);
  if (rules.empty()) return;
  std::lock_guard<std::mutex> hold(lock_);
  Start();
  if (!ignoreFiles_ && git_repository_new(&ignoreFiles_) != 0) {
    ignoreFiles_ = nullptr;
    return;
  }
  if (git_ignore_add_rule(ignoreFiles_, rules.c_str()) == 0)
    anyIgnoreFile_ = true;
}

bool IgnoreRules::Ignored(int repo, const std::string &inRepo,
                          const std::string &inDrive) {
  std::lock_guard<std::mutex> hold(lock_);
  int ignored = 0;
  if (anyIgnoreFile_ &&
      git_ignore_path_is_ignored(&ignored, ignoreFiles_,
                                 AsFolder(inDrive).c_str()) == 0 &&
      ignored)
    return true;
  if (repo < 0 || repo >= static_cast<int>(repos_.size())) return false;
  return git_ignore_path_is_ignored(&ignored, repos_[repo],
                                    AsFolder(inRepo).c_str()) == 0 &&
         ignored;
}

} // namespace host
