// Default options from the environment: DIRPICK_OPTS holds options taken
// before those of the command line (DIRPICK_OPTS="--hidden --no-ignore").
//
// Its text is split into words as a shell would split plain words, and no
// more: blanks (space, tab, newline) part words; within '...' every
// character is kept as it is; within "..." too, but for \" and \\, which
// give " and \; elsewhere a backslash keeps the next character as it is.
// Nothing is expanded ($, ~, *, `...` are characters like any other), and
// nothing is run. A quote left open or a backslash at the end is an error.
//
// Only options go there, and the program's switches (/q+, /Q+, /50): a
// folder or another word, and the options that ask for something else
// than a picker (--help, -h, --version, --init, --cmd, --bind, --recent),
// are errors. A flag set there cannot be unset on the command line; an
// option with a value given there is given again on the command line to
// change it, and the command line's --drive options replace those of
// DIRPICK_OPTS.
#pragma once

#include <string>
#include <vector>

#include "host/command_line/options.hpp"
#include "host/errors/outcome.hpp"

namespace host {

// The words of text; fails with the reason.
Outcome<std::vector<std::string>> SplitOptionWords(const std::string &text);

// DIRPICK_OPTS's options (defaults: its value, null when it is not set),
// then those of args; a failure of the first is named as DIRPICK_OPTS's.
Outcome<Options> ParseCommandLine(const char *defaults,
                                  const std::vector<std::string> &args);

} // namespace host
