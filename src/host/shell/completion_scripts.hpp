// The files of completions/, as text (a .cpp CMake writes from them).
#pragma once

namespace host {

extern const char BashCompletionScript[]; // dirpick.bash
extern const char ZshCompletionScript[];  // _dirpick
extern const char FishCompletionScript[]; // dirpick.fish

} // namespace host
