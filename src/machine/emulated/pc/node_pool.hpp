// Node memory: records of one fixed size, handed out as handles 1, 2, ...
// up to a limit, grown in chunks as they are taken and never given back.
//
// A record may hold a long text that is mostly empty (the program's tree
// line: 255 characters of room, a few dozen used). Those bytes, the
// record's sparse run, are kept apart, only as far as they have been
// written; reading beyond that gives zeros, as a record taken new holds.
// The rest of the record is kept in place. So a record costs its dense
// bytes and what its text holds, not its full size.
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

// The bytes At .. At + Length - 1 of records of RecordSize bytes are kept
// apart (no run when Length is 0, or for records of another size).
struct SparseRun {
  uint16_t RecordSize = 0;
  uint16_t At = 0;
  uint16_t Length = 0;
};

// The program's node record (DirNode, 340 bytes): the characters of its
// Line, after the length byte at offset 6.
constexpr SparseRun ProgramLineRun{340, 7, 255};

class NodePool {
public:
  explicit NodePool(std::size_t limit, SparseRun run = ProgramLineRun)
      : limit_(limit), run_(run) {}

  // 0 when the limit is reached or memory ran out. Every call must ask for
  // the same size.
  uint32_t Take(uint16_t size);
  void Read(uint32_t node, uint16_t offset, void *into, uint16_t count) const;
  void Write(uint32_t node, uint16_t offset, const void *from, uint16_t count);
  std::size_t Taken() const { return taken_; }

private:
  static constexpr std::size_t ChunkRecords = 4096;
  static constexpr std::size_t SideChunk = 1 << 20;
  // Where a record's sparse bytes are: their place in the side store and
  // how many are kept. Stored after the record's dense bytes.
  struct Side {
    uint32_t At;
    uint16_t Kept;
  } __attribute__((packed));

  bool Valid(uint32_t node, uint16_t offset, uint16_t count) const {
    bool valid = node >= 1 && node <= taken_ &&
                 static_cast<uint32_t>(offset) + count <= size_;
    assert(valid && "node handle or byte range outside the record");
    return valid;
  }
  uint8_t *Dense(uint32_t node) const {
    std::size_t index = node - 1;
    return chunks_[index / ChunkRecords].get() +
           (index % ChunkRecords) * stride_;
  }
  Side &SideOf(uint32_t node) const {
    return *reinterpret_cast<Side *>(Dense(node) + dense_);
  }
  uint8_t *SideBytes(uint32_t at) const {
    return side_[at / SideChunk].get() + at % SideChunk;
  }
  // Room for count sparse bytes: their place in the side store.
  bool Reserve(uint16_t count, uint32_t &at);
  void WriteSparse(uint32_t node, uint16_t at, const uint8_t *from,
                   uint16_t count);

  std::size_t limit_;
  SparseRun run_;
  bool sparse_ = false; // records of the run's size: the run is apart
  uint16_t size_ = 0;   // of a record, as the program sees it
  uint16_t dense_ = 0;  // bytes kept in place
  uint16_t stride_ = 0; // in place: dense bytes and the Side
  std::size_t taken_ = 0;
  std::vector<std::unique_ptr<uint8_t[]>> chunks_;
  std::vector<std::unique_ptr<uint8_t[]>> side_;
  uint64_t sideUsed_ = 0;
};

} // namespace emu
