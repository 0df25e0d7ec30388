// dirpick: the DOS directory picker as a Linux program.
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/command_line/default_options.hpp"
#include "host/command_line/options.hpp"
#include "host/history/history_use.hpp"
#include "host/run/front_end.hpp"
#include "host/run/memory_reserve.hpp"
#include "host/run/stand_in.hpp"
#include "host/shell/completion_setup.hpp"
#include "host/shell/key_binding.hpp"
#include "host/shell/shell_init.hpp"
#include "host/shell/standard_fds.hpp"

#ifndef DIRPICK_VERSION
#define DIRPICK_VERSION "0"
#endif

namespace {

// What a run says at its end, a line at a time.
void SayOnStderr(const std::string &line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

// The end of a run that wrote text for standard output: a failed write is
// an error, not a success.
int Written() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::perror("dirpick: cannot write to standard output");
  return 1;
}

// What keeps dirpick from starting at all, or null.
const char *StartFault() {
  // Before anything else asks for memory: what the end of a run that
  // memory cannot hold will need.
  if (!host::ReserveMemory(host::ReservedBytes))
    return "not enough memory to start";
  if (host::FillClosedStandardFds())
    return "standard output is closed: there is nowhere to print the folder";
  return nullptr;
}

} // namespace

int main(int argc, char **argv) {
  if (const char *fault = StartFault()) {
    std::fprintf(stderr, "dirpick: %s\n", fault);
    return 2;
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  host::Outcome<host::Options> parsed =
      host::ParseCommandLine(std::getenv("DIRPICK_OPTS"), args);
  if (!parsed) {
    std::fprintf(stderr, "dirpick: %s\nTry 'dirpick --help'.\n",
                 parsed.Error().c_str());
    return 2;
  }
  const host::Options &options = *parsed;
  if (options.Help || options.ShortHelp) {
    std::fputs(options.Help ? host::HelpText().c_str()
                            : host::ShortHelpText().c_str(),
               stdout);
    return Written();
  }
  if (options.Version) {
    std::puts("dirpick " DIRPICK_VERSION);
    return Written();
  }
  if (options.Recent) {
    const std::string listing = host::RecentListing(
        host::RecentFolders(host::HistoryFromEnvironment(options.NoHistory)),
        options.Null);
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    return Written();
  }
  if (!options.InitShell.empty()) {
    std::string text =
        host::ShellFunction(options.InitShell, options.CommandName,
                            host::ProgramPath()) +
        host::CompletionSetup(options.InitShell, options.CommandName);
    if (options.Bind)
      text += host::KeyBindingScript(
          options.InitShell, options.CommandName,
          *host::ParseBindKey(options.BindKey.empty() ? host::DefaultBindKey
                                                      : options.BindKey));
    std::fputs(text.c_str(), stdout);
    return Written();
  }
  // The screen is drawn in Unicode; a terminal set to plain C is taken to
  // understand UTF-8 as nearly every terminal does.
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
    std::setlocale(LC_CTYPE, "C.UTF-8");
  host::RunBehindStandIn(); // the run ends waiting for no thread: EndRun
  host::Outcome<int> ran = host::RunInTerminal(options, SayOnStderr);
  if (!ran) {
    std::fprintf(stderr, "dirpick: %s\n", ran.Error().c_str());
    host::EndRun(2);
  }
  host::EndRun(*ran);
}
