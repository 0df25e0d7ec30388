/*
 * Turns the text of a key into a BindKey, and a BindKey into the spelling each shell's binding
 * command reads. Parsing takes modifiers off the front until none is left, then accepts a single
 * character, so a BindKey it returns holds one checked letter or digit. The sequence writers and
 * KeyName rely on that and check nothing again. KeyBindingScript joins the two halves: it picks
 * the shell's script and fills in the name and the spellings of the key.
 */
#include "host/shell/key_binding.hpp"

#include <strings.h>

#include <cstring>
#include <utility>

#include "host/shell/key_binding_scripts.hpp"

namespace host {
namespace {

bool Letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

// Takes "alt-" or "ctrl-" (any case) off the front of rest.
bool TakeModifier(std::string &rest, BindKey &key) {
  for (const char *name : {"alt-", "ctrl-"}) {
    const std::size_t n = std::strlen(name);
    // The size must exceed the modifier's, so at least one character stays for the key: "alt-"
    // alone is not taken and leaves no modifier set.
    if (rest.size() > n && strncasecmp(rest.c_str(), name, n) == 0) {
      bool &flag = name[0] == 'a' ? key.Alt : key.Ctrl;
      // A modifier given twice stays in rest: "alt-alt-j" stops with "alt-j" left, which the
      // one-character check in ParseBindKey then refuses.
      if (flag) return false;
      flag = true;
      rest.erase(0, n);
      return true;
    }
  }
  return false;
}

} // namespace

Outcome<BindKey> ParseBindKey(const std::string &text) {
  BindKey key;
  std::string rest = text;
  while (TakeModifier(rest, key)) {
  }
  if (!key.Alt && !key.Ctrl)
    return Fail("is not a key: write alt-X, ctrl-X or ctrl-alt-X");
  if (rest.size() != 1 || !(Letter(rest[0]) || Digit(rest[0])))
    return Fail("is not a key: after alt-, ctrl- or ctrl-alt- comes one "
                "letter (or, with alt- alone, a digit)");
  char c = rest[0];
  if (key.Ctrl) {
    if (!Letter(c))
      return Fail("is not a key: Ctrl goes with a letter, not a digit");
    c = static_cast<char>(c | 0x20); // Ctrl-O and Ctrl-o are one key
    // c is a letter here, so strchr cannot match the NUL that ends the list.
    if (std::strchr("czsqhijm", c) != nullptr)
      return Fail("is a key the terminal or the line keeps for itself "
                  "(interrupt, stop, flow control, Backspace, Tab, Enter)");
  }
  // With Alt alone the case is kept, so alt-j and alt-J are two keys; with Ctrl the letter is
  // lowercase by now.
  key.Key = c;
  return key;
}

Done UsableBindKey(const std::string &text) {
  Outcome<BindKey> key = ParseBindKey(text);
  if (!key) return key.TakeFailure();
  return {};
}

std::string BashKeySequence(const BindKey &key) {
  std::string out = key.Alt ? "\\e" : "";
  if (key.Ctrl) return out + "\\C-" + key.Key;
  return out + key.Key;
}

std::string ZshKeySequence(const BindKey &key) {
  std::string out = key.Alt ? "^[" : "";
  // Needs the lowercase letter that parsing leaves for Ctrl: 'o' is 111, and 111 - 97 + 65 = 79 is
  // 'O'.
  if (key.Ctrl) return out + '^' + static_cast<char>(key.Key - 'a' + 'A');
  return out + key.Key;
}

std::string FishKeySequence(const BindKey &key) {
  std::string out = key.Alt ? "\\e" : "";
  if (key.Ctrl) return out + "\\c" + key.Key;
  return out + key.Key;
}

std::string KeyName(const BindKey &key) {
  std::string out = key.Ctrl ? "Ctrl-" : "";
  if (key.Alt) out += "Alt-";
  if (Letter(key.Key) && key.Key >= 'a')
    return out + static_cast<char>(key.Key - 'a' + 'A');
  if (Letter(key.Key)) return out + "Shift-" + key.Key;
  return out + key.Key;
}

std::string KeyBindingScript(const std::string &shell, const std::string &name,
                             const BindKey &key) {
  const char *script = shell == "bash"  ? BashKeyBindingScript
                       : shell == "zsh" ? ZshKeyBindingScript
                                        : FishKeyBindingScript;
  // Each @WORD@ of the script, in one pass: what is filled in is never
  // looked at again.
  const std::pair<const char *, std::string> words[] = {
      {"@NAME@", name},
      {"@KEY_NAME@", KeyName(key)},
      {"@BASH_KEY@", BashKeySequence(key)},
      {"@ZSH_KEY@", ZshKeySequence(key)},
      {"@FISH_KEY@", FishKeySequence(key)}};
  std::string out = "\n";
  for (const char *at = script; *at != '\0';) {
    bool filled = false;
    // No word here is the start of another, so their order does not matter. An '@' that starts
    // none of them is copied like other text.
    for (const auto &[word, value] : words)
      if (std::strncmp(at, word, std::strlen(word)) == 0) {
        out += value;
        at += std::strlen(word);
        filled = true;
        break;
      }
    if (!filled) out += *at++;
  }
  return out;
}

} // namespace host
