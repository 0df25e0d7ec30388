# fish completion for dirpick: its options, their values, and the
# program's own words (/q+, /50) and the start folder (DIR).
complete -c dirpick -f
complete -c dirpick -l drive -x -d 'make DIR drive X: (X=DIR)' \
    -a '(set -l t (commandline -ct); string match -qr "^[A-Za-z]=" -- $t; and __fish_complete_directories (string sub -s 3 -- $t) | string replace -r "^" (string sub -l 2 -- $t); or printf "%s\n" C= D= E= F=)'
complete -c dirpick -l adapter -x -a 'mda cga ega vga' -d 'the emulated video adapter'
complete -c dirpick -l mode -x -a '0 1 2 3 7' -d 'BIOS text mode of the starting screen'
complete -c dirpick -l font8x8 -d 'start that screen in its 43/50-row mode'
complete -c dirpick -l rows -x -a '25 43 50' -d 'rows of the PC screen'
complete -c dirpick -l screen -x -a '80x25 80x43 80x50 132x43 132x60' -d 'columns and rows of the PC screen'
complete -c dirpick -l color -d 'use colour (--color=auto|always|never)'
complete -c dirpick -l colour -d 'use colour (--colour=auto|always|never)'
complete -c dirpick -n 'string match -qr -- "^--colou?r=" (commandline -ct)' \
    -a '(string replace -r "=.*" "" -- (commandline -ct))=(printf "%s\n" auto always never)'
complete -c dirpick -l follow -d 'read through links to folders'
complete -c dirpick -l from-root -d 'start with the root highlighted'
complete -c dirpick -l dos-names -d 'show the PC screen as it is, 8.3 names'
complete -c dirpick -l hidden -d 'show folders whose names start with a dot'
complete -c dirpick -l no-ignore -d 'also read the folders ignore files name'
complete -c dirpick -l init -x -a 'bash zsh fish posix' -d 'print the shell function'
complete -c dirpick -l cmd -x -d 'name of the shell function'
complete -c dirpick -l bind -d 'with --init: also bind a key (alt-j) to the picker'
complete -c dirpick -l null -d 'end the printed path with NUL'
complete -c dirpick -l recent -d 'list the folders picked before'
complete -c dirpick -l no-history -d 'neither remember this pick nor rank by those remembered'
complete -c dirpick -s h -d 'show a summary of the options used most'
complete -c dirpick -l help -d 'show every option'
complete -c dirpick -l version -d 'show the version'
complete -c dirpick -a '/q+ /Q+ /50' -d 'a word for the program'
complete -c dirpick -n 'not string match -q -- "-*" (commandline -ct)' \
    -a '(__fish_complete_directories (commandline -ct) "start folder")'
