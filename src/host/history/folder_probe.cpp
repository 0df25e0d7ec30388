/*
 * Runs stat on the folders one after another in a detached thread, while the caller waits for the
 * count of answers to reach the whole list or for the time to run out.
 */
#include "host/history/folder_probe.hpp"

#include <sys/stat.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace host {
namespace {

// What the thread and its waiter share; the thread keeps it alive as long
// as it runs.
struct Probe {
  std::mutex Lock;
  std::condition_variable Answered;
  std::vector<std::string> Folders;
  std::vector<bool> Gone;
  std::size_t Done = 0;
};

void LookAt(const std::shared_ptr<Probe> &probe) {
  for (std::size_t i = 0; i < probe->Folders.size(); ++i) {
    struct stat st {};
    const bool gone =
        stat(probe->Folders[i].c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
    // Taken only after stat has returned: held during a stat that hangs, it would keep the waiter
    // from waking at its bound.
    std::lock_guard<std::mutex> hold(probe->Lock);
    probe->Gone[i] = gone;
    probe->Done = i + 1;
    probe->Answered.notify_one();
  }
}

} // namespace

std::vector<bool> GoneFolders(const std::vector<std::string> &folders,
                              std::chrono::milliseconds bound) {
  auto probe = std::make_shared<Probe>();
  // A copy, since the thread may outlive the caller's list.
  probe->Folders = folders;
  probe->Gone.assign(folders.size(), false);
  try {
    std::thread(LookAt, probe).detach();
  } catch (const std::system_error &) { // no thread to be had: none gone
    return probe->Gone;
  }
  std::unique_lock<std::mutex> hold(probe->Lock);
  probe->Answered.wait_for(hold, bound,
                           [&] { return probe->Done == folders.size(); });
  std::vector<bool> gone(folders.size(), false);
  // Only the answered ones are read: if the third of five hangs, Done is 2 and the last three
  // count as there.
  for (std::size_t i = 0; i < probe->Done; ++i)
    gone[i] = probe->Gone[i];
  return gone;
}

} // namespace host
