// Threads that read a host drive's folders ahead of the program's own
// walk, in the walk's order (read_order.hpp), so the program finds each
// folder read when it gets there. They only save the program time: what
// they do not read, the program reads itself when it gets there. So a
// thread that cannot start (no memory, no threads left) means fewer
// readers, down to none, and items that cannot be kept are dropped.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "host/drives/read_order.hpp"

namespace host {

class FolderReaders {
public:
  // read is called on a reader thread for each item pushed. When reads
  // wait on the file system (a slow link: each call takes milliseconds),
  // more threads start, up to most: such reads go faster side by side.
  FolderReaders(unsigned threads, std::function<void(uint32_t)> read,
                unsigned most = 0);
  ~FolderReaders(); // Stop()
  FolderReaders(const FolderReaders &) = delete;
  FolderReaders &operator=(const FolderReaders &) = delete;

  // Adds items. From a reader's read: the folders inside the one it
  // reads, in DOS order, taken in the walk's order. From any other
  // thread: taken before all others. The threads start with the first
  // push.
  void Push(const uint32_t *items, std::size_t count);
  // Drops the items not yet taken and waits for the threads to finish the
  // ones they have; nothing is taken after. Their owner stops them before
  // it changes anything they read.
  void Stop();
  // Stop, waiting at most bound: false when a thread is still in a read
  // then (a file system that does not answer). The threads are then left
  // as they are, and so must be everything they read: their owner is never
  // destroyed.
  bool StopWithin(std::chrono::milliseconds bound);
  // The threads that started.
  unsigned Started();

  // How many threads a drive uses when not told: one per core, at most 8.
  static unsigned DefaultThreads();

private:
  void Start(); // with lock_ held
  void OneMoreIfSlow(std::chrono::steady_clock::duration took); // lock_ held
  void Run();

  std::function<void(uint32_t)> read_;
  unsigned wanted_;
  unsigned most_; // threads when reads are slow
  std::mutex lock_;
  std::condition_variable more_;
  ReadOrder order_;
  std::vector<std::thread> threads_;
  std::condition_variable idle_;
  unsigned reading_ = 0; // threads in a read
  bool stop_ = false;
};

} // namespace host
