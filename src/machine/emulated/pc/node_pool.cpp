#include "machine/emulated/pc/node_pool.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <new>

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
  if (size_ == 0) {
    size_ = size;
    sparse_ = run_.Length > 0 && run_.RecordSize == size &&
              run_.At + run_.Length <= size;
    dense_ = sparse_ ? static_cast<uint16_t>(size - run_.Length) : size;
    stride_ = static_cast<uint16_t>(dense_ + (sparse_ ? sizeof(Side) : 0));
  }
  if (taken_ % ChunkRecords == 0) {
    uint8_t *chunk = new (std::nothrow) uint8_t[ChunkRecords * stride_]();
    if (!chunk) {
      NoteMemoryRanOut();
      return 0;
    }
    chunks_.emplace_back(chunk);
  }
  return static_cast<uint32_t>(++taken_);
}

bool NodePool::Reserve(uint16_t count, uint32_t &at) {
  // Bytes are never given back: a text that grows leaves its old room.
  if (sideUsed_ % SideChunk + count > SideChunk)
    sideUsed_ = (sideUsed_ / SideChunk + 1) * SideChunk;
  if (sideUsed_ + count > UINT32_MAX) return false;
  if (sideUsed_ / SideChunk == side_.size()) {
    uint8_t *chunk = new (std::nothrow) uint8_t[SideChunk];
    if (!chunk) {
      NoteMemoryRanOut();
      return false;
    }
    side_.emplace_back(chunk);
  }
  at = static_cast<uint32_t>(sideUsed_);
  sideUsed_ += count;
  return true;
}

void NodePool::WriteSparse(uint32_t node, uint16_t at, const uint8_t *from,
                           uint16_t count) {
  Side &side = SideOf(node);
  uint16_t end = static_cast<uint16_t>(at + count);
  if (end > side.Kept) {
    // Zeros past what is kept read as zeros already.
    uint16_t need = end;
    while (need > std::max(side.Kept, at) && from[need - at - 1] == 0)
      --need;
    if (need > std::max(side.Kept, at)) {
      uint32_t place = 0;
      if (!Reserve(need, place)) return; // the notice that memory ran out
      uint8_t *bytes = SideBytes(place);
      if (side.Kept) std::memcpy(bytes, SideBytes(side.At), side.Kept);
      std::memset(bytes + side.Kept, 0, need - side.Kept);
      side.At = place;
      side.Kept = need;
    }
  }
  uint16_t kept = std::min<uint16_t>(end, side.Kept);
  if (at < kept) std::memcpy(SideBytes(side.At) + at, from, kept - at);
}

void NodePool::Read(uint32_t node, uint16_t offset, void *into,
                    uint16_t count) const {
  if (!Valid(node, offset, count)) return;
  uint8_t *out = static_cast<uint8_t *>(into);
  const uint8_t *dense = Dense(node);
  if (!sparse_ || offset + count <= run_.At) {
    std::memcpy(out, dense + offset, count);
    return;
  }
  for (uint16_t i = 0; i < count;) {
    uint16_t at = static_cast<uint16_t>(offset + i);
    if (at < run_.At || at >= run_.At + run_.Length) {
      // Dense bytes up to the run, or after it (shifted down past it).
      uint16_t end = at < run_.At ? std::min<uint16_t>(offset + count, run_.At)
                                  : static_cast<uint16_t>(offset + count);
      uint16_t place =
          at < run_.At ? at : static_cast<uint16_t>(at - run_.Length);
      std::memcpy(out + i, dense + place, end - at);
      i = static_cast<uint16_t>(i + end - at);
      continue;
    }
    const Side &side = SideOf(node);
    uint16_t in = static_cast<uint16_t>(at - run_.At);
    uint16_t end = std::min<uint16_t>(
        static_cast<uint16_t>(offset + count - run_.At), run_.Length);
    uint16_t kept = std::min<uint16_t>(end, side.Kept);
    if (in < kept) std::memcpy(out + i, SideBytes(side.At) + in, kept - in);
    if (std::max(in, kept) < end)
      std::memset(out + i + (std::max(in, kept) - in), 0,
                  end - std::max(in, kept));
    i = static_cast<uint16_t>(i + end - in);
  }
}

void NodePool::Write(uint32_t node, uint16_t offset, const void *from,
                     uint16_t count) {
  if (!Valid(node, offset, count)) return;
  const uint8_t *in = static_cast<const uint8_t *>(from);
  uint8_t *dense = Dense(node);
  if (!sparse_ || offset + count <= run_.At) {
    std::memcpy(dense + offset, in, count);
    return;
  }
  for (uint16_t i = 0; i < count;) {
    uint16_t at = static_cast<uint16_t>(offset + i);
    if (at < run_.At || at >= run_.At + run_.Length) {
      uint16_t end = at < run_.At ? std::min<uint16_t>(offset + count, run_.At)
                                  : static_cast<uint16_t>(offset + count);
      uint16_t place =
          at < run_.At ? at : static_cast<uint16_t>(at - run_.Length);
      std::memcpy(dense + place, in + i, end - at);
      i = static_cast<uint16_t>(i + end - at);
      continue;
    }
    uint16_t inRun = static_cast<uint16_t>(at - run_.At);
    uint16_t end = std::min<uint16_t>(
        static_cast<uint16_t>(offset + count - run_.At), run_.Length);
    WriteSparse(node, inRun, in + i, static_cast<uint16_t>(end - inRun));
    i = static_cast<uint16_t>(i + end - inRun);
  }
}

} // namespace emu
