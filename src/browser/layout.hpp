// The browser's screen furniture and the size and place of the tree view.
#pragma once

#include <cstdint>

// The view's interior, 1-based absolute; the frame lies one cell outside.
extern uint8_t ViewLeft, ViewTop, ViewRight, ViewBottom;

// Sizes the view from MaxLineLen and the length of the list, centred on
// the whole screen (the console window must be the whole screen).
void ComputeView();

// Draws the key help, the path strip, the frame and its shadow, and
// narrows the console window to the view.
void OpenBrowser();
