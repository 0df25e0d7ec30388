// Node memory: records of one fixed size, handed out as handles 1, 2, ...
// up to a limit, grown in chunks as they are taken and never given back.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace emu {

// The host ran out of memory: a host drive could not keep what it read.
// From then on every pool is full, so the program shows its own notice
// that memory ran out instead of a tree with folders missing.
void NoteMemoryRanOut();

class NodePool {
public:
  explicit NodePool(std::size_t limit) : limit_(limit) {}

  // 0 when the limit is reached or memory ran out. Every call must ask for
  // the same size.
  uint32_t Take(uint16_t size);
  // Inline: the tree's code reads and writes its fields one at a time.
  void Read(uint32_t node, uint16_t offset, void *into, uint16_t count) const {
    if (const uint8_t *bytes = Bytes(node, offset, count))
      Copy(into, bytes, count);
  }
  void Write(uint32_t node, uint16_t offset, const void *from, uint16_t count) {
    if (uint8_t *bytes = Bytes(node, offset, count)) Copy(bytes, from, count);
  }
  std::size_t Taken() const { return taken_; }

private:
  static constexpr std::size_t ChunkRecords = 4096;
  // The record's bytes, or null (after a failed assertion in a debug build)
  // for a handle or range that names no record.
  uint8_t *Bytes(uint32_t node, uint16_t offset, uint16_t count) const {
    bool valid = node >= 1 && node <= taken_ &&
                 static_cast<uint32_t>(offset) + count <= size_;
    assert(valid && "node handle or byte range outside the record");
    if (!valid) return nullptr;
    std::size_t index = node - 1;
    return chunks_[index / ChunkRecords].get() +
           (index % ChunkRecords) * size_ + offset;
  }
  // Fields of one, two and four bytes are copied without a call.
  static void Copy(void *to, const void *from, uint16_t count) {
    switch (count) {
    case 1:
      std::memcpy(to, from, 1);
      break;
    case 2:
      std::memcpy(to, from, 2);
      break;
    case 4:
      std::memcpy(to, from, 4);
      break;
    default:
      std::memcpy(to, from, count);
    }
  }

  std::size_t limit_;
  std::size_t taken_ = 0;
  uint16_t size_ = 0;
  std::vector<std::unique_ptr<uint8_t[]>> chunks_;
};

} // namespace emu
