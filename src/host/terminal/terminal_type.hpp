// Whether the terminal type (TERM) can show dirpick's screen, asked of the
// terminfo database before ncurses takes the terminal.
#pragma once

#include "host/errors/outcome.hpp"

namespace host {

// Done when the type of the terminal on fd is known and can place the
// cursor; else it fails, naming the type.
Done CheckTerminalType(int fd);

} // namespace host
