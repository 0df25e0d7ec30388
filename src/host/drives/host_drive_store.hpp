// What a host drive keeps of the folders it has read: a listing per
// folder, numbered in a store whose chunks never move, each listing's
// entries and host names in one block, and the git repositories whose
// rules hold in them.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace host::drive_store {

constexpr uint32_t NoListing = UINT32_MAX;

// A listing's State.
enum : uint8_t { Unread, Reading, Complete };

// One folder as the listing of its parent holds it.
struct Entry {
  char Dos[13];
  uint8_t Attr;
  bool Link;
  int8_t Enterable = -1;         // -1 not asked yet, else 0 or 1
  uint32_t AskedIn = 0;          // Changes() when Enterable was found
  uint32_t Contents = NoListing; // none: listed, not read
  uint32_t NameAt = 0;           // the host name, in the listing's block
  uint16_t Device = 0; // DeviceAt: for a link, of the folder it leads to
  ino_t Ino = 0;
};

// One folder's contents, read or still to be read. There is one for every
// folder of the tree, so it is kept small.
struct Listing {
  std::atomic<uint8_t> State{Unread};
  bool Ahead = false;   // the readers read it; else it is read when asked
  bool Counted = false; // counted in the parent's Pending
  bool Searchable = false;
  bool Delivered = false;         // the program has had it (its thread only)
  bool MountsBelow = false;       // mount points lie inside it, at some depth
  std::atomic<bool> Asked{false}; // the program waits for it
  uint8_t DosLength = 3;          // of its DOS path: "C:\" for the root
  uint16_t Error = 0;             // a DOS error code when it could not be read
  uint32_t LeftOut = 0; // folders inside, at any depth, too deep for DOS
  int Scope = -1;       // its git repository, if any
  uint32_t Parent = NoListing;
  uint32_t Slot = 0; // its entry in the parent
  // Open while folders inside are still to be read from it.
  std::atomic<int> Fd{-1};
  std::atomic<uint32_t> Pending{0};
  uint32_t Count = 0;
  // In the drive's order (by DOS name, or by collated real names and then
  // an index of them by DOS name), followed by their host names, in one
  // block (none for a folder with nothing in it).
  Entry *Entries = nullptr;

  Listing() = default;
  Listing(const Listing &) = delete;
  Listing &operator=(const Listing &) = delete;
  ~Listing() { delete[] reinterpret_cast<char *>(Entries); }
  const char *NameOf(const Entry &e) const {
    return reinterpret_cast<const char *>(Entries) + e.NameAt;
  }
};

// A git repository's reach: the listing at the top of its work tree on
// this drive, and that folder's path inside the work tree.
struct Scope {
  int Repo;
  uint32_t Top;
  std::string Prefix;
};

// Listings by number, in chunks that never move, so readers can add
// listings while others are looked at.
class Store {
public:
  static constexpr uint32_t ChunkBits = 12;
  static constexpr uint32_t ChunkSize = 1u << ChunkBits;
  static constexpr uint32_t MaxChunks = 1u << 14;

  Store() : chunks_(new std::atomic<Listing *>[MaxChunks]()) {}
  ~Store() {
    for (uint32_t i = 0; i < MaxChunks; ++i)
      delete[] chunks_[i].load();
  }
  Store(const Store &) = delete;
  Store &operator=(const Store &) = delete;
  Listing &operator[](uint32_t index) {
    return chunks_[index >> ChunkBits].load(
        std::memory_order_acquire)[index & (ChunkSize - 1)];
  }
  // count consecutive new listings; the first one's number, or NoListing
  // when the store is full.
  uint32_t Add(uint32_t count) {
    std::lock_guard<std::mutex> hold(lock_);
    if (count == 0 || size_ + count > MaxChunks * ChunkSize) return NoListing;
    uint32_t first = size_;
    for (uint32_t i = size_ >> ChunkBits; i <= (size_ + count - 1) >> ChunkBits;
         ++i)
      if (!chunks_[i].load()) chunks_[i].store(new Listing[ChunkSize]);
    size_ += count;
    return first;
  }
  uint32_t Size() {
    std::lock_guard<std::mutex> hold(lock_);
    return size_;
  }

private:
  std::mutex lock_;
  std::unique_ptr<std::atomic<Listing *>[]> chunks_;
  uint32_t size_ = 0;
};

} // namespace host::drive_store
