#include "prompts/drive_prompt.hpp"

#include "machine/machine.hpp"
#include "platform/console.hpp"
#include "platform/dos.hpp"
#include "screen/draw.hpp"
#include "screen/video.hpp"
#include "state/colours.hpp"
#include "state/saved_console.hpp"

namespace {

constexpr uint8_t KeyEsc = 27;
constexpr uint8_t PromptRow = 12;
constexpr uint8_t RefusalFg = 4; // red on light grey in both schemes
constexpr uint8_t RefusalBg = 7;

char LastUsableLetter() {
  char letter = 'C';
  while (letter <= 'Z' && DriveReady(letter))
    ++letter;
  return static_cast<char>(letter - 1);
}

uint8_t UpperCase(uint8_t key) {
  if (key >= 'a' && key <= 'z') return static_cast<uint8_t>(key - 'a' + 'A');
  return key;
}

void ShowPrompt(char lastLetter) {
  Text255 prompt = TextOf(" Type a letter from A - ");
  prompt.Append(lastLetter);
  prompt.Append(" or press Esc ");
  MessageBox(PromptRow, prompt, TextFg, TextBg);
}

// Shows the refusal for key on the lowest writable row until the next key,
// which is taken and dropped.
void Refuse(uint8_t key) {
  Text255 refusal = TextOf("Disk Not Ready in drive ");
  refusal.Append(static_cast<char>(key));
  refusal.Append(".   Press any key");
  WriteCentered(WindowMaxY, CenterPad(WindowMaxX, refusal), RefusalFg,
                RefusalBg);
  ReadKey();
  RestoreScreen(Background);
}

// Makes the drive current, keeping its current directory. A drive that
// stops answering between the probe and the change is refused like any
// other, and the drive that was current stays so.
bool EnterDrive(char letter) {
  Text255 previous;
  previous.Append(CurrentDriveLetter());
  previous.Append(':');
  Text255 target;
  target.Append(letter);
  target.Append(":.");
  if (ChangeDir(target) == 0) return true;
  ChangeDir(previous);
  return false;
}

} // namespace

bool DriveReady(char letter) {
  if (letter < 'A' || letter > 'Z') return false;
  return DosFreeSpace(static_cast<uint8_t>(letter - 64)) != 0xFFFF;
}

bool SelectDrive() {
  char lastLetter = LastUsableLetter();
  RestoreScreen(Background);
  uint8_t key = 0;
  bool chosen = false;
  while (!chosen) {
    ShowPrompt(lastLetter);
    key = UpperCase(ReadKey());
    if (key == KeyEsc) break;
    if (DriveReady(static_cast<char>(key)) &&
        EnterDrive(static_cast<char>(key))) {
      chosen = true;
    } else {
      Refuse(key);
    }
  }
  return chosen;
}
