/*
 * Works out from the process's descriptor limit how many readers and kept-open folders a drive can
 * afford, and retries an open after descriptors have run out.
 */
#include "host/drives/descriptor_budget.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

#include "host/drives/host_drive_read.hpp"

namespace host {

int SpareDescriptors() {
  struct rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return INT_MAX;
  long spare =
      static_cast<long>(limit.rlim_cur) - OpenDescriptors() - DescriptorReserve;
  return static_cast<int>(std::clamp<long>(spare, 0, INT_MAX));
}

DescriptorShare ShareDescriptors(int wantedReaders) {
  int spare = SpareDescriptors();
  DescriptorShare share;
  // With 46 spare and 8 readers wanted, 46 / 6 allows 7; they take 21, and half of the other 25
  // gives 12 kept open. Below 6 spare there are no readers.
  share.Readers = std::min(wantedReaders, spare / (2 * DescriptorsPerReader));
  share.KeptOpen = std::clamp(
      (spare - share.Readers * DescriptorsPerReader) / 2, 0, KeptOpenLimit);
  return share;
}

bool OutOfDescriptors() {
  return errno == EMFILE || errno == ENFILE;
}

int OpenOnceFree(const std::function<int()> &open, bool &waitedInVain,
                 bool &starved) {
  for (int i = 0; i < DescriptorWaits && !waitedInVain; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int fd = open();
    // A failure for another reason ends the wait too, since waiting would not cure it.
    if (fd >= 0 || !OutOfDescriptors()) {
      starved = false;
      return fd;
    }
  }
  waitedInVain = true;
  return -1;
}

} // namespace host
