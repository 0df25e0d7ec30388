// The directories the program works with. The driver writes them; the
// others only read.
#pragma once

#include "platform/bounded_string.hpp"

extern Text255 StartDir;  // current directory of the current drive
extern Text255 TargetDir; // made current at exit
// The caller's directory at start: where the program returns when the
// target cannot be entered at exit, or on the break key.
extern Text255 CallerDir;
