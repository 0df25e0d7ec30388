// Reading a whole input file (a fixture, a screen file) into memory, with
// the checks that keep a mistaken path from hanging or exhausting the
// reader: only a regular file is read (not a device such as /dev/zero, a
// pipe or a folder), and only up to a limit the caller states.
#pragma once

#include <cstddef>
#include <string>

namespace emu {

// The file's bytes in text; false with the reason in error ("not a
// regular file", "larger than N MiB", the system's message) otherwise.
bool ReadInputFile(const std::string &path, std::size_t limit,
                   std::string &text, std::string &error);

} // namespace emu
