// The cd functions of functions/, as text (a .cpp CMake writes from them),
// with @NAME@, @PROGRAM@ and, for the sh family, @LOCAL@, @UNSET@ and @CD@
// still to be filled in (ShellFunction).
//
// cd_function.sh (bash, zsh, POSIX sh): command substitution drops every
// trailing newline, and a folder name may end in newlines: the "x" after
// the output keeps them, and exactly the one newline dirpick ends its line
// with is taken off. The substitution also keeps Ctrl-Z away: the shells
// run it with the stop signals ignored, so dirpick cannot be stopped where
// no job control could resume it.
//
// cd_function.fish: fish keeps no trailing newlines either: dirpick ends
// the path with a NUL instead, which "string split0" takes off and nothing
// else. A command substitution rather than a pipe into "read": fish cannot
// stop a builtin that reads a pipe, so Ctrl-Z there froze the terminal.
#pragma once

namespace host {

extern const char ShCdFunctionScript[];   // cd_function.sh
extern const char FishCdFunctionScript[]; // cd_function.fish

} // namespace host
