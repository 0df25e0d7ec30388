# dirpick: cd to a folder picked in a full-screen tree.
function @NAME@ --description 'cd to a folder picked with dirpick'
    set -l __dp_program @PROGRAM@
    if not test -x "$__dp_program"
        set __dp_program (command -s dirpick)
        or begin
            echo '@NAME@: dirpick cannot be found; install it (see its README: cmake --install puts it in ~/.local/bin) or put it on PATH' >&2
            return 127
        end
    end
    set -l __dp_out (command $__dp_program --null $argv | string split0)
    set -l __dp_status $pipestatus[1]
    if test $__dp_status -eq 0; and test (count $__dp_out) -eq 1; and test -d "$__dp_out[1]"
        set -l __dp_here (builtin realpath .)
        set -l __dp_there (builtin realpath -- "$__dp_out[1]")
        if test "$__dp_here" != "$__dp_there"
            cd -- "$__dp_out[1]"
            or set __dp_status $status
        end
    else if test $__dp_status -eq 0
        printf '%s\n' $__dp_out
    end
    return $__dp_status
end
