#include "host/terminal/terminal_type.hpp"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <string>

namespace host {

Done CheckTerminalType(int fd) {
  const char *env = std::getenv("TERM");
  std::string type = env ? env : "";
  // Asked here rather than by a newterm that fails: that one keeps memory
  // of its own it never gives back.
  int found = 0;
  if (setupterm(nullptr, fd, &found) != OK)
    return Fail("the terminal type '" + type + "' is not known to ncurses");
  // A terminal that cannot place the cursor (dumb, a printing terminal)
  // cannot show a screen of cells.
  char *cup = tigetstr("cup");
  bool placesCursor = cup && cup != reinterpret_cast<char *>(-1);
  del_curterm(cur_term);
  if (!placesCursor)
    return Fail("the terminal type '" + type +
                "' cannot place the cursor, so dirpick cannot draw on it");
  return {};
}

std::string DirectColourType(const std::string &term,
                             const std::string &colorterm) {
  if (colorterm != "truecolor" && colorterm != "24bit") return {};
  if (term.empty() || term.find("direct") != std::string::npos) return {};
  for (const char *suffix : {"-256color", "-88color", "-16color", "-color"}) {
    std::string tail = suffix;
    if (term.size() > tail.size() &&
        term.compare(term.size() - tail.size(), tail.size(), tail) == 0)
      return term.substr(0, term.size() - tail.size()) + "-direct";
  }
  return term + "-direct";
}

std::string ColourTerminalType(int fd) {
  const char *term = std::getenv("TERM"), *depth = std::getenv("COLORTERM");
  std::string type = DirectColourType(term ? term : "", depth ? depth : "");
  int found = 0;
  // Asked of setupterm, as above, not of a newterm that may fail.
  if (type.empty() || setupterm(type.c_str(), fd, &found) != OK) return {};
  bool any = tigetnum("colors") >= 0x1000000;
  del_curterm(cur_term);
  return any ? type : std::string();
}

} // namespace host
