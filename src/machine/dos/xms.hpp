// The XMS driver (HIMEM.SYS and the like): extended memory blocks, reached
// only through the driver's move function. The driver keeps A20 and its
// own state as it finds them around a move; the program never locks a
// block, so nothing else needs putting back but the block itself.
#pragma once

#include <cstdint>

namespace dos {

// Finds the driver (int 2Fh 4300h, 4310h); false when there is none.
bool XmsFind();
// The largest free block, and all free extended memory, in KB (0 when
// none or no driver).
uint16_t XmsLargestFreeKb();
uint16_t XmsTotalFreeKb();
// 07h: whether A20 is on (1), off (0), or the driver cannot say (FFh).
uint8_t XmsA20State();
// Allocates kb KB; the block's handle, or 0 when the driver refuses.
uint16_t XmsAllocate(uint16_t kb);
// Gives a block back; false when the driver refuses.
bool XmsFree(uint16_t handle);

// Moves count bytes (even) between a block and conventional memory.
bool XmsToConventional(uint16_t handle, uint32_t from, uint16_t seg,
                       uint16_t count);
bool ConventionalToXms(uint16_t seg, uint16_t handle, uint32_t to,
                       uint16_t count);

} // namespace dos
