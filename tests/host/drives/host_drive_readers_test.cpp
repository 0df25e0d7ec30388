#include "host/drives/host_drive_readers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using host::FolderReaders;

// How many reads ran at once at most, reading count items that each take
// readTime, with one thread to start and up to most.
unsigned MostAtOnce(std::chrono::milliseconds readTime, unsigned most,
                    uint32_t count, unsigned &started) {
  std::atomic<unsigned> now{0}, highest{0}, done{0};
  FolderReaders readers(
      1,
      [&](uint32_t) {
        unsigned at = ++now;
        unsigned seen = highest.load();
        while (at > seen && !highest.compare_exchange_weak(seen, at)) {
        }
        std::this_thread::sleep_for(readTime);
        --now;
        ++done;
      },
      most);
  std::vector<uint32_t> items(count);
  for (uint32_t i = 0; i < count; ++i)
    items[i] = i;
  readers.Push(items.data(), items.size());
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (done < count && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  started = readers.Started();
  readers.Stop();
  EXPECT_EQ(done.load(), count);
  return highest.load();
}

TEST(FolderReaders, SlowReadsBringMoreReadersUpToTheMost) {
  // Each read waits 20 ms (a slow link): threads are added while folders
  // wait, never past the most.
  unsigned started = 0;
  unsigned atOnce = MostAtOnce(std::chrono::milliseconds(20), 6, 120, started);
  EXPECT_GT(atOnce, 1u);
  EXPECT_LE(atOnce, 6u);
  EXPECT_LE(started, 6u);
  EXPECT_GT(started, 1u);
}

TEST(FolderReaders, FastReadsKeepTheReadersThereWere) {
  // Reads that wait on nothing add no thread (a read held up by the load
  // of the machine now and then may add one, never all).
  unsigned started = 0;
  MostAtOnce(std::chrono::milliseconds(0), 6, 2000, started);
  EXPECT_LT(started, 6u);
}

} // namespace
