#include "host/shell/completion_setup.hpp"

#include "host/shell/completion_scripts.hpp"

namespace host {

std::string CompletionSetup(const std::string &shell, const std::string &name) {
  // bash: _dirpick and "complete" for dirpick, then for the function.
  if (shell == "bash")
    return std::string("\n") + BashCompletionScript + "complete -F _dirpick " +
           name + "\n";
  // zsh: the autoloaded file's body as a function. compdef exists once
  // compinit has run, so the line goes after compinit in ~/.zshrc.
  if (shell == "zsh")
    return std::string("\n_dirpick() {\n") + ZshCompletionScript +
           "}\nif (( $+functions[compdef] )); then\n  compdef _dirpick "
           "dirpick " +
           name + "\nfi\n";
  // fish: dirpick's completions, and the function takes them over.
  if (shell == "fish")
    return std::string("\n") + FishCompletionScript + "complete -c " + name +
           " --wraps dirpick\n";
  return {};
}

} // namespace host
