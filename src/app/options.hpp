// The command line's options and the colour scheme (their values live in
// state/options.hpp and state/colours.hpp; these two write them).
#pragma once

// Reads the command line's words; each is compared whole, case counted.
void ParseOptions();
// The colour scheme for modes 1 and 3, the monochrome one for all others.
void ChooseColours();
