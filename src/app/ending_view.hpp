// How the run ended, read only, for a front end that passes the result on
// (the Linux program prints the folder for its shell). Nothing here
// changes the program.
#pragma once

// True once the user picked a directory with Enter: the exit steps then
// make it current (or fall back when it cannot be entered). False when the
// run keeps the start directory (Esc, a notice, the break key) and while
// no choice is made yet.
bool EndedOnPick();
