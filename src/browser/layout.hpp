// The browser's screen furniture and the size and place of the tree view.
#pragma once

#include <cstdint>

// The view's interior, 1-based absolute; the frame lies one cell outside.
extern uint8_t ViewLeft, ViewTop, ViewRight, ViewBottom;

// Sizes the view from MaxLineLen and the length of the list, centred on
// the whole screen (the console window must be the whole screen).
void ComputeView();

// Whether the last ComputeView found the tree too deep for the screen and
// gave the view the widest room the screen has (14 levels and more on 80
// columns). The rows of such a view are kept inside it.
bool ViewAtWidest();

// Draws the key help, the path strip, the frame and its shadow, and
// narrows the console window to the view.
void OpenBrowser();
