// What the DOS machine's node memory needs at the end of the process.
#pragma once

namespace dos {

// Gives the extended memory block of the nodes back to the XMS driver, if
// one was taken; safe to call twice. Conventional memory goes back to DOS
// with the process.
void ReleaseNodeMemory();

} // namespace dos
