// Fuzz target: the key-name parser of dirpick-emu. Any text is either a
// list of key words, one per blank-separated name, or refused with
// std::invalid_argument.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "runner/key_names.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  std::vector<uint16_t> words;
  try {
    words = runner::ParseKeys(text);
  } catch (const std::invalid_argument &) {
    return 0;
  }
  // Each name on its own gives the word it gave in the list.
  std::istringstream in(text);
  std::size_t i = 0;
  for (std::string name; in >> name; ++i) {
    auto word = runner::KeyWord(name);
    if (!word || i >= words.size() || *word != words[i]) std::abort();
  }
  if (i != words.size()) std::abort();
  return 0;
}
