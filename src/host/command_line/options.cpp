#include "host/command_line/options.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "host/shell/shell_init.hpp"

namespace host {
namespace {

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
  if (v.empty()) return false;
  char *end = nullptr;
  long mode = std::strtol(v.c_str(), &end, 0); // 3, 7 or 0x07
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

bool IsProgramSwitch(const std::string &word) {
  return word == "/q+" || word == "/Q+" || word == "/50";
}

// A word that is not an option: the start folder, or a word for the
// program such as /q+.
bool TakeWord(const std::string &word, Options &out, std::string &error) {
  struct stat st {};
  if (IsProgramSwitch(word) || stat(word.c_str(), &st) != 0 ||
      !S_ISDIR(st.st_mode)) {
    out.Words.push_back(word);
    return true;
  }
  if (!out.StartFolder.empty()) {
    error = "more than one start folder: '" + out.StartFolder + "' and '" +
            word + "'";
    return false;
  }
  char real[PATH_MAX];
  if (!realpath(word.c_str(), real)) {
    error = word + ": " + std::strerror(errno);
    return false;
  }
  out.StartFolder = real;
  return true;
}

// The options that take a value, each checking its own.
using SetOption = bool (*)(const std::string &value, Options &out,
                           std::string &error);

bool SetDrive(const std::string &value, Options &out, std::string &error) {
  DriveFolder entry{};
  if (!ParseDriveOption(value, entry, error)) return false;
  for (const DriveFolder &d : out.Drives)
    if (d.Letter == entry.Letter) {
      error = std::string("--drive: ") + entry.Letter + ": given twice";
      return false;
    }
  out.Drives.push_back(entry);
  return true;
}

bool SetAdapter(const std::string &value, Options &out, std::string &error) {
  if (ParseAdapter(value, out.Adapter)) return true;
  error = "--adapter: '" + value + "' is not mda, cga, ega or vga";
  return false;
}

bool SetMode(const std::string &value, Options &out, std::string &error) {
  uint8_t mode = 0;
  if (!ParseMode(value, mode)) {
    error = "--mode: '" + value + "' is not a BIOS mode number";
    return false;
  }
  out.Mode = mode;
  return true;
}

bool SetRows(const std::string &value, Options &out, std::string &error) {
  if (value != "25" && value != "43" && value != "50") {
    error = "--rows: '" + value + "' is not 25, 43 or 50";
    return false;
  }
  out.Rows = std::stoi(value);
  return true;
}

bool SetInit(const std::string &value, Options &out, std::string &error) {
  if (!KnownShell(value)) {
    error = "--init: '" + value + "' is not bash, zsh, fish or posix";
    return false;
  }
  out.InitShell = value;
  return true;
}

bool SetCmd(const std::string &value, Options &out, std::string &error) {
  std::string why;
  if (!UsableFunctionName(value, why)) {
    error = "--cmd: '" + value + "' " + why;
    return false;
  }
  out.CommandName = value;
  return true;
}

const struct {
  const char *Name;
  bool Options::*Flag;
} Flags[] = {
    {"--help", &Options::Help},     {"--version", &Options::Version},
    {"--null", &Options::Null},     {"--no-ignore", &Options::NoIgnore},
    {"--follow", &Options::Follow}, {"--font8x8", &Options::Font8x8}};

const struct {
  const char *Name;
  SetOption Set;
} Valued[] = {{"--drive", SetDrive}, {"--adapter", SetAdapter},
              {"--mode", SetMode},   {"--rows", SetRows},
              {"--init", SetInit},   {"--cmd", SetCmd}};

// One "--name", "--name=value" or "--name value" at args[i]; i moves past
// a value taken from the next word.
bool TakeOption(const std::vector<std::string> &args, std::size_t &i,
                Options &out, std::string &error) {
  const std::string &arg = args[i];
  std::string name = arg, value;
  bool inlineValue = false;
  if (std::size_t eq = arg.find('='); eq != std::string::npos) {
    name = arg.substr(0, eq);
    value = arg.substr(eq + 1);
    inlineValue = true;
  }
  for (const auto &flag : Flags) {
    if (name != flag.Name) continue;
    if (inlineValue) {
      error = name + " takes no value";
      return false;
    }
    out.*flag.Flag = true;
    return true;
  }
  for (const auto &option : Valued) {
    if (name != option.Name) continue;
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      value = args[++i];
    }
    return option.Set(value, out, error);
  }
  if (name == "--color" || name == "--colour") {
    if (!inlineValue) value = "always"; // its value only after '='
    if (ParseColour(value, out.Colour)) return true;
    error = name + ": '" + value + "' is not auto, always or never";
    return false;
  }
  error = "unknown option " + name;
  return false;
}

} // namespace

bool ParseOptions(const std::vector<std::string> &args, Options &out,
                  std::string &error) {
  out = Options{};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    if (arg == "--") {
      for (++i; i < args.size(); ++i)
        if (!TakeWord(args[i], out, error)) return false;
      break;
    }
    if (arg == "-h") {
      out.Help = true;
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-') {
      error = "unknown option " + arg;
      return false;
    } else if (arg.rfind("--", 0) != 0) {
      if (!TakeWord(arg, out, error)) return false;
    } else if (!TakeOption(args, i, out, error)) {
      return false;
    }
  }
  return true;
}

std::string CommandTail(const std::vector<std::string> &words) {
  std::string tail;
  for (const std::string &w : words)
    tail += " " + w;
  return tail.substr(0, 127);
}

std::string HelpText() {
  return R"HELP(Usage: dirpick [OPTIONS] [DIR] [WORD ...]
Pick a folder in a full-screen tree and leave its path on standard output.

DIR:  start in DIR as if it were the working directory (dirpick ~/src).
      Enter on it picks DIR; Esc still prints the working directory, so
      the shell stays where it is.

Keys: Up, Down, Home move; Enter picks; Esc keeps the folder you are in;
      F10 (or Ctrl-D, for terminals that keep F10 for their menu) asks for
      another drive letter; Ctrl-C is the break key. In the tree also:
      PgDn, PgUp a page; End the last folder; q as Esc; letters jump to
      the next folder starting with what was typed; the mouse wheel moves,
      a click highlights, a double click picks.

Words: /q+ or /Q+ show only folders without an extension; /50 uses 43 or
       50 rows. Other words that are not folders are passed on and
       ignored; an unknown option such as -x is an error.

Options:
  --drive X=DIR     make DIR drive X: (repeat for more drives; replaces the
                    default table: C: home, D: /, E: ... other file systems)
  --adapter KIND    mda, cga, ega or vga (default vga)
  --mode N          BIOS text mode of the caller's screen: 0-3, or 7 on mda
  --font8x8         start the caller's screen in its 43/50-row mode
  --rows N          25, 43 or 50 rows (default: the most the terminal
                    holds, as /50 gives them; /50 itself: 43 or 50)
  --color[=WHEN]    auto (default; NO_COLOR turns colour off), always, never
  --init SHELL      print the shell function for bash, zsh, fish or posix
                    (sh, dash, ksh)
  --cmd NAME        name of that function (default dp)
  --null            end the printed path with NUL instead of a newline
  --no-ignore       also read the folders that .gitignore, .git/info/exclude,
                    git's global excludes file or .ignore files ignore (by
                    default they are listed without what they hold)
  --follow          read through links to folders, each folder once (by
                    default a link is listed without what it holds)
  --help, --version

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
}

} // namespace host
