// The command line of dirpick: host options, and the words passed on to
// the program as its DOS command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/drives/drive_table.hpp"
#include "host/errors/outcome.hpp"
#include "host/terminal/colours.hpp"
#include "machine/emulated/pc/pc.hpp"

namespace host {

struct Options {
  std::vector<DriveFolder> Drives; // empty: the default table
  emu::Adapter Adapter = emu::Adapter::Vga;
  std::optional<uint8_t> Mode; // default: 3, or 7 on an MDA
  bool Font8x8 = false;
  std::optional<int> Rows; // --rows 25, 43 or 50; default: what fits
  std::optional<emu::TextSize> Screen; // --screen COLSxROWS
  ColourChoice Colour = ColourChoice::Auto;
  std::string InitShell;          // --init: print a shell function
  std::string CommandName = "dp"; // --cmd: its name
  bool Null = false;              // --null: end the path with NUL
  bool NoIgnore = false;          // --no-ignore: read ignored folders too
  bool Follow = false;            // --follow: read through folder links
  bool FromRoot = false;  // --from-root: the highlight starts on the root
  bool DosNames = false;  // --dos-names: the PC's screen as it is
  bool Hidden = false;    // --hidden: show dot-folders
  bool NoHistory = false; // --no-history: neither read nor record picks
  bool Recent = false;    // --recent: list the folders picked before
  bool Bind = false;      // --bind [KEY]: --init adds a key binding
  std::string BindKey;    // its KEY; empty for the default
  bool Help = false;      // --help: every option
  bool ShortHelp = false; // -h: a screen's summary
  bool Version = false;
  std::vector<std::string> Words; // the DOS command line
  // DIR: the folder to start in as if it were the working directory, as
  // a real path; empty for the working directory itself.
  std::string StartFolder;
};

// Fails for an unknown option or a bad value. A word that is not one of
// the program's switches (/q+, /Q+, /50) and names an existing folder is
// the start folder (one at most); other words go to the program, which
// ignores them.
Outcome<Options> ParseOptions(const std::vector<std::string> &args);

// The words of args added to out, as ParseOptions takes them, without the
// checks of options that go together (CheckTogether).
Done ParseInto(const std::vector<std::string> &args, Options &out);
Done CheckTogether(const Options &options);

// Whether word is one of the program's own switches (/q+, /Q+, /50).
bool IsProgramSwitch(const std::string &word);

// The DOS command tail for the words: each preceded by a blank, as DOS
// keeps it, cut to the 127 characters a PSP holds.
std::string CommandTail(const std::vector<std::string> &words);

std::string HelpText();
// What -h prints: at most 80 columns and 24 lines.
std::string ShortHelpText();

} // namespace host
