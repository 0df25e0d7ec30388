// The command line's options. ParseOptions (app/options.hpp) writes them;
// the others only read.
#pragma once

#include <cstdint>

#include "platform/bounded_string.hpp"

// "*.*", or "*." with the no-extension option ("/q+" or "/Q+").
extern BoundedString<12> SearchMask;
// 256 with "/50" (the 8x8 font), else 0.
extern uint16_t FontFlag;
