// The shell functions printed by "dirpick --init SHELL": they run dirpick
// with its screen on the terminal, take the printed folder byte for byte,
// and cd there only when dirpick ended with 0, the folder exists and it is
// not the folder the shell is already in (so OLDPWD and the shell's folder
// history stay as they were). Anything else dirpick printed with status 0
// (--help, --version) is shown.
#pragma once

#include <string>

#include "host/errors/outcome.hpp"

namespace host {

// The shells --init knows: bash, zsh, fish, posix (sh, dash, ksh).
bool KnownShell(const std::string &shell);

// Whether name can be the function's name: a plain word (letters, digits,
// _ and -, not starting with -) that is not a builtin or keyword of any of
// the shells, nor a command the function itself runs. Fails with the
// reason.
Done UsableFunctionName(const std::string &name);

// shell is one of KnownShell; name a UsableFunctionName; program the full
// path of the dirpick that prints the function, which it runs while that
// file is there (else the dirpick on PATH); empty for PATH only.
std::string ShellFunction(const std::string &shell, const std::string &name,
                          const std::string &program);

// The line dirpick prints on stderr, run without the function: how to
// install it for the user's shell (the path in $SHELL). The program is
// named "dirpick" when the PATH in pathVariable finds it there, else by
// its full path.
std::string ShellFunctionHint(const std::string &shell,
                              const std::string &program,
                              const std::string &pathVariable);

// The full path of the running program; empty when it cannot be known.
std::string ProgramPath();

} // namespace host
