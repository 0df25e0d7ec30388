// The key binding files of functions/, as text (a .cpp CMake writes from
// them), with @NAME@, @KEY_NAME@ and @BASH_KEY@, @ZSH_KEY@ or @FISH_KEY@
// still to be filled in.
#pragma once

namespace host {

extern const char BashKeyBindingScript[]; // key_binding.bash
extern const char ZshKeyBindingScript[];  // key_binding.zsh
extern const char FishKeyBindingScript[]; // key_binding.fish

} // namespace host
