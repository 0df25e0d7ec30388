// Whether the terminal type (TERM) can show dirpick's screen, asked of the
// terminfo database before ncurses takes the terminal.
#pragma once

#include <string>

#include "host/errors/outcome.hpp"

namespace host {

// Done when the type of the terminal on fd is known and can place the
// cursor; else it fails, naming the type.
Done CheckTerminalType(int fd);

// The direct-colour terminfo entry of the terminal type term, to be used
// instead of it when COLORTERM (colorterm) says the terminal takes any
// colour ("truecolor" or "24bit"): the same name with "-direct" for its
// "-256color", "-88color", "-16color" or "-color" (xterm-256color:
// xterm-direct, tmux-256color: tmux-direct; Debian's ncurses-term has
// them). Empty when COLORTERM says nothing of the kind, or term already
// names a direct-colour entry.
std::string DirectColourType(const std::string &term,
                             const std::string &colorterm);

// The terminfo entry to open the terminal on fd with, colour wanted: the
// DirectColourType of TERM and COLORTERM where terminfo has it with
// colours for every RGB value; else empty, for TERM's own.
std::string ColourTerminalType(int fd);

} // namespace host
