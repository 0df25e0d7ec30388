# bash completion for dirpick: its options, their values, and the
# program's own words (/q+, /50) and the start folder (DIR).
_dirpick() {
  local i=$COMP_CWORD cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD-1]}
  COMPREPLY=()
  # bash splits "--color=x" and "--drive C=x" at "=" into words of their
  # own, and right after the "=" the word is the "=" itself: key is the
  # word before the "=", keyword the one before that.
  local key="" keyword=""
  if [ "$cur" = "=" ]; then
    cur=""
    key=$prev
    [ "$i" -ge 2 ] && keyword=${COMP_WORDS[i-2]}
  elif [ "$prev" = "=" ] && [ "$i" -ge 2 ]; then
    key=${COMP_WORDS[i-2]}
    [ "$i" -ge 3 ] && keyword=${COMP_WORDS[i-3]}
  fi
  case $key in
  --color | --colour)
    COMPREPLY=($(compgen -W 'auto always never' -- "$cur"))
    return ;;
  esac
  if [ "$keyword" = "--drive" ]; then # --drive X=DIR
    local IFS=$'\n'
    COMPREPLY=($(compgen -d -- "$cur"))
    compopt -o filenames
    return
  fi
  case $prev in
  --adapter) COMPREPLY=($(compgen -W 'mda cga ega vga' -- "$cur")); return ;;
  --mode) COMPREPLY=($(compgen -W '0 1 2 3 7' -- "$cur")); return ;;
  --rows) COMPREPLY=($(compgen -W '25 43 50' -- "$cur")); return ;;
  --screen) COMPREPLY=($(compgen -W '80x25 80x43 80x50 132x43 132x60' -- "$cur")); return ;;
  --init) COMPREPLY=($(compgen -W 'bash zsh fish posix' -- "$cur")); return ;;
  --cmd) return ;;
  --bind) COMPREPLY=($(compgen -W 'alt-j' -- "$cur")); return ;;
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
    COMPREPLY=($(compgen -W '--drive --adapter --mode --font8x8 --rows --screen
      --color --colour --follow --from-root --dos-names --hidden --no-ignore --init
      --cmd --bind --null --recent --no-history -h --help
      --version' -- "$cur")) ;;
  *) # the program's words, and folders for DIR
    COMPREPLY=($(compgen -W '/q+ /Q+ /50' -- "$cur"))
    local IFS=$'\n'
    COMPREPLY+=($(compgen -d -- "$cur"))
    compopt -o filenames ;;
  esac
}
complete -F _dirpick dirpick
