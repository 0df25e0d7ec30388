# @KEY_NAME@ picks a folder with @NAME@ from the command line and keeps what is
# typed there. bind -x runs the picker but cannot draw the prompt again,
# so the key is a macro of three keys of its own: the pick; then, after a
# cd, an empty line accepted, which draws the new prompt (else the line
# drawn again); and the typed line and cursor put back.
if [[ $- == *i* ]]; then
  __@NAME@_key_pick() {
    __dp_key_line=$READLINE_LINE
    __dp_key_point=$READLINE_POINT
    local __dp_key_here=$PWD __dp_key_step=redraw-current-line __dp_key_map
    @NAME@
    if [[ $PWD != "$__dp_key_here" ]]; then
      READLINE_LINE=
      READLINE_POINT=0
      __dp_key_step=accept-line
    fi
    for __dp_key_map in emacs vi-insert vi-command; do
      bind -m "$__dp_key_map" '"\e[0;@NAME@2~": '"$__dp_key_step"
    done
  }
  __@NAME@_key_back() {
    READLINE_LINE=$__dp_key_line
    READLINE_POINT=$__dp_key_point
    unset __dp_key_line __dp_key_point
  }
  for __dp_key_map in emacs vi-insert vi-command; do
    bind -m "$__dp_key_map" -x '"\e[0;@NAME@1~": __@NAME@_key_pick'
    bind -m "$__dp_key_map" '"\e[0;@NAME@2~": redraw-current-line'
    bind -m "$__dp_key_map" -x '"\e[0;@NAME@3~": __@NAME@_key_back'
    bind -m "$__dp_key_map" '"@BASH_KEY@": "\e[0;@NAME@1~\e[0;@NAME@2~\e[0;@NAME@3~"'
  done
  unset __dp_key_map
fi
