#include "host/run/fatal_ends.hpp"

#include <signal.h>

#include <exception>

#include "host/terminal/terminal.hpp"

namespace host {
namespace {

const int CrashSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE,
                            SIGILL,  SIGSYS,  SIGTRAP};
struct sigaction Previous[NSIG];
std::terminate_handler PreviousTerminate = nullptr;

void OnCrash(int sig, siginfo_t *info, void *) {
  EmergencyRestoreTerminal();
  sigaction(sig, &Previous[sig], nullptr);
  // Sent (kill, raise, abort): sent again, to the handler there was before,
  // once this one returns. A fault: the instruction runs again on return
  // and faults into that handler.
  if (info->si_code <= 0) raise(sig);
}

[[noreturn]] void OnTerminate() {
  EmergencyRestoreTerminal();
  // The standard library's own says what was thrown, then aborts.
  if (PreviousTerminate) PreviousTerminate();
  std::abort();
}

} // namespace

std::vector<int> EndingSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                              SIGALRM, SIGUSR1, SIGUSR2, SIGPROF, SIGVTALRM,
                              SIGXCPU, SIGXFSZ, SIGPWR,  SIGIO,   SIGSTKFLT};
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
    signals.push_back(sig);
  return signals;
}

void GiveTerminalBackOnCrash() {
  struct sigaction sa {};
  sa.sa_sigaction = OnCrash;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int sig : CrashSignals)
    sigaction(sig, &sa, &Previous[sig]);
  PreviousTerminate = std::set_terminate(OnTerminate);
}

} // namespace host
