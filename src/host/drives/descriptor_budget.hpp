// The descriptors a host drive may hold: how many readers it starts and
// how many folder descriptors it keeps open for opening the folders inside
// them, under the process's limit; and what the program's thread does when
// descriptors run out.
#pragma once

#include <functional>

namespace host {

// Folder descriptors kept open for opening the folders inside them; past
// this, those are opened by their full path. Under a low descriptor limit
// fewer (SpareDescriptors).
constexpr int KeptOpenLimit = 256;
// Descriptors left for the rest of the run: the terminal, terminfo, the
// ignore files, git's own.
constexpr long DescriptorReserve = 8;
// Each reader holds its folder's, at times an ignore file's or git's.
constexpr int DescriptorsPerReader = 3;
// How long the program's thread waits for a descriptor, in milliseconds.
constexpr int DescriptorWaits = 1000;

// The descriptors the process may still open, less the reserve; INT_MAX
// when there is no limit.
int SpareDescriptors();

struct DescriptorShare {
  int Readers = 0;  // reader threads
  int KeptOpen = 0; // folder descriptors kept open at most
};
// Under a low descriptor limit, fewer readers than wanted and fewer kept
// open, so every folder can still be opened.
DescriptorShare ShareDescriptors(int wantedReaders);

// Whether the last call failed for want of a descriptor (errno).
bool OutOfDescriptors();

// Descriptors ran out on the program's thread: the readers close theirs as
// they finish a folder, so one is soon free. Calls open again each
// millisecond for up to DescriptorWaits. starved stays set when none came,
// and so does waitedInVain; then the next folders do not wait again until
// one opens (the caller clears it).
int OpenOnceFree(const std::function<int()> &open, bool &waitedInVain,
                 bool &starved);

} // namespace host
