/*
 * Keeps records as dense bytes in chunks, and the bytes of their sparse runs in a separate store
 * that is only appended to until Clear. The first successful size check in Take fixes the record
 * size and has the record divided into segments, which later accesses use to find their bytes.
 * Accesses that cross segments or touch a run are split here, and each piece goes to the dense
 * part or through the record's Side entry. A failed allocation sets a flag shared by all pools,
 * after which Take hands out nothing more.
 */
#include "machine/emulated/pc/node_pool.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <new>

namespace emu {
namespace {

// One flag for the whole process: Clear does not lower it, so a pool emptied after a failure still
// refuses new records.
std::atomic<bool> MemoryRanOut{false};

} // namespace

void NoteMemoryRanOut() {
  MemoryRanOut.store(true);
}

// Divides the record into alternating dense and run segments. With ProgramNodeLayout and 340
// bytes: 0-6 dense, 7-261 run 0, 262 dense at place 7, 263-320 run 1, 321-339 dense from place 8.
// That leaves 27 dense bytes, and two packed Sides of 6 bytes make the stride 39.
void NodePool::Lay(uint16_t size) {
  size_ = size;
  bool sparse = layout_.RecordSize == size;
  uint16_t at = 0, place = 0;
  int runs = 0;
  for (int r = 0; sparse && r < static_cast<int>(layout_.Runs.size()); ++r) {
    const SparseRun &run = layout_.Runs[static_cast<std::size_t>(r)];
    // A run that is empty, out of order or reaches past the record is passed over, and its bytes
    // stay dense.
    if (run.Length == 0 || run.At < at || run.At + run.Length > size) continue;
    if (run.At > at) segments_.push_back({at, run.At, -1, place});
    place = static_cast<uint16_t>(place + run.At - at);
    segments_.push_back({run.At, static_cast<uint16_t>(run.At + run.Length),
                         static_cast<int8_t>(runs++), 0});
    at = static_cast<uint16_t>(run.At + run.Length);
  }
  if (at < size) segments_.push_back({at, size, -1, place});
  dense_ = static_cast<uint16_t>(place + size - at);
  segmentOf_.resize(size);
  for (std::size_t i = 0; i < segments_.size(); ++i)
    for (uint16_t b = segments_[i].From; b < segments_[i].To; ++b)
      segmentOf_[b] = static_cast<uint8_t>(i);
  stride_ = static_cast<uint16_t>(dense_ + runs * sizeof(Side));
}

uint32_t NodePool::Take(uint16_t size) {
  assert(size > 0 && (size_ == 0 || size == size_));
  // Repeats the assertion's conditions, so a build without assertions gets 0 instead of a record
  // of the wrong size.
  if (taken_ >= limit_ || size == 0 || (size_ != 0 && size != size_) ||
      MemoryRanOut.load(std::memory_order_relaxed))
    return 0;
  if (size_ == 0) Lay(size);
  // A multiple of ChunkRecords means every existing chunk is full. The new chunk is zeroed by the
  // trailing parentheses: new records must read as zeros, and their Sides must start with Kept 0.
  if (taken_ % ChunkRecords == 0) {
    uint8_t *chunk = new (std::nothrow) uint8_t[ChunkRecords * stride_]();
    if (!chunk) {
      NoteMemoryRanOut();
      return 0;
    }
    chunks_.emplace_back(chunk);
  }
  // The handle is the record's index plus one, which leaves 0 free to mean failure.
  return static_cast<uint32_t>(++taken_);
}

// The record size and its segments survive, so the next Take must still ask for the same size.
void NodePool::Clear() {
  ++clears_;
  taken_ = 0;
  chunks_.clear();
  side_.clear();
  sideUsed_ = 0;
}

// The room must lie within one chunk, as callers copy through a single pointer. With 1048570 bytes
// used, a request for 10 would cross the end at 1048576, so it starts there and the 6 bytes before
// it go unused.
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

// Positions count from the start of the run. With 5 bytes kept, reading 4 from position 3 copies 2
// and zeroes 2.
void NodePool::ReadRun(uint32_t node, int run, uint16_t at, uint8_t *into,
                       uint16_t count) const {
  const Side &side = SideOf(node, run);
  uint16_t end = static_cast<uint16_t>(at + count);
  // Copied out: a Side is packed, so no reference may bind to its fields.
  const uint16_t sideKept = side.Kept;
  uint16_t kept = std::min(end, sideKept);
  if (at < kept) std::memcpy(into, SideBytes(side.At) + at, kept - at);
  uint16_t zeros = std::max(at, kept);
  if (zeros < end) std::memset(into + (zeros - at), 0, end - zeros);
}

void NodePool::WriteRun(uint32_t node, int run, uint16_t at,
                        const uint8_t *from, uint16_t count) {
  static const uint8_t Zeros[UINT8_MAX + 1] = {};
  Side &side = SideOf(node, run);
  uint16_t end = static_cast<uint16_t>(at + count);
  // A new record's zeros: nothing to keep.
  if (at >= side.Kept && count <= sizeof Zeros &&
      std::memcmp(from, Zeros, count) == 0)
    return;
  if (end > side.Kept) {
    // Zeros past what is kept read as zeros already.
    const uint16_t sideKept = side.Kept, start = std::max(sideKept, at);
    // Trailing zeros are not stored. With 3 bytes kept, writing A, B, 0, 0 at position 2 gives end
    // 6, but need falls to 4.
    uint16_t need = end;
    while (need > start && from[need - at - 1] == 0)
      --need;
    if (need > start) {
      uint32_t place = 0;
      if (!Reserve(need, place)) return; // the notice that memory ran out
      uint8_t *bytes = SideBytes(place);
      // The old bytes must be copied before side.At is changed, as it is the only record of where
      // they are.
      if (side.Kept) std::memcpy(bytes, SideBytes(side.At), side.Kept);
      // Side chunks are not zeroed when allocated, so a gap between the old bytes and the new ones
      // has to be cleared here.
      std::memset(bytes + side.Kept, 0, need - side.Kept);
      side.At = place;
      side.Kept = need;
    }
  }
  const uint16_t sideKept = side.Kept;
  uint16_t kept = std::min(end, sideKept);
  if (at < kept) std::memcpy(SideBytes(side.At) + at, from, kept - at);
}

// Starts at the segment holding offset and takes the overlap with each one. For the program's
// node, 4 bytes from offset 5 are two dense bytes and the first two of run 0.
void NodePool::ReadSpread(uint32_t node, uint16_t offset, uint8_t *out,
                          uint16_t count) const {
  uint16_t end = static_cast<uint16_t>(offset + count);
  for (std::size_t i = segmentOf_[offset];
       i < segments_.size() && segments_[i].From < end; ++i) {
    const Segment &s = segments_[i];
    uint16_t from = std::max(offset, s.From), to = std::min(end, s.To);
    uint16_t in = static_cast<uint16_t>(s.Place + from - s.From);
    if (s.Run < 0)
      std::memcpy(out + (from - offset), Dense(node) + in, to - from);
    else
      ReadRun(node, s.Run, in, out + (from - offset),
              static_cast<uint16_t>(to - from));
  }
}

// Splits the range as ReadSpread does, so both find a byte in the same place.
void NodePool::WriteSpread(uint32_t node, uint16_t offset, const uint8_t *in,
                           uint16_t count) {
  uint16_t end = static_cast<uint16_t>(offset + count);
  for (std::size_t i = segmentOf_[offset];
       i < segments_.size() && segments_[i].From < end; ++i) {
    const Segment &s = segments_[i];
    uint16_t first = std::max(offset, s.From), to = std::min(end, s.To);
    uint16_t at = static_cast<uint16_t>(s.Place + first - s.From);
    if (s.Run < 0)
      std::memcpy(Dense(node) + at, in + (first - offset), to - first);
    else
      WriteRun(node, s.Run, at, in + (first - offset),
               static_cast<uint16_t>(to - first));
  }
}

} // namespace emu
