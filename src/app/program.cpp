#include "app/driver.hpp"
#include "machine/machine.hpp"
#include "platform/console.hpp"
#include "screen/video.hpp"

void RunProgram() {
  InitConsole();
  DetectVideo();
  ProgramMain();
  EndProgram(0); // ProgramMain ends the process itself
}
