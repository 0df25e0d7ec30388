/*
 * Produces the text that --init prints for a shell, and the hint that tells a user how to load it.
 * ShellFunction takes a script with placeholders and fills in the quoted program path, the
 * function's name and the parts that differ between POSIX sh and the other shells. The name goes
 * in unquoted, so it has to pass UsableFunctionName first. ShellFunctionHint builds on the same
 * quoting helpers, and takes the shell, program path and PATH as arguments, so its result depends
 * on nothing else.
 */
#include "host/shell/shell_init.hpp"

#include <unistd.h>

#include <climits>
#include <cstring>

#include "host/shell/cd_function_scripts.hpp"

namespace host {
namespace {

void ReplaceAll(std::string &text, const std::string &from,
                const std::string &to) {
  // The search goes on behind the inserted text, so a replacement that contains the placeholder
  // itself cannot make the loop endless. from must not be empty, as an empty string is found at
  // every position.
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
  // Nothing can be escaped inside single quotes in sh, so each quote closes the string, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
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

} // namespace

bool KnownShell(const std::string &shell) {
  return shell == "bash" || shell == "zsh" || shell == "fish" ||
         shell == "posix";
}

Done UsableFunctionName(const std::string &name) {
  // A leading '-' is refused because a command would read such a name as an option; further in, as
  // in my-cd, it is fine. The ranges are plain ASCII, so a name with accented letters is refused
  // too.
  bool plain = !name.empty() && name[0] != '-';
  for (char c : name)
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      (c >= '0' && c <= '9') || c == '_' || c == '-');
  if (!plain)
    return Fail("is not a plain command name (letters, digits, _ and -)");
  // The comparison is exact and minds case: "cd" is refused, "Cd" is not.
  for (const char *reserved : Reserved)
    if (name == reserved)
      return Fail(
          "is a shell builtin or keyword, or a command the function runs");
  return {};
}

std::string ShellFunction(const std::string &shell, const std::string &name,
                          const std::string &program) {
  const bool fish = shell == "fish";
  std::string text = fish ? FishCdFunctionScript : ShCdFunctionScript;
  // An empty path is never executable: the function then uses PATH.
  ReplaceAll(text, "@PROGRAM@", fish ? FishQuote(program) : ShQuote(program));
  const bool posix = shell == "posix";
  // POSIX sh does not define "local", so there the variables are plain ones and the @UNSET@ line
  // clears them. Where one of the two lines has nothing to do it becomes a shell comment. The fish
  // script has none of these placeholders, and its text passes through unchanged.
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
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is the name:
  // "/usr/bin/fish" and "fish" both give "fish", and an empty SHELL gives an empty name.
  std::string name = shell.substr(shell.rfind('/') + 1);
  // "dirpick" when PATH finds this program by that name, else its path.
  std::string command = "dirpick";
  std::size_t slash = program.rfind('/');
  bool onPath = false;
  if (slash != std::string::npos && program.substr(slash + 1) == "dirpick") {
    const std::string folder = program.substr(0, slash);
    // Walks the entries between colons: for "/usr/bin:/bin" it compares positions 0 to 8, then 9
    // to 13, and stops at 14. Entries must equal the folder exactly; one written with a trailing
    // slash does not match, and the hint then shows the full path.
    for (std::size_t at = 0; at <= pathVariable.size();) {
      std::size_t end = pathVariable.find(':', at);
      if (end == std::string::npos) end = pathVariable.size();
      onPath = onPath || pathVariable.compare(at, end - at, folder) == 0;
      at = end + 1;
    }
  }
  // The path is quoted for the shell that will read the hint's line, since the two quoting styles
  // differ. If the program's path is unknown, the bare name stays.
  if (!onPath && !program.empty())
    command = name == "fish" ? FishQuote(program) : ShQuote(program);
  if (name == "fish")
    return "dirpick: to cd there, add  " + command +
           " --init fish | source  to ~/.config/fish/config.fish and use dp";
  // Shells not named below, and an unset SHELL, get the bash line.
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
  // readlink adds no terminating NUL, hence the explicit length below. It also cuts a long path
  // without an error, so a result that fills the buffer may be incomplete and counts as unknown.
  // Callers get an empty path then, which ShellFunctionHint answers with plain "dirpick".
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

} // namespace host
