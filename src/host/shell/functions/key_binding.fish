# @KEY_NAME@ picks a folder with @NAME@ from the command line and keeps what is
# typed there; the prompt is drawn again for the new folder. Bound in the
# default mode (emacs, and vi's normal mode) and in vi's insert mode; a
# change of fish_key_bindings takes only the preset bindings away.
function __@NAME@_key --description 'pick a folder with @NAME@, keeping the command line'
    @NAME@
    commandline -f repaint
end
if status is-interactive
    bind @FISH_KEY@ __@NAME@_key
    bind -M insert @FISH_KEY@ __@NAME@_key
end
