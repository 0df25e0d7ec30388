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

} // namespace host
