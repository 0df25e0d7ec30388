// The colour scheme. ChooseColours (app/options.hpp) writes it; the others
// only read.
#pragma once

#include <cstdint>

extern uint8_t TextFg;
extern uint8_t TextBg;
extern uint8_t StartDirFg; // may carry the blink bit (128)
extern uint8_t HighlightBg;
