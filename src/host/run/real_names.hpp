// The folders' real names over the PC's 8.3 names: in each tree row of
// the page shown, and in the selected-path strip, in the PC's colours,
// drawn in the terminal only.
#pragma once

#include <string>

#include "host/terminal/overlay.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "view/program_view.hpp"

namespace host {

// Adds the real names of the tree on the PC screen, if one is shown (and
// its drive has host folders behind it), to out.
void AddRealNames(emu::Pc &pc, Overlay &out);

// A folder's own host name (the drive's root: its letter and ":\"); its
// 8.3 name when its drive has no host folders.
std::string RealName(emu::Pc &pc, NodeRef node);

} // namespace host
