// The process the shell waits for stands in for the one that runs dirpick.
//
// A thread waiting on a file system that does not answer (a FUSE file
// system whose server has gone) cannot be killed, and a process with such a
// thread never ends: the shell would wait for it, and a command
// substitution would never see the end of its output. So the run happens
// in a child; the process the shell started only waits for the child's
// exit status, passes on every signal sent to it, stops and goes on with
// its job (they are one process group), and ends as soon as the child has
// given its result: the folder written, the terminal given back.
#pragma once

#include <sys/types.h>

namespace host {

// Forks the run's process and returns in it; the process that called it
// stands in for it until it ends and never returns. When no process can be
// made, returns in this one (which then runs dirpick itself).
void RunBehindStandIn();

// The process the shell started: the stand-in, or this one.
pid_t ProcessTheShellWaitsFor();

// Ends the run with status once its result is out: output flushed, the
// standard descriptors closed, the status given to the stand-in, and the
// process ended at once, without waiting for any thread.
[[noreturn]] void EndRun(int status);

} // namespace host
