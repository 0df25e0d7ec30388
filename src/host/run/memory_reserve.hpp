// Memory set aside at the start for the end of a run that memory cannot
// hold. When operator new finds no more (a low `ulimit -v`, a full
// machine), the reserve is given back at once and the node memory of
// every drive is marked full: the allocation goes on, the scan under way
// ends in the program's own notice that memory ran out, and there is room
// to show it and to take the key that ends it. Once the reserve is gone,
// new throws std::bad_alloc as usual, for its callers to handle.
#pragma once

#include <cstddef>

namespace host {

// Enough for the notice, its screen and key, and the exit.
constexpr std::size_t ReservedBytes = 8u << 20;

// Sets bytes aside and installs the handler; false when they cannot be
// had (memory too short to start).
bool ReserveMemory(std::size_t bytes);

// Whether the reserve has been given back: memory ran short.
bool MemoryRanShort();

} // namespace host
