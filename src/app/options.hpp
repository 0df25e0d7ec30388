// The command line's options and the colour scheme.
#pragma once

#include <cstdint>

#include "platform/bounded_string.hpp"

// "*.*", or "*." with the no-extension option ("/q+" or "/Q+").
extern BoundedString<12> SearchMask;
// 256 with "/50" (the 8x8 font), else 0.
extern uint16_t FontFlag;

extern uint8_t TextFg;
extern uint8_t TextBg;
extern uint8_t StartDirFg; // may carry the blink bit (128)
extern uint8_t HighlightBg;

// Reads the command line's words; each is compared whole, case counted.
void ParseOptions();
// The colour scheme for modes 1 and 3, the monochrome one for all others.
void ChooseColours();
