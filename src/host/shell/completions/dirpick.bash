# bash completion for dirpick: its options, their values, and the
# program's own words (/q+, /50) and the start folder (DIR).
_dirpick() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local before=""
  [ "$COMP_CWORD" -ge 3 ] && before=${COMP_WORDS[COMP_CWORD-3]}
  COMPREPLY=()
  # --drive X=DIR: bash splits the word at "=", so the folder may be a
  # word of its own after "X" and "=".
  if [ "$prev" = "=" ] && [ "$before" = "--drive" ]; then
    COMPREPLY=($(compgen -d -- "$cur"))
    return
  fi
  case $prev/${COMP_WORDS[COMP_CWORD-2]} in
  =/--color | =/--colour)
    COMPREPLY=($(compgen -W 'auto always never' -- "$cur"))
    return ;;
  esac
  case $prev in
  --adapter) COMPREPLY=($(compgen -W 'mda cga ega vga' -- "$cur")); return ;;
  --mode) COMPREPLY=($(compgen -W '0 1 2 3 7' -- "$cur")); return ;;
  --rows) COMPREPLY=($(compgen -W '25 43 50' -- "$cur")); return ;;
  --init) COMPREPLY=($(compgen -W 'bash zsh fish posix' -- "$cur")); return ;;
  --cmd) return ;;
  --drive)
    case $cur in
    ?=*) COMPREPLY=($(compgen -d -P "${cur%%=*}=" -- "${cur#?=}")) ;;
    *) COMPREPLY=($(compgen -W 'C= D= E= F=' -- "$cur")) && compopt -o nospace ;;
    esac
    return ;;
  esac
  case $cur in
  --color=* | --colour=*)
    COMPREPLY=($(compgen -W 'auto always never' -- "${cur#*=}")) ;;
  -*)
    COMPREPLY=($(compgen -W '--drive --adapter --mode --font8x8 --rows
      --color --colour --follow --no-ignore --init --cmd --null --help
      --version' -- "$cur")) ;;
  *) # the program's words, and folders for DIR
    COMPREPLY=($(compgen -W '/q+ /Q+ /50' -- "$cur"))
    local IFS=$'\n'
    COMPREPLY+=($(compgen -d -- "$cur"))
    compopt -o filenames ;;
  esac
}
complete -F _dirpick dirpick
