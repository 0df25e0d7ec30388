#include "host/shell/completion_setup.hpp"

#include "host/shell/completion_scripts.hpp"

namespace host {

std::string CompletionSetup(const std::string &shell, const std::string &name) {
  // bash: _dirpick and "complete" for dirpick, then for the function.
  if (shell == "bash")
    return std::string("\n") + BashCompletionScript + "complete -F _dirpick " +
           name + "\n";
  // zsh: the autoloaded file's body as a function, and compdef for it.
  // compdef exists once compinit has run: before that (the line above
  // compinit in ~/.zshrc, or no compinit yet) a precmd hook waits for it,
  // registers the completion before the first prompt after compinit, and
  // takes itself away.
  if (shell == "zsh") {
    const std::string hook = "__" + name + "_compdef";
    return std::string("\n_dirpick() {\n") + ZshCompletionScript + "}\n" +
           hook + "() {\n  (( $+functions[compdef] )) || return 0\n" +
           "  compdef _dirpick dirpick " + name + "\n" +
           "  precmd_functions=(${precmd_functions:#" + hook + "})\n" +
           "  unfunction " + hook + "\n}\n" +
           "if (( $+functions[compdef] )); then\n  " + hook +
           "\nelse\n  precmd_functions+=(" + hook + ")\nfi\n";
  }
  // fish: dirpick's completions, and the function takes them over.
  if (shell == "fish")
    return std::string("\n") + FishCompletionScript + "complete -c " + name +
           " --wraps dirpick\n";
  return {};
}

} // namespace host
