#include "host/shell_init.hpp"

namespace host {
namespace {

void ReplaceAll(std::string &text, const std::string &from,
                const std::string &to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos;
       at += to.size())
    text.replace(at, from.size(), to);
}

// Command substitution drops every trailing newline, and a folder name may
// end in newlines: the "x" after the output keeps them, and exactly the one
// newline dirpick ends its line with is taken off.
const char PosixFunction[] =
    R"SH(# dirpick: cd to a folder picked in a full-screen tree.
@NAME@() {
  local __dp_out __dp_status
  __dp_out=$(command dirpick "$@"; __dp_status=$?; printf x; exit "$__dp_status")
  __dp_status=$?
  __dp_out=${__dp_out%x}
  __dp_out=${__dp_out%$'\n'}
  if [ "$__dp_status" -eq 0 ] && [ -d "$__dp_out" ]; then
    builtin cd -- "$__dp_out"
  else
    return "$__dp_status"
  fi
}
)SH";

// fish keeps no trailing newlines either: dirpick ends the path with a NUL
// instead, which "read -z" takes off and nothing else.
const char FishFunction[] =
    R"SH(# dirpick: cd to a folder picked in a full-screen tree.
function @NAME@ --description 'cd to a folder picked with dirpick'
    command dirpick --null $argv | read -lz __dp_out
    set -l __dp_status $pipestatus[1]
    if test $__dp_status -eq 0; and test -d "$__dp_out"
        builtin cd -- "$__dp_out"
    else
        return $__dp_status
    end
end
)SH";

} // namespace

std::string ShellFunction(const std::string &shell, const std::string &name) {
  std::string text = shell == "fish" ? FishFunction : PosixFunction;
  ReplaceAll(text, "@NAME@", name);
  return text;
}

} // namespace host
