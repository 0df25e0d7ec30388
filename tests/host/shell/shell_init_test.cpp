// The shell functions' names and texts.
#include "host/shell/shell_init.hpp"

#include <gtest/gtest.h>

#include "host/command_line/options.hpp"

namespace host {
namespace {

// Three things are checked here: which function names are allowed, what text each shell's function
// gets, and which line a user is told to add to a startup file. Names are tried on
// UsableFunctionName directly and then through ParseOptions, which must pass the refusal on. The
// generated texts are searched for fragments rather than compared whole, so wording around those
// fragments can change without breaking a test.
TEST(ShellInitTest, FunctionNamesThatWouldBreakTheShellAreRefused) {
  // Plain names that are free.
  for (const char *name : {"dp", "pick", "my-pick", "cd2", "_dp"}) {
    Done usable = UsableFunctionName(name);
    EXPECT_TRUE(usable) << name << ": " << usable.Error();
  }
  // Builtins, keywords and the commands the functions run: "local" made
  // bash crash, "command" made it fork without end.
  for (const char *name :
       {"local",    "command", "cd",       "printf",  "set",    "unset",
        "return",   "builtin", "test",     "dirpick", "string", "count",
        "realpath", "end",     "function", "if",      "while",  "source",
        "exec",     "eval",    "typeset",  "emulate", "exit",   "echo"}) {
    Done usable = UsableFunctionName(name);
    EXPECT_FALSE(usable) << name;
    // The error's wording tells the two refusals apart: "builtin" for a well-formed name that is
    // taken, "plain" in the next loop for one with characters a name may not have.
    EXPECT_NE(usable.Error().find("builtin"), std::string::npos) << name;
  }
  for (const char *name : {"", "-x", "a b", "a;b", "$(x)", "a/b", "ä"}) {
    Done usable = UsableFunctionName(name);
    EXPECT_FALSE(usable) << name;
    EXPECT_NE(usable.Error().find("plain"), std::string::npos) << name;
  }
}

TEST(ShellInitTest, TheCommandLineRefusesThemWithAMessage) {
  Outcome<Options> local = ParseOptions({"--init", "bash", "--cmd", "local"});
  EXPECT_FALSE(local);
  // The message is compared whole, so a change to its wording in the name check must be made here
  // too.
  EXPECT_EQ(local.Error(), "--cmd: 'local' is a shell builtin or keyword, or a "
                           "command the function runs");
  EXPECT_FALSE(ParseOptions({"--init", "ksh"}));
  Outcome<Options> posix = ParseOptions({"--init", "posix", "--cmd", "go"});
  ASSERT_TRUE(posix);
  EXPECT_EQ(posix->InitShell, "posix");
}

TEST(ShellInitTest, TheProgramPathIsQuotedForEachShell) {
  // One path holds an apostrophe, blanks, a backslash and a dollar sign, the characters on which
  // the shells' quoting rules differ or an unquoted path would break.
  const std::string odd = "/opt/it's \\ here/$x/dirpick";
  std::string sh = ShellFunction("bash", "dp", odd);
  // Inside sh single quotes nothing is special but the quote itself, so it's becomes 'it'\''s:
  // close, an escaped quote, open again. The backslash and $x stay as they are.
  EXPECT_NE(sh.find("[ -x '/opt/it'\\''s \\ here/$x/dirpick' ]"),
            std::string::npos)
      << sh;
  std::string fish = ShellFunction("fish", "dp", odd);
  // Fish does read backslashes inside single quotes, so here the apostrophe becomes \' and the
  // backslash is doubled, without closing the string.
  EXPECT_NE(fish.find("set -l __dp_program '/opt/it\\'s \\\\ here/$x/dirpick'"),
            std::string::npos)
      << fish;
  // POSIX sh: no "local", "builtin" or $'...' quoting.
  std::string posix = ShellFunction("posix", "dp", "/usr/bin/dirpick");
  for (const char *bashism : {"local ", "builtin ", "$'"})
    EXPECT_EQ(posix.find(bashism), std::string::npos) << bashism;
}

TEST(ShellInitTest, TheHintNamesTheUsersShellAndAProgramItCanRun) {
  const struct {
    // Hint is only a part of the expected text. Shell and Path stand for the user's login shell
    // and search path, passed in as arguments so that the result doesn't depend on the machine
    // running the test.
    const char *Shell, *Program, *Path, *Hint;
  } cases[] = {
      {"/bin/bash", "/usr/bin/dirpick", "/usr/local/bin:/usr/bin",
       "add  eval \"$(dirpick --init bash)\"  to ~/.bashrc"},
      {"/usr/bin/zsh", "/usr/bin/dirpick", "/usr/bin",
       "add  eval \"$(dirpick --init zsh)\"  to ~/.zshrc"},
      {"/bin/dash", "/usr/bin/dirpick", "/usr/bin",
       "add  eval \"$(dirpick --init posix)\"  to ~/.profile"},
      {"/usr/bin/fish", "/usr/bin/dirpick", "/usr/bin",
       "add  dirpick --init fish | source  to ~/.config/fish/config.fish"},
      // Not on PATH: by its full path, which the function then runs.
      {"/bin/bash", "/home/a b/.local/bin/dirpick", "/usr/bin:/bin",
       "add  eval \"$('/home/a b/.local/bin/dirpick' --init bash)\""},
      {"/bin/bash", "/usr/bin/dirpick-dev", "/usr/bin",
       "add  eval \"$('/usr/bin/dirpick-dev' --init bash)\""},
      {"", "/opt/dirpick", "/usr/bin",
       "add  eval \"$('/opt/dirpick' --init bash)\"  to ~/.bashrc"},
  };
  // The bare name is expected only when the program is called dirpick and its folder is in Path:
  // dirpick-dev lies in /usr/bin, yet is given by its quoted full path. Dash gets the posix
  // function, and an empty shell is treated as bash.
  for (const auto &c : cases) {
    std::string hint = ShellFunctionHint(c.Shell, c.Program, c.Path);
    EXPECT_NE(hint.find(c.Hint), std::string::npos) << hint;
  }
}

} // namespace
} // namespace host
