/*
 * Makes host calls on detached threads, where one can be had, and keeps the one hook that runs
 * while their answers are awaited. FolderAnswers rests on StatWithin, which goes through
 * AnswerWithin and so StartThread.
 */
#include "host/drives/answer_wait.hpp"

#include <cerrno>
#include <exception>
#include <thread>

namespace host {
namespace {

std::function<void()> &Hook() {
  static std::function<void()> hook;
  return hook;
}

} // namespace

void SetWhileWaiting(std::function<void()> hook) {
  Hook() = std::move(hook);
}

void WhileWaiting() {
  if (Hook()) Hook()();
}

bool StartThread(std::function<void()> run) {
  try {
    std::thread(std::move(run)).detach();
    return true;
  } catch (const std::exception &) {
    return false; // no thread (or no memory) to be had
  }
}

int StatWithin(const std::string &path, struct stat &out,
               std::chrono::milliseconds bound) {
  struct Answer {
    int Error;
    struct stat St;
  };
  // path is captured by copy, as the thread may outlive this call.
  std::optional<Answer> answer = AnswerWithin<Answer>(
      [path] {
        Answer a{};
        // errno is per thread, so it is saved on the one that called stat.
        a.Error = stat(path.c_str(), &a.St) == 0 ? 0 : errno;
        return a;
      },
      bound);
  if (!answer) return ETIMEDOUT;
  out = answer->St;
  return answer->Error;
}

std::string FolderAnswers(const std::string &path) {
  struct stat st {};
  if (path.empty() || StatWithin(path, st) != 0 || !S_ISDIR(st.st_mode))
    return {};
  return path;
}

} // namespace host
