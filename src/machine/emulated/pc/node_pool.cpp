#include "machine/emulated/pc/node_pool.hpp"

#include <atomic>
#include <new>

#include <cassert>

namespace emu {
namespace {

std::atomic<bool> MemoryRanOut{false};

} // namespace

void NoteMemoryRanOut() {
  MemoryRanOut.store(true);
}

uint32_t NodePool::Take(uint16_t size) {
  assert(size > 0 && (size_ == 0 || size == size_));
  if (taken_ >= limit_ || size == 0 || (size_ != 0 && size != size_) ||
      MemoryRanOut.load(std::memory_order_relaxed))
    return 0;
  size_ = size;
  if (taken_ % ChunkRecords == 0) {
    try {
      chunks_.emplace_back(new uint8_t[ChunkRecords * size_]());
    } catch (const std::bad_alloc &) {
      NoteMemoryRanOut();
      return 0;
    }
  }
  return static_cast<uint32_t>(++taken_);
}

} // namespace emu
