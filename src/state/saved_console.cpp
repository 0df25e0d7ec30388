/*
 * Defines storage for the saved console; Background is null until assigned.
 */
#include "state/saved_console.hpp"

uint16_t SavedScreen[SavedCells];
const uint16_t *Background;
uint8_t SavedCursorX, SavedCursorY;
uint16_t SavedAttr;
uint16_t SavedMode;
