# @KEY_NAME@ picks a folder with @NAME@ from the command line and keeps what is
# typed there; after a cd the precmd hooks run and the prompt is drawn
# again for the new folder.
if [[ -o interactive ]]; then
  __@NAME@_key() {
    local __dp_key_here=$PWD __dp_key_hook
    zle -I
    @NAME@ </dev/tty
    if [[ $PWD != "$__dp_key_here" ]]; then
      for __dp_key_hook in precmd $precmd_functions; do
        (( $+functions[$__dp_key_hook] )) && $__dp_key_hook
      done
    fi
    zle reset-prompt
  }
  zle -N __@NAME@_key
  bindkey -M emacs '@ZSH_KEY@' __@NAME@_key
  bindkey -M viins '@ZSH_KEY@' __@NAME@_key
  bindkey -M vicmd '@ZSH_KEY@' __@NAME@_key
fi
