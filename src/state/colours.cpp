/*
 * Defines the shared colour values, which are zero until written.
 */
#include "state/colours.hpp"

uint8_t TextFg;
uint8_t TextBg;
uint8_t StartDirFg;
uint8_t HighlightBg;
