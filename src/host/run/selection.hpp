// The folder the tree browser highlights, as the host knows it.
#pragma once

#include <cstdint>
#include <string>

#include "machine/emulated/pc/pc.hpp"
#include "view/program_view.hpp"

namespace host {

// FullPath(node) as a string: "C:\WORK\TOOLS".
std::string FullPathText(NodeRef node);

// The host path of the highlighted folder; empty while the browser is not
// showing a tree (drive prompt, notices, the scan).
std::string SelectedHostPath(emu::Pc &pc);

// What the row below the PC screen says of the highlighted folder when
// folders inside it are left out as too deep for a DOS path: how many,
// and that -> opens it; empty otherwise.
std::string LeftOutNote(emu::Pc &pc);

// How many folders inside node (of the current drive's tree) are left out
// as too deep for DOS; 0 when none, or when its drive is not a host one.
uint64_t LeftOutIn(emu::Pc &pc, NodeRef node);

} // namespace host
