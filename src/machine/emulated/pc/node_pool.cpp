#include "machine/emulated/pc/node_pool.hpp"

#include <cassert>

namespace emu {

uint32_t NodePool::Take(uint16_t size) {
  assert(size > 0 && (size_ == 0 || size == size_));
  if (taken_ >= limit_ || size == 0 || (size_ != 0 && size != size_)) return 0;
  size_ = size;
  if (taken_ % ChunkRecords == 0)
    chunks_.emplace_back(new uint8_t[ChunkRecords * size_]());
  return static_cast<uint32_t>(++taken_);
}

} // namespace emu
