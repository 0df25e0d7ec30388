// Which folders of a list are gone, without waiting on a dead mount: the
// folders are looked at on a thread of their own, waited for a bounded
// time; a folder not answered for by then (a stat that hangs on a mount
// that does not answer) counts as there, and the thread is left to finish
// on its own, never joined.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace host {

// gone[i]: folders[i] is certainly not a folder now (it does not exist or
// is something else).
std::vector<bool> GoneFolders(const std::vector<std::string> &folders,
                              std::chrono::milliseconds bound);

} // namespace host
