// The shell functions printed by "dirpick --init SHELL": they run dirpick
// with its screen on the terminal, take the printed folder byte for byte,
// and cd there only when dirpick ended with 0 and the folder exists.
#pragma once

#include <string>

namespace host {

// shell is bash, zsh or fish; name the function's name (a plain word).
std::string ShellFunction(const std::string &shell, const std::string &name);

} // namespace host
