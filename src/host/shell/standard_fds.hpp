// Descriptors 0, 1 and 2 as dirpick starts. A closed one would be taken by
// the next file opened (the terminal), and the folder meant for standard
// output would land on the screen, or error messages in the drawing.
#pragma once

namespace host {

// Opens /dev/null on each of descriptors 0 to 2 that is closed. Returns
// whether standard output was closed: then there is nowhere to print the
// folder.
bool FillClosedStandardFds();

} // namespace host
