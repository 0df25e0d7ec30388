// The program's entry as every machine's start-up code calls it.
#pragma once

// Sets up the console services, finds the video adapter and runs the
// program driver. Ends the process through DosExit; never returns.
[[noreturn]] void RunProgram();
