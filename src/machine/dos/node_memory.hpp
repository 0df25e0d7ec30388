// What the DOS machine's node memory needs at the end of the process.
#pragma once

namespace dos {

// Gives all node memory back (NodeFreeAll): the extended memory block to
// the XMS driver, the window and the conventional records to DOS; safe to
// call twice.
void ReleaseNodeMemory();

} // namespace dos
