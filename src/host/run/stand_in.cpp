#include "host/run/stand_in.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/run/fatal_ends.hpp"

namespace host {
namespace {

pid_t StandIn = 0;   // in the run's process: the one standing in
pid_t Run = 0;       // in the stand-in: the run's process
int StatusPipe = -1; // the run's end: where its exit status goes

void PassOn(int sig, siginfo_t *info, void *) {
  // A fault of the stand-in's own (never expected) ends it as a fault.
  if (info->si_code > 0 &&
      (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL)) {
    signal(sig, SIG_DFL);
    return;
  }
  int saved = errno;
  kill(Run, sig);
  errno = saved;
}

void PassSignalsOn() {
  struct sigaction sa {};
  sa.sa_sigaction = PassOn;
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&sa.sa_mask);
  for (int sig : EndingSignals())
    sigaction(sig, &sa, nullptr);
  for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP})
    sigaction(sig, &sa, nullptr);
}

// The run ended without giving its status (a crash, a signal): end the
// same way.
[[noreturn]] void EndAsTheRunDid() {
  int status = 0;
  while (waitpid(Run, &status, 0) < 0) {
    if (errno != EINTR) _exit(1);
  }
  if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    int sig = WTERMSIG(status);
    signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
    prctl(PR_SET_DUMPABLE, 0); // the run's core is the one that counts
    raise(sig);
  }
  _exit(1);
}

[[noreturn]] void StandFor(pid_t run, int fromRun) {
  Run = run;
  PassSignalsOn();
  unsigned char status = 0;
  for (;;) {
    ssize_t got = read(fromRun, &status, 1);
    if (got == 1) {
      // The run goes on ending by itself (or waits in the kernel until its
      // file system answers); nobody waits for it.
      _exit(status);
    }
    if (got == 0 || errno != EINTR) break;
  }
  EndAsTheRunDid();
}

} // namespace

void RunBehindStandIn() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  pid_t standIn = getpid();
  std::fflush(nullptr);
  pid_t run = fork();
  if (run < 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (run > 0) {
    close(fds[1]);
    StandFor(run, fds[0]);
  }
  close(fds[0]);
  StatusPipe = fds[1];
  StandIn = standIn;
  // Should the stand-in be killed, the run ends as when the terminal goes.
  prctl(PR_SET_PDEATHSIG, SIGHUP);
  if (getppid() != standIn) raise(SIGHUP);
}

pid_t ProcessTheShellWaitsFor() {
  return StandIn ? StandIn : getpid();
}

void EndRun(int status) {
  std::fflush(nullptr);
  // Closed here, not by the end of the process, which a thread stuck in
  // the kernel holds up: the shell sees the end of the output now.
  for (int fd = 0; fd <= 2; ++fd)
    close(fd);
  if (StatusPipe >= 0) {
    unsigned char byte = static_cast<unsigned char>(status);
    while (write(StatusPipe, &byte, 1) < 0 && errno == EINTR) {
    }
  }
  _exit(status);
}

} // namespace host
