# dirpick: cd to a folder picked in a full-screen tree.
@NAME@() {
  @LOCAL@
  if [ -x @PROGRAM@ ]; then
    set -- @PROGRAM@ "$@"
  elif command -v dirpick >/dev/null 2>&1; then
    set -- dirpick "$@"
  else
    printf '%s\n' "@NAME@: dirpick cannot be found; install it (see its README: cmake --install puts it in ~/.local/bin) or put it on PATH" >&2
    return 127
  fi
  __dp_out=$(command "$@"; __dp_status=$?; printf x; exit "$__dp_status")
  __dp_status=$?
  __dp_out=${__dp_out%x}
  __dp_out=${__dp_out%?}
  if [ "$__dp_status" -eq 0 ] && [ -d "$__dp_out" ]; then
    if ! [ "$__dp_out" -ef . ]; then
      @CD@ -- "$__dp_out" || __dp_status=$?
    fi
  elif [ "$__dp_status" -eq 0 ] && [ -n "$__dp_out" ]; then
    printf '%s\n' "$__dp_out"
  fi
  set -- "$__dp_status"
  @UNSET@
  return "$1"
}
