// The keys --bind takes, and how each shell's bind writes them.
#include "host/shell/key_binding.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The table's key texts go through ParseBindKey, and each key it accepts is written out by the
// bash, zsh and fish writers and by KeyName, then compared with its row. Refused rows run the same
// test body but leave it once an error text is found. The last test works on the whole script
// instead: it parses one key, has KeyBindingScript build each shell's text and counts the bindings
// in it.
struct Key {
  const char *Name;
  std::string Text;
  bool Usable;
  std::string Bash, Zsh, Fish, Shown;
};

// The four expected strings stay empty because the test returns before comparing them for a
// refused key. The text is a std::string, so one with a NUL inside keeps its full length.
Key Refused(const char *name, const std::string &text) {
  return {name, text, false, {}, {}, {}, {}};
}

class BindKeyText : public testing::TestWithParam<Key> {};

TEST_P(BindKeyText, IsAKeyEachShellWritesItsOwnWay) {
  auto key = host::ParseBindKey(GetParam().Text);
  // An ASSERT, so a wrong verdict ends the test here and *key below is read only for a key that
  // parsed.
  ASSERT_EQ(static_cast<bool>(key), GetParam().Usable) << key.Error();
  if (!key) {
    EXPECT_FALSE(key.Error().empty());
    return;
  }
  EXPECT_EQ(host::BashKeySequence(*key), GetParam().Bash);
  EXPECT_EQ(host::ZshKeySequence(*key), GetParam().Zsh);
  EXPECT_EQ(host::FishKeySequence(*key), GetParam().Fish);
  EXPECT_EQ(host::KeyName(*key), GetParam().Shown);
}

// Ctrl drops the letter's case, so "Ctrl-O" and "ctrl-o" expect the same strings, while Alt keeps
// it: "alt-J" stays J and is shown with Shift. The modifiers may come in either order. In the Nul
// row the length 7 counts a, l, t, -, j, the NUL and x; without it the string would end at
// "alt-j", a good key. The row names become test names, so each must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, BindKeyText,
    testing::Values(
        Key{"Default", host::DefaultBindKey, true, "\\ej", "^[j", "\\ej",
            "Alt-J"},
        Key{"AltDigit", "alt-7", true, "\\e7", "^[7", "\\e7", "Alt-7"},
        Key{"AltShift", "alt-J", true, "\\eJ", "^[J", "\\eJ", "Alt-Shift-J"},
        Key{"Ctrl", "ctrl-o", true, "\\C-o", "^O", "\\co", "Ctrl-O"},
        Key{"CtrlCapital", "Ctrl-O", true, "\\C-o", "^O", "\\co", "Ctrl-O"},
        Key{"CtrlAlt", "ctrl-alt-o", true, "\\e\\C-o", "^[^O", "\\e\\co",
            "Ctrl-Alt-O"},
        Key{"AltCtrl", "ALT-CTRL-p", true, "\\e\\C-p", "^[^P", "\\e\\cp",
            "Ctrl-Alt-P"},
        Refused("NoModifier", "j"), Refused("Empty", ""),
        Refused("ModifierAlone", "alt-"), Refused("TwoKeys", "alt-jk"),
        Refused("SameModifierTwice", "alt-alt-j"),
        Refused("CtrlDigit", "ctrl-1"), Refused("Interrupt", "ctrl-c"),
        Refused("Stop", "ctrl-z"), Refused("FlowControl", "ctrl-s"),
        Refused("Enter", "ctrl-m"), Refused("Tab", "ctrl-alt-i"),
        Refused("Backspace", "ctrl-h"),
        // Text that would be shell code anywhere it was copied.
        Refused("Quote", "alt-'"), Refused("DoubleQuote", "alt-\""),
        Refused("Dollar", "alt-$(id)"), Refused("Backslash", "alt-\\"),
        Refused("Semicolon", "alt-;"), Refused("Newline", "alt-\n"),
        Refused("Blank", "alt- "), Refused("NotAscii", "alt-\xc3\xa9"),
        Refused("Nul", std::string("alt-j\0x", 7))),
    [](const testing::TestParamInfo<Key> &info) { return info.param.Name; });

} // namespace

namespace {

// The script --init --bind adds: every word filled in, the key in the
// shell's own writing, bound in each of the shell's key maps.
TEST(KeyBindingScript, BindsTheKeyInEveryKeyMapToTheFunction) {
  const host::BindKey key = *host::ParseBindKey("ctrl-alt-o");
  const struct {
    const char *Shell;
    std::string Binding;
    int Times; // bash binds it once in a loop over its three key maps
  } shells[] = {{"bash", "\"\\e\\C-o\": \"\\e[0;pick1~", 1},
                {"zsh", "'^[^O' __pick_key", 3},
                {"fish", "\\e\\co __pick_key", 2}};
  for (const auto &shell : shells) {
    const std::string script = host::KeyBindingScript(shell.Shell, "pick", key);
    EXPECT_EQ(script.find('@'), std::string::npos) << script;
    // With one binding inside a loop, the count below can't show which key maps bash covers, so
    // the loop's own list is checked.
    if (std::string(shell.Shell) == "bash") {
      EXPECT_NE(script.find("for __dp_key_map in emacs vi-insert vi-command"),
                std::string::npos);
    }
    EXPECT_NE(script.find("Ctrl-Alt-O picks a folder with pick"),
              std::string::npos)
        << script;
    int maps = 0;
    // Each search starts one character past the last hit. For zsh the fourth find returns npos and
    // leaves maps at 3.
    for (std::size_t at = 0;
         (at = script.find(shell.Binding, at)) != std::string::npos; ++at)
      ++maps;
    EXPECT_EQ(maps, shell.Times) << shell.Shell << "\n" << script;
  }
}

} // namespace
