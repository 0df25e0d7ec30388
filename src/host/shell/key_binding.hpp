// The key --init --bind binds to the picker, and how each shell writes it.
//
// KEY is a modifier and a key: "alt-X" with X a letter (alt-J is Alt and
// Shift and J) or digit, "ctrl-X" or "ctrl-alt-X" (also "alt-ctrl-X")
// with X a letter; the modifiers in any case. Ctrl with c, z, s or q
// is the terminal's (interrupt, stop, flow control), with h, i, j, m
// or [ the same key as Backspace, Tab, Enter or Esc: those are refused.
// The key's sequence is written by the program from these few characters,
// never copied from the text given, so no KEY can put shell code into the
// function.
//
// The default, alt-j, is bound by none of the default key maps: bash's
// emacs, vi-insert and vi-command maps (bind -p; Alt-Shift-J there is
// do-lowercase-version, so it gives alt-j), zsh's emacs, viins and vicmd
// (bindkey -L) and fish's default and vi bindings (bind -a).
#pragma once

#include <string>

#include "host/errors/outcome.hpp"

namespace host {

struct BindKey {
  bool Alt = false;
  bool Ctrl = false;
  char Key = 0; // a letter or digit
};

inline constexpr char DefaultBindKey[] = "alt-j";

// The key text names; fails with the reason, worded to follow the key.
Outcome<BindKey> ParseBindKey(const std::string &text);
Done UsableBindKey(const std::string &text);

// The key as bash's bind writes it ("\ej", "\C-o", "\e\C-o"), as zsh's
// bindkey does ("^[j", "^O", "^[^O") and as fish's bind does ("\ej",
// "\co", "\e\co").
std::string BashKeySequence(const BindKey &key);
std::string ZshKeySequence(const BindKey &key);
std::string FishKeySequence(const BindKey &key);

// The key as a user reads it: "Alt-J", "Ctrl-O", "Ctrl-Alt-O".
std::string KeyName(const BindKey &key);

// What --init SHELL --bind KEY adds after the function called name: the
// key bound to it in every key map of the shell (bash, zsh or fish), so
// that it picks a folder over the command line, keeps the line and draws
// the prompt again. Only in an interactive shell.
std::string KeyBindingScript(const std::string &shell, const std::string &name,
                             const BindKey &key);

} // namespace host
