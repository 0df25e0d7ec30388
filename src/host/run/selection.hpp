// The folder the tree browser highlights, as the host knows it.
#pragma once

#include <string>

#include "machine/emulated/pc/pc.hpp"

namespace host {

// The host path of the highlighted folder; empty while the browser is not
// showing a tree (drive prompt, notices, the scan).
std::string SelectedHostPath(emu::Pc &pc);

} // namespace host
