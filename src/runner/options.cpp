/*
 * Turns the argument vector into the ScenarioOptions that a run needs. ParseArguments walks the
 * words once from left to right and hands adapter, mode and key values to small parsers. Bad input
 * leaves as a UsageError that explains the problem. When an option is repeated, the later value
 * replaces the earlier one.
 */
#include "runner/options.hpp"

#include <cstdlib>
#include <string>

#include "runner/key_names.hpp"

namespace runner {

const char *const Usage =
    "usage: dirpick-emu --fixture FILE [--adapter mda|cga|ega|vga] "
    "[--mode N]\n"
    "                   [--font8x8] [--screen FILE] [--keys \"KEY ...\"]\n"
    "                   [--typeahead \"KEY ...\"] [--screens DIR] "
    "[-- WORD ...]\n";

namespace {

emu::Adapter ParseAdapter(const std::string &name) {
  if (name == "mda") return emu::Adapter::Mda;
  if (name == "cga") return emu::Adapter::Cga;
  if (name == "ega") return emu::Adapter::Ega;
  if (name == "vga") return emu::Adapter::Vga;
  throw UsageError("--adapter takes mda, cga, ega or vga, not '" + name + "'");
}

uint8_t ParseMode(const std::string &text) {
  char *end = nullptr;
  unsigned long mode = std::strtoul(text.c_str(), &end, 0);
  // Base 0 lets strtoul read 0x13 as 19 and 010 as octal 8. The empty text needs its own test, as
  // it would otherwise pass as mode 0; "-1" wraps to a huge value and fails the range test.
  if (text.empty() || *end != '\0' || mode > 0xFF)
    throw UsageError("--mode takes a BIOS video mode (like 3, 7 or 0x13), "
                     "not '" +
                     text + "'");
  return static_cast<uint8_t>(mode);
}

std::vector<uint16_t> ParseKeyOption(const std::string &option,
                                     const std::string &names) {
  try {
    return ParseKeys(names);
  } catch (const std::invalid_argument &error) {
    // The option name goes in front because --keys and --typeahead share this parser.
    throw UsageError(option + ": " + error.what());
  }
}

} // namespace

ScenarioOptions ParseArguments(int argc, const char *const *argv) {
  ScenarioOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--") {
      // Words after -- are taken as they stand, even those that look like options.
      options.Words.assign(argv + i + 1, argv + argc);
      break;
    }
    if (arg == "--font8x8") {
      options.Font8x8 = true;
      continue;
    }
    static const char *const valued[] = {
        "--fixture", "--adapter",   "--mode",   "--screen",
        "--keys",    "--typeahead", "--screens"};
    bool known = false;
    for (const char *name : valued)
      known = known || arg == name;
    if (!known) throw UsageError("unknown option '" + arg + "'");
    if (i + 1 >= argc) throw UsageError(arg + " needs a value");
    std::string value = argv[++i];
    // The final else stands for --screens, so a name added to valued needs its own branch before
    // it.
    if (arg == "--fixture")
      options.FixturePath = value;
    else if (arg == "--adapter")
      options.Kind = ParseAdapter(value);
    else if (arg == "--mode")
      options.Mode = ParseMode(value);
    else if (arg == "--screen")
      options.ScreenPath = value;
    else if (arg == "--keys")
      options.Keys = ParseKeyOption(arg, value);
    else if (arg == "--typeahead")
      options.Typeahead = ParseKeyOption(arg, value);
    else
      options.ScreensDir = value;
  }
  if (options.FixturePath.empty())
    throw UsageError("--fixture FILE is required");
  return options;
}

} // namespace runner
