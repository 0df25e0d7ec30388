// Node memory: records in one extended memory block while an XMS driver
// gives one, then in conventional memory above the program.
//
// A conventional record's NodeRef is its segment (below 10000h), one
// record per run of paragraphs. An extended record's NodeRef is 10000h +
// its number; it is reached through a window of slots in conventional
// memory: record i stands in slot i mod Slots while it is there, and a
// slot that was written to goes back to the block before another record
// takes it. The program's walks touch a few records at a time, over and
// over, so nearly every access finds its record in the window.
//
// NodeFreeAll gives all of it back (the block, the window and the
// conventional records), so that a new read starts as the first one did.
#include "machine/dos/dos_memory.hpp"
#include "machine/dos/interrupts.hpp"
#include "machine/dos/node_memory.hpp"
#include "machine/dos/xms.hpp"
#include "machine/machine.hpp"

using dos::DosAllocate;
using dos::DosFree;

namespace {

constexpr uint16_t Slots = 64; // a power of two
constexpr NodeRef FirstXmsRef = 0x10000;
// Record numbers stay below this, so that a slot's tag (number + 1) and
// every count fit 16 bits.
constexpr uint16_t MaxXmsRecords = 0xFFF0;

bool Started;
uint16_t Paragraphs; // of one record

uint16_t PoolSeg;  // the conventional block taken, 0 none
uint16_t PoolNext; // segment of the next free conventional record
uint16_t PoolEnd;  // first segment beyond the pool
bool PoolTaken;

uint16_t XmsHandle; // 0: no extended memory
uint16_t XmsRecords;
uint16_t XmsUsed;
uint16_t RecordBytes; // even, as the driver's move needs
uint16_t WindowSeg;
uint16_t SlotTag[Slots]; // record number + 1 standing in the slot, 0 none
bool SlotDirty[Slots];

// Takes the largest free block of conventional memory once extended
// memory is used up (or at the first request without it).
void TakePool() {
  PoolTaken = true;
  uint16_t paragraphs = dos::DosLargestFree();
  if (paragraphs == 0) return;
  PoolSeg = DosAllocate(paragraphs);
  PoolNext = PoolSeg;
  if (PoolNext != 0) PoolEnd = static_cast<uint16_t>(PoolNext + paragraphs);
}

// The extended memory block: as large as the driver gives, up to what
// MaxXmsRecords records need; and the window for it. A block that holds
// no more records than the window's conventional memory would is not
// worth its window: the records then go to conventional memory.
void TakeXms(uint16_t size) {
  if (!dos::XmsFind()) return;
  RecordBytes = static_cast<uint16_t>((size + 1u) & ~1u);
  uint32_t wantKb = (static_cast<uint32_t>(MaxXmsRecords) * RecordBytes) >> 10;
  uint32_t kb = dos::XmsLargestFreeKb();
  if (kb > wantKb) kb = wantKb;
  uint32_t records = (kb << 10) / RecordBytes;
  if (records <= Slots) return;
  WindowSeg = DosAllocate(static_cast<uint16_t>(Slots * Paragraphs));
  if (WindowSeg == 0) return;
  XmsHandle = dos::XmsAllocate(static_cast<uint16_t>(kb));
  if (XmsHandle == 0) {
    DosFree(WindowSeg);
    WindowSeg = 0;
    return;
  }
  XmsRecords = static_cast<uint16_t>(records);
}

uint32_t BlockOffset(uint16_t record) {
  return static_cast<uint32_t>(record) * RecordBytes;
}

// Makes record stand in its slot and returns the slot's segment. A fresh
// record's old contents are not read: it is about to be written whole.
uint16_t Window(uint16_t record, bool fresh) {
  uint16_t slot = record & (Slots - 1);
  uint16_t seg = static_cast<uint16_t>(WindowSeg + slot * Paragraphs);
  uint16_t tag = static_cast<uint16_t>(record + 1);
  if (SlotTag[slot] == tag) return seg;
  if (SlotTag[slot] != 0 && SlotDirty[slot])
    dos::ConventionalToXms(
        seg, XmsHandle, BlockOffset(static_cast<uint16_t>(SlotTag[slot] - 1)),
        RecordBytes);
  if (!fresh)
    dos::XmsToConventional(XmsHandle, BlockOffset(record), seg, RecordBytes);
  SlotTag[slot] = tag;
  SlotDirty[slot] = fresh;
  return seg;
}

// Where a node's bytes can be reached now.
uint16_t SegmentOf(NodeRef node, bool writing) {
  if (node < FirstXmsRef) return static_cast<uint16_t>(node);
  uint16_t record = static_cast<uint16_t>(node - FirstXmsRef);
  uint16_t seg = Window(record, false);
  if (writing) SlotDirty[record & (Slots - 1)] = true;
  return seg;
}

} // namespace

NodeRef NodeAlloc(uint16_t size) {
  if (size == 0) return NoNode;
  if (!Started) {
    Started = true;
    Paragraphs = static_cast<uint16_t>((size + 15u) / 16u);
    TakeXms(size);
  }
  if (XmsUsed < XmsRecords) {
    Window(XmsUsed, true);
    return FirstXmsRef + XmsUsed++;
  }
  if (!PoolTaken) TakePool();
  if (PoolNext == 0 || static_cast<uint16_t>(PoolEnd - PoolNext) < Paragraphs)
    return NoNode;
  NodeRef node = PoolNext;
  PoolNext = static_cast<uint16_t>(PoolNext + Paragraphs);
  return node;
}

void NodeFreeAll() {
  if (XmsHandle != 0) dos::XmsFree(XmsHandle);
  if (WindowSeg != 0) DosFree(WindowSeg);
  if (PoolSeg != 0) DosFree(PoolSeg);
  XmsHandle = 0;
  XmsRecords = 0;
  XmsUsed = 0;
  WindowSeg = 0;
  PoolSeg = PoolNext = PoolEnd = 0;
  PoolTaken = false;
  Started = false;
  for (uint16_t slot = 0; slot < Slots; ++slot) {
    SlotTag[slot] = 0;
    SlotDirty[slot] = false;
  }
}

void NodeRead(NodeRef node, uint16_t offset, void *into, uint16_t count) {
  dos::FarRead(SegmentOf(node, false), offset, into, count);
}

void NodeWrite(NodeRef node, uint16_t offset, const void *from,
               uint16_t count) {
  dos::FarWrite(SegmentOf(node, true), offset, from, count);
}

namespace dos {

void ReleaseNodeMemory() {
  NodeFreeAll();
}

} // namespace dos
