// The ways a run can end before the program does, each of which gives the
// terminal back first (EmergencyRestoreTerminal).
#pragma once

#include <vector>

namespace host {

// Every signal whose default action ends the process and which is not a
// crash (below): the run catches them, ends the wait for a key or, during
// a scan, gives the terminal back from the handler, and ends with status
// 128 + the signal.
std::vector<int> EndingSignals();

// A crash (abort, std::terminate, an exception no one catches, a fault such
// as SIGSEGV) gives the terminal back, then ends as it would have: the
// same signal, its core dump, and whatever a sanitizer reports.
void GiveTerminalBackOnCrash();

} // namespace host
