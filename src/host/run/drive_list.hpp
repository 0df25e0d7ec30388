// The drive prompt names its drives: while the prompt asks for a letter,
// a box below it lists each drive's letter and host folder (the home
// folder as ~), drawn in the terminal only, in the prompt's colours.
#pragma once

#include <string>

#include "host/terminal/overlay.hpp"
#include "machine/emulated/pc/pc.hpp"

namespace host {

// Adds the list to out when the PC screen shows the drive prompt.
void AddDriveList(emu::Pc &pc, Overlay &out, const std::string &home);

// A host folder as the list shows it: the home folder and what lies in it
// start with ~.
std::string FolderForList(const std::string &folder, const std::string &home);

} // namespace host
