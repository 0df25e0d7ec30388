#include "host/shell/shell_init.hpp"

#include <unistd.h>

#include <climits>
#include <cstring>

namespace host {
namespace {

void ReplaceAll(std::string &text, const std::string &from,
                const std::string &to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos;
       at += to.size())
    text.replace(at, from.size(), to);
}

// Builtins and keywords of bash, zsh, fish, dash and ksh, and the commands
// the functions run: a function of one of these names would call itself
// (command, cd, printf), break the shell (local, set) or shadow a builtin
// a user relies on.
const char *const Reserved[] = {
    "abbr",         "alias",
    "and",          "argparse",
    "autoload",     "begin",
    "bg",           "bind",
    "bindkey",      "block",
    "break",        "breakpoint",
    "builtin",      "bye",
    "caller",       "case",
    "cd",           "chdir",
    "command",      "commandline",
    "compadd",      "comparguments",
    "compcall",     "compctl",
    "compdescribe", "compfiles",
    "compgen",      "compgroups",
    "complete",     "compopt",
    "compquote",    "compset",
    "comptags",     "comptry",
    "compvalues",   "contains",
    "continue",     "coproc",
    "count",        "declare",
    "dirpick",      "dirs",
    "disable",      "disown",
    "do",           "done",
    "echo",         "echotc",
    "echoti",       "elif",
    "else",         "emit",
    "emulate",      "enable",
    "end",          "esac",
    "eval",         "exec",
    "exit",         "export",
    "false",        "fc",
    "fg",           "fi",
    "float",        "for",
    "foreach",      "function",
    "functions",    "getln",
    "getopts",      "hash",
    "help",         "history",
    "if",           "in",
    "integer",      "jobs",
    "kill",         "let",
    "limit",        "local",
    "log",          "logout",
    "mapfile",      "math",
    "namespace",    "nocorrect",
    "noglob",       "not",
    "or",           "path",
    "popd",         "print",
    "printf",       "private",
    "pushd",        "pushln",
    "pwd",          "r",
    "random",       "read",
    "readarray",    "readonly",
    "realpath",     "rehash",
    "repeat",       "return",
    "sched",        "select",
    "set",          "set_color",
    "setopt",       "shift",
    "shopt",        "source",
    "status",       "string",
    "suspend",      "switch",
    "test",         "then",
    "time",         "times",
    "trap",         "true",
    "ttyctl",       "type",
    "typeset",      "ulimit",
    "umask",        "unalias",
    "unfunction",   "unhash",
    "unlimit",      "unset",
    "unsetopt",     "until",
    "vared",        "wait",
    "whence",       "where",
    "which",        "while",
    "zcompile",     "zformat",
    "zle",          "zmodload",
    "zparseopts",   "zregexparse",
    "zstyle",
};

// Quoted for sh: in single quotes, a quote as '\''.
std::string ShQuote(const std::string &text) {
  std::string out = "'";
  for (char c : text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Quoted for fish: in single quotes, a quote or backslash escaped.
std::string FishQuote(const std::string &text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

// Command substitution drops every trailing newline, and a folder name may
// end in newlines: the "x" after the output keeps them, and exactly the one
// newline dirpick ends its line with is taken off. The substitution also
// keeps Ctrl-Z away: the shells run it with the stop signals ignored, so
// dirpick cannot be stopped where no job control could resume it.
const char PosixFunction[] =
    R"SH(# dirpick: cd to a folder picked in a full-screen tree.
@NAME@() {
  @LOCAL@
  if [ -x @PROGRAM@ ]; then
    set -- @PROGRAM@ "$@"
  elif command -v dirpick >/dev/null 2>&1; then
    set -- dirpick "$@"
  else
    printf '%s\n' "@NAME@: dirpick cannot be found; install it (see its README: cmake --install puts it in ~/.local/bin) or put it on PATH" >&2
    return 127
  fi
  __dp_out=$(command "$@"; __dp_status=$?; printf x; exit "$__dp_status")
  __dp_status=$?
  __dp_out=${__dp_out%x}
  __dp_out=${__dp_out%?}
  if [ "$__dp_status" -eq 0 ] && [ -d "$__dp_out" ]; then
    if ! [ "$__dp_out" -ef . ]; then
      @CD@ -- "$__dp_out" || __dp_status=$?
    fi
  elif [ "$__dp_status" -eq 0 ] && [ -n "$__dp_out" ]; then
    printf '%s\n' "$__dp_out"
  fi
  set -- "$__dp_status"
  @UNSET@
  return "$1"
}
)SH";

// fish keeps no trailing newlines either: dirpick ends the path with a NUL
// instead, which "string split0" takes off and nothing else. A command
// substitution rather than a pipe into "read": fish cannot stop a builtin
// that reads a pipe, so Ctrl-Z there froze the terminal.
const char FishFunction[] =
    R"SH(# dirpick: cd to a folder picked in a full-screen tree.
function @NAME@ --description 'cd to a folder picked with dirpick'
    set -l __dp_program @PROGRAM@
    if not test -x "$__dp_program"
        set __dp_program (command -s dirpick)
        or begin
            echo '@NAME@: dirpick cannot be found; install it (see its README: cmake --install puts it in ~/.local/bin) or put it on PATH' >&2
            return 127
        end
    end
    set -l __dp_out (command $__dp_program --null $argv | string split0)
    set -l __dp_status $pipestatus[1]
    if test $__dp_status -eq 0; and test (count $__dp_out) -eq 1; and test -d "$__dp_out[1]"
        set -l __dp_here (builtin realpath .)
        set -l __dp_there (builtin realpath -- "$__dp_out[1]")
        if test "$__dp_here" != "$__dp_there"
            cd -- "$__dp_out[1]"
            or set __dp_status $status
        end
    else if test $__dp_status -eq 0
        printf '%s\n' $__dp_out
    end
    return $__dp_status
end
)SH";

} // namespace

bool KnownShell(const std::string &shell) {
  return shell == "bash" || shell == "zsh" || shell == "fish" ||
         shell == "posix";
}

Done UsableFunctionName(const std::string &name) {
  bool plain = !name.empty() && name[0] != '-';
  for (char c : name)
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      (c >= '0' && c <= '9') || c == '_' || c == '-');
  if (!plain)
    return Fail("is not a plain command name (letters, digits, _ and -)");
  for (const char *reserved : Reserved)
    if (name == reserved)
      return Fail(
          "is a shell builtin or keyword, or a command the function runs");
  return {};
}

std::string ShellFunction(const std::string &shell, const std::string &name,
                          const std::string &program) {
  const bool fish = shell == "fish";
  std::string text = fish ? FishFunction : PosixFunction;
  // An empty path is never executable: the function then uses PATH.
  ReplaceAll(text, "@PROGRAM@", fish ? FishQuote(program) : ShQuote(program));
  const bool posix = shell == "posix";
  ReplaceAll(text, "@LOCAL@",
             posix ? "# (POSIX sh: plain variables, unset at the end)"
                   : "local __dp_out __dp_status");
  ReplaceAll(text, "@UNSET@",
             posix ? "unset __dp_out __dp_status" : "# (locals end here)");
  // bash and zsh skip any cd function of the user's; POSIX sh has no
  // "builtin".
  ReplaceAll(text, "@CD@", posix ? "cd" : "builtin cd");
  ReplaceAll(text, "@NAME@", name);
  return text;
}

std::string ShellFunctionHint(const std::string &shell,
                              const std::string &program,
                              const std::string &pathVariable) {
  std::string name = shell.substr(shell.rfind('/') + 1);
  // "dirpick" when PATH finds this program by that name, else its path.
  std::string command = "dirpick";
  std::size_t slash = program.rfind('/');
  bool onPath = false;
  if (slash != std::string::npos && program.substr(slash + 1) == "dirpick") {
    const std::string folder = program.substr(0, slash);
    for (std::size_t at = 0; at <= pathVariable.size();) {
      std::size_t end = pathVariable.find(':', at);
      if (end == std::string::npos) end = pathVariable.size();
      onPath = onPath || pathVariable.compare(at, end - at, folder) == 0;
      at = end + 1;
    }
  }
  if (!onPath && !program.empty())
    command = name == "fish" ? FishQuote(program) : ShQuote(program);
  if (name == "fish")
    return "dirpick: to cd there, add  " + command +
           " --init fish | source  to ~/.config/fish/config.fish and use dp";
  std::string init = "bash", file = "~/.bashrc";
  if (name == "zsh") {
    init = "zsh";
    file = "~/.zshrc";
  } else if (name == "sh" || name == "dash" || name == "ksh" ||
             name == "mksh" || name == "ksh93") {
    init = "posix";
    file = "~/.profile";
  }
  return "dirpick: to cd there, add  eval \"$(" + command + " --init " + init +
         ")\"  to " + file + " and use dp";
}

std::string ProgramPath() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

} // namespace host
