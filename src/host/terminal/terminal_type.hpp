// Whether the terminal type (TERM) can show dirpick's screen, asked of the
// terminfo database before ncurses takes the terminal.
#pragma once

#include <string>

namespace host {

// Empty when the type of the terminal on fd is known and can place the
// cursor; else what is wrong, naming the type.
std::string TerminalTypeProblem(int fd);

} // namespace host
