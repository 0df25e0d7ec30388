/*
 * Reads command-line words into an Options and holds the help texts. ParseInto walks the words;
 * TakeArgument sends each to TakeWord (a folder or a program word) or to TakeOption, which looks
 * it up in the tables Flags and Valued and handles --bind and --color itself. The index i is
 * shared by reference down this path, so whoever takes a following word also moves past it. The
 * first failure ends the reading and travels back up unchanged. Rules that involve two options
 * wait for CheckTogether, after the last word.
 */
#include "host/command_line/options.hpp"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "host/command_line/screen_rows.hpp"
#include "host/drives/answer_wait.hpp"
#include "host/shell/key_binding.hpp"
#include "host/shell/shell_init.hpp"

namespace host {
namespace {

// The names match in lower case only; out keeps its value when none does.
bool ParseAdapter(const std::string &v, emu::Adapter &out) {
  const struct {
    const char *name;
    emu::Adapter kind;
  } names[] = {{"mda", emu::Adapter::Mda},
               {"cga", emu::Adapter::Cga},
               {"ega", emu::Adapter::Ega},
               {"vga", emu::Adapter::Vga}};
  for (const auto &n : names)
    if (v == n.name) {
      out = n.kind;
      return true;
    }
  return false;
}

bool ParseMode(const std::string &v, uint8_t &out) {
  // strtol on an empty text reads nothing and leaves end on the final NUL, which would pass below
  // as mode 0.
  if (v.empty()) return false;
  char *end = nullptr;
  long mode = std::strtol(v.c_str(), &end, 0); // 3, 7 or 0x07
  // A leftover character refuses the whole value, so 7x fails. A number too large for long comes
  // back as LONG_MAX and fails the upper bound. Base 0 also reads a leading 0 as octal: 010 is
  // mode 8.
  if (*end != '\0' || mode < 0 || mode > 0xFF) return false;
  out = static_cast<uint8_t>(mode);
  return true;
}

bool ParseColour(const std::string &v, ColourChoice &out) {
  if (v == "auto")
    out = ColourChoice::Auto;
  else if (v == "always")
    out = ColourChoice::Always;
  else if (v == "never")
    out = ColourChoice::Never;
  else
    return false;
  return true;
}

// Shaped as a switch of a DOS program: "/" and up to three letters,
// digits, + or - ("/x", "/s").
bool LooksLikeASwitch(const std::string &word) {
  // The size counts the slash: 2 to 4 characters. A short folder such as /tmp has this shape as
  // well, which is why TakeWord asks the file system before it asks here.
  if (word.size() < 2 || word.size() > 4 || word[0] != '/') return false;
  for (std::size_t i = 1; i < word.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(word[i])) && word[i] != '+' &&
        word[i] != '-')
      return false;
  return true;
}

// What a path that is no folder names, for the refusal.
std::string NotAFolder(const struct stat &st) {
  // Called only once S_ISDIR has failed, so no branch for folders is needed.
  if (S_ISFIFO(st.st_mode)) return "a FIFO, not a folder";
  if (S_ISSOCK(st.st_mode)) return "a socket, not a folder";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
    return "a device, not a folder";
  if (S_ISREG(st.st_mode)) return "a file, not a folder";
  return "not a folder";
}

// A word that is not an option: the start folder, or a word for the
// program (/q+, /50, and any other switch that names no folder). Anything
// else that is no folder is refused before the screen is taken.
Done TakeWord(const std::string &word, Options &out) {
  // Tested before the file system is asked, so /50 is the switch even where a folder of that name
  // exists.
  if (IsProgramSwitch(word)) {
    out.Words.push_back(word);
    return {};
  }
  struct stat st {};
  // The result is 0 or an errno value, with ETIMEDOUT standing for a file system that gave no
  // answer. st is read only after every error has been ruled out.
  int error = StatWithin(word, st);
  // Only a name that does not exist may count as a switch: /tmp stays a folder where there is one,
  // and /x becomes a program word where there is none. With any other error, such as a denied
  // permission, the word is refused.
  if (error == ENOENT && LooksLikeASwitch(word)) {
    out.Words.push_back(word);
    return {};
  }
  if (error == ETIMEDOUT)
    return Fail(word + ": the file system does not answer");
  if (error == ENOENT) return Fail(word + ": no such folder");
  if (error != 0) return Fail(word + ": " + std::strerror(error));
  if (!S_ISDIR(st.st_mode)) return Fail(word + ": " + NotAFolder(st));
  // The same folder given twice is refused too, as only the presence of an earlier one is tested.
  if (!out.StartFolder.empty())
    return Fail("more than one start folder: '" + out.StartFolder + "' and '" +
                word + "'");
  using Real = std::pair<std::string, int>; // the path, or an errno
  // The lambda holds its own copy of word and returns its result by value, so it depends on
  // nothing in this function's frame. errno is read inside it, right after realpath, because errno
  // belongs to the thread that made the call.
  std::optional<Real> real = AnswerWithin<Real>([word] {
    char path[PATH_MAX];
    return realpath(word.c_str(), path) ? Real{path, 0} : Real{{}, errno};
  });
  // Two failures are told apart here: an empty optional means no answer in time, a nonzero second
  // means realpath itself failed.
  if (!real) return Fail(word + ": the file system does not answer");
  if (real->second != 0) return Fail(word + ": " + std::strerror(real->second));
  // The stored path is absolute and free of links, so a later change of the working directory does
  // not alter what it names.
  out.StartFolder = real->first;
  return {};
}

// The options that take a value, each checking its own.
using SetOption = Done (*)(const std::string &value, Options &out);

// Letters are compared after ParseDriveOption has read the value, and only with the drives already
// in out. ParseCommandLine relies on that when it empties Drives between the defaults and args.
Done SetDrive(const std::string &value, Options &out) {
  Outcome<DriveFolder> entry = ParseDriveOption(value);
  if (!entry) return entry.TakeFailure();
  for (const DriveFolder &d : out.Drives)
    if (d.Letter == entry->Letter)
      return Fail(std::string("--drive: ") + entry->Letter + ": given twice");
  out.Drives.push_back(*entry);
  return {};
}

Done SetAdapter(const std::string &value, Options &out) {
  if (ParseAdapter(value, out.Adapter)) return {};
  return Fail("--adapter: '" + value + "' is not mda, cga, ega or vga");
}

// Checks only that the number fits a byte, 0 to 255; whether the adapter has such a mode is not
// tested here.
Done SetMode(const std::string &value, Options &out) {
  uint8_t mode = 0;
  if (!ParseMode(value, mode))
    return Fail("--mode: '" + value + "' is not a BIOS mode number");
  out.Mode = mode;
  return {};
}

Done SetRows(const std::string &value, Options &out) {
  // Comparing the text itself lets only these three spellings through, so 050 is refused and stoi
  // below cannot throw.
  if (value != "25" && value != "43" && value != "50")
    return Fail("--rows: '" + value + "' is not 25, 43 or 50");
  out.Rows = std::stoi(value);
  return {};
}

Done SetScreen(const std::string &value, Options &out) {
  // Assigned before the test: after a bad value Screen is empty, whatever it held before.
  out.Screen = ParseTextSize(value);
  if (out.Screen) return {};
  return Fail("--screen: '" + value +
              "' is not COLUMNSxROWS with 80 to 255 columns and 25 to 255 "
              "rows (120x40, 132x60)");
}

Done SetInit(const std::string &value, Options &out) {
  if (!KnownShell(value))
    return Fail("--init: '" + value + "' is not bash, zsh, fish or posix");
  out.InitShell = value;
  return {};
}

Done SetCmd(const std::string &value, Options &out) {
  // The reason from UsableFunctionName is placed right after the quoted name, so its text has to
  // read on from there.
  if (Done usable = UsableFunctionName(value); !usable)
    return Fail("--cmd: '" + value + "' " + usable.Error());
  out.CommandName = value;
  return {};
}

Done SetBindKey(const std::string &value, Options &out) {
  // Reached with --bind alone or --bind=, which leaves BindKey at the value it already has.
  if (value.empty()) return {};
  if (Done usable = UsableBindKey(value); !usable)
    return Fail("--bind: '" + value + "' " + usable.Error());
  out.BindKey = value;
  return {};
}

// Each row ties a name to the bool member it sets. A plain flag needs only a member and a row
// here, plus its line in the help. Flags are only ever set to true, so repeating one is harmless.
// -h is absent because TakeArgument handles it before any name is looked up.
const struct {
  const char *Name;
  bool Options::*Flag;
} Flags[] = {
    {"--help", &Options::Help},          {"--version", &Options::Version},
    {"--null", &Options::Null},          {"--no-ignore", &Options::NoIgnore},
    {"--follow", &Options::Follow},      {"--font8x8", &Options::Font8x8},
    {"--from-root", &Options::FromRoot}, {"--dos-names", &Options::DosNames},
    {"--hidden", &Options::Hidden},      {"--no-history", &Options::NoHistory},
    {"--recent", &Options::Recent}};

// Options that must have a value. --bind and --color are left out because they may stand without
// one, and each has its own rule for the word that follows.
const struct {
  const char *Name;
  SetOption Set;
} Valued[] = {{"--drive", SetDrive},   {"--adapter", SetAdapter},
              {"--mode", SetMode},     {"--rows", SetRows},
              {"--screen", SetScreen}, {"--init", SetInit},
              {"--cmd", SetCmd}};

// One "--name", "--name=value" or "--name value" at args[i]; i moves past
// a value taken from the next word.
Done TakeOption(const std::vector<std::string> &args, std::size_t &i,
                Options &out) {
  const std::string &arg = args[i];
  std::string name = arg, value;
  bool inlineValue = false;
  // Only the first = parts name and value, so --drive=X=/a=b gives the name --drive and the value
  // X=/a=b.
  if (std::size_t eq = arg.find('='); eq != std::string::npos) {
    name = arg.substr(0, eq);
    value = arg.substr(eq + 1);
    inlineValue = true;
  }
  for (const auto &flag : Flags) {
    // The whole name has to match; a shortened one such as --hid falls through to the unknown
    // option at the end.
    if (name != flag.Name) continue;
    if (inlineValue) return Fail(name + " takes no value");
    out.*flag.Flag = true;
    return {};
  }
  for (const auto &option : Valued) {
    if (name != option.Name) continue;
    if (!inlineValue) {
      // The next word is taken whatever it looks like: in --cmd --hidden the value is --hidden,
      // and it is not read as a flag. An empty inline value, as in --mode=, counts as given and is
      // left to the setter to judge.
      if (i + 1 >= args.size()) return Fail(name + " needs a value");
      value = args[++i];
    }
    return option.Set(value, out);
  }
  if (name == "--bind") { // KEY when the next word is not an option
    out.Bind = true;
    // Only a following word that is not empty and has no leading dash is the key: --bind ctrl-g
    // takes it, --bind --init fish does not. A folder written straight after --bind is therefore
    // read as the key, unless the key is given with = or another option stands between.
    if (!inlineValue && i + 1 < args.size() && !args[i + 1].empty() &&
        args[i + 1][0] != '-')
      value = args[++i];
    return SetBindKey(value, out);
  }
  if (name == "--color" || name == "--colour") {
    // In --color never the second word is not taken: colour becomes always, and never is then read
    // as a folder. After = an empty value is refused, as it is none of the three.
    if (!inlineValue) value = "always"; // its value only after '='
    if (ParseColour(value, out.Colour)) return {};
    return Fail(name + ": '" + value + "' is not auto, always or never");
  }
  return Fail("unknown option " + name);
}

// One word of the command line at args[i]; i moves past the words it
// takes.
Done TakeArgument(const std::vector<std::string> &args, std::size_t &i,
                  Options &out) {
  const std::string &arg = args[i];
  if (arg == "--") { // the rest are words, whatever they look like
    // Leaves i at args.size(), so the loop in ParseInto ends after its own step. Program switches
    // are still recognised here, since TakeWord tests for them.
    for (++i; i < args.size(); ++i)
      if (Done taken = TakeWord(args[i], out); !taken) return taken;
    return {};
  }
  if (arg == "-h") {
    out.ShortHelp = true;
    return {};
  }
  // A single dash alone is too short for this test and goes on to TakeWord. Short options cannot
  // be joined: -hx is refused as unknown.
  if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-')
    return Fail("unknown option " + arg);
  // rfind with position 0 looks at the start of the word only, so dashes further in do not make it
  // an option.
  if (arg.rfind("--", 0) != 0) return TakeWord(arg, out);
  return TakeOption(args, i, out);
}

} // namespace

bool IsProgramSwitch(const std::string &word) {
  return word == "/q+" || word == "/Q+" || word == "/50";
}

// Adds to out instead of resetting it, which lets ParseCommandLine read two lists into one
// Options. On failure out keeps what the words before the bad one set, so callers drop it.
Done ParseInto(const std::vector<std::string> &args, Options &out) {
  for (std::size_t i = 0; i < args.size(); ++i)
    if (Done taken = TakeArgument(args, i, out); !taken) return taken;
  return {};
}

// Run only after all words are read, so the order does not matter: --bind --init fish passes as
// well as --init fish --bind.
Done CheckTogether(const Options &options) {
  if (options.Bind && options.InitShell.empty())
    return Fail("--bind goes with --init SHELL");
  if (options.Bind && options.InitShell == "posix")
    return Fail("--bind: POSIX sh has no key bindings (bash, zsh and fish "
                "have them); use --init posix without --bind");
  return {};
}

Outcome<Options> ParseOptions(const std::vector<std::string> &args) {
  Options out;
  if (Done parsed = ParseInto(args, out); !parsed) return parsed.TakeFailure();
  if (Done together = CheckTogether(out); !together)
    return together.TakeFailure();
  return out;
}

// Every word gets a blank before it, the first included: /q+ and /50 give a tail of 8 characters
// that starts with a blank. No words give an empty tail. The cut at 127 characters can fall inside
// a word.
std::string CommandTail(const std::vector<std::string> &words) {
  std::string tail;
  for (const std::string &w : words)
    tail += " " + w;
  return tail.substr(0, 127);
}

namespace {

// The text of --help, kept as data: it grows with the options, not with
// any logic.
const char Help[] = R"HELP(Usage: dirpick [OPTIONS] [DIR] [WORD ...]
Pick a folder in a full-screen tree and leave its path on standard output.

DIR:  start in DIR as if it were the working directory (dirpick ~/src).
      Enter on it picks DIR; Esc still prints the working directory, so
      the shell stays where it is.

The highlight starts on the folder you are in (or DIR).

Keys: Up, Down, Home move; Enter picks; Esc keeps the folder you are in;
      F10 (or Ctrl-D, for terminals that keep F10 for their menu) asks for
      another drive letter; Ctrl-C is the break key. In the tree also:
      PgDn, PgUp a page; End the last folder; letters (any
      script, case and accents aside) jump to the next folder starting
      with what was typed; the mouse wheel moves,
      a click highlights, a double click picks; . shows or hides
      dot-folders; Right opens the folder as a drive of its own (so any
      depth is in reach), Left goes back; / opens the search line (a part
      of any folder's path, words in any order, also past the DOS path
      limit: Up/Down choose, Enter leaves in the folder, Tab highlights it,
      Esc closes); ? or F1 names every key. No printable key leaves.

Words: /q+ or /Q+ show only folders without an extension; /50 uses 43 or
       50 rows. Other words that are not folders are passed on and
       ignored; an unknown option such as -x is an error.

Options:
  --drive X=DIR     make DIR drive X: (repeat for more drives; replaces the
                    default table: C: home, D: /, E: ... other file systems)
  --adapter KIND    mda, cga, ega or vga (default vga)
  --mode N          BIOS text mode of the caller's screen: 0-3, or 7 on mda
  --font8x8         start the caller's screen in its 43/50-row mode
  --screen CxR      the PC screen's columns and rows, from 80x25 up
                    (default: the terminal's size, as an SVGA card's
                    text modes; 80x25 is the PC's own)
  --rows N          the PC's own 80 columns in 25, 43 or 50 rows (as /50
                    gives them; /50 itself: 43 or 50)
  --color[=WHEN]    auto (default; NO_COLOR turns colour off), always, never
  --init SHELL      print the shell function for bash, zsh, fish or posix
                    (sh, dash, ksh), with Tab completion for it and dirpick
                    in bash, zsh (once compinit has run) and fish
  --cmd NAME        name of that function (default dp)
  --bind [KEY]      with --init bash, zsh or fish: also bind KEY (default
                    alt-j; alt-X, ctrl-X or ctrl-alt-X) to pick a folder
                    from the command line, leaving what is typed there
  --null            end the printed path with NUL instead of a newline
  --no-ignore       also read the folders that .gitignore, .git/info/exclude,
                    git's global excludes file or .ignore files ignore (by
                    default they are listed without what they hold)
  --follow          read through links to folders, each folder once (by
                    default a link is listed without what it holds)
  --from-root       start with the drive's root highlighted, as on DOS
  --hidden          show folders whose names start with a dot (the key .
                    turns them on and off)
  --dos-names       show the PC's screen as it is: 8.3 names in the tree
                    and the path strip, no drive list at the prompt, the
                    PC's own 80 columns (by default the folders' real
                    names are drawn over them)
  --recent          list the folders picked before, most recent first:
                    picks, last pick and folder, apart by tabs
  --no-history      neither remember this pick nor rank folders by the
                    picks remembered (also DIRPICK_HISTORY=off); the
                    history is kept in $XDG_STATE_HOME/dirpick (by default
                    ~/.local/state/dirpick)
  -h                a summary of the options used most
  --help, --version

DIRPICK_OPTS holds options taken before those of the command line
(DIRPICK_OPTS="--hidden --no-ignore"); quote with '...' or "..." as in a
shell, nothing there is expanded.

Install the shell function, then use "dp" to cd with it:
  bash: eval "$(dirpick --init bash)"      in ~/.bashrc
  zsh:  eval "$(dirpick --init zsh)"       in ~/.zshrc
  fish: dirpick --init fish | source       in ~/.config/fish/config.fish
  sh:   eval "$(dirpick --init posix)"     in ~/.profile (dash, ksh)

Standard output: the folder picked with Enter, or after Esc, a notice or
the break key the folder you are in, byte for byte; or nothing.

Exit status: 0 with the folder asked for printed; 1 when the shell gets no
folder or not the one picked (the picked folder could not be entered at
the end: the folder you are in is printed if it still exists; the folder
you are in is gone; the folder could not be written); 255 after the
break key; 2 when dirpick cannot start (a bad command line, no terminal,
a terminal type it cannot draw on, standard output closed); 128+N after
signal N, with nothing printed (130 for Ctrl-C while the tree is read).
)HELP";

// Repeats facts that Help states too, such as the function name dp and the key Alt-J, so a changed
// default has to be changed in both texts.
const char ShortHelp[] = R"HELP(Usage: dirpick [OPTIONS] [DIR]
Pick a folder in a full-screen tree and leave its path on standard output:
Enter picks, Esc keeps the folder you are in.

Use it through the shell function dp, which cds to the folder picked:
  bash: eval "$(dirpick --init bash)"   in ~/.bashrc (zsh: --init zsh)
  fish: dirpick --init fish | source    in ~/.config/fish/config.fish

Options used most:
  --init SHELL    print the function dp for bash, zsh, fish or posix
  --bind [KEY]    with --init: also a key (default Alt-J) that picks from
                  the command line and leaves what is typed there
  --cmd NAME      name the function NAME instead of dp
  --hidden        show dot-folders (the key . turns them on and off)
  --no-ignore     also read the folders that .gitignore and .ignore ignore
  --follow        read through links to folders
  --from-root     start with the drive's root highlighted
  --drive X=DIR   make DIR drive X: (repeat for more drives)
  --recent        list the folders picked before, most recent first
  --no-history    neither remember this pick nor rank by those remembered

Default options go in DIRPICK_OPTS (DIRPICK_OPTS="--hidden").
Every option: dirpick --help. The manual: man dirpick.
)HELP";

} // namespace

// The text already ends with a newline, as does the short one.
std::string HelpText() {
  return Help;
}

std::string ShortHelpText() {
  return ShortHelp;
}

} // namespace host
