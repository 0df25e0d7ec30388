// What --init prints after the function so that the function's name
// completes as dirpick does: the completion scripts of
// completions/ (compiled in, so they always match this program, and so a
// ~/.local install needs no fpath or completion folder of its own) and
// the line that gives them to the function's name as well.
#pragma once

#include <string>

namespace host {

// shell is one of KnownShell, name a UsableFunctionName. Empty for posix
// (sh, dash and ksh have no programmable completion to set up).
std::string CompletionSetup(const std::string &shell, const std::string &name);

} // namespace host
