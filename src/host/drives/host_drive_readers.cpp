#include "host/drives/host_drive_readers.hpp"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <exception>
#include <new>

namespace host {
namespace {

// The readers that this thread is one of, and the folder it reads: what
// it pushes then is found inside that folder.
thread_local const FolderReaders *OwnReaders = nullptr;
thread_local ReadOrder::Ticket Reading = ReadOrder::NoTicket;

} // namespace

FolderReaders::FolderReaders(unsigned threads,
                             std::function<void(uint32_t)> read, unsigned most)
    : read_(std::move(read)), wanted_(threads), most_(std::max(most, threads)) {
}

FolderReaders::~FolderReaders() {
  Stop();
}

void FolderReaders::Stop() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
    order_ = ReadOrder();
  }
  more_.notify_all();
  for (std::thread &t : threads_)
    if (t.joinable()) t.join();
}

bool FolderReaders::StopWithin(std::chrono::milliseconds bound) {
  {
    std::unique_lock<std::mutex> hold(lock_);
    stop_ = true;
    order_ = ReadOrder();
    more_.notify_all();
    if (!idle_.wait_for(hold, bound, [&] { return reading_ == 0; }))
      return false;
  }
  Stop(); // each is done or about to be
  return true;
}

unsigned FolderReaders::Started() {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<unsigned>(threads_.size());
}

unsigned FolderReaders::DefaultThreads() {
  // The cores this process may run on (taskset narrows them).
  cpu_set_t set;
  CPU_ZERO(&set);
  unsigned cores = sched_getaffinity(0, sizeof set, &set) == 0
                       ? static_cast<unsigned>(CPU_COUNT(&set))
                       : std::thread::hardware_concurrency();
  return std::clamp(cores, 1u, 8u);
}

void FolderReaders::Push(const uint32_t *items, std::size_t count) {
  if (count == 0) return;
  unsigned threads = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (stop_ || wanted_ == 0) return;
    if (threads_.empty()) Start();
    if (threads_.empty()) return;
    try {
      order_.Add(OwnReaders == this ? Reading : ReadOrder::NoTicket, items,
                 count);
    } catch (const std::bad_alloc &) {
      return; // the program reads them when it gets there
    }
    threads = wanted_;
  }
  if (count >= threads)
    more_.notify_all();
  else
    for (std::size_t i = 0; i < count; ++i)
      more_.notify_one();
}

void FolderReaders::Start() {
  try {
    threads_.reserve(wanted_);
    for (unsigned i = 0; i < wanted_; ++i)
      threads_.emplace_back([this] { Run(); });
  } catch (const std::exception &) {
    // std::system_error (no thread left) or std::bad_alloc: the ones that
    // started are all there are.
  }
  wanted_ = static_cast<unsigned>(threads_.size());
}

// A read that took long waited on the file system, not on a core: with
// more folders waiting, one more thread reads beside the others.
void FolderReaders::OneMoreIfSlow(std::chrono::steady_clock::duration took) {
  constexpr auto Slow = std::chrono::milliseconds(5);
  if (took < Slow || stop_ || threads_.size() >= most_ || order_.Empty())
    return;
  try {
    threads_.emplace_back([this] { Run(); });
    wanted_ = static_cast<unsigned>(threads_.size());
  } catch (const std::exception &) {
    most_ = static_cast<unsigned>(threads_.size()); // no more to be had
  }
}

void FolderReaders::Run() {
  pthread_setname_np(pthread_self(), "dirpick-reader");
  OwnReaders = this;
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    uint32_t item = 0;
    ReadOrder::Ticket ticket = ReadOrder::NoTicket;
    bool taken = false;
    more_.wait(hold, [&] {
      if (stop_) return true;
      try {
        taken = order_.Take(item, ticket);
      } catch (const std::bad_alloc &) {
        taken = false; // no room for its place: left to the program
      }
      return taken;
    });
    if (stop_) return;
    Reading = ticket;
    ++reading_;
    hold.unlock();
    auto started = std::chrono::steady_clock::now();
    read_(item);
    auto took = std::chrono::steady_clock::now() - started;
    hold.lock();
    OneMoreIfSlow(took);
    if (--reading_ == 0) idle_.notify_all();
    Reading = ReadOrder::NoTicket;
    order_.Done(ticket);
  }
}

} // namespace host
