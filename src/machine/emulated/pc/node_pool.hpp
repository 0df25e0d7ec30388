// Node memory: records of one fixed size, handed out as handles 1, 2, ...
// up to a limit, grown in chunks as they are taken and never given back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace emu {

class NodePool {
public:
  explicit NodePool(std::size_t limit) : limit_(limit) {}

  // 0 when the limit is reached. Every call must ask for the same size.
  uint32_t Take(uint16_t size);
  void Read(uint32_t node, uint16_t offset, void *into, uint16_t count) const;
  void Write(uint32_t node, uint16_t offset, const void *from, uint16_t count);
  std::size_t Taken() const { return taken_; }

private:
  static constexpr std::size_t ChunkRecords = 4096;
  // The record's bytes, or null (after a failed assertion in a debug build)
  // for a handle or range that names no record.
  uint8_t *Bytes(uint32_t node, uint16_t offset, uint16_t count) const;

  std::size_t limit_;
  std::size_t taken_ = 0;
  uint16_t size_ = 0;
  std::vector<std::unique_ptr<uint8_t[]>> chunks_;
};

} // namespace emu
