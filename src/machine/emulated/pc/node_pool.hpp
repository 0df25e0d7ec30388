// Node memory: records of one fixed size, handed out as handles 1, 2, ...
// up to a limit, grown in chunks as they are taken and given back all
// together (Clear), after which the handles start from 1 again.
//
// A record may hold long texts that are mostly empty (the program's tree
// line: 255 characters of room, a few dozen used; its parent's path: 58).
// Those bytes, the record's sparse runs, are kept apart, each only as far
// as it has been written; reading beyond that gives zeros, as a record
// taken new holds. The rest of the record is kept in place. So a record
// costs its dense bytes and what its texts hold, not its full size.
#pragma once

#include <array>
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

// The bytes At .. At + Length - 1 of a record, kept apart.
struct SparseRun {
  uint16_t At = 0;
  uint16_t Length = 0; // 0: no run
};

// Records of RecordSize bytes keep these runs apart (in ascending order, not
// overlapping); records of another size are kept whole.
struct SparseLayout {
  uint16_t RecordSize = 0;
  std::array<SparseRun, 2> Runs{};
};

// The program's node record (DirNode, 340 bytes): the characters of its
// Line, after the length byte at offset 6, and of its ParentPath, after the
// length byte at offset 262.
constexpr SparseLayout ProgramNodeLayout{340, {{{7, 255}, {263, 58}}}};

class NodePool {
public:
  explicit NodePool(std::size_t limit, SparseLayout layout = ProgramNodeLayout)
      : limit_(limit), layout_(layout) {}

  // 0 when the limit is reached or memory ran out. Every call must ask for
  // the same size.
  uint32_t Take(uint16_t size);
  // Inline for a field that lies in the record's dense bytes: the tree's
  // code reads and writes its fields one at a time.
  void Read(uint32_t node, uint16_t offset, void *into, uint16_t count) const {
    if (!Valid(node, offset, count) || count == 0) return;
    const Segment &s = segments_[segmentOf_[offset]];
    if (s.Run < 0 && offset + count <= s.To)
      Copy(into, Dense(node) + s.Place + (offset - s.From), count);
    else
      ReadSpread(node, offset, static_cast<uint8_t *>(into), count);
  }
  void Write(uint32_t node, uint16_t offset, const void *from, uint16_t count) {
    if (!Valid(node, offset, count) || count == 0) return;
    const Segment &s = segments_[segmentOf_[offset]];
    if (s.Run < 0 && offset + count <= s.To)
      Copy(Dense(node) + s.Place + (offset - s.From), from, count);
    else
      WriteSpread(node, offset, static_cast<const uint8_t *>(from), count);
  }
  std::size_t Taken() const { return taken_; }
  // Gives every record and every run's bytes back; the next Take starts
  // from an empty pool with the whole limit before it.
  void Clear();
  // How many times Clear gave everything back.
  std::size_t Clears() const { return clears_; }

private:
  static constexpr std::size_t ChunkRecords = 4096;
  static constexpr std::size_t SideChunk = 1 << 20;
  // Where a run's bytes are: their place in the side store and how many
  // are kept. Stored after the record's dense bytes, one per run.
  struct Side {
    uint32_t At;
    uint16_t Kept;
  } __attribute__((packed));
  // A stretch of the record as the program sees it: dense bytes at Place
  // in the record's dense part, or run Run's bytes from Place on.
  struct Segment {
    uint16_t From, To; // in the record
    int8_t Run;        // -1: dense
    uint16_t Place;
  };

  void Lay(uint16_t size);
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
  // Accesses across stretches, or into a run.
  void ReadSpread(uint32_t node, uint16_t offset, uint8_t *out,
                  uint16_t count) const;
  void WriteSpread(uint32_t node, uint16_t offset, const uint8_t *in,
                   uint16_t count);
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
  Side &SideOf(uint32_t node, int run) const {
    return reinterpret_cast<Side *>(Dense(node) + dense_)[run];
  }
  uint8_t *SideBytes(uint32_t at) const {
    return side_[at / SideChunk].get() + at % SideChunk;
  }
  // Room for count run bytes: their place in the side store.
  bool Reserve(uint16_t count, uint32_t &at);
  void ReadRun(uint32_t node, int run, uint16_t at, uint8_t *into,
               uint16_t count) const;
  void WriteRun(uint32_t node, int run, uint16_t at, const uint8_t *from,
                uint16_t count);

  std::size_t limit_;
  SparseLayout layout_;
  uint16_t size_ = 0;   // of a record, as the program sees it
  uint16_t dense_ = 0;  // bytes kept in place
  uint16_t stride_ = 0; // in place: dense bytes and one Side per run
  std::vector<Segment> segments_;
  std::vector<uint8_t> segmentOf_; // for each byte of a record
  std::size_t taken_ = 0;
  std::size_t clears_ = 0;
  std::vector<std::unique_ptr<uint8_t[]>> chunks_;
  std::vector<std::unique_ptr<uint8_t[]>> side_;
  uint64_t sideUsed_ = 0;
};

} // namespace emu
