// Node memory: conventional memory above the program, one record per run
// of paragraphs, the record's segment serving as its NodeRef.
#include "machine/dos/interrupts.hpp"
#include "machine/machine.hpp"

using dos::Interrupt;
using dos::Regs;

namespace {

uint16_t PoolNext; // segment of the next free record
uint16_t PoolEnd;  // first segment beyond the pool
bool PoolTaken;

// Takes the largest free block of conventional memory at the first
// request, so that a program that never needs nodes leaves memory alone.
void TakePool() {
  PoolTaken = true;
  Regs r;
  r.ax = 0x4800;
  r.bx = 0xFFFF; // fails, and tells the largest block in BX
  Interrupt<0x21>(r);
  uint16_t paragraphs = r.bx & 0xFFFF;
  if (paragraphs == 0) return;
  r = Regs();
  r.ax = 0x4800;
  r.bx = paragraphs;
  Interrupt<0x21>(r);
  if (r.carry) return;
  PoolNext = r.ax & 0xFFFF;
  PoolEnd = static_cast<uint16_t>(PoolNext + paragraphs);
}

} // namespace

NodeRef NodeAlloc(uint16_t size) {
  if (!PoolTaken) TakePool();
  uint16_t paragraphs = static_cast<uint16_t>((size + 15u) / 16u);
  if (PoolNext == 0 || paragraphs == 0 ||
      static_cast<uint16_t>(PoolEnd - PoolNext) < paragraphs)
    return NoNode;
  NodeRef node = PoolNext;
  PoolNext = static_cast<uint16_t>(PoolNext + paragraphs);
  return node;
}

void NodeRead(NodeRef node, uint16_t offset, void *into, uint16_t count) {
  dos::FarRead(static_cast<uint16_t>(node), offset, into, count);
}

void NodeWrite(NodeRef node, uint16_t offset, const void *from,
               uint16_t count) {
  dos::FarWrite(static_cast<uint16_t>(node), offset, from, count);
}
