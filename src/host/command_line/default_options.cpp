/*
 * Turns the text of DIRPICK_OPTS and the command line's words into one set of options.
 * ParseCommandLine first reads args alone, then starts again from the defaults, which pass through
 * SplitOptionWords, ParseInto and OnlyDefaults, and reads args once more on top of them. Because
 * ParseInto adds to what an Options already holds, later values win.
 */
#include "host/command_line/default_options.hpp"

namespace host {
namespace {

bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// One word that starts at text[at]; at moves past it.
Outcome<std::string> TakeWord(const std::string &text, std::size_t &at) {
  std::string word;
  char quote = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (quote == '\'') {
      if (c == '\'')
        quote = 0;
      else
        word += c;
    } else if (quote == '"') {
      if (c == '"') {
        quote = 0;
      } else if (c == '\\' && at + 1 < text.size() &&
                 (text[at + 1] == '"' || text[at + 1] == '\\')) {
        // Stepping over the escaped character here keeps an escaped quote from closing the quotes
        // on the next round.
        word += text[++at];
      } else {
        word += c;
      }
    } else if (Blank(c)) {
      // at stays on the blank, which SplitOptionWords skips. Quotes only switch modes, so a"b c"d
      // is the one word ab cd.
      break;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '\\') {
      if (++at >= text.size()) return Fail("a backslash ends the text");
      word += text[at];
    } else {
      word += c;
    }
  }
  if (quote) return Fail(std::string("a ") + quote + " is not closed");
  return word;
}

// What a default cannot be: a folder, a word, or an option that is not a
// default.
Done OnlyDefaults(const Options &options) {
  // Needed because ParseInto takes folders and switch-like words such as /x without complaint.
  if (!options.StartFolder.empty())
    return Fail("'" + options.StartFolder +
                "' is a folder: only options go there");
  for (const std::string &word : options.Words)
    if (!IsProgramSwitch(word))
      return Fail("'" + word + "' is not an option: only options go there");
  if (options.Help || options.ShortHelp || options.Version ||
      !options.InitShell.empty() ||
      options.CommandName != Options{}.CommandName || options.Bind ||
      options.Recent)
    return Fail("--help, -h, --version, --init, --cmd, --bind and --recent "
                "are not defaults: give them on the command line");
  return {};
}

Outcome<Options> ParseDefaults(const char *defaults) {
  Options out;
  // An unset variable gives the same as an empty one: untouched options.
  if (defaults == nullptr) return out;
  Outcome<std::vector<std::string>> words = SplitOptionWords(defaults);
  if (!words) return words.TakeFailure();
  if (Done parsed = ParseInto(*words, out); !parsed)
    return parsed.TakeFailure();
  if (Done only = OnlyDefaults(out); !only) return only.TakeFailure();
  return out;
}

} // namespace

Outcome<std::vector<std::string>> SplitOptionWords(const std::string &text) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < text.size();) {
    if (Blank(text[at])) {
      ++at;
      continue;
    }
    Outcome<std::string> word = TakeWord(text, at);
    if (!word) return word.TakeFailure();
    words.push_back(std::move(*word));
  }
  return words;
}

Outcome<Options> ParseCommandLine(const char *defaults,
                                  const std::vector<std::string> &args) {
  // What prints text and starts no picker takes no defaults: a bad
  // DIRPICK_OPTS leaves --help and --init working.
  Outcome<Options> alone = ParseOptions(args);
  // A failure in args is returned here too, so it is never reported as one of DIRPICK_OPTS.
  if (!alone || alone->Help || alone->ShortHelp || alone->Version ||
      !alone->InitShell.empty())
    return alone;
  Outcome<Options> parsed = ParseDefaults(defaults);
  if (!parsed) return Fail("DIRPICK_OPTS: " + parsed.Error());
  Options out = std::move(*parsed);
  // SetDrive refuses a letter already in Drives, so the defaults' drives are set aside while args
  // are read: D: may be given in both places. They come back only when args name no drive.
  std::vector<DriveFolder> defaultDrives = std::move(out.Drives);
  out.Drives.clear();
  if (Done taken = ParseInto(args, out); !taken) return taken.TakeFailure();
  if (out.Drives.empty()) out.Drives = std::move(defaultDrives);
  if (Done together = CheckTogether(out); !together)
    return together.TakeFailure();
  return out;
}

} // namespace host
