#include "machine/emulated/pc/node_pool.hpp"

#include <cassert>
#include <cstring>

namespace emu {

uint32_t NodePool::Take(uint16_t size) {
  assert(size > 0 && (size_ == 0 || size == size_));
  if (taken_ >= limit_ || size == 0 || (size_ != 0 && size != size_)) return 0;
  size_ = size;
  if (taken_ % ChunkRecords == 0)
    chunks_.emplace_back(new uint8_t[ChunkRecords * size_]());
  return static_cast<uint32_t>(++taken_);
}

uint8_t *NodePool::Bytes(uint32_t node, uint16_t offset, uint16_t count) const {
  bool valid = node >= 1 && node <= taken_ &&
               static_cast<uint32_t>(offset) + count <= size_;
  assert(valid && "node handle or byte range outside the record");
  if (!valid) return nullptr;
  std::size_t index = node - 1;
  return chunks_[index / ChunkRecords].get() + (index % ChunkRecords) * size_ +
         offset;
}

void NodePool::Read(uint32_t node, uint16_t offset, void *into,
                    uint16_t count) const {
  if (uint8_t *bytes = Bytes(node, offset, count))
    std::memcpy(into, bytes, count);
}

void NodePool::Write(uint32_t node, uint16_t offset, const void *from,
                     uint16_t count) {
  if (uint8_t *bytes = Bytes(node, offset, count))
    std::memcpy(bytes, from, count);
}

} // namespace emu
