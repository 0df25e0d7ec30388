// NODES.COM: node memory taken to the last record and given back, twenty
// times over, as twenty reads of a drive take it. Writes to the file named
// first on its command line, one line each:
//   before conv P xms K      largest free conventional block (paragraphs)
//                            and largest free XMS block (KB)
//   read I nodes N           records taken by read I until none was left
//   after conv P xms K
// A number after the file name first takes all free XMS but that many KB
// (a nearly full XMS), given back before the program ends.
#include <cstdint>

#include "../text_report.hpp"
#include "machine/dos/dos_memory.hpp"
#include "machine/dos/interrupts.hpp"
#include "machine/dos/xms.hpp"
#include "machine/machine.hpp"
#include "tree/dir_node.hpp"

namespace {

constexpr int Reads = 20;

void PutMemory(const char *what) {
  report::Put(what);
  report::Put(" conv ");
  report::PutNumber(dos::DosLargestFree());
  report::Put(" xms ");
  report::PutNumber(dos::XmsFind() ? dos::XmsLargestFreeKb() : 0);
  report::Put("\r\n");
}

uint32_t TakeAll() {
  uint32_t count = 0;
  DirNode blank{};
  for (NodeRef node = NodeAlloc(sizeof(DirNode)); node != NoNode;
       node = NodeAlloc(sizeof(DirNode))) {
    NodeWrite(node, 0, &blank, sizeof blank);
    ++count;
  }
  return count;
}

// "FILE" or "FILE KB": the file's name ends at the first blank.
uint16_t LeaveKb(char *name) {
  char *p = name;
  while (*p && *p != ' ')
    ++p;
  if (!*p) return 0xFFFF;
  *p++ = '\0';
  uint16_t kb = 0;
  while (*p >= '0' && *p <= '9')
    kb = static_cast<uint16_t>(kb * 10 + (*p++ - '0'));
  return kb;
}

} // namespace

void RunProgram() {
  char tail[128];
  char *name = const_cast<char *>(report::FileNamed(tail));
  uint16_t leave = LeaveKb(name);
  uint16_t held = 0;
  if (leave != 0xFFFF && dos::XmsFind()) {
    uint16_t free = dos::XmsLargestFreeKb();
    if (free > leave)
      held = dos::XmsAllocate(static_cast<uint16_t>(free - leave));
  }
  PutMemory("before");
  for (int read = 1; read <= Reads; ++read) {
    uint32_t nodes = TakeAll();
    NodeFreeAll();
    report::Put("read ");
    report::PutNumber(static_cast<uint32_t>(read));
    report::Put(" nodes ");
    report::PutNumber(nodes);
    report::Put("\r\n");
  }
  PutMemory("after");
  if (held) dos::XmsFree(held);
  report::WriteText(name);
  DosExit(0);
}
